#pragma once
// An editor over one program set's page of a small imported program: the page, its view state,
// code edits that count the changes, table edits, a request service that records each question
// and returns to editing, and the editing commands over them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "counting_edits.h"
#include "editor/editor_actions.h"
#include "editor/editor_commands.h"
#include "native/language/recording_requests.h"
#include "page_fixture.h"
#include "programfile/program_text.h"

namespace lumo::test {

inline constexpr const char* kEditorProgram =
    "程序集：程序集1\n"
    "子程序：子程序1\n"
    "局部容器：a  数据类型：整数型\n"
    "局部容器：b  数据类型：整数型\n"
    "a ＝ 1\n"
    "b ＝ 2\n"
    "a ＝ 3\n";

struct EditorFixture {
  explicit EditorFixture(const char* gbkProgram = kEditorProgram) : program(GbkToUtf8(gbkProgram)) {}
  ImportedProgram program;  // the literal is GBK, the importer reads UTF-8
  Page page{program.model, program.libs, PageKind::kProgramSet, program.FirstSet()};
  PageViewState view{page};
  CountingEdits edits{program.model};
  DirectTableEdits tables{program.model};
  RecordingRequests requests;  // returns to editing unless told otherwise
  EditorCommands commands{program.model, program.libs, page, view, edits, tables, requests};

  // The subprogram's code as the program text prints it (GBK).
  std::string Code() {
    const Subprogram* sub = program.model.subprograms().Find(page.SubprogramId(0));
    return SubprogramCodeText(program.model, program.libs, page.options().symbols, *sub);
  }
  // Puts the cursor on the code row showing `gbk` (fails the test when there is none).
  void CursorOn(const std::string& gbk) {
    int32_t row = FindRow(page, gbk, page.SubprogramFirstCodeRow(0));
    ASSERT_GE(row, 0) << "no row shows the text";
    view.SetCursor(row, 0);
  }
  bool Type(const std::string& text) {
    if (!commands.Execute(kActionBeginEdit)) return false;
    commands.SetEditText(text);
    return commands.Execute(kActionCommitEdit);
  }
};

}  // namespace lumo::test
