// Seeded random sequences of block operations (typing, wrapping, converting, inserting a
// branch, deleting rows) on random rows: after every step the code is well-formed, the tables
// equal a full rebuild, every change went through the byte operations (replaying them forwards
// and backwards over a copy gives the new and the old code), and a refused step changes
// nothing at all.
#include <gtest/gtest.h>

#include <random>

#include "flow_test_support.h"
#include "language/edit_plan.h"
#include "language/flow_blocks.h"
#include "language/row_deletion.h"

namespace lumo::test {
namespace {

enum Op { kType, kWrap, kConvert, kBranch, kDelete, kOpCount };
const char* const kOpNames[] = {"type", "wrap", "convert", "branch", "delete"};

// Block-making codes offered by the wrap and convert menus.
const int32_t kBlockCodes[] = {kCodeIf,     kCodeIfTrue,    kCodeSwitch,     kCodeWhileHead,
                               kCodeDoHead, kCodeCountHead, kCodeForEachHead};

class RandomBlocks : public FlowFixture {
 public:
  explicit RandomBlocks(uint32_t seed) : rng_(seed) {}

  uint32_t Pick(uint32_t n) { return n ? uint32_t(rng_() % n) : 0; }

  // A call record to type: a plain statement, an empty line, an expanded call with parameter
  // rows, or one of the flow-control commands.
  std::vector<uint8_t> RandomCall() {
    static const char* const kTyped[] = {"s",  "s",   "e",   "IF", "IFT", "CASE", "WH", "WT_",
                                         "CH", "CT_", "DH_", "DT", "FH",  "FT_",  "x"};
    std::string t = kTyped[Pick(std::size(kTyped))];
    if (t == "x") {
      std::vector<uint8_t> b;
      CodeWriter w(b);
      w.CallHead(kCmdDebugOut, 0, kCallExpanded).NoTarget().Number(Pick(9));
      w.NestedCall(kCmdAdd, 0, Pick(2) ? kCallExpanded : 0)
          .NoTarget()
          .Number(1)
          .Number(2)
          .EndCall();
      w.Text("文本").EndCall();
      return b;
    }
    if (t == "s" || t == "IF" || t == "IFT" || t == "CASE" || t == "WH" || t == "CH" || t == "DT" ||
        t == "FH")
      t += std::to_string(Pick(90));
    if (Pick(5) == 0) t += "!";
    return Call(t);
  }

  // Offsets of the rows of the code; the statement rows only when asked.
  std::vector<int32_t> Rows(bool statementsOnly) {
    SubprogramCode sc = f.Code();
    std::vector<int32_t> rows;
    for (int32_t i = 0; i < sc.lines.Count(); ++i)
      if (!statementsOnly || RowClassAt(f.View(), sc.lines.At(i)) == kRowStatement)
        rows.push_back(sc.lines.At(i));
    return rows;
  }

  // Two rows, first not after last; mostly close together.
  std::pair<int32_t, int32_t> Range(const std::vector<int32_t>& rows, uint32_t spread) {
    uint32_t i = Pick(uint32_t(rows.size()));
    uint32_t j = std::min<uint32_t>(uint32_t(rows.size()) - 1, i + Pick(spread));
    return {rows[i], rows[j]};
  }

  void Run(int steps) {
    Set("e");
    int done[kOpCount] = {}, refused[kOpCount] = {};
    for (int step = 0; step < steps; ++step) {
      std::vector<uint8_t> code = Bytes();
      std::vector<ByteBuffer> tables;
      for (int block = kBlockLines; block <= kBlockConstantRefs; ++block)
        tables.push_back(f.code->Block(block));
      before = code;
      edits.ops.clear();
      std::vector<int32_t> rows = Rows(false), statements = Rows(true);
      Op op = Op(Pick(kOpCount));
      if (statements.size() > 40 && Pick(2)) op = kDelete;
      if (statements.size() < 4 && op == kDelete) op = kType;

      bool ok = false, expected = true;
      std::string what = kOpNames[op];
      switch (op) {
        case kType: {
          int32_t row = statements[Pick(uint32_t(statements.size()))];
          std::vector<uint8_t> call = RandomCall();
          what += " at " + std::to_string(row) + ": " +
                  TextOfCode(lumo::Bytes({std::vector<uint8_t>{kLineStatement}, call}));
          ok = ReplaceRowWithStatement(f.model, f.sub, row, call, libs, edits);
          break;
        }
        case kWrap: {
          auto [first, last] = Range(rows, 6);
          int32_t command = kBlockCodes[Pick(std::size(kBlockCodes))];
          what += " " + std::to_string(first) + ".." + std::to_string(last) + " code " +
                  std::to_string(command);
          std::string status;
          ok = WrapRows(f.model, f.sub, first, f.sub, last, command, libs, edits, &status);
          // Refused only with one of the intersection messages.
          if (!ok) {
            EXPECT_TRUE(status == kWrapCutsLoop || status == kWrapCutsBlock ||
                        status == kWrapCutsBranch)
                << status;
          } else {
            EXPECT_EQ(status, "");
          }
          break;
        }
        case kConvert: {
          // Mostly at a block head, so that conversions happen often.
          std::vector<int32_t> heads;
          for (int32_t r : statements)
            if (IsConvertibleHead(f.View(), r)) heads.push_back(r);
          int32_t row = !heads.empty() && Pick(4) ? heads[Pick(uint32_t(heads.size()))]
                                                  : rows[Pick(uint32_t(rows.size()))];
          int32_t command = kBlockCodes[Pick(std::size(kBlockCodes))];
          what += " at " + std::to_string(row) + " to code " + std::to_string(command);
          bool head = IsConvertibleHead(f.View(), row);
          ok = ConvertBlock(f.model, f.sub, row, command, libs, edits);
          if (!head) expected = false;
          break;
        }
        case kBranch: {
          std::vector<int32_t> places;
          for (int32_t r : statements)
            if (IsBranchInsertionRow(f.View(), r)) places.push_back(r);
          int32_t row = !places.empty() && Pick(3) ? places[Pick(uint32_t(places.size()))]
                                                   : rows[Pick(uint32_t(rows.size()))];
          what += " at " + std::to_string(row);
          expected = IsBranchInsertionRow(f.View(), row);
          ok = InsertSwitchBranch(f.model, f.sub, row, libs, edits);
          break;
        }
        default: {
          auto [first, last] = Range(rows, statements.size() > 40 ? 20 : 5);
          what += " " + std::to_string(first) + ".." + std::to_string(last);
          ok = DeleteRows(f.model, f.sub, first, last, libs, edits);
          // Only a selection of parameter rows that are empty already changes nothing.
          if (!ok)
            expected =
                RowClassAt(CodeView{code.data(), int32_t(code.size())}, first) == kRowStatement;
          break;
        }
      }
      SCOPED_TRACE("step " + std::to_string(step) + " " + what + "\n  before: " + TextOfCode(code) +
                   "\n  after:  " + Text());
      if (op == kType || op == kBranch) {
        EXPECT_EQ(ok, expected);
      }
      if (!expected) {
        EXPECT_FALSE(ok);
      }
      ++(ok ? done : refused)[op];
      ASSERT_TRUE(WellFormed(*f.code, libs));
      ASSERT_TRUE(EditsReplay());
      if (!ok) {
        ASSERT_EQ(Bytes(), code);
        ASSERT_TRUE(edits.ops.empty());
        for (int block = kBlockLines; block <= kBlockConstantRefs; ++block)
          ASSERT_EQ(f.code->Block(block), tables[size_t(block - kBlockLines)]);
      } else if (Bytes() == code) {
        // Only retyping a row with the very statement it holds changes nothing, and it makes
        // no byte operation.
        ASSERT_EQ(op, kType);
        ASSERT_TRUE(edits.ops.empty());
      }
    }
    // The sequence really exercised every operation.
    for (int op = 0; op < kOpCount; ++op) EXPECT_GT(done[op], 5) << kOpNames[op];
    EXPECT_GT(refused[kWrap], 0);
  }

 private:
  std::mt19937 rng_;
};

TEST(FlowRandom, EveryStepLeavesWellFormedCodeAndTables) {
  for (uint32_t seed : {1u, 2u, 3u, 20240601u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RandomBlocks r(seed);
    r.Run(300);
  }
}

}  // namespace
}  // namespace lumo::test
