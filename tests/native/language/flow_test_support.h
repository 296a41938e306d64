#pragma once
// Support for the tests of the flow-control block operations: the fake libraries with every
// loop pair, a short notation for code (written into bytes and rendered back, so that a failing
// comparison shows the shapes), a recording byte-operation layer that proves every change went
// through it, and the check that code and tables are well-formed.
//
// Notation, one token per unit:
//   s7      a plain statement 输出调试文本(7)
//   e  g    an empty line (flags 0), an empty line with the generated flag
//   IF7     a 0x6B line calling 如果 with the argument 7; IF_ with the command's default
//           arguments; a trailing g adds the generated flag (IF_g), a trailing ! a breakpoint
//   IFT CASE WH WT CH CT DH DT FH FT
//           如果真 (6C), 判断 (6E), 判断循环首/尾, 计次循环首/尾, 循环判断首/尾, 容器循环首/尾
//           (70 / 71), written like IF
//   if7 wt_ ...  the same calls in lower case stand on plain 0x6A lines
//   50..55 6D 6F 72 73 74   the marker bytes
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "code_fixture.h"
#include "fake_library.h"
#include "language/block_scans.h"
#include "language/block_structure.h"
#include "language/code_edits.h"
#include "language/code_reader.h"
#include "language/code_rows.h"
#include "language/index_rebuild.h"

namespace lumo::test {

// The fake libraries with the two loop pairs they lack, appended to library 0.
enum FlowCommand : uint32_t {
  kCmdDoHead = kCmdDebugOut + 1,
  kCmdDoTail,
  kCmdForEachHead,
  kCmdForEachTail
};

class FlowLibraries : public FakeLibraries {
 public:
  FlowLibraries() {
    auto add = [&](std::string name, int32_t code, std::vector<std::string> params,
                   std::vector<DataTypeCode> types) {
      Command c;
      c.name = std::move(name);
      c.code = code;
      c.paramNames = std::move(params);
      c.paramTypes = std::move(types);
      libs[0].commands.push_back(std::move(c));
    };
    add("循环判断首", kCodeDoHead, {}, {});
    add("循环判断尾", kCodeDoTail, {"条件"}, {kTypeBool});
    add("容器循环首", kCodeForEachHead, {"数组", "成员容器"}, {0x80000000, 0x80000000});
    add("容器循环尾", kCodeForEachTail, {}, {});
  }
};

struct FlowName {
  const char* upper;
  uint32_t command;
  uint8_t kind;  // the line kind of the upper-case spelling
};
inline constexpr FlowName kFlowNames[] = {
    {"IFT", kCmdIfTrue, kLineIfTrue},  // before IF, which is its prefix
    {"IF", kCmdIf, kLineIf},
    {"CASE", kCmdSwitch, kLineCase},
    {"WH", kCmdWhileHead, kLineLoopHead},
    {"WT", kCmdWhileTail, kLineLoopTail},
    {"CH", kCmdCountHead, kLineLoopHead},
    {"CT", kCmdCountTail, kLineLoopTail},
    {"DH", kCmdDoHead, kLineLoopHead},
    {"DT", kCmdDoTail, kLineLoopTail},
    {"FH", kCmdForEachHead, kLineLoopHead},
    {"FT", kCmdForEachTail, kLineLoopTail},
};

// Writes the notation into bytes (see the top of this file). Unknown tokens fail the test.
inline std::vector<uint8_t> CodeOfText(const std::string& text, const LibraryLookup& libs) {
  std::vector<uint8_t> out;
  CodeWriter w(out);
  std::istringstream in(text);
  std::string t;
  while (in >> t) {
    uint16_t flags = 0;
    while (!t.empty() && (t.back() == '!' || (t.back() == 'g' && t.size() > 1))) {
      flags |= t.back() == '!' ? kCallBreakpoint : kCallGenerated;
      t.pop_back();
    }
    if (t == "e" || t == "g") {
      w.EmptyLine(flags | (t == "g" ? kCallGenerated : 0));
      continue;
    }
    if (t.size() == 2 && std::isxdigit(uint8_t(t[0])) && std::isxdigit(uint8_t(t[1]))) {
      w.Marker(uint8_t(std::stoi(t, nullptr, 16)));
      continue;
    }
    if (t[0] == 's') {
      w.Line(kLineStatement, kCmdDebugOut, 0, flags)
          .NoTarget()
          .Number(std::stoi(t.substr(1)))
          .EndCall();
      continue;
    }
    bool found = false;
    for (const FlowName& n : kFlowNames) {
      std::string upper = n.upper, lower = upper;
      for (char& c : lower) c = char(std::tolower(uint8_t(c)));
      bool isUpper = t.rfind(upper, 0) == 0, isLower = t.rfind(lower, 0) == 0;
      if (!isUpper && !isLower) continue;
      std::string arg = t.substr(upper.size());
      if (arg.empty()) continue;
      found = true;
      w.Line(isUpper ? n.kind : uint8_t(kLineStatement), n.command, 0, flags).NoTarget();
      if (arg == "_") {
        for (int32_t i = 0; i < libs.ParameterCount(0, int32_t(n.command)); ++i) w.Empty();
      } else {
        w.Number(std::stoi(arg));
      }
      w.EndCall();
      break;
    }
    if (!found) ADD_FAILURE() << "unknown token " << t;
  }
  return out;
}

// Renders code in the notation; units it cannot name are written as their kind and command.
inline std::string TextOfCode(CodeView code) {
  std::string out;
  for (int32_t p = 0; code.Has(p);) {
    int32_t n = UnitLength(code, p);
    if (n <= 0) return out + " <malformed>";
    uint8_t kind = code.data[p];
    if (!out.empty()) out += ' ';
    char buf[64];
    if (!CarriesCall(kind)) {
      std::snprintf(buf, sizeof buf, "%02X", kind);
      out += buf;
      p += n;
      continue;
    }
    CallRecord call;
    ReadCallRecord(code, p + 1, &call);
    std::string suffix = std::string(call.flags & kCallGenerated ? "g" : "") +
                         (call.flags & kCallBreakpoint ? "!" : "");
    std::string arg = "_";
    bool numberArg = false;
    if (ArgumentCount(code, call.start) == 1 && code.At(call.arguments) == kElemNumber) {
      double v;
      std::memcpy(&v, code.data + call.arguments + 1, 8);
      arg = std::to_string(int(v));
      numberArg = true;
    } else {
      for (ElementCursor c(code, call.arguments); c.Valid(); c.Next())
        if (c.Kind() != kElemEmpty) arg = "?";
    }
    if (kind == kLineStatement && call.IsEmptyLine()) {
      out += (call.flags & kCallGenerated) ? "g" : "e";
      if (call.flags & kCallBreakpoint) out += "!";
    } else if (kind == kLineStatement && call.library == 0 && call.command == kCmdDebugOut &&
               numberArg) {
      out += "s" + arg + suffix;
    } else {
      const FlowName* name = nullptr;
      for (const FlowName& n : kFlowNames)
        if (call.library == 0 && call.command == n.command) name = &n;
      if (name && (kind == name->kind || kind == kLineStatement)) {
        std::string s = name->upper;
        if (kind == kLineStatement)
          for (char& c : s) c = char(std::tolower(uint8_t(c)));
        out += s + arg + suffix;
      } else {
        std::snprintf(buf, sizeof buf, "<%02X %u/%u>", kind, call.command, call.library);
        out += buf;
      }
    }
    p += n;
  }
  return out;
}

inline std::string TextOfCode(const std::vector<uint8_t>& bytes) {
  return TextOfCode(CodeView{bytes.data(), int32_t(bytes.size())});
}

// Forwards every byte operation to the model and records it with the bytes it replaced, so
// that a test can replay a change forwards and backwards over a copy of the code.
class RecordingEdits : public CodeEdits {
 public:
  struct Op {
    ItemId owner;
    int32_t pos;
    std::vector<uint8_t> oldBytes, newBytes;
  };
  explicit RecordingEdits(ProgramModel& model) : model_(model), direct_(model) {}

  bool Insert(ItemId owner, int32_t pos, const uint8_t* bytes, int32_t n) override {
    return Record(owner, pos, 0, bytes, n, direct_.Insert(owner, pos, bytes, n));
  }
  bool Delete(ItemId owner, int32_t pos, int32_t n) override {
    std::vector<uint8_t> old = Old(owner, pos, n);
    return Keep(owner, pos, old, {}, direct_.Delete(owner, pos, n));
  }
  bool ReplaceByte(ItemId owner, int32_t pos, uint8_t value) override {
    std::vector<uint8_t> old = Old(owner, pos, 1);
    return Keep(owner, pos, old, {value}, direct_.ReplaceByte(owner, pos, value));
  }
  bool Replace16(ItemId owner, int32_t pos, uint16_t value) override {
    std::vector<uint8_t> old = Old(owner, pos, 2);
    return Keep(owner, pos, old, {uint8_t(value), uint8_t(value >> 8)},
                direct_.Replace16(owner, pos, value));
  }
  bool ReplaceRange(ItemId owner, int32_t pos, int32_t oldLength, const uint8_t* bytes,
                    int32_t n) override {
    std::vector<uint8_t> old = Old(owner, pos, oldLength);
    return Keep(owner, pos, old, std::vector<uint8_t>(bytes, bytes + n),
                direct_.ReplaceRange(owner, pos, oldLength, bytes, n));
  }

  std::vector<Op> ops;

  // Applies the recorded operations to `code` forwards (or undoes them backwards).
  void Replay(std::vector<uint8_t>& code, bool forwards) const {
    auto apply = [&](const Op& op, const std::vector<uint8_t>& from,
                     const std::vector<uint8_t>& to) {
      code.erase(code.begin() + op.pos, code.begin() + op.pos + int32_t(from.size()));
      code.insert(code.begin() + op.pos, to.begin(), to.end());
    };
    if (forwards)
      for (const Op& op : ops) apply(op, op.oldBytes, op.newBytes);
    else
      for (size_t i = ops.size(); i > 0; --i)
        apply(ops[i - 1], ops[i - 1].newBytes, ops[i - 1].oldBytes);
  }

 private:
  std::vector<uint8_t> Old(ItemId owner, int32_t pos, int32_t n) {
    Subprogram* s = model_.subprograms().Find(owner);
    if (!s) return {};
    CodeView v = CodeOf(*s);
    if (!v.Has(pos, n)) return {};
    return std::vector<uint8_t>(v.data + pos, v.data + pos + n);
  }
  bool Record(ItemId owner, int32_t pos, int32_t, const uint8_t* bytes, int32_t n, bool ok) {
    return Keep(owner, pos, {}, std::vector<uint8_t>(bytes, bytes + n), ok);
  }
  bool Keep(ItemId owner, int32_t pos, std::vector<uint8_t> old, std::vector<uint8_t> now,
            bool ok) {
    if (ok) ops.push_back({owner, pos, std::move(old), std::move(now)});
    return ok;
  }
  ProgramModel& model_;
  DirectCodeEdits direct_;
};

// Nesting depth of each unit from the structure: the blocks whose body holds it, plus its own
// block for a part of a block.
inline int32_t StructureDepth(const BlockStructure& st, int32_t u) {
  const CodeUnit& unit = st.units()[size_t(u)];
  int32_t depth = unit.block >= 0 ? 1 : 0;
  for (int32_t b = unit.parent; b >= 0; b = st.blocks()[size_t(b)].parent) ++depth;
  return depth;
}

// The code of `sub` is well-formed and its tables are what a full rebuild gives: every block
// has its shape, the block scans find each block's parts, the depth of each row matches, the
// loop tails follow their heads in library 0, the flow lines call the commands of their kind,
// no 0x75 is left and the code keeps at least one row.
inline ::testing::AssertionResult WellFormed(Subprogram& sub, const LibraryLookup& libs) {
  CodeView code = CodeOf(sub);
  BlockStructure st;
  if (!st.Read(code)) return ::testing::AssertionFailure() << "shapes: " << TextOfCode(code);
  Subprogram fresh(nullptr);
  fresh.Block(kBlockStatements) = sub.Block(kBlockStatements);
  SubprogramCode fc(fresh);
  if (!RebuildIndex(fc)) return ::testing::AssertionFailure() << "rebuild failed";
  for (int block = kBlockLines; block <= kBlockConstantRefs; ++block)
    if (!(sub.Block(block) == fresh.Block(block)))
      return ::testing::AssertionFailure()
             << "table " << block << " differs from a rebuild: " << TextOfCode(code);
  SubprogramCode sc(sub);
  if (sc.lines.Count() == 0) return ::testing::AssertionFailure() << "no row left";
  if (sc.blocks.Count() != int32_t(st.blocks().size()))
    return ::testing::AssertionFailure() << "block count";
  auto behind = [&](int32_t u) { return st.units()[size_t(u)].end; };
  for (int32_t k = 0; k < sc.blocks.Count(); ++k) {
    BlockRecord r = sc.blocks.At(k);
    const BlockShape& shape = st.blocks()[size_t(k)];
    auto part = [&](size_t i) { return st.units()[size_t(shape.parts[i])].offset; };
    if (r.kind != shape.kind || r.start != part(0) || r.end != part(shape.parts.size() - 1))
      return ::testing::AssertionFailure() << "block record " << k;
    bool ok = true;
    switch (r.kind) {
      case kBlockIf:
        ok = FindElseMarker(code, behind(shape.parts[0])) == part(1) &&
             FindElseMarker(code, part(1) + 1) == part(2) &&
             FindBranchEnd(code, behind(shape.parts[0])) == part(1);
        break;
      case kBlockIfTrue: ok = FindIfTrueBodyEnd(code, behind(shape.parts[0])) == part(1); break;
      case kBlockLoop: {
        ok = FindBranchEnd(code, behind(shape.parts[0])) == part(1);
        CallRecord head, tail;
        ok = ok && ReadCallRecord(code, part(0) + 1, &head) &&
             ReadCallRecord(code, part(2) + 1, &tail) && head.library == 0 && tail.library == 0 &&
             tail.command == head.command + 1;
        break;
      }
      case kBlockSwitch:
        for (size_t i = 1; ok && i + 1 < shape.parts.size(); ++i) {
          int32_t from = CarriesCall(code.At(part(i))) ? behind(shape.parts[i]) : part(i) + 1;
          int32_t want = part(i + 1);
          if (st.units()[size_t(shape.parts[i])].kind == kLineDefault ||
              st.units()[size_t(shape.parts[i])].kind == kLineCase)
            ok = FindBranchEnd(code, from) == want;
          if (ok && st.units()[size_t(shape.parts[i])].kind != kEndDefault)
            ok = FindNextSwitchBranch(code, from) == want;
        }
        break;
    }
    if (!ok)
      return ::testing::AssertionFailure()
             << "scans disagree on block " << k << ": " << TextOfCode(code);
  }
  for (int32_t u = 0; u < int32_t(st.units().size()); ++u) {
    const CodeUnit& unit = st.units()[size_t(u)];
    if (!CarriesCall(unit.kind)) continue;
    if (DepthAt(sc.blocks, unit.offset) != StructureDepth(st, u))
      return ::testing::AssertionFailure() << "depth of row at " << unit.offset;
    CallRecord call;
    ReadCallRecord(code, unit.offset + 1, &call);
    int32_t want = unit.kind == kLineIf       ? kCodeIf
                   : unit.kind == kLineIfTrue ? kCodeIfTrue
                   : unit.kind == kLineCase   ? kCodeSwitch
                                              : -1;
    int32_t have = call.library == 0 ? libs.CommandCode(0, int32_t(call.command)) : 0;
    if (want >= 0 && have != want)
      return ::testing::AssertionFailure() << "head command at " << unit.offset;
    if (unit.kind == kLineLoopHead && !IsLoopHeadCode(have))
      return ::testing::AssertionFailure() << "loop head command at " << unit.offset;
    if (unit.kind == kLineLoopTail && !IsLoopTailCode(have))
      return ::testing::AssertionFailure() << "loop tail command at " << unit.offset;
  }
  return ::testing::AssertionSuccess();
}

// A program whose subprogram under test holds code written in the notation.
struct FlowFixture {
  CodeFixture f;
  FlowLibraries libs;
  RecordingEdits edits{f.model};
  std::vector<uint8_t> before;  // the code as Set wrote it

  void Set(const std::string& text) { SetBytes(CodeOfText(text, libs)); }
  void SetBytes(const std::vector<uint8_t>& bytes) {
    f.SetCode(bytes);
    SubprogramCode sc = f.Code();
    RebuildIndex(sc);
    before = bytes;
    edits.ops.clear();
  }
  std::vector<uint8_t> Bytes() const {
    CodeView v = f.View();
    return std::vector<uint8_t>(v.data, v.data + v.size);
  }
  std::string Text() const { return TextOfCode(f.View()); }
  std::string Expect(const std::string& text) { return TextOfCode(CodeOfText(text, libs)); }
  // The offset of row `i` (0-based, in the line table).
  int32_t Row(int32_t i) {
    SubprogramCode sc = f.Code();
    EXPECT_LT(i, sc.lines.Count());
    return sc.lines.At(i);
  }
  // The call record (without line kind) of a one-unit text.
  std::vector<uint8_t> Call(const std::string& text) {
    std::vector<uint8_t> b = CodeOfText(text, libs);
    return std::vector<uint8_t>(b.begin() + 1, b.end());
  }
  // The recorded operations turn the code as Set wrote it into the present code and back.
  ::testing::AssertionResult EditsReplay() const {
    std::vector<uint8_t> code = before;
    edits.Replay(code, true);
    if (code != Bytes()) return ::testing::AssertionFailure() << "forward replay differs";
    edits.Replay(code, false);
    if (code != before) return ::testing::AssertionFailure() << "backward replay differs";
    return ::testing::AssertionSuccess();
  }
};

}  // namespace lumo::test
