#include "runtime/rt_variable_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace lumo::rt {

bool Host::InputBox(std::string_view prompt, std::string_view, std::string_view initial, std::string* text) {
  if (!prompt.empty()) Output(prompt);
  std::string line;
  if (!ReadLine(&line)) return false;
  *text = line.empty() ? std::string(initial) : std::move(line);
  return true;
}

namespace {

// As many members as an array may have (the limit of arrays made from declarations).
constexpr int64_t kMostMembers = int64_t(1) << 28;

std::string Num(int64_t v) { return std::to_string(v); }

// ---- the variable an argument refers to

Slot& VariableOf(const NativeArgs& a, int32_t i) { return *a[i].ref; }

const ArraySpec& SpecOf(Machine& m, const NativeArgs& a, int32_t i) {
  return m.program.types.arrays[size_t(a.list[size_t(i)].spec)];
}

int64_t MemberCount(const Array* array) { return array ? int64_t(array->items.size()) : 0; }

void RetainItems(Kind element, const Slot* items, size_t n) {
  if (IsCounted(element))
    for (size_t k = 0; k < n; ++k) Retain(items[k].o);
}

void ReleaseItems(Kind element, const Slot* items, size_t n) {
  if (IsCounted(element))
    for (size_t k = 0; k < n; ++k) Release(items[k].o);
}

// A new array of the variable's spec holding `items` (whose objects it takes over).
Array* MakeArray(Machine& m, const NativeArgs& a, int32_t i, std::vector<int32_t> dims, std::vector<Slot> items) {
  auto* array = new Array;
  array->refs = 1;
  array->type = ObjectType::kArray;
  array->spec = &SpecOf(m, a, i);
  array->tables = &m.program.types;
  array->dims = items.empty() ? std::vector<int32_t>{0} : std::move(dims);
  array->items = std::move(items);
  return array;
}

// The array of the variable, held by the variable alone (copied when it is shared), an empty
// one when the variable holds none: the commands below change it in place.
Array* OwnArray(Machine& m, const NativeArgs& a, int32_t i) {
  Slot& place = VariableOf(a, i);
  if (!place.a) return place.a = MakeArray(m, a, i, {0}, {});
  return UniqueArray(&place.a, m.program.types, a.list[size_t(i)].spec);
}

// Replaces the variable's array by `array`.
void PutArray(const NativeArgs& a, int32_t i, Array* array) {
  Slot& place = VariableOf(a, i);
  Release(place.a);
  place.a = array;
}

// The members an argument gives: every member of an array, or the one value (retained).
std::vector<Slot> MembersGiven(const NativeArgs& a, int32_t i, Kind element) {
  std::vector<Slot> members;
  if (a.Omitted(i)) {
    Slot zero;
    zero.l = 0;
    members.push_back(zero);
  } else if (a.KindOf(i) == Kind::kArray) {
    if (const Array* from = a[i].a) members = from->items;
  } else {
    members.push_back(a[i]);
  }
  RetainItems(element, members.data(), members.size());
  return members;
}

// ---- 容器操作

void SwapVariables(Machine&, const NativeArgs& a, Slot*) { std::swap(VariableOf(a, 0), VariableOf(a, 1)); }

// A program run here cannot call DLL commands, the only users of such an address; taking one
// ends the run instead of handing out a number that means nothing.
template <int kCommand>
void VariableAddress(Machine& m, const NativeArgs&, Slot*) {
  m.Raise(std::string(kCommand == 57 ? "“取容器数据地址”" : "“取容器地址”") +
          "取得的地址只能交给DLL命令使用，本运行环境不能调用DLL命令。");
}

// ---- 数组操作

// New dimensions. Members keep their indexes when the contents are kept and the number of
// dimensions stays the same; otherwise kept members keep their order of storage.
void Redefine(Machine& m, const NativeArgs& a, Slot*) {
  std::vector<int32_t> dims;
  int64_t count = 1;
  for (int32_t i = 2; i < a.Count(); ++i) {
    const int32_t d = a.Int(i);
    if (a.Omitted(i) || d < 0) {
      m.Raise("重定义数组时第 " + Num(i - 1) + " 维的上限值无效" + (a.Omitted(i) ? std::string("：不能省略。") : "：" + Num(d) + "，不能为负数。"));
      return;
    }
    dims.push_back(d);
    count *= d;
    if (count > kMostMembers) {
      m.Raise("数组的成员数目过多。");
      return;
    }
  }
  if (dims.empty()) {
    m.Raise("重定义数组时至少要给出一维的上限值。");
    return;
  }
  const Kind element = SpecOf(m, a, 0).element;
  Slot zero;
  zero.l = 0;
  std::vector<Slot> items(size_t(count), zero);
  const Array* old = VariableOf(a, 0).a;
  if (a.Int(1) && old && count > 0) {
    const size_t n = old->items.size();
    if (old->dims.size() == dims.size()) {
      // Walk the old members with their indexes; those inside the new bounds move over.
      std::vector<int32_t> index(dims.size(), 0);
      for (size_t k = 0; k < n; ++k) {
        int64_t flat = 0;
        bool inside = true;
        for (size_t d = 0; d < dims.size(); ++d) {
          inside = inside && index[d] < dims[d];
          flat = flat * dims[d] + index[d];
        }
        if (inside) items[size_t(flat)] = old->items[k];
        for (size_t d = dims.size(); d-- > 0;) {
          if (++index[d] < old->dims[d]) break;
          index[d] = 0;
        }
      }
    } else {
      std::copy_n(old->items.begin(), std::min(n, items.size()), items.begin());
    }
    RetainItems(element, items.data(), items.size());
  }
  PutArray(a, 0, MakeArray(m, a, 0, std::move(dims), std::move(items)));
}

// The upper bound of a dimension (from 1); 0 for an array without members.
void UpperBound(Machine& m, const NativeArgs& a, Slot* result) {
  const Array* array = VariableOf(a, 0).a;
  const int32_t dim = a.Omitted(1) ? 1 : a.Int(1);
  const size_t dims = array ? array->dims.size() : 1;
  if (dim < 1 || size_t(dim) > dims) {
    m.Raise("数组只有 " + Num(int64_t(dims)) + " 维，取不到第 " + Num(dim) + " 维的下标。");
    return;
  }
  result->i = MemberCount(array) > 0 ? array->dims[size_t(dim - 1)] : 0;
}

// The variable shares the data (arrays are copied when one of their holders changes them).
void CopyArray(Machine&, const NativeArgs& a, Slot*) {
  Slot& place = VariableOf(a, 0);
  Assign(&place.a, a.Omitted(1) ? nullptr : a[1].a);
}

// Inserts the members given by argument `value` before member `at` (from 0); the array becomes
// one-dimensional.
void InsertMembers(Machine& m, const NativeArgs& a, int32_t value, int64_t at) {
  const Kind element = SpecOf(m, a, 0).element;
  std::vector<Slot> members = MembersGiven(a, value, element);  // before the array changes: it may be the same
  Array* array = OwnArray(m, a, 0);
  if (int64_t(array->items.size() + members.size()) > kMostMembers) {
    ReleaseItems(element, members.data(), members.size());
    m.Raise("数组的成员数目过多。");
    return;
  }
  array->items.insert(array->items.begin() + at, members.begin(), members.end());
  array->dims = {int32_t(array->items.size())};
}

void AddMember(Machine& m, const NativeArgs& a, Slot*) {
  InsertMembers(m, a, 1, MemberCount(VariableOf(a, 0).a));
}

void InsertMember(Machine& m, const NativeArgs& a, Slot*) {
  const int64_t count = MemberCount(VariableOf(a, 0).a);
  const int32_t at = a.Int(1);
  if (at < 1 || at > count + 1) {
    m.Raise("插入成员的位置超出范围：位置为 " + Num(at) + "，有效范围为 1 到 " + Num(count + 1) + "。");
    return;
  }
  InsertMembers(m, a, 2, at - 1);
}

// Returns the number of members removed.
void RemoveMember(Machine& m, const NativeArgs& a, Slot* result) {
  const int64_t count = MemberCount(VariableOf(a, 0).a);
  const int32_t at = a.Int(1);
  const int32_t n = a.Omitted(2) ? 1 : a.Int(2);
  if (count == 0) {
    m.Raise("数组中没有成员，不能删除成员。");
    return;
  }
  if (at < 1 || at > count) {
    m.Raise("删除成员的位置超出范围：位置为 " + Num(at) + "，有效范围为 1 到 " + Num(count) + "。");
    return;
  }
  if (n < 0 || at - 1 + int64_t(n) > count) {
    m.Raise("欲删除的成员数目无效：从第 " + Num(at) + " 个成员起删除 " + Num(n) + " 个，而数组只有 " +
            Num(count) + " 个成员。");
    return;
  }
  result->i = n;
  if (n == 0) return;
  Array* array = OwnArray(m, a, 0);
  auto first = array->items.begin() + (at - 1);
  ReleaseItems(SpecOf(m, a, 0).element, &*first, size_t(n));
  array->items.erase(first, first + n);
  array->dims = {int32_t(array->items.size())};
}

void ClearArray(Machine&, const NativeArgs& a, Slot*) { PutArray(a, 0, nullptr); }

// The members of a numeric array, which must be one; false (the run ended) otherwise.
bool NumericArray(Machine& m, const NativeArgs& a, const char* quotedName) {
  if (IsNumeric(SpecOf(m, a, 0).element)) return true;
  m.Raise(std::string(quotedName) + "只能用于成员为数值的数组。");
  return false;
}

// In storage order; a value that is not a number (a float NaN) goes last.
void SortArray(Machine& m, const NativeArgs& a, Slot*) {
  if (!NumericArray(m, a, "“数组排序”") || MemberCount(VariableOf(a, 0).a) == 0) return;
  const bool up = a.Omitted(1) || a.Int(1) != 0;
  const Kind element = SpecOf(m, a, 0).element;
  std::vector<Slot>& items = OwnArray(m, a, 0)->items;
  auto order = [up](auto x, auto y) { return up ? x < y : y < x; };
  if (InInt(element)) {
    std::stable_sort(items.begin(), items.end(), [&](const Slot& x, const Slot& y) { return order(x.i, y.i); });
  } else if (element == Kind::kLong) {
    std::stable_sort(items.begin(), items.end(), [&](const Slot& x, const Slot& y) { return order(x.l, y.l); });
  } else {
    std::stable_sort(items.begin(), items.end(), [&](const Slot& x, const Slot& y) {
      if (std::isnan(x.d)) return false;
      return std::isnan(y.d) || order(x.d, y.d);
    });
  }
}

void ZeroArray(Machine& m, const NativeArgs& a, Slot*) {
  if (!NumericArray(m, a, "“数组清零”") || MemberCount(VariableOf(a, 0).a) == 0) return;
  for (Slot& item : OwnArray(m, a, 0)->items) item.l = 0;
}

// ---- 环境存取

// One member per argument the program was started with (none: an empty array).
void CommandLine(Machine& m, const NativeArgs& a, Slot*) {
  std::vector<Slot> items;
  for (const std::string& argument : m.commandLine) {
    Slot item;
    item.b = NewBytes(argument.data(), int32_t(argument.size()));
    items.push_back(item);
  }
  const int32_t n = int32_t(items.size());
  PutArray(a, 0, MakeArray(m, a, 0, {n}, std::move(items)));
}

// ---- 系统处理

// Puts the text typed into the variable: a text as it is, a number read from its start as
// 到数值 reads it (a number outside an integer variable's range ends the run). The variable
// stays as it was when the user cancels.
void InputBox(Machine& m, const NativeArgs& a, Slot* result) {
  std::string text;
  result->i = m.host.InputBox(a.Text(0), a.Text(1), a.Text(2), &text);
  if (!result->i) return;
  Slot& place = VariableOf(a, 3);
  const Kind kind = a.list[3].target;
  if (kind == Kind::kText) {
    Release(place.b);
    place.b = NewBytes(text.data(), int32_t(text.size()));
    return;
  }
  const double v = std::strtod(text.c_str(), nullptr);
  const double whole = std::trunc(v);
  switch (kind) {
    case Kind::kFloat: place.d = double(float(v)); return;
    case Kind::kDouble: place.d = v; return;
    case Kind::kLong:
      if (!(whole >= -9223372036854775808.0 && whole < 9223372036854775807.0)) {
        m.Raise("数值超出长整数型的范围。");
        return;
      }
      place.l = int64_t(whole);
      return;
    default: {
      if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) {
        m.Raise("数值超出整数型的范围。");
        return;
      }
      const int32_t i = int32_t(whole);
      // Byte and short variables keep the low bits, as an assignment of an integer does.
      place.i = kind == Kind::kByte ? (i & 0xFF) : kind == Kind::kShort ? int16_t(uint16_t(uint32_t(i))) : i;
      return;
    }
  }
}

constexpr CoreCommandEntry kEntries[] = {
    {56, "交换容器", SwapVariables},
    {57, "取容器数据地址", VariableAddress<57>},
    {58, "取容器地址", VariableAddress<58>},
    {59, "重定义数组", Redefine},
    {61, "取数组下标", UpperBound},
    {62, "复制数组", CopyArray},
    {63, "加入成员", AddMember},
    {64, "插入成员", InsertMember},
    {65, "删除成员", RemoveMember},
    {66, "清除数组", ClearArray},
    {67, "数组排序", SortArray},
    {68, "数组清零", ZeroArray},
    {70, "取命令行", CommandLine},
    {169, "输入框", InputBox},
};

}  // namespace

std::span<const CoreCommandEntry> VariableCommands() { return kEntries; }

}  // namespace lumo::rt
