// Byte sets: typed data read out of them, searching and replacing.
#include <algorithm>
#include <cstring>
#include <string>

#include "runtime/rt_more_commands.h"

namespace lumo::rt {

namespace {

constexpr int32_t kGetBinDataCommand = 130;

std::string_view BinArg(const NativeArgs& a, int32_t i) { return View(a.Omitted(i) ? nullptr : a[i].b); }

void SetBytes(Slot* result, std::string_view bytes) {
  result->b = NewBytes(bytes.data(), int32_t(bytes.size()));
}

// The number of bytes a value of the type takes in a byte set (a text: up to its zero byte).
int32_t DataSize(int32_t type) {
  switch (type) {
    case kBinByte: return 1;
    case kBinShort: return 2;
    case kBinInt: case kBinFloat: case kBinBool: return 4;
    case kBinLong: case kBinDouble: case kBinDateTime: return 8;
    default: return 0;
  }
}

template <class T>
T Load(std::string_view bytes, size_t at) {
  T v;
  std::memcpy(&v, bytes.data() + at, sizeof v);
  return v;
}

}  // namespace

Kind BinDataKind(int32_t type) {
  switch (type) {
    case kBinByte: return Kind::kByte;
    case kBinShort: return Kind::kShort;
    case kBinInt: return Kind::kInt;
    case kBinLong: return Kind::kLong;
    case kBinFloat: return Kind::kFloat;
    case kBinDouble: return Kind::kDouble;
    case kBinBool: return Kind::kBool;
    case kBinDateTime: return Kind::kDateTime;
    case kBinText: return Kind::kText;
    default: return Kind::kVoid;
  }
}

int32_t ResultTypeArgument(int32_t command) { return command == kGetBinDataCommand ? 1 : -1; }

// Numbers are read in their stored width, low byte first, as 到字节集 writes them; a logic
// value is true when its four bytes are not all zero; a text runs to its zero byte or to the
// end of the byte set.
void GetBinData(Machine& m, const NativeArgs& a, Slot* result) {
  const std::string_view bytes = BinArg(a, 0);
  const int32_t type = a.Int(1);
  const int64_t start = a.Omitted(2) ? 1 : a.Int(2);
  if (BinDataKind(type) == Kind::kVoid) {
    m.Raise("“取字节集数据”的数据类型无效。");
    return;
  }
  const int64_t size = DataSize(type);
  if (start < 1 || start - 1 + size > int64_t(bytes.size())) {
    m.Raise("“取字节集数据”的起始索引位置超出字节集的范围：位置为 " + std::to_string(start) +
            "，字节集的长度为 " + std::to_string(bytes.size()) + "。");
    return;
  }
  const size_t at = size_t(start - 1);
  switch (type) {
    case kBinByte: result->i = uint8_t(bytes[at]); break;
    case kBinShort: result->i = Load<int16_t>(bytes, at); break;
    case kBinInt: result->i = Load<int32_t>(bytes, at); break;
    case kBinLong: result->l = Load<int64_t>(bytes, at); break;
    case kBinFloat: result->d = double(Load<float>(bytes, at)); break;
    case kBinDouble: case kBinDateTime: result->d = Load<double>(bytes, at); break;
    case kBinBool: result->i = Load<int32_t>(bytes, at) != 0; break;
    default: {
      std::string_view rest = bytes.substr(at);
      SetBytes(result, rest.substr(0, rest.find('\0')));
      break;
    }
  }
}

// The position from 1 of the first occurrence at or after the start position, or -1 (also for
// an empty byte set to look for).
void FindBin(Machine&, const NativeArgs& a, Slot* result) {
  const std::string_view bytes = BinArg(a, 0), what = BinArg(a, 1);
  const int64_t start = a.Omitted(2) ? 0 : std::max<int64_t>(int64_t(a.Int(2)) - 1, 0);
  result->i = -1;
  if (what.empty() || start > int64_t(bytes.size())) return;
  size_t at = bytes.find(what, size_t(start));
  if (at != std::string_view::npos) result->i = int32_t(at + 1);
}

// The part from the start position (from 1) of the given length is replaced; both are kept
// inside the byte set, and without a replacement the part is removed.
void ReplaceBin(Machine&, const NativeArgs& a, Slot* result) {
  std::string bytes(BinArg(a, 0));
  const int64_t start = std::clamp<int64_t>(int64_t(a.Int(1)) - 1, 0, int64_t(bytes.size()));
  const int64_t length = std::clamp<int64_t>(a.Int(2), 0, int64_t(bytes.size()) - start);
  bytes.replace(size_t(start), size_t(length), BinArg(a, 3));
  SetBytes(result, bytes);
}

}  // namespace lumo::rt
