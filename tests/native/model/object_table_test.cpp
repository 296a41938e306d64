/*
 * Tests the model's object tables, which own entities by unique_ptr under ItemIds, and the links
 * the model keeps in step across them. Those links are program-set membership lists, the
 * window-to-set link in both directions, and the removed-name registry that Remove fills only when
 * told to register. The fixture builds the item graph, and each test changes it and checks both
 * ends of every link. Remove and RemoveRange cascade to dependent items, while Detach and Insert
 * change only their own table.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/container_record.h"
#include "model/program_model.h"
#include "model/unit_record.h"

namespace lumo {
namespace {

// A program with an ordinary set (two subprograms), a window linked to a window program set
// holding one handler, and a user type with one member.
class ObjectTableTest : public ::testing::Test {
 protected:
  // The set must be in its table before AddSub, because AddSubprogramToSet looks the set up by id
  // and returns a zero id for an unknown set. Likewise the window must be added before
  // CreateWindowProgramSet.
  void SetUp() override {
    auto s = std::make_unique<ProgramSet>(&m);
    s->name = "程序集1";
    set = m.programSets().Add(std::move(s));
    sub1 = AddSub(set, "子程序1");
    sub2 = AddSub(set, "子程序2");
    auto w = std::make_unique<WindowDef>(&m);
    w->name = "窗口1";
    window = m.windows().Add(std::move(w));
    windowSet = m.CreateWindowProgramSet(window);
    handler = AddSub(windowSet, "_按钮1_被单击");
    auto t = std::make_unique<UserType>(&m);
    t->name = "类型";
    ContainerRecord member;
    member.name = "成员";
    member.type = kTypeInt;
    // The member goes into t's own table before t is moved into userTypes; t is empty after the
    // move.
    memberId = AddContainer(t->members, member, kTagMember);
    type = m.userTypes().Add(std::move(t));
  }
  // Returns the id given to the subprogram, or a zero id if the set is not found.
  ItemId AddSub(ItemId s, const char* name) {
    auto sp = std::make_unique<Subprogram>(&m);
    sp->name = name;
    return m.AddSubprogramToSet(s, std::move(sp));
  }
  ProgramModel m;
  ItemId set, sub1, sub2, window, windowSet, handler, type, memberId;
};

TEST_F(ObjectTableTest, MembershipAndLinksAreSetUpBothWays) {
  ProgramSet* s = m.programSets().Find(set);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->SubprogramCount(), 2);
  EXPECT_EQ(s->SubprogramIdAt(1), sub2);
  EXPECT_EQ(m.subprograms().Find(sub1)->ownerSet, set);
  ProgramSet* ws = m.programSets().Find(windowSet);
  ASSERT_NE(ws, nullptr);
  // The window program set is created with tag 1, which is also what the ids test shows as top
  // byte 0x19.
  EXPECT_EQ(windowSet.tag(), 1u);
  EXPECT_EQ(ws->name, "窗口程序集1");
  EXPECT_EQ(ws->linkedItem, window);
  EXPECT_EQ(m.windows().Find(window)->linkedSet, windowSet);
  // A second window gets the next free name; a window already linked gets no second set.
  ItemId w2 = m.windows().Add(std::make_unique<WindowDef>(&m));
  // Generated names end in the first free number, so the second window set gets 2.
  EXPECT_EQ(m.programSets().Find(m.CreateWindowProgramSet(w2))->name, "窗口程序集2");
  // A window that already has a linked set gets a zero id instead of a second set.
  EXPECT_EQ(m.CreateWindowProgramSet(window).value, 0u);
  EXPECT_EQ(m.AddSubprogramToSet(ItemId::Make(0, 9, 0x999), std::make_unique<Subprogram>(&m)).value,
            0u);
}

TEST_F(ObjectTableTest, FindAtInsertAndDetach) {
  int32_t index = -1;
  EXPECT_NE(m.subprograms().Find(sub2, &index), nullptr);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(m.subprograms().Find(ItemId(0)), nullptr);
  // The serial alone has kind bits 0, which makes it an invalid id that Find never matches.
  EXPECT_EQ(m.subprograms().Find(ItemId(sub1.serial())), nullptr);  // kind bits 0
  EXPECT_EQ(m.subprograms().At(5), nullptr);
  EXPECT_EQ(m.subprograms().FindIdByName("子程序2"), sub2);
  EXPECT_TRUE(m.userTypes().NameExists("类型"));

  // Detach hands ownership back to the caller and takes the entry out of the table only.
  std::unique_ptr<Subprogram> taken = m.subprograms().Detach(sub1);
  ASSERT_NE(taken, nullptr);
  EXPECT_FALSE(m.subprograms().Contains(sub1));
  EXPECT_EQ(m.programSets().Find(set)->SubprogramCount(), 2) << "Detach has no cascade";
  // A negative position is clamped to 0, as IdAt(0) then shows.
  EXPECT_TRUE(m.subprograms().Insert(-3, sub1, std::move(taken)));
  EXPECT_EQ(m.subprograms().IdAt(0), sub1);
  // A duplicate id is refused, and so is a null object on the next line; a position of 99 is
  // clamped to the end.
  EXPECT_FALSE(m.subprograms().Insert(0, sub1, std::make_unique<Subprogram>(&m)));
  EXPECT_FALSE(m.subprograms().Insert(0, ItemId::Make(0, 4, 5), nullptr));
  EXPECT_TRUE(m.subprograms().Insert(99, ItemId::Make(0, 4, 5), std::make_unique<Subprogram>(&m)));
  EXPECT_EQ(m.subprograms().IdAt(m.subprograms().Count() - 1), ItemId::Make(0, 4, 5));
}

TEST_F(ObjectTableTest, RemovingASetRemovesItsSubprogramsOnly) {
  // The second argument asks for names to be registered. The cascade removes only this set's
  // subprograms; the handler belongs to the window set and stays.
  ASSERT_TRUE(m.programSets().Remove(set, true));
  EXPECT_FALSE(m.subprograms().Contains(sub1));
  EXPECT_FALSE(m.subprograms().Contains(sub2));
  EXPECT_TRUE(m.subprograms().Contains(handler));
  std::string name;
  EXPECT_TRUE(m.removedNames().Lookup(set, &name));
  EXPECT_EQ(name, "程序集1");
  EXPECT_TRUE(m.removedNames().Lookup(sub2, &name));
  EXPECT_EQ(name, "子程序2");
}

TEST_F(ObjectTableTest, RemovingAWindowSetClearsTheWindowLinkAndViceVersa) {
  // Removing the window set also removes its handler and clears the window's linkedSet.
  ASSERT_TRUE(m.programSets().Remove(windowSet));
  EXPECT_EQ(m.windows().Find(window)->linkedSet.value, 0u);
  EXPECT_FALSE(m.subprograms().Contains(handler));
  EXPECT_EQ(m.removedNames().Count(), 0) << "names registered only when asked";

  ItemId ws2 = m.CreateWindowProgramSet(window);
  ASSERT_TRUE(ws2.valid());
  // Removing the window leaves its set in place but clears the set's linkedItem.
  ASSERT_TRUE(m.windows().Remove(window, true));
  EXPECT_EQ(m.programSets().Find(ws2)->linkedItem.value, 0u);
  // The window's name and the names of its units (its own unit record) were registered.
  EXPECT_GE(m.removedNames().Count(), 2);
  std::string name;
  EXPECT_TRUE(m.removedNames().Lookup(window, &name));
  EXPECT_EQ(name, "窗口1");
}

TEST_F(ObjectTableTest, RemovingASubprogramTakesItOutOfItsSetList) {
  // Remove also deletes the id from the owning set's list; a second Remove of the same id fails.
  ASSERT_TRUE(m.subprograms().Remove(sub1));
  ProgramSet* s = m.programSets().Find(set);
  EXPECT_EQ(s->SubprogramCount(), 1);
  EXPECT_EQ(s->SubprogramIdAt(0), sub2);
  EXPECT_FALSE(m.subprograms().Remove(sub1));
}

TEST_F(ObjectTableTest, RemovingAUserTypeRegistersItsMembers) {
  // Here RemoveRange takes a start and a count: (0, 1) removes the single user type and, with
  // registration, its member's name as well.
  ASSERT_TRUE(m.userTypes().RemoveRange(0, 1, true));
  std::string name;
  EXPECT_TRUE(m.removedNames().Lookup(memberId, &name));
  EXPECT_EQ(name, "成员");
  EXPECT_TRUE(m.removedNames().Lookup(type, &name));
  EXPECT_EQ(name, "类型");
  EXPECT_FALSE(m.userTypes().RemoveRange(0, 1));
  // A negative start is refused, just as a range on the now empty table is.
  EXPECT_FALSE(m.userTypes().RemoveRange(-1, 0));
}

TEST_F(ObjectTableTest, RemoveRangeOfSetsWithCascades) {
  // A count of 2 removes both sets. The cascades remove every subprogram and clear the window's
  // link.
  ASSERT_TRUE(m.programSets().RemoveRange(0, 2));
  EXPECT_EQ(m.programSets().Count(), 0);
  EXPECT_EQ(m.subprograms().Count(), 0);
  EXPECT_EQ(m.windows().Find(window)->linkedSet.value, 0u);
}

TEST_F(ObjectTableTest, IdBufferIsIdsThenPlaceholders) {
  ByteBuffer b = m.subprograms().IdBuffer();
  // The layout is Count ids of 4 bytes each followed by Count zero words: 3 subprograms give 24
  // bytes, with the ids in table order sub1, sub2, handler.
  ASSERT_EQ(b.size(), 3 * 8);
  EXPECT_EQ(b.ReadU32(0), sub1.value);
  EXPECT_EQ(b.ReadU32(8), handler.value);
  for (int i = 3; i < 6; ++i) EXPECT_EQ(b.ReadU32(4 * i), 0u);

  std::vector<uint8_t> out;
  ByteWriter w(out);
  // The written form is a 32-bit byte size followed by the buffer, which ReadIdBuffer turns back
  // into ids.
  m.subprograms().WriteIdBuffer(w);
  ByteReader r(out);
  std::vector<ItemId> ids;
  ASSERT_TRUE(ObjectTableBase::ReadIdBuffer(r, ids));
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(ids[1], sub2);

  // Sizes that are not whole entries, or larger than the data, are refused.
  for (std::vector<uint8_t> bad : {std::vector<uint8_t>{12, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
                                   std::vector<uint8_t>{16, 0, 0, 0, 1, 2, 3, 4}}) {
    ByteReader br(bad);
    EXPECT_FALSE(ObjectTableBase::ReadIdBuffer(br, ids));
  }
  // CreateEmpty makes a table of the same kind with the same owner.
  std::unique_ptr<ObjectTableBase> empty = m.windows().CreateEmpty();
  EXPECT_EQ(empty->Count(), 0);
  EXPECT_EQ(empty->owner(), &m);
  // IdBits(tag) gives the id's top byte for that tag: windows give 0x52000000, and program sets
  // with tag 1 give 0x19000000.
  EXPECT_EQ(empty->IdBits(0), 0x52000000u);
  EXPECT_EQ(m.programSets().IdBits(1), 0x19000000u);
}

}  // namespace
}  // namespace lumo
