local parts = {}
for i = 1, 100000 do
  parts[#parts + 1] = tostring(i) .. ","
end
print(#table.concat(parts))
