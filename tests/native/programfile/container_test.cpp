/*
 * Tests the program container end to end: the four-lane checksum, the per-section name encoding,
 * the writer's section layout, the reader's refusals and tolerated faults, the user-information
 * peek, and saving and opening on disk. Fixture holds a reset model with author texts and an
 * opaque payload for each delegated section, and the tests write it with WriteProgram and inspect
 * the result with ListSections. StreamBuilder assembles hand-made streams, optionally with a wrong
 * sequence number, a broken header or data sum, or a declared size larger than the payload, so
 * reader paths can be hit one at a time. Every refusal must report its message, end with the
 * open-failure message, and leave an empty model and an emptied edit-state list.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "model/program_model.h"
#include "platform/files.h"
#include "programfile/info_payloads.h"
#include "programfile/program_file.h"
#include "platform/text_codec.h"
#include "stream_builder.h"
#include <random>

namespace lumo {
namespace {

using testing::StreamBuilder;
using testing::SystemInfoBytes;

// Byte i is XORed into lane i mod 4, at bits 8*(i mod 4). For {1,2,3,4,1,2} the lanes first hold
// 0x04030201, then the fifth and sixth bytes cancel lanes 0 and 1, giving 0x04030000. In the last
// case both 0xFF bytes (indices 0 and 8) land in lane 0 and cancel to zero.
TEST(Xor4SumTest, FoldsBytesIntoFourLanes) {
  struct Case {
    std::vector<uint8_t> data;
    uint32_t sum;
  } cases[] = {
      {{}, 0},
      {{0x12}, 0x12},
      {{1, 2, 3, 4}, 0x04030201},
      {{1, 2, 3, 4, 1, 2}, 0x04030000},
      {{0xFF, 0, 0, 0, 0, 0, 0, 0, 0xFF}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Xor4Sum(c.data.data(), c.data.size()), c.sum);
}

// The stored name may be longer than the text; bytes past the text encode zero, so they come out
// equal to the key lane itself.
TEST(SectionName, EncodesWithTheSectionsOwnKeyStartingAtKeyByteOne) {
  const std::string name = "程序段";
  auto stored = EncodeSectionName(kSectionProgram, name);
  // Key 0x61784031 as little-endian bytes is 31 40 78 61; byte j uses key byte (j + 1) mod 4.
  const uint8_t lane[4] = {0x40, 0x78, 0x61, 0x31};
  for (size_t j = 0; j < stored.size(); ++j) {
    uint8_t plain = j < name.size() ? uint8_t(name[j]) : 0;
    EXPECT_EQ(stored[j], plain ^ lane[j % 4]) << "byte " << j;
  }
  EXPECT_EQ(DecodeSectionName(kSectionProgram, stored.data()), name);
}

// A model with an opaque payload for each section the container delegates.
struct Fixture {
  ProgramModel model;
  OpaqueSectionPayloads payloads;
  ProgramFileOptions options;
  CollectingSink sink;

  Fixture() {
    model.Reset();
    model.userInfo.programName = "测试程序";
    model.userInfo.author = "作者甲";
    model.userInfo.majorVersion = 3;
    payloads.blocks[kSectionProgram] = {1, 2, 3, 4, 5};
    payloads.blocks[kSectionResources] = {6, 7};
    payloads.blocks[kSectionInitialModules] = {0, 0, 0, 0, 0, 0};
    payloads.blocks[kSectionLosable] = {9};
    payloads.blocks[kSectionEditInfo] = {0, 0, 0, 0, 4, 0, 0, 0, 1, 2, 3, 4};
  }

  // The default request is a plain write, so the edit-information section is left out; callers
  // pass saveMode to get it.
  std::vector<uint8_t> Write(WriteRequest request = {}) {
    std::vector<uint8_t> out;
    EXPECT_TRUE(WriteProgram(model, request, payloads, options, sink, out));
    return out;
  }
};

// Keys comes from the listing, so it includes the end record's key as the last entry.
std::vector<uint32_t> Keys(const std::vector<uint8_t>& stream) {
  std::vector<uint32_t> keys;
  for (const SectionListing& s : ListSections(stream.data(), stream.size()).sections) {
    keys.push_back(s.key);
  }
  return keys;
}

TEST(ContainerWrite, LaysOutMagicSectionsInOrderAndEndRecord) {
  Fixture f;
  WriteRequest save;
  save.saveMode = true;
  auto stream = f.Write(save);
  ASSERT_GE(stream.size(), 8u);
  // The stream opens with two fixed little-endian words ahead of the first section record.
  EXPECT_EQ(LoadLE32(&stream[0]), 0x46534451u);
  EXPECT_EQ(LoadLE32(&stream[4]), 0x4F4D554Cu);

  StreamListing listing = ListSections(stream.data(), stream.size());
  ASSERT_TRUE(listing.reachedEnd);
  const std::vector<uint32_t> order = {kSectionSystemInfo, kSectionUserInfo,       kSectionProgram,
                                       kSectionResources,  kSectionInitialModules, kSectionLosable,
                                       kSectionEditInfo,   kSectionEnd};
  EXPECT_EQ(Keys(stream), order);
  for (size_t i = 0; i < listing.sections.size(); ++i) {
    const SectionListing& s = listing.sections[i];
    EXPECT_EQ(s.sequence, i + 1);
    EXPECT_TRUE(s.headerSumOk);
    EXPECT_TRUE(s.dataSumOk);
    const SectionKind* kind = FindSectionKind(s.key);
    if (kind) {
      EXPECT_EQ(s.name, kind->name);
      EXPECT_EQ(s.flags, kind->flags);
    }
  }
  // The system information is written as exactly 60 bytes, the same minimum the reader enforces in
  // the refusal test below.
  EXPECT_EQ(listing.sections[0].dataSize, 60u);
  // End record: key, next sequence number, everything else zero.
  const SectionListing& end = listing.sections.back();
  EXPECT_EQ(end.dataSize, 0u);
  EXPECT_EQ(end.flags, 0u);
  // The section header starts 8 bytes into the record. Its bytes 0 to 3 hold the key, so the check
  // starts at byte 4 and skips bytes 36 to 39, where the sequence number sits.
  const uint8_t* endHeader = &stream[end.offset + 8];
  for (size_t i = 4; i < SectionHeader::kSize; ++i) {
    if (i >= 36 && i < 40) continue;  // sequence
    EXPECT_EQ(endHeader[i], 0) << "end header byte " << i;
  }
  // The end record is a bare head with no data, so it finishes the stream exactly.
  EXPECT_EQ(end.offset + kSectionRecordHeadSize, stream.size());
}

// Edit information appears only in save mode. An empty resource payload drops its section
// entirely, and file type 3 drops the losable and edit sections even when saving.
TEST(ContainerWrite, SectionsDependOnFileTypeSaveModeAndEmptiness) {
  struct Case {
    const char* what;
    uint32_t fileType;
    bool saveMode;
    bool emptyResources;
    std::vector<uint32_t> keys;
  } cases[] = {
      {"source, plain write", 1, false, false,
       {kSectionSystemInfo, kSectionUserInfo, kSectionProgram, kSectionResources,
        kSectionInitialModules, kSectionLosable, kSectionEnd}},
      {"source, empty resource payload", 1, false, true,
       {kSectionSystemInfo, kSectionUserInfo, kSectionProgram, kSectionInitialModules,
        kSectionLosable, kSectionEnd}},
      {"release data never carries losable or edit sections", 3, true, false,
       {kSectionSystemInfo, kSectionUserInfo, kSectionProgram, kSectionResources,
        kSectionInitialModules, kSectionEnd}},
  };
  for (const Case& c : cases) {
    Fixture f;
    // Compiled output needs a start item; let the subprogram be found.
    f.model.subprograms().Add(std::make_unique<Subprogram>(&f.model));
    f.model.subprograms().At(0)->name = kStartSubprogramItemName;
    if (c.emptyResources) f.payloads.blocks.erase(kSectionResources);
    WriteRequest r;
    r.fileType = c.fileType;
    r.saveMode = c.saveMode;
    EXPECT_EQ(Keys(f.Write(r)), c.keys) << c.what;
  }
}

// Release output always carries the program name and version; only the author text depends on
// authorInfoInRelease.
TEST(ContainerWrite, ReleaseOutputDropsAuthorTextsUnlessConfigured) {
  for (bool keep : {false, true}) {
    Fixture f;
    f.options.authorInfoInRelease = keep;
    f.model.subprograms().Add(std::make_unique<Subprogram>(&f.model));
    f.model.subprograms().At(0)->name = kStartSubprogramItemName;
    WriteRequest r;
    r.fileType = kFileTypeRelease;
    auto stream = f.Write(r);
    UserInfo info;
    ASSERT_TRUE(ReadUserInfo(stream.data(), stream.size(), info));
    EXPECT_EQ(info.programName, "测试程序");
    EXPECT_EQ(info.author, keep ? "作者甲" : "");
    EXPECT_EQ(info.majorVersion, 3);
  }
}

// Traced from the cases: with both items present, startThroughWindow chooses between them. A
// missing preferred item falls back to the other one. A module accepts only the subprogram, even
// when a window exists. With neither item, the write fails with one message and no output.
TEST(ContainerWrite, CompiledOutputNeedsAStartItem) {
  struct Case {
    bool module;
    bool startThroughWindow;
    bool haveSub;
    bool haveWindow;
    const char* expectStart;  // "sub", "win" or the start of the error message
  } cases[] = {
      {false, true, true, true, "win"},
      {false, false, true, true, "sub"},
      {false, true, true, false, "sub"},
      {false, false, false, true, "win"},
      {true, true, false, true, "无法找到启动子程序“_启动子程序”！"},
      {false, true, false, false, "无法找到启动窗口“_启动窗口”或者启动子程序“_启动子程序”！"},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.options.startThroughWindow = c.startThroughWindow;
    ItemId sub = 0, win = 0;
    if (c.haveSub) {
      sub = f.model.subprograms().Add(std::make_unique<Subprogram>(&f.model));
      f.model.subprograms().Find(sub)->name = kStartSubprogramItemName;
    }
    if (c.haveWindow) {
      win = f.model.windows().Add(std::make_unique<WindowDef>(&f.model));
      f.model.windows().Find(win)->name = kStartWindowItemName;
    }
    WriteRequest r;
    r.fileType = kFileTypeDebug;
    r.moduleFlag = c.module;
    std::vector<uint8_t> out;
    bool ok = WriteProgram(f.model, r, f.payloads, f.options, f.sink, out);
    std::string expect = c.expectStart;
    if (expect == "sub" || expect == "win") {
      ASSERT_TRUE(ok);
      EXPECT_EQ(f.model.startItem, expect == "sub" ? sub : win);
    } else {
      EXPECT_FALSE(ok);
      EXPECT_TRUE(out.empty());
      ASSERT_EQ(f.sink.messages.size(), 1u);
      EXPECT_EQ(f.sink.messages[0].text, expect);
    }
  }
}

// The second write starts from what the reader rebuilt. Identical bytes show that no header field,
// sum or payload is lost or recomputed differently on the way through.
TEST(ContainerRoundTrip, WriteReadWriteIsByteIdentical) {
  Fixture f;
  WriteRequest save;
  save.saveMode = true;
  auto first = f.Write(save);

  // The edit-states list has to be supplied here; without it the edit-information section is not
  // kept, and the second write would differ.
  Fixture g;
  std::vector<std::vector<uint8_t>> editStates;
  ReadRequest request;
  request.filePath = "C:\\程序\\a.lumo";
  request.editStates = &editStates;
  ASSERT_TRUE(ReadProgram(g.model, first.data(), first.size(), request, g.payloads, g.options,
                          g.sink));
  EXPECT_TRUE(g.sink.messages.empty());
  EXPECT_TRUE(g.model.state & ProgramModel::kStateComplete);
  EXPECT_EQ(g.model.userInfo, f.model.userInfo);
  EXPECT_EQ(g.payloads.blocks, f.payloads.blocks);

  std::vector<uint8_t> second;
  ASSERT_TRUE(WriteProgram(g.model, save, g.payloads, g.options, g.sink, second));
  EXPECT_EQ(first, second);
}

// The default request has no edit-state list, so the edit section is skipped quietly rather than
// treated as a fault.
TEST(ContainerRead, EditInformationIsSkippedWithoutAList) {
  Fixture f;
  WriteRequest save;
  save.saveMode = true;
  auto stream = f.Write(save);
  Fixture g;
  ASSERT_TRUE(ReadProgram(g.model, stream.data(), stream.size(), {}, g.payloads, g.options, g.sink));
  EXPECT_EQ(g.payloads.blocks.count(kSectionEditInfo), 0u);
  EXPECT_TRUE(g.sink.messages.empty());
}

// Streams the reader must refuse, each with the message it gives and an empty model after.
TEST(ContainerRead, RefusalsReportTheirMessageAndLeaveAnEmptyModel) {
  // sys1 and sys3 differ only in the argument to SystemInfoBytes. The case names treat the second
  // as module output, which is refused as a source program and vice versa.
  const std::vector<uint8_t> sys1 = SystemInfoBytes(1), sys3 = SystemInfoBytes(3);
  const std::vector<uint8_t> payload = {1, 2, 3, 4};
  StreamBuilder::Options seq2;
  seq2.sequence = 2;
  StreamBuilder::Options badHeader;
  badHeader.breakHeaderSum = true;
  StreamBuilder::Options badData;
  badData.breakDataSum = true;
  StreamBuilder::Options longer;
  longer.dataSize = 400;

  struct Case {
    const char* what;
    std::vector<uint8_t> stream;
    bool module;
    bool verify;
    // A null message means the reader adds nothing of its own, and only the closing open-failure
    // text is expected.
    const char* message;  // nullptr: no message of the reader's own
  } cases[] = {
      {"not a program stream", {'Q', 'D', 'S', 'F', 'X', 'X', 'X', 'X'}, false, true, nullptr},
      {"no end record",
       StreamBuilder().Section(kSectionSystemInfo, "系统信息段", 0, sys1).bytes, false, true,
       nullptr},
      {"first section numbered 2",
       StreamBuilder().Section(kSectionSystemInfo, "系统信息段", 0, sys1, seq2).End().bytes, false,
       true, "文件中的数据段信息头校验失败!"},
      {"header sum broken",
       StreamBuilder().Section(kSectionSystemInfo, "系统信息段", 0, sys1, badHeader).End().bytes,
       false, true, "文件中的数据段信息头校验失败!"},
      {"module file opened as a source program",
       StreamBuilder().Section(kSectionSystemInfo, "系统信息段", 0, sys3).End().bytes, false, true,
       "本程序内不包含编辑信息，不能载入。"},
      {"source program loaded as a module",
       StreamBuilder().Section(kSectionSystemInfo, "系统信息段", 0, sys1).End().bytes, true, true,
       "本模块程序未经编译，不能载入。"},
      {"important section with a bad data sum",
       StreamBuilder()
           .Section(kSectionSystemInfo, "系统信息段", 0, sys1)
           .Section(kSectionProgram, "程序段", 0, payload, badData)
           .End()
           .bytes,
       false, true, "文件中的重要数据段[程序段]校验失败!"},
      {"important section cut short (no verification)",
       StreamBuilder()
           .Section(kSectionSystemInfo, "系统信息段", 0, sys1)
           .Section(kSectionProgram, "程序段", 0, payload, longer)
           .bytes,
       false, false, "[程序段]读入失败!\r\n"},
      {"system information shorter than 60 bytes",
       StreamBuilder().Section(kSectionSystemInfo, "系统信息段", 0, {1, 0, 0, 0}).bytes, false,
       false, "[系统信息段]读入失败!\r\n"},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.options.verifySectionData = c.verify;
    // The list is seeded with one entry so the test can see that a refusal clears it, rather than
    // merely not filling it.
    std::vector<std::vector<uint8_t>> editStates = {{1}};
    ReadRequest request;
    request.filePath = "x.lumo";
    request.moduleFlag = c.module;
    request.editStates = &editStates;
    EXPECT_FALSE(LoadProgram(f.model, c.stream.data(), c.stream.size(), request, f.payloads,
                             f.options, f.sink))
        << c.what;
    std::vector<std::string> texts;
    for (const FileMessage& m : f.sink.messages) texts.push_back(m.text);
    std::vector<std::string> expected;
    if (c.message) expected.push_back(c.message);
    // Every refusal ends with this message, naming request.filePath as given.
    expected.push_back("打开程序“x.lumo”失败!");
    EXPECT_EQ(texts, expected) << c.what;
    EXPECT_EQ(f.model.state, 0u) << c.what;
    EXPECT_EQ(f.model.userInfo, UserInfo{}) << c.what;
    EXPECT_EQ(f.model.systemInfo.bytes, SystemInfo::NewFile().bytes) << c.what;
    EXPECT_TRUE(f.payloads.blocks.empty()) << c.what;
    EXPECT_TRUE(editStates.empty()) << c.what;
  }
}

// Streams the reader loads, with the notes it collects into one warning.
TEST(ContainerRead, ToleratedFaultsLoadWithOneWarning) {
  // The user-information section is written with flag 1, and the case names call it losable. The
  // program section uses flag 0 and is treated as important.
  const std::vector<uint8_t> sys1 = SystemInfoBytes(1);
  std::vector<uint8_t> user;
  UserInfo u;
  u.programName = "名称";
  WriteUserInfoPayload(u, false, user);
  std::vector<uint8_t> userLonger = user;
  // Three extra bytes beyond what the parser consumes produce the size warning, but the fields
  // before them are still read.
  userLonger.insert(userLonger.end(), {7, 7, 7});
  // Twenty bytes is too short for the user information to parse, so the reader skips that section
  // and programName stays empty.
  std::vector<uint8_t> userShort(user.begin(), user.begin() + 20);
  StreamBuilder::Options badData;
  badData.breakDataSum = true;

  struct Case {
    const char* what;
    std::vector<uint8_t> stream;
    const char* warning;
    bool userRead;
  } cases[] = {
      {"unknown section between known ones",
       StreamBuilder()
           .Section(kSectionSystemInfo, "系统信息段", 0, sys1)
           .Section(0x09007319, "未来段", 0, {1, 2, 3})
           .Section(kSectionUserInfo, "用户信息段", 1, user)
           .End()
           .bytes,
       "发现不可识别的[未来段],其数据已被跳过!\r\n", true},
      {"losable section cut short",
       StreamBuilder()
           .Section(kSectionSystemInfo, "系统信息段", 0, sys1)
           .Section(kSectionUserInfo, "用户信息段", 1, userShort)
           .Section(kSectionProgram, "程序段", 0, {5, 5})
           .End()
           .bytes,
       "[用户信息段]读入失败,此段将被跳过!\r\n", false},
      {"losable section with a bad data sum",
       StreamBuilder()
           .Section(kSectionSystemInfo, "系统信息段", 0, sys1)
           .Section(kSectionUserInfo, "用户信息段", 1, user, badData)
           .End()
           .bytes,
       "[用户信息段]校验失败,此段将被跳过!\r\n", false},
      {"payload shorter than its section",
       StreamBuilder()
           .Section(kSectionSystemInfo, "系统信息段", 0, sys1)
           .Section(kSectionUserInfo, "用户信息段", 1, userLonger)
           .End()
           .bytes,
       "[用户信息段]尺寸错,其数据已被尽量读入!\r\n", true},
  };
  // Each fault collapses into exactly one warning-kind message, and the load still completes.
  for (const Case& c : cases) {
    Fixture f;
    ASSERT_TRUE(ReadProgram(f.model, c.stream.data(), c.stream.size(), {}, f.payloads, f.options,
                            f.sink))
        << c.what;
    ASSERT_EQ(f.sink.messages.size(), 1u) << c.what;
    EXPECT_EQ(f.sink.messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(f.sink.messages[0].text, c.warning) << c.what;
    EXPECT_EQ(f.model.userInfo.programName, c.userRead ? "名称" : "") << c.what;
    EXPECT_TRUE(f.model.state & ProgramModel::kStateComplete);
  }
}

// In each version word the low 16 bits are the major number and the high 16 bits the minor:
// 0x00010003 reads as 3.1 and 0x00020001 as 1.2, matching the message.
TEST(ContainerRead, NewerFormatIsReadWithAnUpgradeWarning) {
  auto stream = StreamBuilder()
                    .Section(kSectionSystemInfo, "系统信息段", 0,
                             SystemInfoBytes(1, /*format 1.2*/ 0x00020001, /*writer 3.1*/ 0x00010003))
                    .End()
                    .bytes;
  Fixture f;
  ASSERT_TRUE(ReadProgram(f.model, stream.data(), stream.size(), {}, f.payloads, f.options, f.sink));
  ASSERT_EQ(f.sink.messages.size(), 1u);
  EXPECT_EQ(f.sink.messages[0].text,
            "此文件是由Lumo语言 3.1版所生成的1.2版Lumo程序,建议您升级本系统至该版本以便正确和完整地读入文件数据!\r\n");
}

TEST(ReadUserInfoTest, StopsAtTheUserInformation) {
  Fixture f;
  auto stream = f.Write();
  UserInfo info;
  ASSERT_TRUE(ReadUserInfo(stream.data(), stream.size(), info));
  EXPECT_EQ(info, f.model.userInfo);

  // Everything after the user information may be garbage.
  StreamListing listing = ListSections(stream.data(), stream.size());
  // Cutting 3 bytes into the third record, the program section, still succeeds. ReadUserInfo stops
  // once it has the user information and never reads further.
  std::vector<uint8_t> cut(stream.begin(), stream.begin() + listing.sections[2].offset + 3);
  EXPECT_TRUE(ReadUserInfo(cut.data(), cut.size(), info));

  // A stream whose only section is the system information has no user information, so the peek
  // fails.
  auto without = StreamBuilder().Section(kSectionSystemInfo, "系统信息段", 0, SystemInfoBytes(1)).End().bytes;
  EXPECT_FALSE(ReadUserInfo(without.data(), without.size(), info));
}

// Fails only the resources payload, so the write breaks partway through the stream, after earlier
// sections have been produced.
class FailingPayloads : public OpaqueSectionPayloads {
 public:
  bool WritePayload(uint32_t key, const ProgramModel& m, const WriteContext& c,
                    std::vector<uint8_t>& out) override {
    return key != kSectionResources && OpaqueSectionPayloads::WritePayload(key, m, c, out);
  }
};

TEST(SaveAndOpen, SaveReplacesTheTargetOnlyWhenComplete) {
  namespace fs = std::filesystem;
  auto gbkPathOf = [](const fs::path& p) {
    std::u8string u = p.u8string();
    return Utf8ToGbk(std::string(u.begin(), u.end()));
  };
  // A random directory name keeps concurrent or leftover runs from sharing files.
  fs::path dir = fs::temp_directory_path() / ("lumo_save_" + std::to_string(std::random_device()()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The path is handed over in GBK, as the program file functions take it, and is created on disk
  // as a Chinese UTF-8 name.
  const std::string gbkPath = gbkPathOf(dir / fs::path(u8"程序.lumo"));

  Fixture f;
  ASSERT_TRUE(SaveProgram(f.model, gbkPath, true, f.payloads, f.options, f.sink));
  EXPECT_EQ(f.model.filePath, gbkPath);
  std::vector<uint8_t> saved;
  ASSERT_TRUE(ReadWholeFile(gbkPath, saved));

  // A failing write leaves the old file and no temporary behind, and reports error 10000.
  FailingPayloads failing;
  failing.blocks = f.payloads.blocks;
  f.model.userInfo.programName = "改过";
  EXPECT_FALSE(SaveProgram(f.model, gbkPath, true, failing, f.options, f.sink));
  // Exactly one message shows that the first, successful save reported nothing to the sink.
  ASSERT_EQ(f.sink.messages.size(), 1u);
  EXPECT_EQ(f.sink.messages[0].code, 10000);
  EXPECT_EQ(f.sink.messages[0].text, "保存程序失败!");
  std::vector<uint8_t> after;
  ASSERT_TRUE(ReadWholeFile(gbkPath, after));
  EXPECT_EQ(after, saved);
  // A single directory entry proves no temporary file was left next to the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

  // Open reads it back and records the path; a missing file is reported by name.
  Fixture g;
  ReadRequest request;
  request.filePath = gbkPath;
  ASSERT_TRUE(OpenProgram(g.model, request, g.payloads, g.options, g.sink));
  EXPECT_EQ(g.model.filePath, gbkPath);
  EXPECT_EQ(g.model.userInfo.programName, "测试程序");
  request.filePath = gbkPathOf(dir / fs::path(u8"无.lumo"));
  // g's sink is still empty at this point, so the single message belongs to the missing file
  // alone.
  EXPECT_FALSE(OpenProgram(g.model, request, g.payloads, g.options, g.sink));
  ASSERT_EQ(g.sink.messages.size(), 1u);
  EXPECT_EQ(g.sink.messages[0].text, "打开程序“" + request.filePath + "”失败!");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace lumo
