#pragma once
// The runnable examples of the documents in docs/: every ```lumo block is a whole program and
// every ```lumo-lines block the statements of a `_启动子程序` (its leading 局部容器 lines are
// that subprogram's variables). Run, each must print exactly the ```output block after it.
// A ```lumo-window block is a window program; the ```actions block after it lists what the user
// does in its windows, one action a line (window_programs_test.cpp plays them).
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text_codec.h"
#include "run_support.h"

namespace lumo::rt {

struct DocExample {
  std::string program;  // GBK, lines ended by "\r\n"
  std::string output;   // GBK
  int line = 0;         // where the example starts in the document
  bool window = false;  // a window program, run with its actions
  std::string actions = {};  // GBK, one action a line
};

// A document of docs/ as GBK text.
inline std::string ReadDoc(const std::string& name) {
  std::ifstream file(std::string(LUMO_SOURCE_DIR) + "/docs/" + name, std::ios::binary);
  std::stringstream s;
  s << file.rdbuf();
  return Utf8ToGbk(s.str());
}

// A ```lumo-lines block made into a whole program.
inline std::string ProgramOfLines(const std::string& lines) {
  return "程序集：程序集1\r\n\r\n子程序：_启动子程序     返回值类型：整数型\r\n" + lines;
}

inline std::vector<DocExample> DocExamples(const std::string& doc) {
  std::vector<DocExample> out;
  std::istringstream in(doc);
  std::string line, fence, block;
  bool inside = false;
  int number = 0, start = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!inside && (line == "```lumo" || line == "```lumo-lines" || line == "```lumo-window" ||
                    line == "```output" || line == "```actions")) {
      inside = true;
      fence = line;
      block.clear();
      start = number;
    } else if (inside && line == "```") {
      inside = false;
      if (fence == "```lumo") out.push_back({block, "", start});
      else if (fence == "```lumo-window") out.push_back({block, "", start, true});
      else if (fence == "```lumo-lines") out.push_back({ProgramOfLines(block), "", start});
      else if (fence == "```actions" && !out.empty()) out.back().actions = block;
      else if (!out.empty()) out.back().output = block;
    } else if (inside) {
      block += fence == "```output" || fence == "```actions" ? line + "\n" : line + "\r\n";
    }
  }
  return out;
}

// What a run of the example printed, in the form of an output block: the program's output
// without carriage returns (#换行符 is "\r\n"), and a run-time error's description after it;
// the exit code line is left out. An output block always ends its last line, so a last line
// printed without a line break compares as if it had one.
inline std::string PrintedByExample(const DocExample& example) {
  std::string result = RunProgramText(example.program);
  size_t exit = result.rfind("退出码：");
  if (exit != std::string::npos) result.resize(exit);
  std::string printed;
  for (char c : result)
    if (c != '\r') printed += c;
  if (!printed.empty() && printed.back() != '\n') printed += '\n';
  return printed;
}

}  // namespace lumo::rt
