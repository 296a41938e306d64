// Input words in typed lines: the parser reads names through the pinyin name input against a
// program with the real core library, collects every candidate of the context, lets the
// selection suffix or the candidate list choose, falls back to names and English names, and
// never offers a word typed with ";" or ":" for creation.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "language/code_writer.h"
#include "language/default_call.h"
#include "language/line_parser.h"
#include "language/statement_text.h"
#include "language/table_values.h"
#include "libraries/model_library_lookup.h"
#include "libraries/pinyin_name_input.h"
#include "model/container_record.h"
#include "model/program_model.h"
#include "pinyin/pinyin_exports.h"
#include "records/core_library.h"
#include "recording_requests.h"

namespace lumo::test {
namespace {

// Records what the candidate list was shown with and answers as told.
class RecordingChooser : public CandidateChooser {
 public:
  CandidateChoice answer;
  int calls = 0;
  std::string word;
  std::vector<NameCandidate> candidates;
  bool offerDraft = false;
  CandidateChoice Choose(std::string_view w, std::span<const NameCandidate> list,
                         bool draft) override {
    ++calls;
    word = w;
    candidates.assign(list.begin(), list.end());
    offerDraft = draft;
    return answer;
  }
};

// One program set 程序集1 with 子程序1 (locals 相乘, 相除, 长度, a subprogram pointer 回调, and
// x and z, whose one letters also type 假 and 真),
// 计算甲 and 计算丙; a second set 程序集2 with 计算兵; the core library loaded.
class NameResolution : public ::testing::Test {
 protected:
  NameResolution() {
    model.libraries.push_back("tamrin\r70A140DBBDB707F522344EEE0E783221\r2\r0\r系统核心支持库");
    model.libraryStates.emplace_back();
    model.libraryStates[0].info = corelib::Library();
    ItemId set1 = AddSet("程序集1"), set2 = AddSet("程序集2");
    auto s = std::make_unique<Subprogram>(&model);
    s->name = "子程序1";
    for (auto [name, type] : {std::pair{"相乘", kTypeInt}, {"相除", kTypeInt}, {"长度", kTypeInt},
                              {"回调", kTypeSubPtr}, {"x", kTypeBool}, {"z", kTypeBool}}) {
      ContainerRecord c;
      c.name = name;
      c.type = type;
      AddContainer(s->locals, c, kTagLocalVariable);
    }
    sub = model.AddSubprogramToSet(set1, std::move(s));
    AddSubprogram(set1, "计算甲");
    AddSubprogram(set1, "计算丙");
    AddSubprogram(set2, "计算兵");
  }
  ItemId AddSet(const char* name) {
    auto set = std::make_unique<ProgramSet>(&model);
    set->name = name;
    return model.programSets().Add(std::move(set));
  }
  void AddSubprogram(ItemId set, const char* name) {
    auto s = std::make_unique<Subprogram>(&model);
    s->name = name;
    model.AddSubprogramToSet(set, std::move(s));
  }

  ParsedLine Statement(const std::string& typed) { return parser.ParseStatement(sub, typed); }
  // The text form of the parsed statement, or the status and error list when it did not parse.
  std::string Rendered(const std::string& typed) { return Rendered(typed, parser); }
  std::string Rendered(const std::string& typed, LineParser& with) {
    ParsedLine r = with.ParseStatement(sub, typed);
    if (r.status != ParsedLine::Status::kParsed)
      return "<" + std::to_string(int(r.status)) + " " + errors.Format() + ">";
    std::vector<uint8_t> line{kLineStatement};
    line.insert(line.end(), r.bytes.begin(), r.bytes.end());
    StatementSymbols symbols;
    return StatementText(model, libs, symbols).Line(CodeView{line.data(), int32_t(line.size())}, 0);
  }

  ProgramModel model;
  ItemId sub;
  ModelLibraryLookup libs{model};
  ErrorList errors;
  RecordingRequests requests;  // refuses every question
  RecordingChooser chooser;
  PinyinNameInput names{pinyin::InProcessPinyinCalls(), ';', true, &chooser};
  LineParser parser{model, libs, errors, requests, names};
};

struct Typed {
  char defaultLead;
  const char* typed;
  const char* text;
};

TEST_F(NameResolution, InputWordsBecomeNames) {
  const Typed cases[] = {
      {';', "int (1.23)", "取整(1.23)"},          // no pinyin match: the English name
      {';', "INT (1.23)", "取整(1.23)"},
      {';', "qz (1.23)", "取整(1.23)"},
      {';', "quzheng (1.23)", "取整(1.23)"},
      {';', ":quvg (1.23)", "取整(1.23)"},
      {':', "quvg (1.23)", "取整(1.23)"},
      {':', ";qz (1.23)", "取整(1.23)"},
      {'\'', "'int (1.23)", "取整(1.23)"},
      {'\'', "int (1.23)", "取整(1.23)"},
      {';', "取整 (1.23)", "取整(1.23)"},         // Chinese typed whole: found by name
      {';', "q整 (1.23)", "取整(1.23)"},
      // Variables: a selection suffix picks among 相乘 and 相除, past the end the last.
      {';', "相乘 = xc'1", "相乘 ＝ 相乘"},
      {';', "相乘 = xc'2", "相乘 ＝ 相除"},
      {';', "相乘 = xc'9", "相乘 ＝ 相除"},
      {';', "相乘 = xc'b", "相乘 ＝ 相除"},
      {';', "相乘 = ;xiangchu", "相乘 ＝ 相除"},
      {':', "相乘 = xdig", "相乘 ＝ 相乘"},
      {':', "相乘 = xdiu", "相乘 ＝ 相除"},
      // Every reading of a character with several readings.
      {';', "相乘 = zhangdu", "相乘 ＝ 长度"},
      {';', "相乘 = changdu", "相乘 ＝ 长度"},
      {';', "相乘 = cd + zd", "相乘 ＝ 长度 ＋ 长度"},
      // Subprograms, of the current set first; pointers; calls through pointer variables.
      {';', "jsj ()", "计算甲()"},
      {';', "jisuanjia# ()", "计算甲()"},
      {';', "jsb'2 ()", "计算兵()"},
      {';', "hd ()", "回调()"},
      {';', "输出调试文本 (&jsb'1)", "输出调试文本(&计算丙)"},
      // Constants of the library: by pinyin, by English name.
      {';', "输出调试文本 (#xxtb)", "输出调试文本(#信息图标)"},
      // Logic literals through the input method.
      {';', "输出调试文本 (zhen, jia, ;z, {j})", "输出调试文本(真, 假, 真, { 假 })"},
      {':', "输出调试文本 (vf)", "输出调试文本(真)"},
      // A name that is exactly a variable's is that variable, not a logic literal.
      {';', "z = x", "z ＝ x"},
      {';', "z = j", "z ＝ 假"},
      {';', "计次循环首 (j, x)", "计次循环首(假, x)"},
      {';', "输出调试文本 (;z)", "输出调试文本(真)"},
  };
  for (const Typed& c : cases) {
    names.SetDefaultLead(c.defaultLead);
    chooser.calls = 0;
    EXPECT_EQ(Rendered(c.typed), c.text) << c.defaultLead << " " << c.typed;
    EXPECT_EQ(chooser.calls, 0) << c.typed;
  }
  EXPECT_TRUE(requests.asked.empty());
}

// A selection suffix is one character at the end of the word.
TEST_F(NameResolution, SelectionSuffixEndsTheWord) {
  for (const char* typed : {"相乘 = xc'12", "相乘 = xc'2a", "相乘 = xc'"})
    EXPECT_EQ(Statement(typed).status, ParsedLine::Status::kError) << typed;
  EXPECT_EQ(Rendered("相乘 = xc'2 + 1"), "相乘 ＝ 相除 ＋ 1");
}

TEST_F(NameResolution, FlowCommandByInputWord) {
  ParsedLine r = Statement("如果z (真)");
  ASSERT_EQ(r.status, ParsedLine::Status::kParsed) << errors.Format();
  EXPECT_EQ(r.flowCode, kCodeIfTrue);
  EXPECT_EQ(Rendered("如果z (真)"), "如果真(真)");
}

TEST_F(NameResolution, SeveralMatchesAskTheChooser) {
  struct Case {
    CandidateChoice answer;
    ParsedLine::Status status;
    const char* text;  // when parsed
  } cases[] = {
      {{CandidateChoice::Kind::kChosen, 1}, ParsedLine::Status::kParsed, "相乘 ＝ 相除"},
      {{CandidateChoice::Kind::kChosen, 0}, ParsedLine::Status::kParsed, "相乘 ＝ 相乘"},
      {{CandidateChoice::Kind::kCancelled, 0}, ParsedLine::Status::kRefused, nullptr},
      {{CandidateChoice::Kind::kDraft, 0}, ParsedLine::Status::kDraft, nullptr},
  };
  for (const Case& c : cases) {
    chooser.answer = c.answer;
    chooser.calls = 0;
    uint32_t serial = model.nextSerial;
    ParsedLine r = Statement("相乘 = xc");
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(chooser.calls, 1);
    EXPECT_EQ(chooser.word, "xc");
    EXPECT_TRUE(chooser.offerDraft);
    ASSERT_EQ(chooser.candidates.size(), 2u);
    EXPECT_EQ(chooser.candidates[0].name, "相乘");
    EXPECT_EQ(chooser.candidates[0].owner, "局部容器");
    EXPECT_EQ(chooser.candidates[1].name, "相除");
    if (c.text) EXPECT_EQ(Rendered("相乘 = xc"), c.text);
    else EXPECT_EQ(model.nextSerial, serial);
  }
  EXPECT_TRUE(requests.asked.empty());
}

TEST_F(NameResolution, CandidatesShowTheirOwners) {
  chooser.answer = {CandidateChoice::Kind::kChosen, 1};
  // 计算丙 of the current set comes first, 计算兵 of the other set after it.
  EXPECT_EQ(Rendered("jsb ()"), "计算兵()");
  ASSERT_EQ(chooser.candidates.size(), 2u);
  EXPECT_EQ(chooser.candidates[0].name, "计算丙");
  EXPECT_EQ(chooser.candidates[0].owner, "程序集1");
  EXPECT_EQ(chooser.candidates[1].owner, "程序集2");
  // Library commands show their library.
  chooser.answer = {CandidateChoice::Kind::kChosen, 0};
  Rendered("xc (1, 2)");
  ASSERT_GE(chooser.candidates.size(), 2u);
  bool sawLibrary = false;
  for (const NameCandidate& c : chooser.candidates)
    if (c.name == "相乘") sawLibrary = c.owner == "系统核心支持库";
  EXPECT_TRUE(sawLibrary);
}

TEST_F(NameResolution, MissingWordsAndCreation) {
  struct Case {
    const char* typed;
    int32_t error;          // when the line fails with an error
    const char* offered;    // the name offered for creation, or null
  } cases[] = {
      {";xyzq (1)", kErrCalleeMissing, nullptr},
      {":xyzq (1)", kErrCalleeMissing, nullptr},
      {";qqqq = 1", kErrVariableMissing, nullptr},
      {"输出调试文本 (#;wmzd)", kErrResourceMissing, nullptr},
      {"输出调试文本 (&;wmzd)", kErrSubprogramMissing, nullptr},
      {";_ (1)", kErrCalleeMissing, nullptr},   // no pinyin word at all: not found either
      {";int (1.23)", kErrCalleeMissing, nullptr},  // an explicit word has no English fallback
      {"xyzq (1)", 0, "xyzq"},
      {"'xyzq (1)", 0, "xyzq"},
      {"'xc = 1", 0, "xc"},                      // English: no pinyin, the name as typed
      {"输出调试文本 (#'wmzd)", 0, "wmzd"},
      // Where a variable must stand (assigned to, a loop's counter, an index) a word that types
      // 假 or 真 is a name like any other: looked up, offered, else not found; assigned to, a
      // word that may not be offered is the literal, which takes no assignment.
      {"j = 1", 0, "j"},
      {"计次循环首 (10, j)", 0, "j"},
      {"相乘[j] = 1", 0, "j"},
      {";jia = 1", kErrBadAssignment, nullptr},
      {"计次循环首 (10, ;jia)", kErrVariableMissing, nullptr},
      {"输出调试文本 (-j)", kErrMisplacedMinus, nullptr},
      // A method called on a missing variable: not found, nothing offered.
      {"yy.方法 ()", kErrVariableMissing, nullptr},
  };
  for (const Case& c : cases) {
    requests.asked.clear();
    ParsedLine r = Statement(c.typed);
    if (c.error) {
      EXPECT_EQ(r.status, ParsedLine::Status::kError) << c.typed;
      ASSERT_FALSE(errors.entries().empty()) << c.typed;
      EXPECT_EQ(errors.entries()[0].code, c.error) << c.typed;
    } else {
      EXPECT_EQ(r.status, ParsedLine::Status::kRefused) << c.typed;
    }
    ASSERT_EQ(requests.asked.size(), c.offered ? 1u : 0u) << c.typed;
    if (c.offered) {
      EXPECT_EQ(requests.asked[0].name, c.offered) << c.typed;
    }
  }
}

// A parameter row knows the parameter it fills: for one that takes only a variable a word is a
// name (offered when missing), for any other it may be the literal it types.
TEST_F(NameResolution, ParameterRowsOfVariableParameters) {
  ArgumentSlot counter{uint32_t(CoreCommandWithCode(libs, kCodeCountHead)), 0, 1};
  ArgumentSlot count{counter.command, 0, 0};
  std::vector<uint8_t> no;
  CodeWriter(no).Logic(false);
  EXPECT_EQ(parser.ParseParameter(sub, "j").bytes, no);
  EXPECT_EQ(parser.ParseParameter(sub, "j", &count).bytes, no);
  EXPECT_TRUE(requests.asked.empty());
  EXPECT_EQ(parser.ParseParameter(sub, "j", &counter).status, ParsedLine::Status::kRefused);
  ASSERT_EQ(requests.asked.size(), 1u);
  EXPECT_EQ(requests.asked[0].name, "j");
  ParsedLine r = parser.ParseParameter(sub, "x", &counter);
  ASSERT_EQ(r.status, ParsedLine::Status::kParsed);
  EXPECT_EQ(r.bytes[0], kElemVariable);
}

TEST_F(NameResolution, SouthernOptionReachesTheComparison) {
  // zangdu types 长度 (zhang du) only when z and zh are one sound.
  EXPECT_EQ(Rendered("相乘 = zangdu"), "相乘 ＝ 长度");
  names.SetSouthern(false);
  EXPECT_EQ(Statement("相乘 = zangdu").status, ParsedLine::Status::kRefused);
  ASSERT_EQ(requests.asked.size(), 1u);
  EXPECT_EQ(requests.asked[0].name, "zangdu");
}

// A constant value that types 真 or 假 through the input method is that logic value.
TEST_F(NameResolution, ConstantValuesTypeLogicLiterals) {
  std::vector<uint8_t> yes, no;
  ASSERT_EQ(ParseConstantValue("真", false, &yes), 0);
  ASSERT_EQ(ParseConstantValue("假", false, &no), 0);
  struct Case {
    const char* typed;
    const std::vector<uint8_t>* value;  // null: not a value
  } cases[] = {
      {"zhen", &yes}, {"z", &yes}, {";jia", &no}, {":jw", &no}, {"'zhen", nullptr}, {"zhe", nullptr},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> element;
    int32_t error = ParseConstantValue(c.typed, false, &element, &names);
    if (c.value) {
      EXPECT_EQ(error, 0) << c.typed;
      EXPECT_EQ(element, *c.value) << c.typed;
    } else {
      EXPECT_EQ(error, kErrBadConstantValue) << c.typed;
    }
    // Without a name input only the spelled-out words are logic values.
    EXPECT_EQ(ParseConstantValue(c.typed, false, &element), kErrBadConstantValue) << c.typed;
  }
}

// The plain name input reads every word by name, whatever its lead, as before input methods.
TEST_F(NameResolution, PlainNameInputReadsNamesOnly) {
  NameInput plain;
  LineParser exact(model, libs, errors, requests, plain);
  const Typed cases[] = {
      {0, "INT (1.23)", "取整(1.23)"},
      {0, ";取整 (1.23)", "取整(1.23)"},
      {0, "相乘 = 相除", "相乘 ＝ 相除"},
  };
  for (const Typed& c : cases) EXPECT_EQ(Rendered(c.typed, exact), c.text) << c.typed;
  EXPECT_EQ(exact.ParseStatement(sub, "qz (1.23)").status, ParsedLine::Status::kRefused);
}

}  // namespace
}  // namespace lumo::test
