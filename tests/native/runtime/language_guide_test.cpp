// The examples of docs/language.md: every ```lumo block is a whole program; run, it must print
// exactly the ```output block that follows it. The guide cannot drift from the language.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/text_codec.h"
#include "run_support.h"

namespace lumo::rt {
namespace {

struct Example {
  std::string program;  // GBK, lines ended by "\r\n"
  std::string output;   // GBK
};

// The fenced blocks of the guide, each program paired with the output block after it.
std::vector<Example> GuideExamples(const std::string& guide) {
  std::vector<Example> out;
  std::istringstream in(guide);
  std::string line, fence, block;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!inside && (line == "```lumo" || line == "```output")) {
      inside = true;
      fence = line;
      block.clear();
    } else if (inside && line == "```") {
      inside = false;
      if (fence == "```lumo") out.push_back({block, ""});
      else if (!out.empty()) out.back().output = block;
    } else if (inside) {
      block += fence == "```lumo" ? line + "\r\n" : line + "\n";
    }
  }
  return out;
}

TEST(LanguageGuide, EveryExamplePrintsTheOutputShownAfterIt) {
  std::ifstream file(std::string(LUMO_SOURCE_DIR) + "/docs/language.md", std::ios::binary);
  std::stringstream s;
  s << file.rdbuf();
  std::vector<Example> examples = GuideExamples(Utf8ToGbk(s.str()));
  ASSERT_GE(examples.size(), 4u);
  for (const Example& e : examples) {
    std::string result = RunProgramText(e.program);
    // The run's output, without the exit code line the runner adds; #换行符 is "\r\n".
    size_t exit = result.rfind("退出码：");
    ASSERT_NE(exit, std::string::npos) << result;
    std::string printed;
    for (char c : result.substr(0, exit))
      if (c != '\r') printed += c;
    EXPECT_EQ(printed, e.output) << e.program;
  }
}

}  // namespace
}  // namespace lumo::rt
