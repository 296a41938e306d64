/*
 * Exposes live units to the designer and the property table through a fixed set of stdcall entry
 * points, which Provide hands out by interface number for each core type that has a live class.
 * Every entry point except Create and IconData takes the control's window handle as its unit and
 * finds the framework slot with SlotOf, answering 0 or null when there is none. Values cross the
 * boundary as a PropertyValue cell, converted to and from Value by the property's kind. Texts,
 * bytes and stored records handed back point into buffers of the slot (or the thread's error
 * text), which stay valid only until the next such call.
 */
#include "win32/units/unit_interface.h"

#include <cstring>
#include <string>

#include "base/le.h"
#include "libraries/library_records.h"
#include "model/unit_record.h"
#include "platform/win32/code_page_text.h"
#include "records/core_library.h"
#include "runtime/rt_windows.h"
#include "win32/units/basic_window.h"
#include "win32/units/unit_framework.h"

namespace lumo::units::win32 {

namespace {

// What the designer should see about a unit it creates (damaged property data): a warning box
// over the designer's window.
class DesignNotices : public UnitNotices {
 public:
  explicit DesignNotices(HWND parent) : parent_(parent) {}
  // The box is owned by the designer's top-level window, so it stays over the designer; the title
  // is the core library's name.
  void Notice(std::string_view gbk) override {
    HWND owner = parent_ ? GetAncestor(parent_, GA_ROOT) : nullptr;
    MessageBoxW(owner, WideFromGbkText(gbk).c_str(), WideFromGbkText(corelib::Library()->name).c_str(),
                MB_OK | MB_ICONWARNING);
  }

 private:
  HWND parent_;
};

// The value kind of a property number (basic ones included).
ValueKind KindOf(const UnitSlot& slot, int32_t property) {
  // The texts, the switches and the mouse pointer are the only basic properties that are not
  // integers; own properties take their kind from the type's property table.
  switch (property) {
    case rt::kPropName: case rt::kPropRemark: case rt::kPropTag: return ValueKind::kText;
    case rt::kPropVisible: case rt::kPropDisabled: case rt::kPropFocusable: return ValueKind::kBool;
    case rt::kPropMousePointer: return ValueKind::kBytes;
  }
  return property < 0 ? ValueKind::kInt : PropertyValueKind(slot.unit.cls->typeIndex, property);
}

// A font crosses the 8-byte cell as a block: uint32 name length, the GBK name, int32 size,
// uint8 style bits (1 bold, 2 italic, 4 underline, 8 strikeout), int32 angle.
std::string EncodeFont(const FontValue& f) {
  // Reserves the four length bytes, which are filled once the name's size is known. For a 4-byte
  // name the block is 4 + 4 + 9 = 17 bytes; it is always 13 bytes plus the name.
  std::string out(4, '\0');
  StoreLE32(reinterpret_cast<uint8_t*>(out.data()), uint32_t(f.name.size()));
  out += f.name;
  uint8_t tail[9];
  StoreLE32(tail, uint32_t(f.size));
  tail[4] = uint8_t((f.bold ? 1 : 0) | (f.italic ? 2 : 0) | (f.underline ? 4 : 0) | (f.strikeout ? 8 : 0));
  StoreLE32(tail + 5, uint32_t(f.angle));
  out.append(reinterpret_cast<const char*>(tail), 9);
  return out;
}

bool DecodeFont(const uint8_t* p, int32_t size, FontValue* f) {
  // Thirteen bytes is the block of an empty name. For size 17 the name may be at most 4 bytes, so
  // a stored length of 5 fails instead of reading past the block.
  if (!p || size < 13) return false;
  const uint32_t n = LoadLE32(p);
  if (n > uint32_t(size) - 13) return false;
  f->name.assign(reinterpret_cast<const char*>(p + 4), n);
  const uint8_t* tail = p + 4 + n;
  f->size = int32_t(LoadLE32(tail));
  f->bold = tail[4] & 1, f->italic = tail[4] & 2, f->underline = tail[4] & 4, f->strikeout = tail[4] & 8;
  f->angle = int32_t(LoadLE32(tail + 5));
  return true;
}

// Per thread, so the text that errorText points at lives on after SetProperty returns, until the
// next call on the same thread.
thread_local std::string g_error;

UnitSlot* Slot(void* unit) { return SlotOf(static_cast<HWND>(unit)); }

void* LUMO_STDCALL Create(const uint8_t* record, int32_t length, void* parent, int32_t controlId, int32_t left,
                          int32_t top, int32_t width, int32_t height, uint32_t windowId, uint32_t unitId,
                          int32_t designMode) {
  UnitRecord parsed;
  // A record that cannot be parsed gives null before any window exists; the designer sees only the
  // null handle, as it also does when CreateLiveUnit fails.
  if (!record || !UnitRecord::Parse(record, length, parsed)) return nullptr;
  CreateRequest request;
  request.windowId = windowId;
  request.unitId = unitId;
  request.parent = static_cast<HWND>(parent);
  request.controlId = controlId;
  request.rect = RECT{left, top, left + width, top + height};
  request.designMode = designMode != 0;
  // Damaged property data is reported by a warning box here, while the creation itself goes on
  // with the type's defaults.
  DesignNotices notices(request.parent);
  std::string error;
  UnitSlot* slot = CreateLiveUnit(parsed, request, notices, &error);
  return slot ? slot->unit.hwnd : nullptr;
}

int32_t LUMO_STDCALL PropertyState(void* unit, int32_t property) {
  UnitSlot* slot = Slot(unit);
  return slot && UnitPropertyEditable(*slot, property) ? 1 : 0;
}

int32_t LUMO_STDCALL EditDialog(void* unit, int32_t property, void* owner) {
  UnitSlot* slot = Slot(unit);
  if (!slot || !slot->unit.cls->editDialog) return 0;
  return slot->unit.cls->editDialog(slot->unit, property, static_cast<HWND>(owner)) ? 1 : 0;
}

int32_t LUMO_STDCALL SetProperty(void* unit, int32_t property, const PropertyValue* cell, const char** errorText) {
  UnitSlot* slot = Slot(unit);
  g_error.clear();
  // Every failure leaves its text in g_error and hands out a pointer to it.
  auto fail = [&](const char* text) {
    g_error = text;
    if (errorText) *errorText = g_error.c_str();
    return 0;
  };
  if (!slot || !cell) return fail("窗口单元不存在。");
  Value v;
  switch (KindOf(*slot, property)) {
    case ValueKind::kInt: v = Value::Int(cell->integer); break;
    case ValueKind::kBool: v = Value::Bool(cell->integer != 0); break;
    case ValueKind::kDouble: v = Value::Double(cell->number); break;
    case ValueKind::kDateTime: v = Value::DateTime(cell->number); break;
    case ValueKind::kText:
      // A text is read up to its terminating zero, whatever the block's size says; a null block
      // gives an empty text.
      v = Value::Text(cell->block.data ? std::string(reinterpret_cast<const char*>(cell->block.data)) : std::string());
      break;
    case ValueKind::kBytes:
      // A zero-length block may have a null pointer, and gives an empty byte string.
      if (cell->block.size < 0 || (cell->block.size > 0 && !cell->block.data)) return fail("属性数据无效。");
      v = Value::Bytes(std::string(reinterpret_cast<const char*>(cell->block.data), size_t(cell->block.size)));
      break;
    case ValueKind::kFont:
      v.kind = ValueKind::kFont;
      if (!DecodeFont(cell->block.data, cell->block.size, &v.font)) return fail("字体数据无效。");
      break;
    case ValueKind::kOmitted:
      return fail("属性数据无效。");
  }
  // SetUnitProperty writes its own reason into g_error.
  if (!SetUnitProperty(*slot, property, v, &g_error)) {
    if (errorText) *errorText = g_error.c_str();
    return 0;
  }
  return 1;
}

const uint8_t* LUMO_STDCALL StoredData(void* unit, int32_t* length) {
  UnitSlot* slot = Slot(unit);
  if (!slot) {
    if (length) *length = 0;
    return nullptr;
  }
  // The record is rebuilt from the control on every call and kept in the slot, so the returned
  // pointer stays valid until the next call for this unit.
  slot->stored = CurrentRecord(*slot);
  if (length) *length = int32_t(slot->stored.size());
  return slot->stored.data();
}

int32_t LUMO_STDCALL GetProperty(void* unit, int32_t property, PropertyValue* cell) {
  UnitSlot* slot = Slot(unit);
  Value v;
  if (!slot || !cell || !GetUnitProperty(*slot, property, &v, nullptr)) return 0;
  switch (v.kind) {
    case ValueKind::kInt:
    case ValueKind::kBool:
      // Switches come back as integers, 1 or 0 as Value holds them.
      cell->integer = v.i;
      return 1;
    case ValueKind::kDouble:
    case ValueKind::kDateTime:
      cell->number = v.d;
      return 1;
    case ValueKind::kText:
    case ValueKind::kBytes:
      // Texts and bytes share the slot's scratch buffer; the cell points into it, so a later
      // GetProperty on the same unit replaces the data.
      slot->scratch = v.bytes;
      break;
    case ValueKind::kFont:
      slot->scratch = EncodeFont(v.font);
      break;
    case ValueKind::kOmitted:
      return 0;
  }
  cell->block.data = reinterpret_cast<const uint8_t*>(slot->scratch.c_str());
  cell->block.size = int32_t(slot->scratch.size());
  return 1;
}

void* LUMO_STDCALL IconData(const uint8_t* properties, int32_t length) {
  UnitValues values;
  std::string message;
  // The record's properties are decoded as a window's, whatever unit asked; damaged data or a
  // negative length gives null.
  if (length < 0 || !DecodeValues(corelib::kTypeWindow, properties, size_t(length), &values, &message)) return nullptr;
  const std::string& icon = values.values[kWinIcon].bytes;
  if (icon.empty()) return nullptr;
  // The icon's bytes are copied into a movable global block, which is returned as the icon data.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, icon.size());
  if (!block) return nullptr;
  std::memcpy(GlobalLock(block), icon.data(), icon.size());
  GlobalUnlock(block);
  return block;
}

template <typename Fn>
UnitInterfaceFn Cast(Fn fn) {
  // All entry points travel as one function-pointer type; the caller must call each through the
  // signature of its interface number.
  return reinterpret_cast<UnitInterfaceFn>(fn);
}

UnitInterfaceFn Provide(int32_t typeIndex, int32_t number) {
  const UnitClass* cls = UnitClassFor(typeIndex);
  // A type without a live class answers no interface number.
  if (!cls) return nullptr;
  switch (number) {
    case kUnitCreate: return Cast(static_cast<UnitCreateFn>(&Create));
    case kUnitPropertyState: return Cast(static_cast<UnitPropertyStateFn>(&PropertyState));
    // The edit dialog is offered only to classes that have one, and the icon data only to the
    // window type.
    case kUnitEditDialog: return cls->editDialog ? Cast(static_cast<UnitEditDialogFn>(&EditDialog)) : nullptr;
    case kUnitSetProperty: return Cast(static_cast<UnitSetPropertyFn>(&SetProperty));
    case kUnitStoredData: return Cast(static_cast<UnitStoredDataFn>(&StoredData));
    case kUnitGetProperty: return Cast(static_cast<UnitGetPropertyFn>(&GetProperty));
    case kUnitIconData:
      return typeIndex == corelib::kTypeWindow ? Cast(static_cast<UnitIconDataFn>(&IconData)) : nullptr;
  }
  return nullptr;
}

}  // namespace

// Registers Provide with the core library so that it answers each type's interface query.
void InstallUnitInterface() { corelib::SetUnitInterfaceProvider(&Provide); }

}  // namespace lumo::units::win32
