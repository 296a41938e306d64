local x, s = 0.5, 0.0
for i = 1, 5000000 do
  s = s + x * 1.000001 - s / 1000
end
print(math.floor(s * 1000))
