/*
 * Replaces a window's menu-item run as a single change. It copies the current run out of the unit
 * table, gives new items fresh ids, and encodes old run, new run and renames into one payload.
 * That payload is applied to the model and, while a step is being recorded, stored unchanged as
 * the undo record.
 */
#include "designer/menu_edits.h"

#include "editor/menu_undo.h"
#include "editor/undo_recorder.h"
#include "editor/undo_records.h"
#include "model/program_model.h"
#include "model/window_def.h"

namespace lumo::designer {

bool ReplaceWindowMenu(ProgramModel& model, UndoRecorder& recorder, ItemId windowId, std::vector<MenuItemEntry> items,
                       const std::vector<std::pair<std::string, std::string>>& renames) {
  const WindowDef* window = model.windows().Find(windowId);
  if (!window || window->units.Count() < 1) return false;
  const MenuRun run = FindMenuRun(window->units);
  std::vector<MenuItemEntry> old;
  for (int32_t i = run.first; i < run.first + run.count; ++i) {
    int32_t length = 0;
    const uint8_t* bytes = window->units.At(i, &length);
    old.push_back(MenuItemEntry{window->units.IdAt(i), std::vector<uint8_t>(bytes, bytes + length)});
  }
  // The comparison covers ids and record bytes and happens before new ids are given out. An
  // identical run therefore changes and records nothing.
  if (old == items) return false;
  for (MenuItemEntry& item : items)
    if (!item.id.valid()) item.id = ItemId::Make(kTagMenuItem, kKindUnit, model.NextSerial());
  const std::vector<uint8_t> payload =
      EncodeMenuReplace(windowId, run.first, old, items, EncodeMenuRenames(renames));
  // The payload is applied first, so a failed apply leaves no undo record behind.
  if (!ApplyMenuReplace(model, payload, true, nullptr)) return false;
  if (recorder.recording()) recorder.Record(kUndoMenuReplace, payload);
  return true;
}

}  // namespace lumo::designer
