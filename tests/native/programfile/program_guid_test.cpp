// A program's GUID is part of what is saved: files and fragments carry it (program flags bit 0),
// and a program keeps it through every save and load.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "native/libraries/core_library_loader.h"
#include "model/program_model.h"
#include "programfile/model_payloads.h"
#include "programfile/new_program.h"
#include "programfile/program_file.h"
#include "programfile/section.h"

namespace lumo {
namespace {

using Guid = std::array<uint8_t, 16>;

// The same new-window size as the template tests, so templates here match those checked there.
constexpr NewWindowSize kWindowSize{380, 250};

// Writes in save mode and turns every message the sink collects into a test failure, so a save
// that succeeds with warnings still fails.
std::vector<uint8_t> Save(ProgramModel& model) {
  ModelSectionPayloads payloads;
  CollectingSink sink;
  WriteRequest request;
  request.saveMode = true;
  std::vector<uint8_t> out;
  EXPECT_TRUE(WriteProgram(model, request, payloads, {}, sink, out));
  for (const FileMessage& m : sink.messages) ADD_FAILURE() << m.text;
  return out;
}

// Returns only ReadProgram's result; fresh payloads and sink are used each time, and the sink's
// messages are not checked.
bool Load(ProgramModel& model, const std::vector<uint8_t>& bytes) {
  ModelSectionPayloads payloads;
  CollectingSink sink;
  return ReadProgram(model, bytes.data(), bytes.size(), {}, payloads, {}, sink);
}

// Whether the program section of a stream holds the GUID.
bool ProgramSectionHolds(const std::vector<uint8_t>& stream, const Guid& guid) {
  // Only the first program section is searched, and false comes back if the stream has none.
  for (const SectionListing& s : ListSections(stream.data(), stream.size()).sections) {
    if (s.key != kSectionProgram) continue;
    // The section's data begins after its record head; the GUID's 16 bytes are searched for
    // anywhere within dataSize bytes from there.
    auto begin = stream.begin() + long(s.offset + kSectionRecordHeadSize);
    auto end = begin + long(s.dataSize);
    return std::search(begin, end, guid.begin(), guid.end()) != end;
  }
  return false;
}

struct ProgramGuidTest : ::testing::Test {
  // A new program (or module) from the template into `m`.
  void New(ProgramModel& m, bool module, int32_t startMode) {
    // Because ASSERT here only leaves this helper, callers check HasFatalFailure afterwards.
    ASSERT_TRUE(NewProgram(m, libs.manager, module, startMode, kWindowSize, error)) << error;
  }

  test::CoreLibraryLoader libs;
  ProgramModel source;  // the program a fragment is made of
  ProgramModel model;
  std::string error;
};

TEST_F(ProgramGuidTest, SavedProgramsCarryTheirGuidAndKeepItAcrossSaveAndLoad) {
  struct Case {
    const char* what;
    std::function<void(ProgramGuidTest&)> make;  // fills `model`
  };
  const Case cases[] = {
      {"new program started through its window",
       [](ProgramGuidTest& t) { t.New(t.model, false, kNewProgramStartThroughWindow); }},
      {"new program started through its start subprogram",
       [](ProgramGuidTest& t) { t.New(t.model, false, kNewProgramStartThroughSubprogram); }},
      {"new module",
       [](ProgramGuidTest& t) { t.New(t.model, true, kNewProgramStartThroughWindow); }},
      {"fragment of a program (carries that program's GUID)",
       [](ProgramGuidTest& t) {
         t.New(t.source, false, kNewProgramStartThroughWindow);
         // Making a fragment copies the source's GUID, so the fragment's saved file names the
         // program it came from.
         t.model.MakeFragmentOf(t.source);
         EXPECT_EQ(t.model.guid, t.source.guid);
       }},
      {"program loaded from a file written without a GUID",
       [](ProgramGuidTest& t) {
         ProgramModel old;
         t.New(old, false, kNewProgramStartThroughWindow);
         // Clearing kFlagGuidStored makes the save omit the GUID, which the next line confirms.
         // After the load, the shared checks below require the loaded program to carry the flag
         // again.
         old.programFlags &= ~ProgramModel::kFlagGuidStored;
         std::vector<uint8_t> bytes = Save(old);
         ASSERT_FALSE(ProgramSectionHolds(bytes, old.guid));
         ASSERT_TRUE(Load(t.model, bytes));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // model is shared by all cases, so it is reset before each one builds into it.
    model.Reset();
    c.make(*this);
    // A failed ASSERT inside a case's lambda only leaves the lambda, so the loop stops here rather
    // than checking a half-built model.
    if (HasFatalFailure()) return;
    const Guid guid = model.guid;
    EXPECT_TRUE(model.programFlags & ProgramModel::kFlagGuidStored);

    // The first save must hold the GUID captured before it, and a load from it must give back both
    // the GUID and the stored flag.
    std::vector<uint8_t> first = Save(model);
    EXPECT_TRUE(ProgramSectionHolds(first, guid));
    ProgramModel back;
    ASSERT_TRUE(Load(back, first));
    EXPECT_EQ(back.guid, guid);
    EXPECT_TRUE(back.programFlags & ProgramModel::kFlagGuidStored);

    // Saved again and loaded again: still the same GUID, and the same bytes.
    std::vector<uint8_t> second = Save(back);
    ProgramModel again;
    ASSERT_TRUE(Load(again, second));
    EXPECT_EQ(again.guid, guid);
    // Save, load and save again gives byte-identical output, so nothing about the GUID or flags
    // drifts across rounds.
    EXPECT_EQ(second, first);
  }
}

// Each template gets its own GUID, and the two stay different after each program is saved and
// loaded.
TEST_F(ProgramGuidTest, TwoNewProgramsAreDifferentPrograms) {
  New(source, false, kNewProgramStartThroughWindow);
  New(model, false, kNewProgramStartThroughWindow);
  ProgramModel a, b;
  ASSERT_TRUE(Load(a, Save(source)));
  ASSERT_TRUE(Load(b, Save(model)));
  EXPECT_NE(a.guid, b.guid);
}

}  // namespace
}  // namespace lumo
