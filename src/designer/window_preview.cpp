#include "designer/window_preview.h"

#include <memory>

#include "model/program_model.h"
#include "model/window_def.h"

namespace lumo::designer {

bool WindowPreview::Start(ItemId window) {
  if (active_ || copy_.valid()) return false;
  const WindowDef* def = model_.windows().Find(window);
  if (!def || def->units.Count() == 0) return false;
  // The copy carries the window's units under its own item identifier; it has no program set,
  // so that removing it again leaves the original's link alone.
  auto copy = std::make_unique<WindowDef>(&model_, WindowDef::ForReading{});
  copy->name = def->name;
  copy->remark = def->remark;
  copy->attributes = def->attributes;
  copy->units = def->units;
  copy_ = model_.windows().Add(std::move(copy));
  if (!copy_.valid()) return false;
  const ItemId shown = copy_;
  if (!host_.ShowRunning(model_, shown)) {
    RemoveCopy();  // (End may already have removed it while the window was being shown)
    return false;
  }
  if (copy_ != shown) return false;  // the preview ended while it was being shown
  active_ = true;
  host_.EnableFrame(false);
  host_.SetPrompt(kPreviewPrompt);
  return true;
}

void WindowPreview::End() {
  if (!active_ && !copy_.valid()) return;
  RemoveCopy();
  active_ = false;
  host_.EnableFrame(true);
  host_.SetPrompt("");
}

void WindowPreview::RemoveCopy() {
  if (copy_.valid()) model_.windows().Remove(copy_);
  copy_ = ItemId();
}

}  // namespace lumo::designer
