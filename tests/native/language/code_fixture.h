/*
 * Builds one ProgramModel in its constructor and keeps the ItemId of each object it adds, so tests
 * can write statement code that refers to them. The window, holding its own unit and a button,
 * goes into the model first because the program set is created from the window's id. The user type
 * goes in before the subprogram, because one of that subprogram's locals uses the type's id as its
 * type. Code, View and SetCode all act on the statement block of the subprogram held in code.
 * Offsets and Blocks copy a table into a vector so that a whole table can be compared with one
 * EXPECT_EQ.
 */
#pragma once
// A small program for statement tests: one program set linked to a window, a subprogram whose
// code is under test, a second subprogram, locals, a global, a program-set variable, a user type
// with a member, a window with a button, a constant and a DLL command.
#include <memory>
#include <string>
#include <vector>

#include "language/code_tables.h"
#include "language/code_writer.h"
#include "model/constant_record.h"
#include "model/container_record.h"
#include "model/program_model.h"
#include "model/unit_record.h"

namespace lumo::test {

struct CodeFixture {
  ProgramModel model;
  // Each id is what the matching Add, Create or AddSubprogramToSet call returned. The second and
  // third parameters are added without keeping theirs.
  ItemId set, sub, other, local, counter, param, global, setVar, userType, member, window, button,
      constant, dll, localOfType;
  // Points at the subprogram owned by the model. It is looked up after the subprogram was moved
  // in.
  Subprogram* code = nullptr;

  CodeFixture() {
    model.libraries = {"tamrin\rsig0\r1\r0\r核心", "extra\rsig1\r1\r0\r扩展"};
    // One state slot for each of the two library entries.
    model.libraryStates.resize(2);
    auto w = std::make_unique<WindowDef>(&model);
    w->name = "窗口1";
    UnitRecord itself;  // the window's own unit, whose type gives the window its properties
    itself.type = LibraryTypeCode(0, 0);
    itself.name = "窗口1";
    std::vector<uint8_t> ib = itself.Build();
    w->units.Add(ib.data(), int32_t(ib.size()), kTagWindowItself);
    UnitRecord u;
    u.type = LibraryTypeCode(0, 1);
    u.name = "按钮1";
    std::vector<uint8_t> ub = u.Build();
    // Tagged kTagUnit, unlike the window's own unit above; of the two units, only the button's id
    // is kept.
    button = w->units.Add(ub.data(), int32_t(ub.size()), kTagUnit);
    window = model.windows().Add(std::move(w));
    set = model.CreateWindowProgramSet(window);
    setVar = AddContainer(model.programSets().Find(set)->variables, Container("集变量", kTypeText), kTagSetVariable);

    auto t = std::make_unique<UserType>(&model);
    t->name = "坐标类型";
    member = AddContainer(t->members, Container("横坐标", kTypeInt), kTagMember);
    userType = model.userTypes().Add(std::move(t));

    auto s = std::make_unique<Subprogram>(&model);
    s->name = "_按钮1_被单击";
    local = AddContainer(s->locals, Container("甲", kTypeInt), kTagLocalVariable);
    counter = AddContainer(s->locals, Container("次数", kTypeInt), kTagLocalVariable);
    // Typed with the user type's id, so the type has to be in the model before this line runs.
    localOfType = AddContainer(s->locals, Container("点", userType.value), kTagLocalVariable);
    param = AddContainer(s->parameters, Container("参数一", kTypeText, "第一个参数"), kTagLocalVariable);
    AddContainer(s->parameters, Container("", kTypeInt), kTagLocalVariable);
    AddContainer(s->parameters, Container("参数三", kTypeBool), kTagLocalVariable);
    sub = model.AddSubprogramToSet(set, std::move(s));
    // s was moved into the model, so the pointer comes from a lookup by the returned id.
    code = model.subprograms().Find(sub);
    auto s2 = std::make_unique<Subprogram>(&model);
    s2->name = "计算";
    other = model.AddSubprogramToSet(set, std::move(s2));

    global = AddContainer(model.globals(), Container("全局甲", kTypeInt), kTagGlobalVariable);
    constant = AddNewConstant(model.constants(), kTagConstant, "最大值");
    auto d = std::make_unique<DllCommand>(&model);
    d->name = "取窗口句柄";
    AddContainer(d->parameters, Container("窗口名", kTypeText), kTagDllParameter);
    dll = model.dllCommands().Add(std::move(d));
  }

  static ContainerRecord Container(std::string name, DataTypeCode type, std::string remark = {}) {
    ContainerRecord r;
    r.name = std::move(name);
    r.type = type;
    r.remark = std::move(remark);
    return r;
  }

  SubprogramCode Code() { return SubprogramCode(*code); }
  CodeView View() const { return CodeOf(*code); }
  void SetCode(const std::vector<uint8_t>& bytes) {
    // Overwrites the statement block that View and Code read, so a test sets its code before
    // taking either.
    code->Block(kBlockStatements).Assign(bytes.data(), int32_t(bytes.size()));
  }
};

inline std::vector<int32_t> Offsets(const OffsetTable& t) {
  std::vector<int32_t> v;
  for (int32_t i = 0; i < t.Count(); ++i) v.push_back(t.At(i));
  return v;
}

inline std::vector<BlockRecord> Blocks(const BlockTable& t) {
  std::vector<BlockRecord> v;
  for (int32_t i = 0; i < t.Count(); ++i) v.push_back(t.At(i));
  return v;
}

}  // namespace lumo::test
