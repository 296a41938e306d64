#pragma once
// The preview of a designed window: a temporary copy of the window is registered in the program
// and shown running by the core library; the main frame stays disabled and the prompt line tells
// how to leave until the library reports through the environment callback that the preview
// window went (code 1000: the frame is enabled again; code 1001: the copy is discarded and the
// prompt cleared). While a preview exists the designers ignore every action.
//
//   WindowPreview preview(model, host);
//   preview.Start(window);   // the designer's preview action
//   preview.End();           // environment callback 1001 (1000 enables the frame: CLumoApp)
#include <string>

#include "model/item_id.h"

namespace lumo {
class ProgramModel;
}

namespace lumo::designer {

inline constexpr const char* kPreviewPrompt = "按下Esc键可以退出窗口预览。";

// What the preview needs of the environment.
class PreviewHost {
 public:
  virtual ~PreviewHost() = default;
  // Shows window `copy` of the program running (the core library's CreateWin); false when it
  // could not (no such export, the window cannot be built).
  virtual bool ShowRunning(ProgramModel& model, ItemId copy) = 0;
  virtual void EnableFrame(bool enabled) = 0;
  // The prompt line's text (GBK); empty clears it.
  virtual void SetPrompt(const std::string& gbk) = 0;
};

class WindowPreview {
 public:
  WindowPreview(ProgramModel& model, PreviewHost& host) : model_(model), host_(host) {}
  WindowPreview(const WindowPreview&) = delete;
  WindowPreview& operator=(const WindowPreview&) = delete;

  // Previews `window`: false (and nothing left behind) when a preview already runs, the window
  // does not exist or it cannot be shown.
  bool Start(ItemId window);
  // Whether a preview exists (from a successful start until End).
  bool active() const { return active_; }
  // The temporary copy while it is registered (0 otherwise).
  ItemId copy() const { return copy_; }

  // Environment callback 1001: the copy leaves the program, the prompt is cleared. The frame is
  // enabled too, so that a library that reports only the end never leaves it disabled.
  void End();

 private:
  void RemoveCopy();

  ProgramModel& model_;
  PreviewHost& host_;
  ItemId copy_;
  bool active_ = false;
};

}  // namespace lumo::designer
