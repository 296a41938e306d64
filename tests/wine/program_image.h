#pragma once
// The program file image of a program written as text (GBK), with the core library linked in
// as library 0: the program data the Wine tests place in executables.
#include <gtest/gtest.h>

#include <vector>

#include "libraries/model_library_lookup.h"
#include "platform/text_codec.h"
#include "programfile/model_payloads.h"
#include "programfile/program_file.h"
#include "programfile/program_import.h"
#include "records/core_library.h"

namespace lumo::test {

inline std::vector<uint8_t> ProgramImage(const char* text) {
  ProgramModel model;
  model.libraries.push_back("tamrin\r70A140DBBDB707F522344EEE0E783221\r2\r0\r系统核心支持库");
  model.libraryStates.emplace_back();
  model.libraryStates[0].info = corelib::Library();
  ModelLibraryLookup libs(model);
  ImportError importError;
  EXPECT_TRUE(ImportProgramText(text, model, libs, &importError))
      << importError.line << ": " << GbkToUtf8(importError.message);
  ModelSectionPayloads payloads;
  CollectingSink sink;
  std::vector<uint8_t> image;
  EXPECT_TRUE(WriteProgram(model, WriteRequest{}, payloads, ProgramFileOptions{}, sink, image));
  return image;
}

}  // namespace lumo::test
