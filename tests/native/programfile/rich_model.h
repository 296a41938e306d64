/*
 * Builds one ProgramModel that holds an item of every kind the model has, and keeps the ids of the
 * main ones in fields so tests can find, change or remove them after a payload round trip. The
 * constructor fills the model in a fixed order. Each item is created before anything that refers
 * to it: the start subprogram exists before its own code calls it, and the window exists before
 * its program set and event handlers. Statement code is written with CodeWriter, and its index is
 * rebuilt for each subprogram that gets code.
 */
#pragma once
// A program that uses every part of the model, for payload round trips and mutation tests.
#include <memory>
#include <string>
#include <vector>

#include "language/code_writer.h"
#include "language/index_rebuild.h"
#include "libraries/core_library_identity.h"
#include "libraries/library_line.h"
#include "model/constant_record.h"
#include "model/container_record.h"
#include "model/program_model.h"
#include "model/report_def.h"
#include "model/unit_record.h"

namespace lumo::testing {

// The core library's identity fields, joined into one library line by FormatLibraryLine.
inline std::string CoreLine() {
  return FormatLibraryLine({kCoreLibraryBaseName, kCoreLibrarySignature, kCoreLibraryMajor,
                            kCoreLibraryMinor, kCoreLibraryDescription});
}
// A second library line with a fixed signature; only its version numbers vary by call.
inline std::string OtherLine(int major, int minor) {
  return FormatLibraryLine({"hxtext", "0123456789ABCDEF0123456789ABCDEF", major, minor, "文本处理"});
}

struct RichModel {
  ProgramModel model;
  // Ids filled in by the constructor. Items added without keeping their id, such as the picture
  // constant, the report and the loose unit, have no field.
  ItemId mainSet, windowSet, interfaceSet, start, handler, menuHandler, focusHandler, local,
      param, global, window, button, menuItem, apiSub, dll, userType, constant;

  // Sets only the type, name and remark, so every other field of the record keeps its default.
  static ContainerRecord Var(const std::string& name, DataTypeCode type, const std::string& remark = "") {
    ContainerRecord r;
    r.type = type;
    r.name = name;
    r.remark = remark;
    return r;
  }

  // The subprogram is created for this model, then moved into the model under the given set, and
  // the id comes from AddSubprogramToSet.
  ItemId Sub(ItemId set, const std::string& name, const std::string& remark = "") {
    auto sub = std::make_unique<Subprogram>(&model);
    sub->name = name;
    sub->remark = remark;
    return model.AddSubprogramToSet(set, std::move(sub));
  }

  // Statement code: a library call with a comment, a nested call in an assignment, a draft
  // line, a subprogram call and a library constant.
  void Code(ItemId subId, ItemId localVar) {
    Subprogram* sub = model.subprograms().Find(subId);
    std::vector<uint8_t> bytes;
    CodeWriter w(bytes);
    w.Line(kLineStatement, 5, 0, 0, "五个字的注释").NoTarget().Text("你好").Number(1).EndCall();
    // This assignment line is left open. The nested call below fills its value, and the second
    // EndCall there closes the line.
    w.Line(kLineStatement, 3, 0).NoTarget().Variable().Var(localVar);
    w.NestedCall(7, 1, 0, "内层").NoTarget().Number(1).LibConstant(1, 2).EndCall().EndCall();
    w.DraftLine("草稿文本", "草稿注释");
    // Calls the subprogram with id `start`, so `start` must be assigned before Code runs. With
    // Code(start, local) the start subprogram calls itself.
    w.Line(kLineStatement, start.value, kLibSubprogram).NoTarget().EndCall();
    w.EmptyLine();
    // The writer only filled `bytes`, so the code becomes the subprogram's statements only here.
    sub->Block(kBlockStatements).Assign(bytes.data(), int32_t(bytes.size()));
    SubprogramCode sc(*sub);
    // Runs after the block is assigned, so the index is built from the new code.
    RebuildIndex(sc);
  }

  RichModel() {
    // Resets the model before any field is set, so the whole content below is built from that
    // reset state.
    model.Reset();
    model.userInfo.programName = "丰富示例";
    model.userInfo.author = "作者甲";
    model.libraries = {CoreLine(), OtherLine(1, 2)};
    // One state per library line above.
    model.libraryStates.resize(2);
    model.programFlags = ProgramModel::kFlagGuidStored;
    model.icon.Assign("ICON", 4);
    model.debugCommandLine = "-调试";
    model.losableText = "可丢失文本";
    // A nonzero value in the reserved area, so it does not sit at its default.
    model.reserved[3] = 7;

    mainSet = model.programSets().Add(std::make_unique<ProgramSet>(&model), kTagProgramSet);
    model.programSets().Find(mainSet)->name = "程序集1";
    model.programSets().Find(mainSet)->remark = "主程序集";
    AddContainer(model.programSets().Find(mainSet)->variables, Var("集变量", kTypeInt, "说明"),
                 kTagSetVariable);
    start = Sub(mainSet, "_启动子程序", "启动");
    Subprogram* s = model.subprograms().Find(start);
    s->returnType = kTypeInt;
    local = AddContainer(s->locals, Var("局部", LibraryTypeCode(1, 0)), kTagLocalVariable);
    // Parameters are added with the same tag as locals.
    param = AddContainer(s->parameters, Var("参数", kTypeText, "参数说明"), kTagLocalVariable);
    Code(start, local);

    interfaceSet = model.programSets().Add(std::make_unique<ProgramSet>(&model), kTagProgramSet);
    model.programSets().Find(interfaceSet)->name = "_接口程序集";
    model.programSets().Find(interfaceSet)->remark = "接口";
    apiSub = Sub(interfaceSet, "接口子程序", "对外");
    Subprogram* api = model.subprograms().Find(apiSub);
    AddContainer(api->parameters, Var("甲", kTypeInt, "第一"), kTagLocalVariable);
    AddContainer(api->parameters, Var("乙", kTypeText), kTagLocalVariable);

    global = AddContainer(model.globals(), Var("全局", kTypeDouble, "全局说明"), kTagGlobalVariable);

    auto type = std::make_unique<UserType>(&model);
    type->name = "坐标";
    type->remark = "类型说明";
    AddContainer(type->members, Var("横", kTypeInt), kTagMember);
    AddContainer(type->members, Var("纵", LibraryTypeCode(1, 1)), kTagMember);
    // Add takes ownership of the type, so `type` must not be used after this line.
    userType = model.userTypes().Add(std::move(type));

    auto d = std::make_unique<DllCommand>(&model);
    d->name = "取窗口";
    d->libraryFile = "user32.dll";
    d->returnType = kTypeInt;
    AddContainer(d->parameters, Var("句柄", kTypeInt), kTagDllParameter);
    dll = model.dllCommands().Add(std::move(d));

    auto win = std::make_unique<WindowDef>(&model);
    win->name = "主窗口";
    win->remark = "窗口说明";
    window = model.windows().Add(std::move(win));
    // The window is found again by id because `win` was moved into the model.
    WindowDef* w = model.windows().Find(window);
    UnitRecord unit;
    unit.type = LibraryTypeCode(0, 1);
    unit.name = "按钮1";
    unit.remark = "按钮说明";
    unit.windowHandle = 0x1234;
    unit.width = 80;
    unit.properties = {1, 2, 3};
    // Build serialises the unit record, and the bytes are added to the window's unit list.
    auto ub = unit.Build();
    button = w->units.Add(ub.data(), int32_t(ub.size()), kTagUnit);
    // A menu item: type, zeros, name, remark, shortcut, level, flags, title, handler + 16 zeros.
    std::vector<uint8_t> menu;
    ByteWriter mw(menu);
    mw.U32(0x00010003);
    mw.Zeros(20);
    mw.Bytes("文件", 4);
    mw.U8(0);
    mw.U8(0);
    mw.Zeros(12);
    mw.Bytes("打开", 4);
    mw.U8(0);
    mw.Zeros(20);
    // The menu item goes into the same unit list as the button, told apart only by its tag.
    menuItem = w->units.Add(menu.data(), int32_t(menu.size()), kTagMenuItem);
    // Needs the window id, so it comes after the window and its units are added.
    windowSet = model.CreateWindowProgramSet(window);
    handler = Sub(windowSet, "_按钮1_被双击");
    focusHandler = Sub(windowSet, "_主窗口_获得焦点");
    // The menu item's click is event 0 of its library type: without loaded libraries it is
    // not found, and the handler stays unbound.
    menuHandler = Sub(windowSet, "_文件_被选择");

    constant = AddNewConstant(model.constants(), kTagConstant, "常量1");
    AddNewConstant(model.constants(), kTagPicture, "图片1");

    auto rep = std::make_unique<ReportDef>(&model);
    rep->name = "报表1";
    ReportUnitRecord ru;
    ru.type = LibraryTypeCode(0, 4);
    ru.name = "标签";
    ru.rest = {9, 9};
    auto rb = ru.Build();
    // Report units are added with tag 0.
    rep->units.Add(rb.data(), int32_t(rb.size()), 0);
    model.reports().Add(std::move(rep));

    UnitRecord loose;
    loose.type = LibraryTypeCode(0, 2);
    loose.name = "散单元";
    auto lb = loose.Build();
    model.looseUnits().Add(lb.data(), int32_t(lb.size()), kTagUnit);
    // A subprogram kept only in detachedSubprograms, outside every program set.
    auto carrier = std::make_unique<Subprogram>(&model);
    carrier->attributes = 1;
    carrier->name = "片段";
    model.detachedSubprograms.push_back(std::move(carrier));

    // Registers a removed name under a made-up subprogram id.
    model.removedNames().Register(ItemId::Make(0, kKindSubprogram, 0x777), "已删除");
    model.initialModules = {"模块一"};
    // The initial module's subprogram list holds raw 32-bit words.
    model.initialModuleSubprograms.AppendU32(0x04000123);
  }
};

}  // namespace lumo::testing
