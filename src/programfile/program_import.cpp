/*
 * Builds a ProgramModel from the program's text form: definition rows such as "子程序：名称  备注：…",
 * whose fields are split by double spaces, each followed by indented code lines. The Importer
 * makes three passes over the split lines. The first creates user types, windows and reports so
 * later rows can name them. The second creates program sets, subprograms, containers, DLL
 * commands, constants and window units, and records each subprogram's code line range. The third
 * parses those lines with the line parser and writes them into the subprograms row by row,
 * tracking open if, 判断 and loop blocks by indentation. The first failure stops the run and reports
 * its line and message through ImportError.
 */
#include "programfile/program_import.h"

#include <memory>
#include <vector>

#include "base/gbk.h"
#include "language/block_scans.h"
#include "language/code_edits.h"
#include "language/code_reader.h"
#include "language/code_writer.h"
#include "language/flow_blocks.h"
#include "language/line_parser.h"
#include "language/table_values.h"
#include "model/array_bounds.h"
#include "model/constant_record.h"
#include "model/container_record.h"
#include "model/unit_record.h"

namespace lumo {

namespace {

// Spaces per indentation level of a code line; the division truncates, so 9 leading spaces mean
// level 2.
constexpr int32_t kIndentWidth = 4;

// text views into the string given to Run, so the lines are only valid while that string lives.
struct TextLine {
  int32_t number;          // 1-based
  std::string_view text;   // without the line end
};

std::vector<TextLine> SplitLines(std::string_view text) {
  std::vector<TextLine> lines;
  int32_t number = 1;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back({number++, line});
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// The fields of a table row: separated by runs of two or more spaces; a remark ("备注：") takes
// the rest of the line, and a constant's value ("值：") runs up to its remark.
std::vector<std::string_view> SplitRow(std::string_view row) {
  // Example: "常量：甲  值：1 +  2  备注：x  y" gives "常量：甲", "值：1 +  2" and "备注：x  y". The value keeps its
  // inner double space because it runs up to "  备注：". A single space never splits a field.
  std::vector<std::string_view> fields;
  size_t i = 0;
  while (i < row.size()) {
    while (i < row.size() && row[i] == ' ') ++i;
    if (i >= row.size()) break;
    std::string_view rest = row.substr(i);
    size_t end;
    if (StartsWith(rest, "备注：")) {
      end = rest.size();
    } else if (StartsWith(rest, "值：")) {
      end = rest.find("  备注：");
      if (end == std::string_view::npos) end = rest.size();
      while (end > 0 && rest[end - 1] == ' ') --end;
    } else {
      end = rest.find("  ");
      if (end == std::string_view::npos) end = rest.size();
    }
    fields.push_back(rest.substr(0, end));
    i += end;
  }
  return fields;
}

// The value of the field labelled `label` ("" when the row has none).
std::string_view Field(const std::vector<std::string_view>& fields, std::string_view label) {
  // Index 0 is skipped because it holds the row's label and name. The first matching field wins,
  // and the label is cut off the result.
  for (size_t k = 1; k < fields.size(); ++k)
    if (StartsWith(fields[k], label)) return fields[k].substr(label.size());
  return {};
}
// Matches `text` anywhere inside a field, not only at its start, so a marker such as "<静态>" is
// found even when other text shares its field.
bool HasField(const std::vector<std::string_view>& fields, std::string_view text) {
  for (size_t k = 1; k < fields.size(); ++k)
    if (fields[k].find(text) != std::string_view::npos) return true;
  return false;
}

// Labels of the definition rows; any other line inside a subprogram is code.
constexpr std::string_view kDefinitionLabels[] = {
    "程序集：", "窗口程序集：", "报表程序集：", "程序集容器：", "子程序：", "参数：", "局部容器：",
    "自定义数据类型：", "成员：", "全局容器：", "Dll命令：", "常量：", "图片：", "声音：",
    "窗口：", "窗口单元：", "菜单项：", "报表："};

// No label in the list is a prefix of another (compare "窗口：" and "窗口单元："), so the order of the
// list does not change the result.
std::string_view LabelOf(std::string_view line) {
  for (std::string_view label : kDefinitionLabels)
    if (StartsWith(line, label)) return label;
  return {};
}

// Holds the state of one import: the split lines, the first pass's window order and the second
// pass's code ranges. It serves a single Run.
class Importer {
 public:
  Importer(ProgramModel& model, const LibraryLookup& libs, ImportError* error)
      : model_(model), libs_(libs), error_(error), edits_(model) {}

  // Each pass needs the one before it: definitions look up the types and windows made by the first
  // pass, and code fills the subprograms made by the definitions. `&&` stops at the first failing
  // pass.
  bool Run(std::string_view text) {
    lines_ = SplitLines(text);
    return DeclareTypes() && Definitions() && AllCode();
  }

 private:
  // first and last are 0-based indices into lines_, unlike TextLine::number.
  struct CodeSection {
    ItemId sub;
    size_t first = 0, last = 0;  // the code lines [first, last)
  };

  // Returns false so that call sites can write `return Fail(...)`. With a null error_ the line and
  // the message are dropped.
  bool Fail(int32_t line, std::string message) {
    if (error_) {
      error_->line = line;
      error_->message = std::move(message);
    }
    return false;
  }

  // ---- definitions

  // Types, windows and reports first: every later row may name them as a data type.
  bool DeclareTypes() {
    // Every line is split, code lines included; only rows whose first field starts with one of
    // these three labels are used.
    for (const TextLine& l : lines_) {
      std::vector<std::string_view> f = SplitRow(l.text);
      if (f.empty()) continue;
      if (StartsWith(f[0], "自定义数据类型：")) {
        auto t = std::make_unique<UserType>(&model_);
        t->name = std::string(f[0].substr(std::string_view("自定义数据类型：").size()));
        t->remark = std::string(Field(f, "备注："));
        model_.userTypes().Add(std::move(t), kTagUserType);
      } else if (StartsWith(f[0], "窗口：")) {
        auto w = std::make_unique<WindowDef>(&model_);
        w->name = std::string(f[0].substr(std::string_view("窗口：").size()));
        w->remark = std::string(Field(f, "备注："));
        ItemId id = model_.windows().Add(std::move(w), kTagWindow);
        WindowDef* window = model_.windows().Find(id);
        // Unit 0 is the window's own record. It is rewritten only when the row has a 宽度 field, and
        // then all four geometry fields are required.
        if (window->units.Count() > 0 && !Field(f, "宽度：").empty()) {
          UnitRecord u;
          int32_t length = 0;
          const uint8_t* r = window->units.At(0, &length);
          if (r && UnitRecord::Parse(r, length, u)) {
            if (!Geometry(f, &u)) return Fail(l.number, "窗口的位置或尺寸无效。");
            std::vector<uint8_t> bytes = u.Build();
            window->units.ReplaceRecord(window->units.IdAt(0), bytes.data(), int32_t(bytes.size()));
          }
        }
        // Text order, so that Definitions can pair window program sets with windows.
        windowOrder_.push_back(id);
      } else if (StartsWith(f[0], "报表：")) {
        auto r = std::make_unique<ReportDef>(&model_);
        r->name = std::string(f[0].substr(std::string_view("报表：").size()));
        r->remark = std::string(Field(f, "备注："));
        model_.reports().Add(std::move(r), kTagReport);
      }
    }
    return true;
  }

  // Accepts an optional '-' followed by decimal digits; an empty string, a lone "-" or any other
  // character fails. A digit is refused once n exceeds 100000000: "1000000009" passes,
  // "1000000010" fails at its last digit.
  static bool Number(std::string_view s, int32_t* v) {
    if (s.empty()) return false;
    bool negative = s[0] == '-';
    if (negative) s.remove_prefix(1);
    int64_t n = 0;
    for (char c : s) {
      if (c < '0' || c > '9' || n > 100000000) return false;
      n = n * 10 + (c - '0');
    }
    *v = int32_t(negative ? -n : n);
    return !s.empty();
  }
  // A missing field reads as empty and fails. The fields are parsed in order and parsing stops at
  // the first failure, so earlier fields may already be written.
  static bool Geometry(const std::vector<std::string_view>& f, UnitRecord* u) {
    return Number(Field(f, "左边："), &u->left) && Number(Field(f, "顶边："), &u->top) &&
           Number(Field(f, "宽度："), &u->width) && Number(Field(f, "高度："), &u->height);
  }

  // A menu item row: its title (the name when absent), level, shortcut position and states.
  // The window's menu items stay one run in menu order, the first directly after the window's
  // own record, wherever the rows stand among the units.
  bool MenuItem(const TextLine& l, const std::vector<std::string_view>& f, const std::string& name,
                WindowDef& window) {
    MenuItemRecord m;
    m.name = name;
    m.remark = std::string(Field(f, "备注："));
    // The item's type is the data type named "菜单", looked up like any other.
    if (!TypeOf(l, "菜单", &m.type)) return false;
    const std::string_view title = Field(f, "标题：");
    m.title = title.empty() ? name : std::string(title);
    // previousLevel ends as the level of the last menu item that parses (-1 when there is none),
    // and last as that item's index (0 when there is none).
    int32_t previousLevel = -1, last = 0;
    for (int32_t i = 1; i < window.units.Count(); ++i) {
      if (window.units.IdAt(i).tag() != kTagMenuItem) continue;
      int32_t length = 0;
      const uint8_t* record = window.units.At(i, &length);
      MenuItemRecord before;
      if (MenuItemRecord::Parse(record, length, before)) previousLevel = before.level;
      last = i;
    }
    const std::string_view level = Field(f, "级别："), shortcut = Field(f, "快捷键：");
    // The level may rise by at most one over the previous item. With no items yet the first must
    // be 0; after a level 1 item, 0, 1 or 2 are accepted.
    if (!level.empty() && (!Number(level, &m.level) || m.level < 0 || m.level > 8 || m.level > previousLevel + 1))
      return Fail(l.number, "菜单项的级别无效：一级菜单项为 0，子菜单项比它所属的菜单项多 1，最多为 8。");
    if (!shortcut.empty() && (!Number(shortcut, &m.shortcut) || m.shortcut < 0))
      return Fail(l.number, "菜单项的快捷键无效。");
    if (HasField(f, "<隐藏>")) m.flags |= MenuItemRecord::kHidden;
    if (HasField(f, "<禁止>")) m.flags |= MenuItemRecord::kDisabled;
    if (HasField(f, "<选中>")) m.flags |= MenuItemRecord::kChecked;
    std::vector<uint8_t> bytes = m.Build();
    window.units.Add(bytes.data(), int32_t(bytes.size()), kTagMenuItem);
    // Example: units [window, unitA] add the item at 2 and move it to 1, giving [window, item1,
    // unitA]. The next item is added at 3 with last = 1 and moves to 2, giving [window, item1,
    // item2, unitA].
    const int32_t added = window.units.Count() - 1, at = last > 0 ? last + 1 : 1;
    if (added != at) window.units.Move(added, at);
    return true;
  }

  // An empty name means no type: *type stays 0 and the call succeeds. A nonzero result from
  // FindDataTypeByName is reported as a type not found.
  bool TypeOf(const TextLine& l, std::string_view name, DataTypeCode* type) {
    *type = 0;
    if (name.empty()) return true;
    if (FindDataTypeByName(name, model_, libs_, type) != 0)
      return Fail(l.number, ErrorMessage(ErrorTable::kError, kErrDataTypeNotFound, name));
    return true;
  }

  // A container row into `table`.
  bool Container(const TextLine& l, const std::vector<std::string_view>& f, std::string_view label,
                 ContainerTable& table, uint32_t tag) {
    // "<参考>" and "<传址>" both set kContainerByRef. Bounds are parsed whenever a "数组：" field is
    // present, whether or not the "<数组>" marker is.
    ContainerRecord c;
    c.name = std::string(f[0].substr(label.size()));
    if (!TypeOf(l, Field(f, "数据类型："), &c.type)) return false;
    if (HasField(f, "<静态>")) c.flags |= kContainerStatic;
    if (HasField(f, "<参考>") || HasField(f, "<传址>")) c.flags |= kContainerByRef;
    if (HasField(f, "<可空>")) c.flags |= kContainerOptional;
    if (HasField(f, "<数组>")) c.flags |= kContainerArray;
    std::string_view bounds = Field(f, "数组：");
    if (!bounds.empty() && ParseArrayDefinition(bounds, &c.bounds) != 0)
      return Fail(l.number, ErrorMessage(ErrorTable::kError, kErrBadArrayDefinition, bounds));
    c.remark = std::string(Field(f, "备注："));
    AddContainer(table, c, tag);
    return true;
  }

  // set, setId, sub, dll, type and window say where member rows belong. A row that starts a new
  // kind of item clears the contexts it ends.
  bool Definitions() {
    ProgramSet* set = nullptr;
    ItemId setId;
    Subprogram* sub = nullptr;
    DllCommand* dll = nullptr;
    UserType* type = nullptr;
    WindowDef* window = nullptr;
    size_t windowSets = 0;
    // Points into sections_. Each label row clears it before a push_back can move the vector.
    CodeSection* code = nullptr;
    for (size_t i = 0; i < lines_.size(); ++i) {
      const TextLine& l = lines_[i];
      std::string_view label = LabelOf(l.text);
      // A line without a label extends the open code section; outside a section, only blank lines
      // are allowed.
      if (label.empty()) {
        if (code) code->last = i + 1;
        else if (!TrimmedEmpty(l.text)) return Fail(l.number, "无法识别的行。");
        continue;
      }
      std::vector<std::string_view> f = SplitRow(l.text);
      std::string name(f[0].substr(label.size()));
      // Any definition row ends the code range. Only 子程序, 参数 and 局部容器 rows open it again.
      code = nullptr;
      if (label == "程序集：" || label == "窗口程序集：" || label == "报表程序集：") {
        auto s = std::make_unique<ProgramSet>(&model_);
        s->name = name;
        s->remark = std::string(Field(f, "备注："));
        bool forWindow = label == "窗口程序集：";
        setId = model_.programSets().Add(std::move(s), forWindow ? kTagWindowProgramSet : kTagProgramSet);
        set = model_.programSets().Find(setId);
        // The text does not say which window a window program set belongs to: they are paired
        // with the windows in the order both appear.
        if (forWindow && windowSets < windowOrder_.size()) {
          // Window program sets beyond the number of windows stay unlinked.
          ItemId windowId = windowOrder_[windowSets++];
          if (WindowDef* w = model_.windows().Find(windowId)) {
            set->linkedItem = windowId;
            w->linkedSet = setId;
          }
        }
        sub = nullptr;
        dll = nullptr;
      } else if (label == "程序集容器：") {
        if (!set) return Fail(l.number, "程序集容器不在任何程序集中。");
        if (!Container(l, f, label, set->variables, kTagSetVariable)) return false;
      } else if (label == "子程序：") {
        if (!set) return Fail(l.number, "子程序不在任何程序集中。");
        auto s = std::make_unique<Subprogram>(&model_);
        s->name = name;
        s->remark = std::string(Field(f, "备注："));
        if (!TypeOf(l, Field(f, "返回值类型："), &s->returnType)) return false;
        ItemId id = model_.AddSubprogramToSet(setId, std::move(s));
        sub = model_.subprograms().Find(id);
        dll = nullptr;
        // The range starts empty right after the 子程序 row.
        sections_.push_back(CodeSection{id, i + 1, i + 1});
        code = &sections_.back();
      } else if (label == "参数：") {
        if (sub) {
          if (!Container(l, f, label, sub->parameters, kTagLocalVariable)) return false;
          // Code starts after the last parameter or local row. sections_.back() belongs to this
          // subprogram, because only a 子程序 row sets sub.
          code = &sections_.back();
          code->first = code->last = i + 1;
        } else if (dll) {
          // A 参数 row goes to the open subprogram if there is one, and otherwise to the DLL
          // command.
          if (!Container(l, f, label, dll->parameters, kTagDllParameter)) return false;
        } else {
          return Fail(l.number, "参数不属于任何子程序或Dll命令。");
        }
      } else if (label == "局部容器：") {
        if (!sub) return Fail(l.number, "局部容器不属于任何子程序。");
        if (!Container(l, f, label, sub->locals, kTagLocalVariable)) return false;
        code = &sections_.back();
        code->first = code->last = i + 1;
      } else if (label == "自定义数据类型：") {
        // The type was created by DeclareTypes; here it is only looked up, so that its 成员 rows
        // attach to it.
        type = model_.userTypes().FindByName(name);
        sub = nullptr;
        set = nullptr;
        dll = nullptr;
      } else if (label == "成员：") {
        if (!type) return Fail(l.number, "成员不属于任何自定义数据类型。");
        if (!Container(l, f, label, type->members, kTagMember)) return false;
      } else if (label == "全局容器：") {
        if (!Container(l, f, label, model_.globals(), kTagGlobalVariable)) return false;
        sub = nullptr;
        set = nullptr;
        dll = nullptr;
      } else if (label == "Dll命令：") {
        auto d = std::make_unique<DllCommand>(&model_);
        d->name = name;
        d->remark = std::string(Field(f, "备注："));
        d->libraryFile = std::string(Field(f, "Dll库文件名："));
        d->entryName = std::string(Field(f, "在Dll库中的命令名："));
        if (!TypeOf(l, Field(f, "返回值类型："), &d->returnType)) return false;
        ItemId id = model_.dllCommands().Add(std::move(d));
        dll = model_.dllCommands().Find(id);
        sub = nullptr;
        set = nullptr;
      } else if (label == "常量：" || label == "图片：" || label == "声音：") {
        uint32_t tag = label == "常量：" ? kTagConstant : label == "图片：" ? kTagPicture : kTagSound;
        ConstantRecord c = ConstantRecord::New(tag, name);
        c.remark = std::string(Field(f, "备注："));
        // Only constants carry a value; pictures and sounds keep just their name and remark. A
        // nonzero result from ParseConstantValue is an error code.
        if (tag == kTagConstant) {
          if (int32_t e = ParseConstantValue(Field(f, "值："), false, &c.value))
            return Fail(l.number, ErrorMessage(ErrorTable::kError, e, Field(f, "值：")));
        }
        std::vector<uint8_t> bytes = c.Build();
        model_.constants().Add(bytes.data(), int32_t(bytes.size()), tag);
        sub = nullptr;
        set = nullptr;
        dll = nullptr;
      } else if (label == "窗口：") {
        // Selects the window, created by the first pass, that receives the following 窗口单元 and 菜单项
        // rows.
        window = model_.windows().FindByName(name);
        sub = nullptr;
        set = nullptr;
        dll = nullptr;
      } else if (label == "窗口单元：") {
        if (!window) return Fail(l.number, "窗口单元不属于任何窗口。");
        UnitRecord u;
        u.name = name;
        u.remark = std::string(Field(f, "备注："));
        if (!TypeOf(l, Field(f, "类型："), &u.type)) return false;
        // Each unit row must carry all four geometry fields.
        if (!Geometry(f, &u)) return Fail(l.number, "窗口单元的位置或尺寸无效。");
        // The text does not carry a unit's flags: it starts as a new unit of its type does
        // (visible, and focusable when the type takes the focus), in the tab order of the rows.
        if (IsLibraryType(u.type))
          u.flags = NewUnitFlags(libs_.DataTypeFlags(LibraryNumberOf(u.type), LibraryTypeIndexOf(u.type)));
        // The count before the add includes the window's own record and any menu items. The first
        // unit of a window holding only its own record gets 1.
        u.tabOrder = window->units.Count();
        std::vector<uint8_t> bytes = u.Build();
        window->units.Add(bytes.data(), int32_t(bytes.size()), kTagUnit);
      } else if (label == "菜单项：") {
        if (!window) return Fail(l.number, "菜单项不属于任何窗口。");
        if (!MenuItem(l, f, name, *window)) return false;
      }
    }
    return true;
  }

  // Tabs count as content.
  static bool TrimmedEmpty(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

  // ---- code

  bool AllCode() {
    // Code creates no items, so the program's names stay as the definitions made them.
    parser_.FreezeProgramNames(true);
    for (size_t k = 0; k < sections_.size(); ++k) {
      CodeSection s = sections_[k];
      // The empty line in front of the next definition row separates pages and subprograms;
      // it is no empty statement.
      if (s.last < lines_.size() && s.last > s.first && TrimmedEmpty(lines_[s.last - 1].text))
        --s.last;
      if (!Code(s)) return false;
    }
    return true;
  }

  // Only kIf takes a 否则; kIfTrue does not.
  enum class Open : uint8_t { kIf, kIfTrue, kSwitch, kLoop };
  struct OpenBlock {
    Open kind;
    int32_t head;   // offset of the head line (the 0x6D of a 判断 block)
    int32_t level;  // indentation of its head line
  };

  // The back of open is the innermost block. Blank lines are held in blanks until the next
  // statement or marker decides how many rows they need.
  struct CodeState {
    Subprogram* sub = nullptr;
    ItemId id;
    int32_t cursor = 0;         // where the next row goes
    bool placeholder = false;   // the cursor is an empty row to type into
    int32_t blanks = 0;         // empty text lines not yet placed
    std::vector<OpenBlock> open;
  };

  // The view is read anew on each call. A view taken before an edit must be fetched again, as
  // Marker does after PlaceBlanks.
  CodeView View(const CodeState& st) const { return CodeOf(*st.sub); }

  bool Code(const CodeSection& section) {
    CodeState st;
    st.id = section.sub;
    st.sub = model_.subprograms().Find(section.sub);
    for (size_t i = section.first; i < section.last; ++i) {
      const TextLine& l = lines_[i];
      if (TrimmedEmpty(l.text)) {
        ++st.blanks;
        continue;
      }
      size_t spaces = l.text.find_first_not_of(' ');
      int32_t level = int32_t(spaces) / kIndentWidth;
      std::string_view text = l.text.substr(spaces);
      // A comment line belongs to the row written just before it.
      if (StartsWith(text, "*备注：")) continue;
      std::string_view comment;
      // Only the line directly after, inside the same section, can supply the remark.
      if (i + 1 < section.last) {
        std::string_view next = lines_[i + 1].text;
        size_t s = next.find_first_not_of(' ');
        if (s != std::string_view::npos && StartsWith(next.substr(s), "*备注："))
          comment = next.substr(s + std::string_view("*备注：").size());
      }
      if (!Line(st, l.number, level, text, comment)) return false;
    }
    // Blank lines at the end of the subprogram become empty rows too.
    return PlaceBlanks(st, false);
  }

  // The row at the cursor to type into: the placeholder, or a new empty row.
  bool RowAtCursor(CodeState& st, int32_t* row) {
    // A placeholder is reused instead of inserting another row; the cursor is not moved here.
    if (!st.placeholder && !lumo::InsertEmptyRow(model_, st.id, st.cursor, edits_)) return false;
    *row = st.cursor;
    return true;
  }

  bool AddEmptyRow(CodeState& st) {
    int32_t row = 0;
    if (!RowAtCursor(st, &row)) return false;
    // Stepping past each new row keeps successive empty rows in text order.
    st.cursor = row + UnitLength(View(st), row);
    st.placeholder = false;
    return true;
  }

  // Empty text lines become empty rows. A row directly before the end of a then-branch or of
  // a 判断 branch, and a row directly behind a marker line, write no empty line: `beforeEnd`
  // says the rows go before such an end, so one more is needed.
  bool PlaceBlanks(CodeState& st, bool beforeEnd) {
    // Example: two blank lines before 否则 with a placeholder not behind a marker give rows = 3. The
    // placeholder counts as the first and two rows are inserted; the last of the three writes no
    // line. With no pending blanks, nothing is added even when beforeEnd is set.
    int32_t rows = st.blanks;
    st.blanks = 0;
    if (rows == 0) return true;
    if (beforeEnd) ++rows;
    if (st.placeholder && !AfterMarkerLine(st, st.cursor)) {
      st.cursor += UnitLength(View(st), st.cursor);  // the placeholder is the first of them
      st.placeholder = false;
      --rows;
    } else if (st.placeholder) {
      st.cursor += UnitLength(View(st), st.cursor);  // it stays, unseen, in front of them
      st.placeholder = false;
    }
    for (int32_t k = 0; k < rows; ++k)
      if (!AddEmptyRow(st)) return false;
    return true;
  }

  // The row at `row` comes right behind 否则, 默认 or the end of a block.
  bool AfterMarkerLine(const CodeState& st, int32_t row) const {
    if (row <= 0) return false;
    uint8_t b = View(st).At(row - 1);
    return b == kEndThen || b == kLineDefault || b == kLineIfEnd || b == kLineIfTrueEnd ||
           b == kLineSwitchEnd;
  }

  // Linear search for the block record starting at head. A record with a negative end does not
  // count.
  bool EndOfBlock(const CodeState& st, int32_t head, int32_t* end) const {
    SubprogramCode sc(*st.sub);
    for (int32_t k = 0; k < sc.blocks.Count(); ++k) {
      BlockRecord r = sc.blocks.At(k);
      if (r.start == head && r.end >= 0) {
        *end = r.end;
        return true;
      }
    }
    return false;
  }

  // Moves the cursor to `row`: a placeholder when it holds an empty line.
  void MoveTo(CodeState& st, int32_t row) {
    // Rows other than an empty-line call are left as they are, and new rows go in front of them.
    st.cursor = row;
    CallRecord call;
    CodeView code = View(st);
    st.placeholder = CarriesCall(code.At(row)) && ReadCallRecord(code, row + 1, &call) &&
                     call.IsEmptyLine();
  }

  // 否则 and 默认 keep the block open and move into its next branch. The three end markers pop the
  // block and continue behind its end.
  bool Marker(CodeState& st, int32_t number, std::string_view text) {
    auto wrong = [&] { return Fail(number, "“" + std::string(text) + "”没有对应的语句块。"); };
    if (st.open.empty()) return wrong();
    OpenBlock top = st.open.back();
    CodeView code = View(st);
    if (text == "否则") {
      if (top.kind != Open::kIf) return wrong();
      // Blanks here end the then-branch, so one extra row is needed. The view is fetched again
      // because PlaceBlanks may have inserted rows.
      if (!PlaceBlanks(st, true)) return false;
      code = View(st);
      int32_t marker = FindElseMarker(code, top.head + UnitLength(code, top.head));
      if (marker < 0 || code.At(marker) != kEndThen) return wrong();
      MoveTo(st, marker + 1);
      return true;
    }
    if (text == "默认") {
      if (top.kind != Open::kSwitch) return wrong();
      if (!PlaceBlanks(st, true)) return false;
      int32_t def = DefaultMarker(st, top.head);
      if (def < 0) return wrong();
      MoveTo(st, def + 1);
      return true;
    }
    // Any other marker reaching this point is 判断结束.
    Open expected = text == "如果结束" ? Open::kIf : text == "如果真结束" ? Open::kIfTrue : Open::kSwitch;
    if (top.kind != expected) return wrong();
    if (!PlaceBlanks(st, false)) return false;
    int32_t end = 0;
    if (!EndOfBlock(st, top.head, &end)) return wrong();
    st.open.pop_back();
    MoveTo(st, end + 1);
    return true;
  }

  // The 0x6F of the 判断 block starting at `head`, or -1.
  int32_t DefaultMarker(const CodeState& st, int32_t head) const {
    CodeView code = View(st);
    // Walks from branch to branch. Reaching 判断结束 before a 默认, or finding no next branch, gives -1.
    // The guard caps the walk at 2^20 steps.
    int32_t p = head + 1;  // the first branch line
    for (int guard = 0; code.Has(p) && guard < 1 << 20; ++guard) {
      int32_t next = FindNextSwitchBranch(code, p + UnitLength(code, p));
      if (next < 0) return -1;
      if (code.At(next) == kLineDefault) return next;
      if (code.At(next) == kLineSwitchEnd) return -1;
      p = next;
    }
    return -1;
  }

  bool Line(CodeState& st, int32_t number, int32_t level, std::string_view text,
            std::string_view comment) {
    if (text == "否则" || text == "默认" || text == "如果结束" || text == "如果真结束" ||
        text == "判断结束")
      return Marker(st, number, text);

    std::vector<uint8_t> call;
    int32_t flowCode = 0;
    // Both kinds become a call with no command. A draft keeps its body as draft text and the
    // following remark as its comment; a remark line stores its body as the comment. Both prefixes
    // have the same byte length, so one size cuts either.
    if (StartsWith(text, "※草稿：") || StartsWith(text, "※备注：")) {
      bool draft = StartsWith(text, "※草稿：");
      std::string_view body = text.substr(std::string_view("※草稿：").size());
      CodeWriter(call).CallHead(0, kLibNoCall, 0, draft ? body : std::string_view(),
                                draft ? comment : body).NoTarget().EndCall();
    } else {
      CallRecord previous;
      previous.comment = comment;
      // The comment reaches the parser through `previous`. kError is reported with the parser's
      // collected errors; any other non-parsed status is reported as a name not found.
      ParsedLine r = parser_.ParseStatement(st.id, text, &previous);
      if (r.status != ParsedLine::Status::kParsed)
        return Fail(number, r.status == ParsedLine::Status::kError ? errors_.Format()
                                                                    : "名称未找到：" + std::string(text));
      call = std::move(r.bytes);
      flowCode = r.flowCode;
    }

    // A 判断 at the level of the open 判断 block is its next branch; a loop tail at the level
    // of the open loop is the loop's own tail row.
    if (!st.open.empty() && st.open.back().level == level) {
      OpenBlock top = st.open.back();
      if (flowCode == kCodeSwitch && top.kind == Open::kSwitch) {
        if (!PlaceBlanks(st, true)) return false;
        int32_t def = DefaultMarker(st, top.head);
        // Blanks here close the previous branch and need one extra row. 默认 must be found before
        // the branch can be inserted.
        if (def < 0 || !InsertSwitchBranch(model_, st.id, def + 1, libs_, edits_))
          return Fail(number, "不能插入判断分支。");
        int32_t branch = def;  // the new branch stands where 默认 stood
        if (!ReplaceRowWithStatement(model_, st.id, branch, call, libs_, edits_))
          return Fail(number, "不能写入判断分支。");
        // Moves into the new branch's body.
        MoveTo(st, branch + UnitLength(View(st), branch));
        return true;
      }
      if (IsLoopTailCode(flowCode) && top.kind == Open::kLoop) {
        // The tail replaces the tail row that the loop head created, and closes the loop.
        if (!PlaceBlanks(st, false)) return false;
        int32_t tail = 0;
        if (!EndOfBlock(st, top.head, &tail) ||
            !ReplaceRowWithStatement(model_, st.id, tail, call, libs_, edits_))
          return Fail(number, "不能写入循环尾。");
        st.open.pop_back();
        st.cursor = tail + UnitLength(View(st), tail);
        st.placeholder = false;
        return true;
      }
    }

    if (!PlaceBlanks(st, false)) return false;
    int32_t row = 0;
    if (!RowAtCursor(st, &row) || !ReplaceRowWithStatement(model_, st.id, row, call, libs_, edits_))
      return Fail(number, "不能写入语句。");
    CodeView code = View(st);
    // The first byte of the written row shows whether it opened a block. Its level is kept so that
    // later branch and tail lines can be matched to it.
    switch (code.At(row)) {
      case kLineIf:
      case kLineIfTrue:
        st.open.push_back({code.At(row) == kLineIf ? Open::kIf : Open::kIfTrue, row, level});
        MoveTo(st, row + UnitLength(code, row));
        return true;
      case kLineSwitch: {
        st.open.push_back({Open::kSwitch, row, level});
        // The 判断 head is one byte, so row + 1 is its first branch line.
        int32_t branch = row + 1;
        MoveTo(st, branch + UnitLength(code, branch));
        return true;
      }
      case kLineLoopHead:
        if (IsLoopTailCode(flowCode)) break;  // a tail typed alone: the whole loop is there
        st.open.push_back({Open::kLoop, row, level});
        // Rows of the loop body are inserted in front of the tail; the tail row is never typed
        // into.
        st.cursor = row + UnitLength(code, row);
        st.placeholder = false;
        return true;
      default: break;
    }
    int32_t end = 0;
    // When a tail was typed alone, the cursor moves past the loop's tail row.
    if (code.At(row) == kLineLoopHead && EndOfBlock(st, row, &end)) row = end;
    st.cursor = row + UnitLength(code, row);
    st.placeholder = false;
    return true;
  }

  ProgramModel& model_;
  const LibraryLookup& libs_;
  ImportError* error_;
  DirectCodeEdits edits_;
  ErrorList errors_;
  // Every request the parser raises is answered with kRefuse.
  FixedRequests requests_{RequestAnswer::kRefuse};
  NameInput names_;
  // parser_ is declared after the members it references, because members are initialized in
  // declaration order.
  LineParser parser_{model_, libs_, errors_, requests_, names_};
  std::vector<TextLine> lines_;
  std::vector<ItemId> windowOrder_;
  std::vector<CodeSection> sections_;
};

}  // namespace

// Each call uses a fresh Importer. On false, a non-null error holds the 1-based line and the
// message of the first failure.
bool ImportProgramText(std::string_view text, ProgramModel& model, const LibraryLookup& libs,
                       ImportError* error) {
  return Importer(model, libs, error).Run(text);
}

}  // namespace lumo
