local a = {}
local seed = 12345
for i = 1, 3000 do
  seed = (seed * 1103 + 12345) % 65536
  a[i] = seed
end
for i = 1, 2999 do
  for j = 1, 3000 - i do
    if a[j] > a[j + 1] then
      local t = a[j]
      a[j] = a[j + 1]
      a[j + 1] = t
    end
  end
end
print(a[1], a[3000])
