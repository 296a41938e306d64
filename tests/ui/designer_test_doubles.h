#pragma once
// Stand-ins for the environment's pieces a WindowDesigner works with, for the designer's UI tests
// that build a designer on their own: previews refused, handlers and watcher notices recorded.
#include <cstdint>
#include <string>
#include <vector>

#include "designer/event_binding.h"
#include "designer/win32/designer_watcher.h"
#include "designer/win32/window_designer.h"
#include "designer/unit_defaults.h"
#include "designer/window_preview.h"
#include "libraries/core_library_identity.h"
#include "units/new_unit_data.h"

namespace lumo::designer::testing {

// Previews are asked for and refused (the preview's own test shows them).
class RefusingPreviewHost : public PreviewHost {
 public:
  bool ShowRunning(ProgramModel&, ItemId) override { return false; }
  void EnableFrame(bool) override {}
  void SetPrompt(const std::string&) override {}
};

// The event handlers the designer went to: (window, object, event) per call.
struct RecordingHandlers : EventHandlers {
  bool GoToHandler(ItemId window, ItemId object, int32_t event) override {
    calls.push_back({window, object, event});
    return true;
  }
  struct Call {
    ItemId window, object;
    int32_t event;
  };
  std::vector<Call> calls;
};

// Counts the notices a property table would get.
struct CountingWatcher : DesignerWatcher {
  void DesignerChanged(WindowDesigner&) override { ++changes; }
  void DesignerClosing(WindowDesigner&) override { ++closings; }
  void FocusTable(WindowDesigner&) override { ++focusRequests; }
  int changes = 0, closings = 0, focusRequests = 0;
};

// The prompts the designer showed.
struct RecordingPrompt : DesignerPrompt {
  void ShowPrompt(const std::string& gbk) override { shown.push_back(gbk); }
  std::vector<std::string> shown;
};

// Every collaborator of a test's designer in one place.
struct DesignerDoubles {
  explicit DesignerDoubles(ProgramModel& model) : preview(model, previewHost) {}
  DesignerServices Services(UnitBox& box) {
    return DesignerServices{box, preview, handlers, watcher, defaults, prompt};
  }

  RefusingPreviewHost previewHost;
  WindowPreview preview;
  RecordingHandlers handlers;
  CountingWatcher watcher;
  LibraryUnitDefaults defaults{kCoreLibrarySignature, &units::NewUnitData};  // the core library's
  RecordingPrompt prompt;
};

}  // namespace lumo::designer::testing
