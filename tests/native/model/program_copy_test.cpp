// The builder's deep copy of a program: everything the program stream holds comes out of the
// copy byte for byte, and changing the copy leaves the source as it was.
#include "model/program_copy.h"

#include <gtest/gtest.h>

#include "native/programfile/rich_model.h"
#include "programfile/model_payloads.h"
#include "programfile/program_file.h"

namespace lumo {
namespace {

std::vector<uint8_t> SourceStream(ProgramModel& model, uint32_t fileType = 1) {
  ModelSectionPayloads payloads;
  CollectingSink sink;
  std::vector<uint8_t> out;
  WriteRequest request;
  request.fileType = fileType;
  EXPECT_TRUE(WriteProgram(model, request, payloads, ProgramFileOptions{}, sink, out));
  return out;
}

TEST(ProgramCopy, TheCopyWritesTheSameStreamAndChangesStayInIt) {
  testing::RichModel rich;
  ProgramModel& source = rich.model;
  const std::vector<uint8_t> before = SourceStream(source);

  ProgramModel copy;
  CopyProgramModel(source, copy);
  EXPECT_EQ(SourceStream(copy), before);
  EXPECT_EQ(copy.filePath, source.filePath);
  EXPECT_EQ(copy.libraryStates.size(), source.libraryStates.size());

  // Changes of every kind in the copy: code, a record table, an object's own table, names, and
  // new items (which take the copy's serials).
  Subprogram* sub = copy.subprograms().At(0);
  sub->Block(kBlockStatements).Clear();
  sub->locals.Clear();
  sub->name = "改过的名字";
  copy.globals().Clear();
  copy.userTypes().At(0)->members.Clear();
  copy.windows().At(0)->units.Clear();
  copy.programSets().At(0)->variables.Clear();
  copy.dllCommands().At(0)->parameters.Clear();
  auto added = std::make_unique<Subprogram>(&copy);
  added->name = "新子程序";
  ItemId id = copy.AddSubprogramToSet(copy.programSets().IdAt(0), std::move(added));
  ASSERT_TRUE(id.valid());
  EXPECT_EQ(copy.subprograms().Find(id)->owner(), &copy);
  EXPECT_EQ(copy.subprograms().At(1)->owner(), &copy);
  EXPECT_FALSE(source.subprograms().Contains(id));

  EXPECT_EQ(SourceStream(source), before);
}

TEST(ProgramCopy, TheCopyLeavesTheLibrariesToTheSource) {
  // A releaser that counts: the source releases its libraries once, the copy never.
  struct CountingReleaser : LibraryReleaser {
    int released = 0;
    void ReleaseLibraries(ProgramModel&) override { ++released; }
  } releaser;
  {
    testing::RichModel rich;
    rich.model.libraryReleaser = &releaser;
    {
      ProgramModel copy;
      CopyProgramModel(rich.model, copy);
    }
    EXPECT_EQ(releaser.released, 0);
  }
  EXPECT_EQ(releaser.released, 1);
}

}  // namespace
}  // namespace lumo
