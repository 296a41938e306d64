x = 0.5
s = 0.0
for i in range(1, 5000001):
    s = s + x * 1.000001 - s / 1000
import math
print(math.floor(s * 1000))
