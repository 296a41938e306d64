// The preview of a designed window: the temporary copy that the core library is handed, the
// frame and prompt while it runs, and that nothing of the copy stays in the program however the
// preview ends (shown and closed, refused, or closed while it was still being shown).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "designer/window_preview.h"
#include "model/program_model.h"
#include "model/window_def.h"

namespace lumo::designer {
namespace {

class RecordingHost : public PreviewHost {
 public:
  bool ShowRunning(ProgramModel& model, ItemId copy) override {
    calls.push_back("show");
    const WindowDef* def = model.windows().Find(copy);
    shownUnits = def ? def->units.buffer() : ByteBuffer();
    shownName = def ? def->name : "";
    if (during) during();
    return answer;
  }
  void EnableFrame(bool enabled) override { calls.push_back(enabled ? "enable" : "disable"); }
  void SetPrompt(const std::string& gbk) override { calls.push_back("prompt:" + gbk); }

  bool answer = true;
  std::function<void()> during;  // what happens while the window is being shown
  std::vector<std::string> calls;
  ByteBuffer shownUnits;
  std::string shownName;
};

struct WindowPreviewTest : ::testing::Test {
  ProgramModel model;
  RecordingHost host;
  WindowPreview preview{model, host};
  ItemId window;

  void SetUp() override {
    window = model.windows().Add(std::make_unique<WindowDef>(&model, 320, 200));
    model.windows().Find(window)->name = "窗口1";
  }
  std::vector<ItemId> Windows() const {
    std::vector<ItemId> ids;
    for (int32_t i = 0; i < model.windows().Count(); ++i) ids.push_back(model.windows().IdAt(i));
    return ids;
  }
};

TEST_F(WindowPreviewTest, ACopyOfTheWindowRunsWhileTheFrameIsDisabledAndLeavesWithTheEnd) {
  const ByteBuffer units = model.windows().Find(window)->units.buffer();
  ASSERT_TRUE(preview.Start(window));
  EXPECT_TRUE(preview.active());
  // The library was handed a copy under an identifier of its own, with the window's units.
  const ItemId copy = preview.copy();
  EXPECT_TRUE(copy.valid());
  EXPECT_NE(copy, window);
  EXPECT_EQ(Windows(), (std::vector<ItemId>{window, copy}));
  EXPECT_EQ(host.shownUnits, units);
  EXPECT_EQ(host.shownName, "窗口1");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"show", "disable", std::string("prompt:") + kPreviewPrompt}));
  // A second preview is refused while one runs.
  EXPECT_FALSE(preview.Start(window));
  EXPECT_EQ(Windows().size(), 2u);

  host.calls.clear();
  preview.End();  // callback 1001
  EXPECT_FALSE(preview.active());
  EXPECT_FALSE(preview.copy().valid());
  EXPECT_EQ(Windows(), (std::vector<ItemId>{window}));
  EXPECT_EQ(host.calls, (std::vector<std::string>{"enable", "prompt:"}));
  // The original is untouched, and a new preview can start.
  EXPECT_EQ(model.windows().Find(window)->units.buffer(), units);
  EXPECT_TRUE(preview.Start(window));
}

TEST_F(WindowPreviewTest, APreviewThatCannotStartLeavesNothingBehind) {
  struct Case {
    const char* name;
    bool answer;
    bool endWhileShowing;  // the library reports the end before CreateWin returns
    bool missingWindow;
  };
  const Case cases[] = {
      {"refused by the library", false, false, false},
      {"ended while being shown, then reported failure", false, true, false},
      {"ended while being shown, then reported success", true, true, false},
      {"window that does not exist", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.calls.clear();
    host.answer = c.answer;
    host.during = c.endWhileShowing ? std::function<void()>([this] { preview.End(); }) : nullptr;
    EXPECT_FALSE(preview.Start(c.missingWindow ? ItemId(0x52FFFFFF) : window));
    EXPECT_FALSE(preview.active());
    EXPECT_EQ(Windows(), (std::vector<ItemId>{window}));
    // The frame is never left disabled, and no prompt is left behind.
    for (const std::string& call : host.calls) {
      EXPECT_NE(call, "disable");
      EXPECT_NE(call, std::string("prompt:") + kPreviewPrompt);
    }
    // An end reported later changes nothing.
    preview.End();
    EXPECT_EQ(Windows(), (std::vector<ItemId>{window}));
  }
}

}  // namespace
}  // namespace lumo::designer
