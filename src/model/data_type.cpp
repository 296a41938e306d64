/*
 * Holds the table of the eleven system types with their names and size texts, and looks types up
 * in it by code or by name with a linear scan.
 */
#include "model/data_type.h"

#include "base/gbk.h"

namespace lumo {

const SystemTypeInfo kSystemTypes[kSystemTypeCount] = {
    {kTypeByte, "字节型", "byte", "0到255"},
    {kTypeShort, "短整数型", "short", "2字节"},
    {kTypeInt, "整数型", "int", "4字节"},
    {kTypeInt64, "长整数型", "int64", "8字节"},
    {kTypeFloat, "小数型", "float", "4字节"},
    {kTypeDouble, "双精度小数型", "double", "8字节"},
    {kTypeBool, "逻辑型", "bool", "2字节，值为真或假"},
    {kTypeDateTime, "日期时间型", "date", "8字节"},
    {kTypeText, "文本型", "text", "以零结尾的文本"},
    {kTypeBin, "字节集", "bin", "可变长度的字节数组"},
    {kTypeSubPtr, "子程序指针", "SubPtr", "4字节，指向一个子程序"},
};

const SystemTypeInfo* FindSystemType(DataTypeCode code) {
  for (const SystemTypeInfo& t : kSystemTypes)
    if (t.code == code) return &t;
  return nullptr;
}

const SystemTypeInfo* FindSystemTypeByName(std::string_view name) {
  if (name.empty()) return nullptr;
  // An empty name finds nothing. Otherwise either the Chinese name or the input name matches, and
  // the first entry in table order wins.
  for (const SystemTypeInfo& t : kSystemTypes)
    if (GbkNamesEqual(name, t.name) || GbkNamesEqual(name, t.inputName)) return &t;
  return nullptr;
}

}  // namespace lumo
