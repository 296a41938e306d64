/*
 * Fuzzes three stored forms with a fixed-seed generator: a container table with two records, a
 * removed-name registry with two names, and a unit record. Each is serialized once and then
 * damaged 4000 times. Every damaged copy goes back through its reader. Whatever a reader accepts
 * is then read and edited through the ordinary table and registry calls. Parse results are
 * ignored; the table must only pass ValidLayout at the end of each round.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "model/constant_record.h"
#include "model/container_record.h"
#include "model/program_model.h"
#include "model/unit_record.h"

namespace lumo {
namespace {

// Damaged stored forms (truncated, bit-flipped) must be refused or, when accepted, stay safe to
// read and edit.
std::vector<uint8_t> Mutate(const std::vector<uint8_t>& in, std::mt19937& rng) {
  std::vector<uint8_t> out = in;
  // Returning early avoids taking a random number modulo zero on empty input.
  if (out.empty()) return out;
  // One time in four the data is cut to a random shorter length, which can be zero; otherwise one
  // to four single bits are flipped.
  if (rng() % 4 == 0) {
    out.resize(rng() % out.size());
  } else {
    int flips = 1 + int(rng() % 4);
    for (int k = 0; k < flips; ++k) out[rng() % out.size()] ^= uint8_t(1u << (rng() % 8));
  }
  return out;
}

TEST(RecordMutation, DamagedTablesAndRecordsNeverBreakTheModel) {
  ProgramModel m;
  ContainerTable vars(&m);
  ContainerRecord c;
  c.name = "变量";
  c.remark = "说明";
  // One count byte, then two 32-bit dimensions, 3 and 4.
  c.bounds = {2, 3, 0, 0, 0, 4, 0, 0, 0};
  AddContainer(vars, c, 0);
  c.bounds = {0};
  AddContainer(vars, c, 0);
  std::vector<uint8_t> tableForm;
  ByteWriter w(tableForm);
  vars.WriteTo(w);
  m.removedNames().Register(ItemId(0x04010000), "甲");
  m.removedNames().Register(ItemId(0x04010001), "乙乙");
  std::vector<uint8_t> registryForm;
  ByteWriter rw(registryForm);
  m.removedNames().WriteTo(rw);
  UnitRecord u;
  u.name = "按钮";
  u.children = {1, 2};
  u.events = {{0, 5}};
  std::vector<uint8_t> unit = u.Build();

  // A fixed seed makes every run damage the data in the same way, so a failure can be reproduced.
  std::mt19937 rng(12345);
  for (int i = 0; i < 4000; ++i) {
    std::vector<uint8_t> t = Mutate(tableForm, rng);
    ContainerTable read(&m);
    ByteReader r(t);
    if (read.ReadFrom(r)) {
      for (int32_t k = 0; k < read.Count(); ++k) {
        (void)read.NameAt(k);
        (void)read.RemarkAt(k);
        int32_t len = 0;
        ContainerRecord parsed;
        ContainerRecord::Parse(read.At(k, &len), len, parsed);
        read.SetName(read.IdAt(k), "新名");
        SetContainerBounds(read, read.IdAt(k), {1, 7, 0, 0, 0});
      }
      // On a table with 0 or 1 records these positions are out of range, and Move only refuses
      // them.
      read.Move(0, read.Count() - 1);
      // RemoveRange on a record table takes first and last index inclusive, so this removes every
      // record.
      if (read.Count() > 0) read.RemoveRange(0, read.Count() - 1);
      EXPECT_TRUE(RecordTable::ValidLayout(read.Count(), read.buffer().data(), read.buffer().size()));
    }

    std::vector<uint8_t> g = Mutate(registryForm, rng);
    RemovedNameRegistry reg;
    ByteReader gr(g);
    if (reg.ReadFrom(gr)) {
      for (int32_t k = 0; k < reg.Count(); ++k) {
        std::string name;
        reg.Lookup(reg.IdAt(k), &name);
        reg.Register(reg.IdAt(k), "丙");
      }
      reg.Register(ItemId(0x04020000), "丁");
    }

    std::vector<uint8_t> ub = Mutate(unit, rng);
    UnitRecord parsed;
    // The unit bytes are also fed to the constant parser and to ResourceData, so those readers
    // meet a format they do not expect.
    UnitRecord::Parse(ub.data(), int32_t(ub.size()), parsed);
    ConstantRecord cr;
    ConstantRecord::Parse(ub.data(), int32_t(ub.size()), cr);
    (void)ResourceData(ub.data(), int32_t(ub.size()));
  }
}

}  // namespace
}  // namespace lumo
