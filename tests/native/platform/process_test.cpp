// Starting command lines for the run time's 运行: waiting for the program or not, texts in GBK,
// and failure for what cannot be started.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/clock.h"
#include "platform/process.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

// A command line that writes a small file (path in GBK, a native path).
std::string WriteFileCommand(const std::string& gbkPath) {
#ifdef _WIN32
  return "cmd /c echo started> \"" + gbkPath + "\"";
#else
  return "echo started > '" + gbkPath + "'";
#endif
}

bool AppearsWithin(const fs::path& file, int32_t milliseconds) {
  for (int32_t waited = 0; waited < milliseconds; waited += 20) {
    if (fs::exists(file) && fs::file_size(file) > 0) return true;
    SleepMilliseconds(20);
  }
  return false;
}

TEST(ProcessTest, StartsCommandLinesWaitingOrNot) {
  const fs::path dir = fs::temp_directory_path() / "lumo_process_test";
  fs::remove_all(dir);
  fs::create_directories(dir);

  // Waiting: the file is there when the call returns. The name is GBK in the command line
  // and a Chinese name on the disk.
  const std::string waited = dir.string() + std::string(1, char(fs::path::preferred_separator)) + "甲.txt";
  ASSERT_TRUE(StartCommandLine(WriteFileCommand(waited), true, WindowShow::kHidden));
  EXPECT_TRUE(fs::exists(dir / fs::path(u8"甲.txt")));

  // Not waiting: the call returns, and the program still runs to its end.
  const fs::path later = dir / "later.txt";
  ASSERT_TRUE(StartCommandLine(WriteFileCommand(later.string()), false, WindowShow::kNormal));
  EXPECT_TRUE(AppearsWithin(later, 20000));

  // Nothing to start, or a program that does not exist.
  EXPECT_FALSE(StartCommandLine("", true, WindowShow::kNormal));
  EXPECT_FALSE(StartCommandLine("   ", false, WindowShow::kNormal));
  EXPECT_FALSE(StartCommandLine("lumo_no_such_program_here", true, WindowShow::kNormal));
  fs::remove_all(dir);
}

TEST(ProcessTest, MillisecondsSinceStartMoveForward) {
  // The counter may move in ticks of about 16 ms (as under Wine): a sleep long against a tick
  // shows it moving by most of the time slept.
  const uint32_t before = MillisecondsSinceStart();
  SleepMilliseconds(100);
  const uint32_t elapsed = MillisecondsSinceStart() - before;  // unsigned: right across a wrap
  EXPECT_GE(elapsed, 60u);
  EXPECT_LT(elapsed, 60000u);
}

}  // namespace
}  // namespace lumo
