/*
 * Binds a window's event handler subprograms into its unit records, using names alone.
 * CompleteWindowEvents copies the unit table and scans the window's linked program set for
 * subprograms named "_unit_event". It splits each name at its last standalone underscore and picks
 * the unit: index 0 when the unit part equals the window name, otherwise the index found by name.
 * Bind then looks up the event number. For a menu item it writes the click handler slot; for other
 * units it appends an event pair to the parsed unit record and replaces that record in the copy.
 */
#include "programfile/event_completion.h"

#include <string>

#include "base/gbk.h"
#include "libraries/library_manager.h"
#include "libraries/library_walk.h"
#include "model/program_model.h"
#include "model/unit_record.h"
#include "programfile/record_forms.h"

namespace lumo {

namespace {

// Event number of `name` for a unit of `type`, or false when it has none of that name.
bool FindEventNumber(const ProgramModel& model, DataTypeCode type, std::string_view name,
                     int32_t* number) {
  for (int32_t i = 0; i < kCommonUnitEventCount; ++i) {
    if (GbkNamesEqual(SafeText(kCommonUnitEvents[i].name), name)) {
      *number = -(i + 1);
      return true;
    }
  }
  const DataTypeDesc* desc = LibraryManager::ProgramDataType(model, type);
  if (!desc) return false;
  int32_t i = 0;
  for (const EventInfo& e : Events(*desc)) {
    if (GbkNamesEqual(SafeText(e.name), name)) {
      *number = i;
      return true;
    }
    ++i;
  }
  return false;
}

// Position of the last "_" standing as a character of its own (a trail byte of a GBK double-byte
// character may have the same value), or npos.
size_t LastUnderscore(const std::string& name) {
  size_t last = std::string::npos;
  for (size_t i = 0; i < name.size(); ++i) {
    uint8_t b = uint8_t(name[i]);
    // A byte of 0x81 or above is a lead byte, so its following byte is skipped. A trail byte equal
    // to '_' is therefore never taken as the split point.
    if (b >= 0x81 && i + 1 < name.size()) {
      ++i;
      continue;
    }
    if (b == '_') last = i;
  }
  return last;
}

void Bind(const ProgramModel& model, UnitTable& units, int32_t index, std::string_view eventName,
          ItemId handler) {
  int32_t len = 0;
  const uint8_t* rec = units.At(index, &len);
  if (!rec || len < 4) return;
  ItemId unitId = units.IdAt(index);
  int32_t number = 0;
  if (!FindEventNumber(model, LoadLE32(rec), eventName, &number)) return;
  if (TagOf(unitId) == kTagMenuItem) {
    // On a menu item only event number 0 is bound. It is written into a copy of the record at
    // MenuClickHandlerOffset.
    if (number != 0) return;
    int32_t at = MenuClickHandlerOffset(rec, len);
    if (at < 0) return;
    std::vector<uint8_t> bytes(rec, rec + len);
    StoreLE32(&bytes[size_t(at)], handler);
    units.ReplaceRecord(unitId, bytes.data(), len);
    return;
  }
  UnitRecord unit;
  if (!UnitRecord::Parse(rec, len, unit)) return;
  // If a pair with this event number or this subprogram is already present, nothing is added, so
  // rebinding the same handler is a no-op.
  for (const auto& [event, sub] : unit.events)
    if (event == number || sub == handler.value) return;
  unit.events.emplace_back(number, handler.value);
  std::vector<uint8_t> bytes = unit.Build();
  units.ReplaceRecord(unitId, bytes.data(), int32_t(bytes.size()));
}

}  // namespace

UnitTable CompleteWindowEvents(const ProgramModel& model, const WindowDef& window) {
  UnitTable units = window.units;
  if (window.name.empty()) return units;
  const ProgramSet* set = model.programSets().Find(window.linkedSet);
  if (!set) return units;
  for (int32_t i = 0; i < set->SubprogramCount(); ++i) {
    ItemId subId = set->SubprogramIdAt(i);
    const Subprogram* sub = model.subprograms().Find(subId);
    if (!sub || sub->name.size() < 3 || sub->name[0] != '_') continue;
    size_t last = LastUnderscore(sub->name);
    // For "_btn1_click", last = 5, giving unit "btn1" and event "click". In "_a_b_c" the unit is
    // "a_b". The case last == 0 means only the leading underscore exists, and a trailing
    // underscore leaves no event name.
    if (last == 0 || last == std::string::npos || last + 1 >= sub->name.size()) continue;
    std::string_view unitName(sub->name.data() + 1, last - 1);
    std::string_view eventName(sub->name.data() + last + 1, sub->name.size() - last - 1);
    int32_t index = GbkNamesEqual(unitName, window.name) ? 0 : units.IndexOfName(unitName);
    if (index < 0 || index >= units.Count()) continue;
    Bind(model, units, index, eventName, subId);
  }
  return units;
}

}  // namespace lumo
