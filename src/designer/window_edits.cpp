/*
 * Edits a window definition's unit table in the program model: adding, deleting, moving and
 * resizing units, setting their words, texts and data blocks, renaming the window, and reordering
 * the list. Position 0 of the table holds the window's own record. Designer units sit at position
 * 1 or later and are never menu items. Each edit changes the RecordTable directly. When the
 * recorder is recording, it also records an undo entry whose payload starts with the window and
 * unit ids written by Head, followed by the old and new values. Container records list their
 * children, and zero entries in that list separate tab pages.
 */
#include "designer/window_edits.h"

#include <algorithm>

#include "base/le.h"
#include "designer/design_geometry.h"
#include "designer/event_binding.h"
#include "editor/recording_table_edits.h"
#include "editor/undo_recorder.h"
#include "editor/undo_records.h"
#include "language/table_values.h"
#include "libraries/library_records.h"
#include "libraries/library_walk.h"
#include "model/program_model.h"
#include "model/unique_name.h"
#include "model/unit_fields.h"
#include "model/unit_record.h"

namespace lumo {

using designer::ClampCoordinate;
using designer::ClampSize;

namespace {

// Geometry properties run from kUnitPropHeight up to kUnitPropLeft inclusive. SetWord clamps these
// values and records them as geometry.
bool IsGeometry(int32_t p) { return p <= kUnitPropLeft && p >= kUnitPropHeight; }

// Maps the visible, disabled and focusable property numbers to their bits in the unit's flags
// word. 0 means the property is not a flag.
uint32_t FlagBit(int32_t property) {
  switch (property) {
    case kUnitPropVisible: return kUnitVisible;
    case kUnitPropDisabled: return kUnitDisabled;
    case kUnitPropFocusable: return kUnitFocusable;
    default: return 0;
  }
}

// The start of a record payload: window and unit.
ByteWriter Head(std::vector<uint8_t>& payload, ItemId window, ItemId unit) {
  // The payload is cleared so each record starts with the window and unit ids, even if the vector
  // is reused.
  payload.clear();
  ByteWriter w(payload);
  w.U32(window);
  w.U32(unit);
  return w;
}

}  // namespace

// Resolves a type code to a library and type index. It accepts only types flagged as window units,
// copying their name and flags.
bool FindUnitTypeFacts(const ProgramModel& model, DataTypeCode type, UnitTypeFacts* facts) {
  int32_t library = -1, typeIndex = -1;
  if (!model.ResolveLibraryType(type, &library, &typeIndex)) return false;
  // The cast makes a negative library number very large, so this one check rejects both negative
  // and out-of-range numbers.
  if (size_t(library) >= model.libraryStates.size()) return false;
  const DataTypeDesc* t = DataTypeAt(model.libraryStates[size_t(library)].info, typeIndex);
  if (!t || !(t->flags & kTypeFlagWindowUnit)) return false;
  facts->name = SafeText(t->name);
  facts->flags = t->flags;
  return true;
}

bool WindowEdits::recording() const { return recorder_.recording(); }

WindowDef* WindowEdits::Window(ItemId window) const { return model_.windows().Find(window); }

int32_t WindowEdits::PositionOf(const WindowDef& window, ItemId unit) const { return index_.Find(window.units, unit); }

bool WindowEdits::IsDesignerUnit(const WindowDef& window, ItemId unit) const {
  // A unit counts only when it is found at position 1 or later, which leaves out the window's own
  // record, and is neither a menu item nor the window itself.
  return unit.tag() != kTagMenuItem && unit.tag() != kTagWindowItself && PositionOf(window, unit) >= 1;
}

ItemId WindowEdits::AddUnit(ItemId windowId, const NewUnitSpec& spec) {
  WindowDef* window = Window(windowId);
  UnitTypeFacts type;
  // The table must already hold the window's own record, and a window-itself type cannot be added
  // as a unit.
  if (!window || window->units.Count() < 1 || !FindUnitTypeFacts(model_, spec.type, &type) ||
      (type.flags & kTypeFlagWindowItself))
    return ItemId();
  RecordTable& units = window->units;

  // The container: a frame bar always sits on the window.
  ItemId parent = (type.flags & kTypeFlagFrameBar) ? ItemId() : spec.parent;
  // With no container, childIndex stays -1 and no page separators are added.
  int32_t childIndex = -1, zeros = 0;
  if (parent.value != 0) {
    UnitRecord container;
    int32_t length = 0;
    const uint8_t* bytes = IsDesignerUnit(*window, parent) ? units.Find(parent, &length) : nullptr;
    UnitTypeFacts parentType;
    if (!bytes || !UnitRecord::Parse(bytes, length, container) ||
        !FindUnitTypeFacts(model_, container.type, &parentType) ||
        !(parentType.flags & kTypeFlagContainer))
      return ItemId();
    // By default the new unit is appended after the container's last child.
    childIndex = int32_t(container.children.size());
    if (parentType.flags & kTypeFlagTabPages) {
      // The page's run ends at the separator that follows it; pages without a run yet get
      // their separators first.
      const int32_t page = std::max(spec.page, 0);
      int32_t current = 0;
      // For children [a, 0, b, 0] and page 1, the first zero only raises current to 1, and the
      // second zero matches. childIndex becomes 3, placing the unit before that separator, at the
      // end of page 1's run.
      for (size_t i = 0; i < container.children.size(); ++i)
        if (container.children[i] == 0 && current++ == page) {
          childIndex = int32_t(i);
          break;
        }
      // For the same list and page 3, current ends at 2. childIndex stays at the end, 4, and zeros
      // is 1: one separator is missing before page 3's run.
      if (current <= page) zeros = page - current;
    }
  }

  UnitRecord u;
  u.type = spec.type;
  // The name is the type name with "1" appended, made unique among the window's units.
  u.name = NewUnitName(windowId, type.name);
  u.windowHandle = spec.windowHandle;
  u.left = ClampCoordinate(spec.left);
  u.top = ClampCoordinate(spec.top);
  u.width = ClampSize(spec.width);
  u.height = ClampSize(spec.height);
  u.parent = parent.value;
  u.flags = NewUnitFlags(type.flags);
  u.properties = spec.properties;
  const std::vector<uint8_t> record = u.Build();

  // The id takes a fresh serial from the model, so ids do not repeat within the model.
  const ItemId id = ItemId::Make(kTagUnit, kKindUnit, model_.NextSerial());
  // The record goes into the unit table at position 1, the first designer slot.
  if (!PlaceUnit(units, 1, id, record, parent, childIndex, zeros)) return ItemId();
  if (recording()) {
    std::vector<uint8_t> payload;
    ByteWriter w = Head(payload, windowId, id);
    // The payload has the same layout as the delete record (position, parent, childIndex, zeros,
    // record length, record), with position fixed at 1.
    w.I32(1);
    w.U32(parent);
    w.I32(childIndex);
    w.I32(zeros);
    w.I32(int32_t(record.size()));
    w.Bytes(record);
    recorder_.Record(kUndoUnitAdd, payload);
  }
  return id;
}

std::string WindowEdits::NewUnitName(ItemId windowId, const std::string& typeName) const {
  const WindowDef* window = Window(windowId);
  // Without a window there is no table to check, so the plain name is returned.
  return window ? UniqueName({&window->units}, typeName + "1") : typeName + "1";
}

std::vector<ItemId> WindowEdits::UnitAndDescendants(ItemId windowId, ItemId unit) const {
  std::vector<ItemId> out;
  const WindowDef* window = Window(windowId);
  if (!window || !IsDesignerUnit(*window, unit)) return out;
  // Parents of every designer unit, read once.
  const RecordTable& units = window->units;
  // Each designer unit's parent is read once here, so the walk below does not parse records again.
  std::vector<std::pair<ItemId, ItemId>> parents;  // unit, parent
  for (int32_t i = 1; i < units.Count(); ++i) {
    ItemId id = units.IdAt(i), parent;
    if (IsDesignerUnit(*window, id) && ReadUnitParent(units, id, &parent)) parents.emplace_back(id, parent);
  }
  // Depth first: a unit, then each of its children in list order with all of theirs. A damaged
  // table with a cycle cannot loop: a unit is taken once.
  std::vector<ItemId> stack{unit};
  while (!stack.empty()) {
    ItemId next = stack.back();
    stack.pop_back();
    if (std::find(out.begin(), out.end(), next) != out.end()) continue;
    out.push_back(next);
    // Matching children are pushed last-first, so they pop off the stack in list order.
    for (auto it = parents.rbegin(); it != parents.rend(); ++it)
      if (it->second == next) stack.push_back(it->first);
  }
  return out;
}

// Keeps the selected designer units that have no selected ancestor, dropping duplicates. Selecting
// a container together with one of its children gives only the container.
std::vector<ItemId> WindowEdits::TopLevelUnits(ItemId windowId, std::span<const ItemId> selection) const {
  std::vector<ItemId> out;
  const WindowDef* window = Window(windowId);
  if (!window) return out;
  auto selected = [&](ItemId id) { return std::find(selection.begin(), selection.end(), id) != selection.end(); };
  for (ItemId id : selection) {
    if (!IsDesignerUnit(*window, id) || std::find(out.begin(), out.end(), id) != out.end()) continue;
    // Walk up the parents (bounded by the unit count, against damaged cycles).
    bool inside = false;
    ItemId at = id;
    // The climb stops at the first parent that is not a designer unit, such as the window itself.
    for (int32_t steps = 0; steps < window->units.Count() && !inside; ++steps) {
      ItemId parent;
      if (!ReadUnitParent(window->units, at, &parent) || !IsDesignerUnit(*window, parent)) break;
      inside = selected(parent);
      at = parent;
    }
    if (!inside) out.push_back(id);
  }
  return out;
}

bool WindowEdits::DeleteUnits(ItemId windowId, std::span<const ItemId> selection) {
  WindowDef* window = Window(windowId);
  if (!window) return false;
  std::vector<ItemId> order;
  // Each top-level unit comes first, then its descendants, so a container is always removed before
  // the units inside it.
  for (ItemId top : TopLevelUnits(windowId, selection))
    for (ItemId id : UnitAndDescendants(windowId, top))
      if (std::find(order.begin(), order.end(), id) == order.end()) order.push_back(id);

  RecordTable& units = window->units;
  for (ItemId id : order) {
    int32_t length = 0, position = -1;
    const uint8_t* bytes = units.Find(id, &length, &position);
    if (!bytes) continue;
    ItemId parent;
    // When the parent cannot be read, parent stays empty, and the next check then fails.
    ReadUnitParent(units, id, &parent);
    // A unit inside a container that was deleted before it has no entry left to take out.
    int32_t childIndex = -1;
    // RemoveChildEntry returns the child's index in the container's list. That index goes into the
    // undo record so undo can put the entry back where it was.
    if (IsDesignerUnit(*window, parent)) childIndex = RemoveChildEntry(units, parent, -1, id);
    // The record is looked up again after the parent's record changed, so the copy comes from the
    // table as it now stands.
    bytes = units.Find(id, &length);
    std::vector<uint8_t> record(bytes, bytes + length);
    // The name is copied before Remove, while the table still holds it.
    std::string name(units.NameAt(position));
    units.Remove(position);
    if (recording()) {
      std::vector<uint8_t> payload;
      ByteWriter w = Head(payload, windowId, id);
      w.I32(position);
      w.U32(parent);
      w.I32(childIndex);
      // A delete never adds page separators, so the zeros field is always 0.
      w.I32(0);
      w.I32(int32_t(record.size()));
      w.Bytes(record);
      recorder_.Record(kUndoUnitDelete, payload);
    }
    RegisterRemovedNameRecorded(model_, recorder_, id, name);
  }
  // The result is true when at least one unit was chosen, even if some of them were no longer in
  // the table.
  return !order.empty();
}

// An unchanged value returns true without writing anything or recording undo, so repeated drags
// with the same value add no records.
bool WindowEdits::PutGeometry(ItemId windowId, WindowDef& window, ItemId unit, int32_t position, int32_t property,
                              int32_t value) {
  int32_t old = 0;
  if (!ReadUnitWordAt(window.units, position, property, &old)) return false;
  if (old == value) return true;
  if (!WriteUnitWordAt(window.units, position, property, value)) return false;
  if (recording()) {
    std::vector<uint8_t> payload;
    ByteWriter w = Head(payload, windowId, unit);
    w.I32(property);
    w.I32(old);
    w.I32(value);
    recorder_.Record(kUndoUnitGeometry, payload);
  }
  return true;
}

bool WindowEdits::MoveUnits(ItemId windowId, std::span<const ItemId> list, int32_t dx, int32_t dy) {
  WindowDef* window = Window(windowId);
  if (!window) return false;
  for (ItemId id : list) {
    int32_t left = 0, top = 0;
    if (!IsDesignerUnit(*window, id)) continue;
    const int32_t at = PositionOf(*window, id);
    if (!ReadUnitWordAt(window->units, at, kUnitPropLeft, &left) ||
        !ReadUnitWordAt(window->units, at, kUnitPropTop, &top))
      continue;
    // The sum is formed in 64 bits before clamping, so a large offset cannot overflow. For
    // example, left 100 with dx -30 gives 70.
    PutGeometry(windowId, *window, id, at, kUnitPropLeft, ClampCoordinate(int64_t(left) + dx));
    PutGeometry(windowId, *window, id, at, kUnitPropTop, ClampCoordinate(int64_t(top) + dy));
  }
  return true;
}

bool WindowEdits::SetUnitRect(ItemId windowId, ItemId unit, int32_t left, int32_t top, int32_t width,
                              int32_t height) {
  WindowDef* window = Window(windowId);
  if (!window || !IsDesignerUnit(*window, unit)) return false;
  const int32_t at = PositionOf(*window, unit);
  // The && chain stops at the first failed write. Writes made before it stay, along with their
  // undo records.
  return PutGeometry(windowId, *window, unit, at, kUnitPropLeft, ClampCoordinate(left)) &&
         PutGeometry(windowId, *window, unit, at, kUnitPropTop, ClampCoordinate(top)) &&
         PutGeometry(windowId, *window, unit, at, kUnitPropWidth, ClampSize(width)) &&
         PutGeometry(windowId, *window, unit, at, kUnitPropHeight, ClampSize(height));
}

bool WindowEdits::SetWindowSize(ItemId windowId, int32_t width, int32_t height) {
  WindowDef* window = Window(windowId);
  if (!window || window->units.Count() < 1) return false;
  // Position 0 holds the window's own record, so the window's size is written there.
  ItemId self = window->units.IdAt(0);
  return PutGeometry(windowId, *window, self, 0, kUnitPropWidth, ClampSize(width)) &&
         PutGeometry(windowId, *window, self, 0, kUnitPropHeight, ClampSize(height));
}

bool WindowEdits::SetWord(ItemId windowId, ItemId unit, int32_t property, int32_t value) {
  WindowDef* window = Window(windowId);
  const int32_t at = window ? PositionOf(*window, unit) : -1;
  // Unlike the geometry edits above, SetWord also accepts the window's own record at position 0.
  if (at < 0 || unit.tag() == kTagMenuItem) return false;
  if (IsGeometry(property)) {
    bool size = property == kUnitPropWidth || property == kUnitPropHeight;
    return PutGeometry(windowId, *window, unit, at, property, size ? ClampSize(value) : ClampCoordinate(value));
  }
  int32_t old = 0;
  if (!ReadUnitWordAt(window->units, at, property, &old)) return false;
  int32_t now = value;
  uint16_t kind = kUndoUnitTabOrder;
  if (uint32_t bit = FlagBit(property)) {
    // Only the property's bit changes. For example, old 0b101, bit 0b100 and value 0 give 0b001.
    now = int32_t(value ? (uint32_t(old) | bit) : (uint32_t(old) & ~bit));
    kind = kUndoUnitFlag;
  } else if (property != kUnitPropTabOrder) {
    return false;
  }
  if (now == old) return true;
  if (!WriteUnitWordAt(window->units, at, property, now)) return false;
  if (recording()) {
    std::vector<uint8_t> payload;
    ByteWriter w = Head(payload, windowId, unit);
    // Flag records carry the property number because all three flags share one undo kind. The
    // tab-order record does not need it.
    if (kind == kUndoUnitFlag) w.I32(property);
    w.I32(old);
    w.I32(now);
    recorder_.Record(kind, payload);
  }
  return true;
}

bool WindowEdits::SetText(ItemId windowId, ItemId unit, int32_t property, std::string_view text) {
  WindowDef* window = Window(windowId);
  if (!window || window->units.IndexOf(unit) < 0 || unit.tag() == kTagMenuItem) return false;
  // The window's own record accepts only the tag text.
  const bool own = window->units.IndexOf(unit) == 0;
  if (own && property != kUnitPropTag) return false;
  // A new name is refused unless CheckNewName returns 0 against the window's other units.
  if (property == kUnitPropName && CheckNewName(text, window->units, unit) != 0) return false;
  std::string old;
  if (!ReadUnitText(window->units, unit, property, &old)) return false;
  if (old == text) return true;
  if (!WriteUnitText(window->units, unit, property, text)) return false;
  if (recording()) {
    std::string now;
    ReadUnitText(window->units, unit, property, &now);  // a text ends at its first zero byte
    std::vector<uint8_t> payload;
    ByteWriter w = Head(payload, windowId, unit);
    w.I32(property);
    w.LengthText(old);
    w.LengthText(now);
    recorder_.Record(kUndoUnitText, payload);
  }
  // Event handlers are renamed from the old name to the new one only in kFollow mode. Their edits
  // are recorded through the same recorder.
  if (property == kUnitPropName && handlers_ == HandlerRenaming::kFollow) {
    RecordingTableEdits tables(model_, recorder_);
    designer::RenameHandlers(model_, tables, windowId, old, text);
  }
  return true;
}

bool WindowEdits::SetWindowName(ItemId windowId, std::string_view name) {
  WindowDef* window = Window(windowId);
  if (!window) return false;
  if (window->name == name) return true;
  // A window name must not clash with another window, a user type or a report.
  if (CheckNewName(name, model_.windows(), windowId) != 0 || CheckNewName(name, model_.userTypes()) != 0 ||
      CheckNewName(name, model_.reports()) != 0)
    return false;
  const std::string old = window->name;
  RecordingTableEdits tables(model_, recorder_);
  // The rename goes through the recording table edits, which record their own undo.
  if (!tables.SetCellText(windowId, TableColumn::kName, name)) return false;
  if (handlers_ == HandlerRenaming::kFollow) designer::RenameHandlers(model_, tables, windowId, old, name);
  return true;
}

bool WindowEdits::SetDataBlock(ItemId windowId, ItemId unit, int32_t block, std::span<const uint8_t> bytes) {
  WindowDef* window = Window(windowId);
  if (!window || window->units.IndexOf(unit) < 0 || unit.tag() == kTagMenuItem) return false;
  std::vector<uint8_t> old;
  if (!ReadUnitBlock(window->units, unit, block, &old)) return false;
  // Equal bytes, of equal length, count as success with nothing written or recorded.
  if (std::equal(old.begin(), old.end(), bytes.begin(), bytes.end())) return true;
  if (!WriteUnitBlock(window->units, unit, block, bytes)) return false;
  if (recording()) {
    std::vector<uint8_t> payload;
    ByteWriter w = Head(payload, windowId, unit);
    w.I32(block);
    w.I32(int32_t(old.size()));
    w.Bytes(old);
    w.I32(int32_t(bytes.size()));
    w.Bytes(bytes.data(), bytes.size());
    recorder_.Record(kUndoUnitData, payload);
  }
  return true;
}

bool WindowEdits::MoveInList(ItemId windowId, ItemId unit, bool toTop) {
  WindowDef* window = Window(windowId);
  if (!window || !IsDesignerUnit(*window, unit)) return false;
  RecordTable& units = window->units;
  const int32_t from = units.IndexOf(unit);
  // Moving to the top means position 1. Moving to the bottom means the last position whose record
  // is not a menu item.
  int32_t to = 1;
  if (!toTop)
    for (int32_t i = units.Count() - 1; i >= 1; --i)
      if (units.IdAt(i).tag() != kTagMenuItem) {
        to = i;
        break;
      }
  if (from == to) return true;
  if (!units.Move(from, to)) return false;
  if (recording()) {
    std::vector<uint8_t> payload;
    ByteWriter w = Head(payload, windowId, unit);
    // The old and new positions are both recorded so undo can move the unit back.
    w.I32(from);
    w.I32(to);
    recorder_.Record(kUndoUnitListMove, payload);
  }
  return true;
}

}  // namespace lumo
