// The environment callback as a library calls it: what each code answers and which service it
// reaches, null pointers from a library, and the one exported callback function.
#include <gtest/gtest.h>

#include "model/program_model.h"
#include "shell/environment_callback.h"

namespace lumo {
namespace {

// Fixed handle values are returned for the frame and the icons. Every service call is logged by
// name so a test can see which service a code reached.
class RecordingServices : public EnvironmentServices {
 public:
  ProgramModel program;
  std::vector<std::string> calls;
  uint32_t action = 0;
  // These start at -1 so that a later write of 0 can be told apart from no write.
  LibArg values[2] = {-1, -1};

  LibArg MainFrameWindow() override { return 0x1234; }
  ProgramModel* CurrentProgram() override { return &program; }
  void ProgramIcons(LibArg& largeIcon, LibArg& smallIcon) override {
    calls.push_back("icons");
    largeIcon = 0x51;
    smallIcon = 0x52;
  }
  void PerformAction(uint32_t a, LibArg v0, LibArg v1) override {
    calls.push_back("action");
    action = a;
    values[0] = v0;
    values[1] = v1;
  }
  void EnableMainFrame() override { calls.push_back("enable"); }
  void EndPreview() override { calls.push_back("end preview"); }
};

// Codes 1 and 2 answer the frame value and the program's address without any logged call. Codes
// 1000 and 1001 reach enable and end preview. Codes 24, 3 and 9999 answer 0 and reach nothing.
TEST(EnvironmentCallback, EachCodeAnswersAndReachesItsService) {
  RecordingServices s;
  struct Case {
    int32_t code;
    LibArg answer;
    std::vector<std::string> calls;
  } cases[] = {
      {1, 0x1234, {}},
      {2, reinterpret_cast<LibArg>(&s.program), {}},
      {24, 0, {}},
      {1000, 0, {"enable"}},
      {1001, 0, {"end preview"}},
      {3, 0, {}},
      {9999, 0, {}},
  };
  for (const Case& c : cases) {
    s.calls.clear();
    EXPECT_EQ(AnswerEnvironmentCallback(s, c.code, 0, 0), c.answer) << c.code;
    EXPECT_EQ(s.calls, c.calls) << c.code;
  }
}

TEST(EnvironmentCallback, IconsGoIntoTheTwoSlotsTheLibraryHandsOver) {
  RecordingServices s;
  // The third slot holds 77 to show that only the first two slots are written.
  LibArg slots[3] = {0, 0, 77};
  EXPECT_EQ(AnswerEnvironmentCallback(s, 50, reinterpret_cast<LibArg>(slots), 0), 0);
  EXPECT_EQ(slots[0], 0x51);
  EXPECT_EQ(slots[1], 0x52);
  EXPECT_EQ(slots[2], 77);
  // A null slot pointer is not followed and asks for nothing.
  s.calls.clear();
  EXPECT_EQ(AnswerEnvironmentCallback(s, 50, 0, 0), 0);
  EXPECT_TRUE(s.calls.empty());
}

TEST(EnvironmentCallback, ActionTakesItsTwoValuesFromTheSecondArgument) {
  RecordingServices s;
  LibArg values[2] = {5, 6};
  EXPECT_EQ(AnswerEnvironmentCallback(s, 51, LibArg(0x2020032), reinterpret_cast<LibArg>(values)),
            0);
  EXPECT_EQ(s.action, 0x2020032u);
  EXPECT_EQ(s.values[0], 5);
  EXPECT_EQ(s.values[1], 6);
  // With a null second argument, both values arrive as 0.
  AnswerEnvironmentCallback(s, 51, LibArg(0x4020001), 0);
  EXPECT_EQ(s.action, 0x4020001u);
  EXPECT_EQ(s.values[0], 0);
  EXPECT_EQ(s.values[1], 0);
}

TEST(EnvironmentCallback, TheExportedFunctionAnswersThroughTheInstalledServices) {
  // With no services installed, the exported callback answers 0.
  EXPECT_EQ(EnvironmentCallback(1, 0, 0), 0);  // nothing installed yet
  RecordingServices s;
  SetEnvironmentServices(&s);
  EXPECT_EQ(EnvironmentCallback(1, 0, 0), 0x1234);
  EXPECT_EQ(EnvironmentCallback(1000, 0, 0), 0);
  EXPECT_EQ(s.calls, std::vector<std::string>{"enable"});
  // Uninstalling returns the callback to answering 0 and leaves no pointer to the local s once
  // this test ends.
  SetEnvironmentServices(nullptr);
  EXPECT_EQ(EnvironmentCallback(1, 0, 0), 0);
}

}  // namespace
}  // namespace lumo
