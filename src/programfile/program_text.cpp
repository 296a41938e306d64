/*
 * Renders a program model as the copy-as-text table form. The Writer holds the model, the library
 * lookup and the statement symbols. Each page method builds rows through Row, which lays out the
 * fields with TableRowText and ends each row with CRLF. All container tables go through
 * Containers. Code walks a subprogram's statement units and keeps a block level that sets the
 * indentation of statements and marker lines. ProgramText collects the pages in a fixed order and
 * joins the non-empty ones with an empty line.
 */
#include "programfile/program_text.h"

#include <string_view>

#include "language/code_reader.h"
#include "language/statement_text.h"
#include "language/type_names.h"
#include "model/array_bounds.h"
#include "model/constant_record.h"
#include "model/container_record.h"
#include "model/unit_record.h"

namespace lumo {

namespace {

constexpr const char* kEol = "\r\n";
constexpr int32_t kIndentWidth = 4;
constexpr size_t kColumnStep = 6;
constexpr size_t kMinimumGap = 2;

std::string Indent(int32_t level) { return std::string(size_t(level) * kIndentWidth, ' '); }

// An empty value gives an empty field, which TableRowText skips entirely, so the label disappears
// along with it.
std::string Labelled(const char* label, std::string_view value) {
  return value.empty() ? std::string() : std::string(label) + std::string(value);
}

// What a container row shows besides its name and type.
enum class ContainerRow {
  Plain,          // global, program-set variable, member: 数组
  Local,          // local variable: <静态>, 数组
  Parameter,      // subprogram parameter: <参考>, <可空>, <数组>
  DllParameter,   // DLL command parameter: <传址>, <数组>
};

// The flags are joined with a full-width comma; a by-ref array parameter gives "<参考>，<数组>". Plain
// rows show no flags here: their arrays appear in a separate bounds column.
std::string FlagsText(uint16_t flags, ContainerRow kind) {
  std::vector<const char*> names;
  switch (kind) {
    case ContainerRow::Local:
      if (flags & kContainerStatic) names.push_back("<静态>");
      break;
    case ContainerRow::Parameter:
      if (flags & kContainerByRef) names.push_back("<参考>");
      if (flags & kContainerOptional) names.push_back("<可空>");
      if (flags & kContainerArray) names.push_back("<数组>");
      break;
    case ContainerRow::DllParameter:
      if (flags & kContainerByRef) names.push_back("<传址>");
      if (flags & kContainerArray) names.push_back("<数组>");
      break;
    case ContainerRow::Plain: break;
  }
  std::string text;
  for (const char* n : names) {
    if (!text.empty()) text += "，";
    text += n;
  }
  return text;
}

class Writer {
 public:
  Writer(ProgramModel& model, const LibraryLookup& libs, const StatementSymbols& symbols)
      : model_(model), libs_(libs), symbols_(symbols), text_(model, libs, symbols) {}

  std::string TypeName(DataTypeCode code) { return DataTypeName(code, model_, libs_); }

  void Row(std::string& out, const std::vector<std::string>& fields) {
    out += TableRowText(fields);
    out += kEol;
  }

  void Containers(std::string& out, const ContainerTable& table, const char* label,
                  ContainerRow kind) {
    for (int32_t i = 0; i < table.Count(); ++i) {
      int32_t length = 0;
      const uint8_t* record = table.At(i, &length);
      ContainerRecord c;
      // A record that is absent or does not parse still gets a row with the label and the table's
      // stored name, so no container is silently left out.
      if (!record || !ContainerRecord::Parse(record, length, c)) {
        Row(out, {std::string(label) + std::string(table.NameAt(i))});
        continue;
      }
      std::vector<std::string> fields = {std::string(label) + c.name,
                                         Labelled("数据类型：", TypeName(c.type)),
                                         FlagsText(c.flags, kind)};
      // Only Plain and Local rows get a bounds column; parameters show an array as the <数组> flag
      // instead.
      if (kind == ContainerRow::Plain || kind == ContainerRow::Local)
        fields.push_back(Labelled("数组：", FormatArrayBounds(c.bounds)));
      fields.push_back(Labelled("备注：", c.remark));
      Row(out, fields);
    }
  }

  std::string Code(const Subprogram& sub);
  std::string ProgramSetPage(ItemId setId, const ProgramSet& set);
  std::string UserTypesPage();
  std::string GlobalsPage();
  std::string DllCommandsPage();
  std::string ConstantsPage(uint32_t tag);
  std::string WindowPage(const WindowDef& window);
  std::string ReportsPage();

 private:
  ProgramModel& model_;
  const LibraryLookup& libs_;
  const StatementSymbols& symbols_;
  StatementText text_;
};

// The line a block marker becomes, or null for markers without a line of their own.
const char* MarkerLine(uint8_t b) {
  switch (b) {
    case kEndThen: return "否则";
    case kLineDefault: return "默认";
    case kLineIfEnd: return "如果结束";
    case kLineIfTrueEnd: return "如果真结束";
    case kLineSwitchEnd: return "判断结束";
    default: return nullptr;
  }
}

std::string Writer::Code(const Subprogram& sub) {
  CodeView code = CodeOf(sub);
  std::string out;
  int32_t level = 0;  // the level of the statements written next
  bool afterMarker = false;
  // Clamps at zero so that surplus end markers cannot push the indentation below the left margin.
  auto up = [&] { level = level > 0 ? level - 1 : 0; };
  for (int32_t pos = 0; pos < code.size;) {
    int32_t length = UnitLength(code, pos);
    if (length <= 0) break;  // malformed code: what came before stays written
    uint8_t b = code.data[pos];
    // Records whether the previous unit wrote a marker line, so that an empty statement right
    // after 否则, 默认 or an end line produces no blank line.
    bool wasAfterMarker = afterMarker;
    afterMarker = false;

    if (CarriesCall(b)) {
      CallRecord call;
      if (!ReadCallRecord(code, pos + 1, &call)) break;
      // Heads, branches and loop tails stand at their block's level.
      int32_t rowLevel = level;
      if (call.IsEmptyLine()) {
        // Peeks at the unit that follows; when it ends a then-branch or a 判断 branch, the blank
        // line is dropped.
        uint8_t next = code.At(pos + length);
        bool skip = wasAfterMarker || next == kEndThen || next == kEndCase;
        if (!skip) out += kEol;
      } else if (call.IsDraft()) {
        out += Indent(rowLevel) + "※草稿：" + std::string(call.draft) + kEol;
      } else {
        // A call with library kLibNoCall has no statement text, so only its comment, if any, is
        // written.
        std::string line = call.library == kLibNoCall ? std::string() : text_.Line(code, pos);
        if (!line.empty()) out += Indent(rowLevel) + line + kEol;
      }
      if (!call.comment.empty()) {
        // When the row has neither a call nor a draft, the comment stands alone as "※备注：".
        // Otherwise it follows the statement as " *备注：" at the same indentation.
        bool rowEmpty = call.library == kLibNoCall && call.draft.empty();
        out += Indent(rowLevel) + (rowEmpty ? "※" : " *") + "备注：" + std::string(call.comment) +
               kEol;
      }
      // Block heads raise the level only after their own row is written. The head therefore stands
      // at the outer level and its body one level deeper.
      if (b == kLineIf || b == kLineIfTrue || b == kLineCase || b == kLineLoopHead) ++level;
    } else if (const char* marker = MarkerLine(b)) {
      if (b == kEndThen) {
        // 否则 is written one level out, at the level of its 如果 head, while level itself stays
        // unchanged. For example, 如果 at level 0 raises level to 1; 否则 is then written at 0 and the
        // else-branch statements at 1.
        out += Indent(level > 0 ? level - 1 : 0) + marker + kEol;  // the else-branch follows
      } else {
        out += Indent(level) + marker + kEol;
        // 默认 is written at the branch level and raises the level for its body; the matching
        // kEndDefault lowers it again.
        if (b == kLineDefault) ++level;
      }
      afterMarker = true;
    } else if (b == kEndElse || b == kEndIfTrue || b == kEndCase || b == kEndDefault ||
               b == kEndLoop) {
      up();
    }
    // 0x6D (start of a 判断 block) has no line; its branches carry the level.
    pos += length;
  }
  return out;
}

std::string Writer::ProgramSetPage(ItemId setId, const ProgramSet& set) {
  std::string out;
  const char* label = "程序集：";
  // A set counts as a window program set when it is linked to a window or carries the
  // window-program-set tag. Only after that is a report link checked.
  if (set.linkedItem.kind() == kKindWindow || setId.tag() == kTagWindowProgramSet)
    label = "窗口程序集：";
  else if (set.linkedItem.kind() == kKindReport)
    label = "报表程序集：";
  Row(out, {label + set.name, Labelled("备注：", set.remark)});
  Containers(out, set.variables, "程序集容器：", ContainerRow::Plain);
  for (int32_t k = 0; k < set.SubprogramCount(); ++k) {
    const Subprogram* sub = model_.subprograms().Find(set.SubprogramIdAt(k));
    // A subprogram id that no longer resolves is skipped without writing any row.
    if (!sub) continue;
    // An empty line separates each subprogram from the rows above it.
    out += kEol;
    Row(out, {"子程序：" + sub->name, Labelled("返回值类型：", TypeName(sub->returnType)),
              Labelled("备注：", sub->remark)});
    Containers(out, sub->parameters, "参数：", ContainerRow::Parameter);
    Containers(out, sub->locals, "局部容器：", ContainerRow::Local);
    out += Code(*sub);
  }
  return out;
}

std::string Writer::UserTypesPage() {
  std::string out;
  for (int32_t i = 0; i < model_.userTypes().Count(); ++i) {
    const UserType* t = model_.userTypes().At(i);
    Row(out, {"自定义数据类型：" + t->name, Labelled("备注：", t->remark)});
    Containers(out, t->members, "成员：", ContainerRow::Plain);
  }
  return out;
}

std::string Writer::GlobalsPage() {
  std::string out;
  Containers(out, model_.globals(), "全局容器：", ContainerRow::Plain);
  return out;
}

std::string Writer::DllCommandsPage() {
  std::string out;
  for (int32_t i = 0; i < model_.dllCommands().Count(); ++i) {
    const DllCommand* d = model_.dllCommands().At(i);
    Row(out, {"Dll命令：" + d->name, Labelled("返回值类型：", TypeName(d->returnType)),
              Labelled("Dll库文件名：", d->libraryFile),
              Labelled("在Dll库中的命令名：", d->entryName), Labelled("备注：", d->remark)});
    Containers(out, d->parameters, "参数：", ContainerRow::DllParameter);
  }
  return out;
}

std::string Writer::ConstantsPage(uint32_t tag) {
  std::string out;
  const ConstantTable& table = model_.constants();
  for (int32_t i = 0; i < table.Count(); ++i) {
    // ConstantsPage is called once per tag, so each call filters the shared constant table down to
    // one kind.
    if (table.IdAt(i).tag() != tag) continue;
    int32_t length = 0;
    const uint8_t* record = table.At(i, &length);
    ConstantRecord c;
    if (!record || !ConstantRecord::Parse(record, length, c)) continue;
    std::string value;
    if (tag == kTagConstant) {
      // A constant shows its stored value, rendered as the single element at offset 0. Pictures
      // and sounds show only the byte size of their data.
      value = Labelled("值：", text_.Element(CodeView{c.value.data(), int32_t(c.value.size())}, 0));
    } else {
      value = "数据尺寸：" + std::to_string(ResourceData(record, length).size());
    }
    const char* label = tag == kTagConstant ? "常量：" : tag == kTagPicture ? "图片：" : "声音：";
    Row(out, {label + c.name, value, Labelled("备注：", c.remark)});
  }
  return out;
}

std::string Writer::WindowPage(const WindowDef& window) {
  std::string out;
  auto geometry = [](const UnitRecord& u) {
    return std::vector<std::string>{"左边：" + std::to_string(u.left), "顶边：" + std::to_string(u.top),
                                    "宽度：" + std::to_string(u.width),
                                    "高度：" + std::to_string(u.height)};
  };
  std::vector<std::string> head = {"窗口：" + window.name};
  for (int32_t i = 0; i < window.units.Count(); ++i) {
    int32_t length = 0;
    const uint8_t* record = window.units.At(i, &length);
    UnitRecord u;
    bool parsed = record && UnitRecord::Parse(record, length, u);
    uint32_t tag = window.units.IdAt(i).tag();
    // When the first unit has the window-itself tag, its geometry joins the window's head row
    // instead of getting a row of its own.
    if (i == 0 && tag == kTagWindowItself) {
      if (parsed) {
        for (std::string& g : geometry(u)) head.push_back(std::move(g));
      }
      head.push_back(Labelled("备注：", window.remark));
      Row(out, head);
      continue;
    }
    // When there is no window-itself unit, a plain head row is written before the first unit.
    if (i == 0) Row(out, {"窗口：" + window.name, Labelled("备注：", window.remark)});
    if (tag == kTagMenuItem) {
      MenuItemRecord m;
      if (!record || !MenuItemRecord::Parse(record, length, m)) {
        Row(out, {"菜单项：" + std::string(window.units.NameAt(i))});
        continue;
      }
      std::vector<std::string> fields = {"菜单项：" + m.name, Labelled("标题：", m.title)};
      // The level and the shortcut columns appear only when they are nonzero.
      if (m.level != 0) fields.push_back("级别：" + std::to_string(m.level));
      if (m.shortcut != 0) fields.push_back("快捷键：" + std::to_string(m.shortcut));
      if (m.flags & MenuItemRecord::kHidden) fields.push_back("<隐藏>");
      if (m.flags & MenuItemRecord::kDisabled) fields.push_back("<禁止>");
      if (m.flags & MenuItemRecord::kChecked) fields.push_back("<选中>");
      fields.push_back(Labelled("备注：", m.remark));
      Row(out, fields);
      continue;
    }
    if (!parsed) {
      Row(out, {"窗口单元：" + std::string(window.units.NameAt(i))});
      continue;
    }
    std::vector<std::string> fields = {"窗口单元：" + u.name,
                                       Labelled("类型：", TypeName(u.type))};
    for (std::string& g : geometry(u)) fields.push_back(std::move(g));
    fields.push_back(Labelled("备注：", u.remark));
    Row(out, fields);
  }
  // A window without units still gets its head row.
  if (window.units.Count() == 0) Row(out, {"窗口：" + window.name, Labelled("备注：", window.remark)});
  return out;
}

std::string Writer::ReportsPage() {
  std::string out;
  for (int32_t i = 0; i < model_.reports().Count(); ++i) {
    const ReportDef* r = model_.reports().At(i);
    Row(out, {"报表：" + r->name, Labelled("备注：", r->remark)});
  }
  return out;
}

}  // namespace

std::string TableRowText(const std::vector<std::string>& fields) {
  std::string row;
  for (size_t i = 0; i < fields.size(); ++i) {
    // The first field is placed as it is, even when it is empty.
    if (i == 0) {
      row = fields[0];
      continue;
    }
    if (fields[i].empty()) continue;
    // Rounds the row length plus the minimum gap up to a multiple of six. For example, "程序集：主程序"
    // is 14 bytes, (14+2+5)/6*6 = 18, so 4 spaces are added; a 16-byte row also reaches 18,
    // leaving exactly 2.
    size_t target = ((row.size() + kMinimumGap + kColumnStep - 1) / kColumnStep) * kColumnStep;
    row.append(target - row.size(), ' ');
    row += fields[i];
  }
  return row;
}

std::string SubprogramCodeText(ProgramModel& model, const LibraryLookup& libs,
                               const StatementSymbols& symbols, const Subprogram& sub) {
  // Each call builds a fresh Writer over the given model.
  return Writer(model, libs, symbols).Code(sub);
}

std::string ProgramText(ProgramModel& model, const LibraryLookup& libs,
                        const StatementSymbols& symbols) {
  Writer w(model, libs, symbols);
  std::vector<std::string> pages;
  // Program-set pages come first, in the order of the program-set table.
  for (int32_t i = 0; i < model.programSets().Count(); ++i)
    pages.push_back(w.ProgramSetPage(model.programSets().IdAt(i), *model.programSets().At(i)));
  pages.push_back(w.UserTypesPage());
  pages.push_back(w.GlobalsPage());
  pages.push_back(w.DllCommandsPage());
  pages.push_back(w.ConstantsPage(kTagConstant));
  pages.push_back(w.ConstantsPage(kTagPicture));
  pages.push_back(w.ConstantsPage(kTagSound));
  for (int32_t i = 0; i < model.windows().Count(); ++i)
    pages.push_back(w.WindowPage(*model.windows().At(i)));
  pages.push_back(w.ReportsPage());

  std::string out;
  for (const std::string& page : pages) {
    // Empty pages are skipped, so an absent section never leaves a doubled blank line.
    if (page.empty()) continue;
    if (!out.empty()) out += kEol;
    out += page;
  }
  return out;
}

}  // namespace lumo
