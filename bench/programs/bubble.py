a = [0] * 3001
seed = 12345
for i in range(1, 3001):
    seed = (seed * 1103 + 12345) % 65536
    a[i] = seed
for i in range(1, 3000):
    for j in range(1, 3000 - i + 1):
        if a[j] > a[j + 1]:
            t = a[j]
            a[j] = a[j + 1]
            a[j + 1] = t
print(a[1], a[3000])
