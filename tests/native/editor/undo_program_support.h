#pragma once
// A real program to edit under the undo history: imported from a fixture text with the core
// library as library 0, edited the way the editor does (lines typed through the parser into
// rows, the block operations, the table edits), and written as program file bytes to compare
// states exactly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/message_sink.h"
#include "editor/undo_applier.h"
#include "language/code_reader.h"
#include "language/code_tables.h"
#include "language/error_list.h"
#include "language/flow_blocks.h"
#include "language/line_parser.h"
#include "libraries/model_library_lookup.h"
#include "model/program_model.h"
#include "platform/text_codec.h"
#include "programfile/model_payloads.h"
#include "programfile/program_file.h"
#include "programfile/program_import.h"
#include "records/core_library.h"
#include "native/editor/page_fixture.h"

namespace lumo::test {

struct UndoProgram {
  ProgramModel model;
  ModelLibraryLookup libs{model};
  ErrorList errors;
  FixedRequests requests{RequestAnswer::kCreate};
  NameInput names;
  LineParser parser{model, libs, errors, requests, names};
  ProgramUndo undo{model};

  // Imports a program text written in UTF-8.
  bool Import(const std::string& utf8, std::string* error) {
    model.libraries.push_back("tamrin\r70A140DBBDB707F522344EEE0E783221\r2\r0\r系统核心支持库");
    model.libraryStates.emplace_back();
    model.libraryStates[0].info = corelib::Library();
    ImportError e;
    if (ImportProgramText(Utf8ToGbk(utf8), model, libs, &e)) {
      model.state |= ProgramModel::kStateComplete;
      return true;
    }
    *error = std::to_string(e.line) + ": " + GbkToUtf8(e.message);
    return false;
  }

  // The program file bytes. The serial counter is left out (written as a fixed value): ids once
  // issued are never issued again, so undo does not take the counter back.
  std::vector<uint8_t> FileBytes() {
    uint32_t serial = model.nextSerial;
    model.nextSerial = ProgramModel::kInitialSerial;
    ModelSectionPayloads payloads;
    CollectingSink sink;
    WriteRequest request;
    request.saveMode = true;
    std::vector<uint8_t> out;
    EXPECT_TRUE(WriteProgram(model, request, payloads, {}, sink, out));
    model.nextSerial = serial;
    return out;
  }

  ItemId SubNamed(const char* gbkName) {
    for (int32_t i = 0; i < model.subprograms().Count(); ++i)
      if (model.subprograms().NameAt(i) == gbkName) return model.subprograms().IdAt(i);
    return ItemId();
  }
  CodeView Code(ItemId sub) { return CodeOf(*model.subprograms().Find(sub)); }
  // The statement rows (rows that carry a call) of a subprogram.
  std::vector<int32_t> StatementRows(ItemId sub) {
    std::vector<int32_t> rows;
    SubprogramCode sc(*model.subprograms().Find(sub));
    CodeView code = sc.code.view();
    for (int32_t i = 0; i < sc.lines.Count(); ++i)
      if (CarriesCall(code.At(sc.lines.At(i)))) rows.push_back(sc.lines.At(i));
    return rows;
  }

  // Types `gbkText` into the statement row at `row` as the editor does: parse, create what the
  // parser reserved, store the statement. True when the row holds it.
  bool TypeLine(ItemId sub, int32_t row, const std::string& gbkText) {
    CallRecord previous;
    CodeView code = Code(sub);
    if (!ReadCallRecord(code, row + 1, &previous)) return false;
    ParsedLine r = parser.ParseStatement(sub, gbkText, &previous);
    if (r.status != ParsedLine::Status::kParsed) return false;
    if (!parser.CreateReserved(sub, r.reservations, &undo.tableEdits())) return false;
    return ReplaceRowWithStatement(model, sub, row, r.bytes, libs, undo.codeEdits());
  }

  // One action as the editor frames it.
  template <class F>
  bool Step(F action) {
    static const std::vector<uint8_t> kSnapshot{1, 2, 3};
    undo.Begin(kSnapshot);
    if (!action()) {
      undo.Cancel();
      return false;
    }
    return undo.End(kSnapshot);
  }
};

}  // namespace lumo::test
