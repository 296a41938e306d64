/*
 * Builds an editor page's rows from the program model and answers what each row shows. Rebuild
 * lays the page out as segments: one per table (a title row, then value rows) or per subprogram
 * code area (one row per line-table entry). It also records where each subprogram's rows start and
 * end. Row maps a row number back to its table, item and code offset through a binary search over
 * the segments, and Cell, CodeText, Depth and Prompt all start from Row, reading the model on each
 * call. Block nesting is built lazily per subprogram in CacheOf and dropped by the next Rebuild.
 */
#include "editor/page_model.h"

#include <algorithm>
#include <climits>

#include "language/code_bytes.h"
#include "language/code_reader.h"
#include "language/code_rows.h"
#include "language/parameter_description.h"
#include "language/statement_text.h"
#include "language/type_names.h"
#include "libraries/library_descriptions.h"
#include "model/array_bounds.h"
#include "model/constant_record.h"
#include "model/container_record.h"

namespace lumo {

struct Page::Segment {
  bool code = false;             // the code area of a subprogram, else a table
  TableKind table = TableKind::kProgramSet;
  ItemId owner;                  // the item whose table it is (the subprogram of a code area)
  int32_t subIndex = -1;
  // This is the page row of the segment's first row. Segments are pushed in row order, which the
  // binary search in SegmentOf relies on.
  int32_t firstRow = 0;
  // A table's count includes its title row. A code area's count is its line-table count, which may
  // be 0.
  int32_t rowCount = 0;
  // This is true only for the page's first segment, and it decides whether that table's title row
  // carries the separator space.
  bool firstTable = false;
  std::vector<int32_t> items;    // constants and resources: their indexes in the constant table
};

// The row range of one subprogram: firstRow is its first table's title, firstCodeRow its first
// code row, and endRow one past its last row.
struct Page::SubprogramRows {
  ItemId id;
  int32_t firstRow = 0;
  int32_t firstCodeRow = 0;
  int32_t endRow = 0;
  // The index of the subprogram's code segment in segments_, or -1 when the subprogram was not
  // found in the model.
  int32_t codeSegment = -1;
};

// Derived per subprogram on first use: the blocks sorted by start with their nesting, and for
// every row its depth and innermost block.
struct Page::CodeCache {
  std::vector<PageBlock> blocks;
  // The number of blocks open at the line's offset.
  std::vector<uint16_t> depth;     // per line-table entry
  std::vector<int32_t> innermost;  // per line-table entry: block index or -1
};

namespace {

// Maps a container table kind to the table it lists: the owner's variables, parameters, locals,
// members or DLL parameters, or the single globals table. Any other kind, or an owner that is not
// found, gives null.
ContainerTable* ContainerTableOf(ProgramModel& model, TableKind table, ItemId owner) {
  switch (table) {
    case TableKind::kSetVariables: {
      ProgramSet* s = model.programSets().Find(owner);
      return s ? &s->variables : nullptr;
    }
    case TableKind::kParameters:
    case TableKind::kLocals: {
      Subprogram* s = model.subprograms().Find(owner);
      if (!s) return nullptr;
      return table == TableKind::kParameters ? &s->parameters : &s->locals;
    }
    case TableKind::kMembers: {
      UserType* t = model.userTypes().Find(owner);
      return t ? &t->members : nullptr;
    }
    case TableKind::kGlobals: return &model.globals();
    case TableKind::kDllParameters: {
      DllCommand* d = model.dllCommands().Find(owner);
      return d ? &d->parameters : nullptr;
    }
    default: return nullptr;
  }
}

// Constants, pictures and sounds share the constant table and are told apart by the item tag; an
// unlisted kind maps to sound.
uint32_t ResourceTag(PageKind kind) {
  switch (kind) {
    case PageKind::kConstants: return kTagConstant;
    case PageKind::kPictures: return kTagPicture;
    default: return kTagSound;
  }
}

TableKind ResourceTable(PageKind kind) {
  switch (kind) {
    case PageKind::kConstants: return TableKind::kConstants;
    case PageKind::kPictures: return TableKind::kPictures;
    default: return TableKind::kSounds;
  }
}

// Removes one pair of full-width parentheses, and only when the text both starts and ends with
// one.
std::string_view StripTypeParentheses(std::string_view t) {
  const std::string_view open = "（", close = "）";
  if (t.size() >= open.size() + close.size() && t.substr(0, open.size()) == open &&
      t.substr(t.size() - close.size()) == close)
    return t.substr(open.size(), t.size() - open.size() - close.size());
  return t;
}

// A remark that ends in the full-width stop or in any control byte needs no full stop added; empty
// text gives false.
bool EndsWithFullStopOrControl(std::string_view s) {
  if (s.empty()) return false;
  if (uint8_t(s.back()) < 0x20) return true;
  std::string_view stop = "。";
  return s.size() >= stop.size() && s.substr(s.size() - stop.size()) == stop;
}

}  // namespace

Page::Page(ProgramModel& model, const LibraryLookup& libs, PageKind kind, ItemId programSet)
    : model_(model), libs_(libs), kind_(kind), set_(programSet) {
  // The rows are built at once; a page whose program set is gone ends up with no rows.
  Rebuild();
}

Page::~Page() = default;

void Page::SetOptions(const EditorOptions& options) { options_ = options; }

// Appends a table segment right after the existing rows, and advances rowCount_ by the title row
// plus the value rows.
void Page::AddTable(TableKind table, ItemId owner, int32_t valueRows, int32_t subIndex) {
  Segment s;
  s.table = table;
  s.owner = owner;
  s.subIndex = subIndex;
  s.firstRow = rowCount_;
  s.rowCount = 1 + valueRows;
  s.firstTable = segments_.empty();
  segments_.push_back(std::move(s));
  rowCount_ += 1 + valueRows;
}

void Page::Rebuild() {
  segments_.clear();
  subs_.clear();
  caches_.clear();
  rowCount_ = 0;
  // This is reset on every Rebuild; only a missing program set clears it.
  exists_ = true;
  switch (kind_) {
    case PageKind::kProgramSet: {
      const ProgramSet* set = model_.programSets().Find(set_);
      if (!set) {
        exists_ = false;
        return;
      }
      // The set's table always has one value row, holding its name and remark.
      AddTable(TableKind::kProgramSet, set_, 1, -1);
      AddTable(TableKind::kSetVariables, set_, set->variables.Count(), -1);
      for (int32_t i = 0, n = set->SubprogramCount(); i < n; ++i) {
        SubprogramRows rows;
        rows.id = set->SubprogramIdAt(i);
        rows.firstRow = rowCount_;
        const Subprogram* sub = model_.subprograms().Find(rows.id);
        if (sub) {
          AddTable(TableKind::kSubprogram, rows.id, 1, i);
          // Parameter and local tables appear only when non-empty, so a subprogram without
          // parameters goes straight from its own table to its locals or code.
          if (sub->parameters.Count() > 0)
            AddTable(TableKind::kParameters, rows.id, sub->parameters.Count(), i);
          if (sub->locals.Count() > 0) AddTable(TableKind::kLocals, rows.id, sub->locals.Count(), i);
          Segment code;
          code.code = true;
          code.owner = rows.id;
          code.subIndex = i;
          code.firstRow = rowCount_;
          // Worked layout: a set with 2 variables and one subprogram with 1 parameter, no locals
          // and 4 lines. Rows 0-1 are the set table, 2-4 the variables, 5-6 the subprogram, 7-8
          // the parameter and 9-12 the code; firstRow is 5, firstCodeRow 9 and endRow 13.
          code.rowCount = OffsetTable::View(sub->Block(kBlockLines)).Count();
          rows.codeSegment = int32_t(segments_.size());
          segments_.push_back(code);
          rows.firstCodeRow = rowCount_;
          rowCount_ += code.rowCount;
        } else {
          // A subprogram that is not found adds no rows, so firstRow, firstCodeRow and endRow are
          // all equal.
          rows.firstCodeRow = rowCount_;
        }
        rows.endRow = rowCount_;
        subs_.push_back(rows);
      }
      // One empty cache slot per subprogram; CacheOf fills a slot on its first use.
      caches_.resize(subs_.size());
      break;
    }
    case PageKind::kDataTypes:
      for (int32_t i = 0, n = model_.userTypes().Count(); i < n; ++i) {
        ItemId id = model_.userTypes().IdAt(i);
        AddTable(TableKind::kDataType, id, 1, -1);
        AddTable(TableKind::kMembers, id, model_.userTypes().Find(id)->members.Count(), -1);
      }
      break;
    case PageKind::kGlobals:
      AddTable(TableKind::kGlobals, ItemId(), model_.globals().Count(), -1);
      break;
    case PageKind::kDllCommands:
      for (int32_t i = 0, n = model_.dllCommands().Count(); i < n; ++i) {
        ItemId id = model_.dllCommands().IdAt(i);
        // The three value rows are the command's name, return-type and remark row, then the
        // library-file row, then the entry-name row.
        AddTable(TableKind::kDllCommand, id, 3, -1);
        AddTable(TableKind::kDllParameters, id, model_.dllCommands().Find(id)->parameters.Count(),
                 -1);
      }
      break;
    case PageKind::kConstants:
    case PageKind::kPictures:
    case PageKind::kSounds: {
      std::vector<int32_t> items;
      const ConstantTable& t = model_.constants();
      for (int32_t i = 0, n = t.Count(); i < n; ++i)
        if (t.IdAt(i).tag() == ResourceTag(kind_)) items.push_back(i);
      AddTable(ResourceTable(kind_), ItemId(), int32_t(items.size()), -1);
      segments_.back().items = std::move(items);
      break;
    }
  }
}

int32_t Page::SegmentOf(int32_t row) const {
  // A row outside the page gives -1.
  if (row < 0 || row >= rowCount_ || segments_.empty()) return -1;
  // Finds the first segment that starts after the row; the one before it holds the row.
  auto it = std::upper_bound(segments_.begin(), segments_.end(), row,
                             [](int32_t r, const Segment& s) { return r < s.firstRow; });
  // Empty code areas share their first row with the next segment: step back over them.
  int32_t index = int32_t(it - segments_.begin()) - 1;
  while (index > 0 && segments_[size_t(index)].rowCount == 0) --index;
  return index;
}

RowInfo Page::Row(int32_t row) const {
  RowInfo info;
  int32_t si = SegmentOf(row);
  if (si < 0) return info;
  const Segment& s = segments_[size_t(si)];
  int32_t local = row - s.firstRow;
  info.subprogramIndex = s.subIndex;
  info.owner = s.owner;
  if (s.code) {
    const Subprogram* sub = SubprogramAt(s.subIndex);
    info.item = s.owner;
    info.lineIndex = local;
    info.firstCodeRow = local == 0;
    info.columns = std::span<const ColumnInfo>(&CodeColumn(), 1);
    if (sub) {
      const OffsetTable lines = OffsetTable::View(sub->Block(kBlockLines));
      info.codeOffset = lines.At(local);
      RowKind c = RowKind::kCode;
      // Argument and nested-call rows of expanded calls become parameter rows; every other row in
      // a code area is a statement row.
      int rc = RowClassAt(CodeOf(*sub), info.codeOffset);
      if (rc == kRowArgument || rc == kRowNestedCall) c = RowKind::kParameter;
      info.rowClass = c;
    } else {
      // A subprogram missing from the model leaves the code offset at its default.
      info.rowClass = RowKind::kCode;
    }
    return info;
  }
  info.table = s.table;
  info.firstTableOnPage = s.firstTable;
  info.columns = TableColumns(s.table);
  // Row 0 of a table is its title row, whose item is the table's owner.
  if (local == 0) {
    info.rowClass = RowKind::kTitle;
    info.item = s.owner;
    return info;
  }
  info.rowClass = RowKind::kValue;
  // Local row 1 is the command's own value row (dllHeadRow 0, three columns). Local rows 2 and 3
  // are the library-file and entry rows (dllHeadRow 1 and 2, one column each).
  if (s.table == TableKind::kDllCommand) {
    info.item = s.owner;
    info.itemIndex = model_.dllCommands().IndexOf(s.owner);
    info.dllHeadRow = local - 1;
    if (local > 1) info.columns = std::span<const ColumnInfo>(&DllHeadRowColumn(local - 1), 1);
    return info;
  }
  int32_t index = local - 1;
  info.itemIndex = index;
  switch (s.table) {
    case TableKind::kProgramSet:
    case TableKind::kSubprogram:
    case TableKind::kDataType: info.item = s.owner; break;
    case TableKind::kConstants:
    case TableKind::kPictures:
    case TableKind::kSounds:
      // A resource value row is mapped through items to its constant-table index. An index past
      // the list becomes -1.
      info.itemIndex = index < int32_t(s.items.size()) ? s.items[size_t(index)] : -1;
      info.item = model_.constants().IdAt(info.itemIndex);
      break;
    default:
      if (ContainerTable* t = ContainerTableOf(model_, s.table, s.owner)) info.item = t->IdAt(index);
      break;
  }
  // The single-record tables report no item index, because their value row is the owner itself.
  if (s.table == TableKind::kProgramSet || s.table == TableKind::kSubprogram ||
      s.table == TableKind::kDataType)
    info.itemIndex = -1;
  return info;
}

const Subprogram* Page::SubprogramAt(int32_t index) const {
  if (index < 0 || index >= int32_t(subs_.size())) return nullptr;
  return model_.subprograms().Find(subs_[size_t(index)].id);
}

int32_t Page::SubprogramCount() const { return int32_t(subs_.size()); }

ItemId Page::SubprogramId(int32_t index) const {
  return index >= 0 && index < int32_t(subs_.size()) ? subs_[size_t(index)].id : ItemId();
}
int32_t Page::SubprogramFirstRow(int32_t index) const {
  return index >= 0 && index < int32_t(subs_.size()) ? subs_[size_t(index)].firstRow : -1;
}
int32_t Page::SubprogramFirstCodeRow(int32_t index) const {
  return index >= 0 && index < int32_t(subs_.size()) ? subs_[size_t(index)].firstCodeRow : -1;
}
int32_t Page::SubprogramEndRow(int32_t index) const {
  return index >= 0 && index < int32_t(subs_.size()) ? subs_[size_t(index)].endRow : -1;
}
bool Page::TableSpan(int32_t row, int32_t* titleRow, int32_t* rowCount) const {
  int32_t si = SegmentOf(row);
  // Code rows and rows outside the page give false. Otherwise the title row and the row count
  // (title included) are written out.
  if (si < 0 || segments_[size_t(si)].code) return false;
  *titleRow = segments_[size_t(si)].firstRow;
  *rowCount = segments_[size_t(si)].rowCount;
  return true;
}

int32_t Page::SubprogramOfRow(int32_t row) const {
  // Rows before the first subprogram, such as the set and variable tables, give -1, as do rows at
  // or past a subprogram's end.
  if (row < 0 || row >= rowCount_) return -1;
  auto it = std::upper_bound(subs_.begin(), subs_.end(), row,
                             [](int32_t r, const SubprogramRows& s) { return r < s.firstRow; });
  if (it == subs_.begin()) return -1;
  int32_t index = int32_t(it - subs_.begin()) - 1;
  return row < subs_[size_t(index)].endRow ? index : -1;
}

CodeView Page::CodeOfSubprogram(int32_t index) const {
  const Subprogram* sub = SubprogramAt(index);
  return sub ? CodeOf(*sub) : CodeView{};
}

// ---- table cells

CellContent Page::TableCell(const RowInfo& info, int32_t cell) const {
  CellContent out;
  if (cell < 0 || cell >= int32_t(info.columns.size())) return out;
  const ColumnInfo& column = info.columns[size_t(cell)];
  // Title rows show the column title. A linked set's name column takes the title for the linked
  // item's kind instead.
  if (info.rowClass == RowKind::kTitle) {
    out.text = column.title;
    if (column.id == ColumnId::kSetName) {
      const ProgramSet* set = model_.programSets().Find(info.item);
      if (set && set->linkedItem.valid()) out.text = ProgramSetNameTitle(set->linkedItem.kind());
    }
    return out;
  }
  // Check cells are flagged even when unchecked, so the layout can measure them as two characters.
  if (column.style == CellStyle::kCheck) out.checkCell = true;
  auto typeName = [&](DataTypeCode code) { return DataTypeName(code, model_, libs_); };
  switch (info.table) {
    case TableKind::kProgramSet: {
      const ProgramSet* set = model_.programSets().Find(info.item);
      if (set) out.text = cell == 0 ? set->name : set->remark;
      return out;
    }
    case TableKind::kSubprogram: {
      const Subprogram* sub = model_.subprograms().Find(info.item);
      if (!sub) return out;
      if (cell == 0) out.text = sub->name;
      else if (cell == 1) out.text = typeName(sub->returnType);
      else out.text = sub->remark;
      return out;
    }
    case TableKind::kDataType: {
      const UserType* t = model_.userTypes().Find(info.item);
      if (t) out.text = cell == 0 ? t->name : t->remark;
      return out;
    }
    case TableKind::kDllCommand: {
      const DllCommand* d = model_.dllCommands().Find(info.item);
      if (!d) return out;
      // The head rows each have one column, so cell is 0 there; only the command's value row
      // selects its text by cell.
      if (info.dllHeadRow == 1) out.text = d->libraryFile;
      else if (info.dllHeadRow == 2) out.text = d->entryName;
      else if (cell == 0) out.text = d->name;
      else if (cell == 1) out.text = typeName(d->returnType);
      else out.text = d->remark;
      return out;
    }
    case TableKind::kConstants:
    case TableKind::kPictures:
    case TableKind::kSounds: {
      int32_t length = 0;
      const uint8_t* record = model_.constants().At(info.itemIndex, &length);
      if (!record) return out;
      if (column.id == ColumnId::kConstName || column.id == ColumnId::kPictureName ||
          column.id == ColumnId::kSoundName) {
        out.text = model_.constants().NameAt(info.itemIndex);
      } else if (column.id == ColumnId::kConstRemark || column.id == ColumnId::kPictureRemark ||
                 column.id == ColumnId::kSoundRemark) {
        out.text = model_.constants().RemarkAt(info.itemIndex);
      } else if (column.id == ColumnId::kConstValue) {
        // The value is formatted from the record's value offset onward; an offset outside the
        // record leaves the cell empty.
        int32_t at = ConstantValueOffset(record, length);
        if (at >= 0 && at < length) {
          StatementText text(model_, libs_, options_.symbols,
                             {false, options_.markLostNames, options_.qualifiedNames});
          out.text = text.Element(CodeView{record + at, length - at}, 0);
        }
      } else {
        // Picture and sound content columns show the resource's size in bytes, or nothing when
        // there is no data.
        size_t bytes = ResourceData(record, length).size();
        if (bytes > 0) out.text = std::to_string(bytes) + " 字节";
      }
      return out;
    }
    default: break;
  }
  ContainerTable* table = ContainerTableOf(model_, info.table, info.owner);
  if (!table) return out;
  int32_t length = 0;
  const uint8_t* record = table->At(info.itemIndex, &length);
  if (!record) return out;
  uint16_t flags = ContainerFlagsOf(record, length);
  switch (column.id) {
    case ColumnId::kSetVarName: case ColumnId::kParamName: case ColumnId::kLocalName:
    case ColumnId::kMemberName: case ColumnId::kGlobalName: case ColumnId::kDllParamName:
      out.text = table->NameAt(info.itemIndex);
      break;
    case ColumnId::kSetVarRemark: case ColumnId::kParamRemark: case ColumnId::kLocalRemark:
    case ColumnId::kMemberRemark: case ColumnId::kGlobalRemark: case ColumnId::kDllParamRemark:
      out.text = table->RemarkAt(info.itemIndex);
      break;
    case ColumnId::kSetVarType: case ColumnId::kParamType: case ColumnId::kLocalType:
    case ColumnId::kMemberType: case ColumnId::kGlobalType: case ColumnId::kDllParamType:
      out.text = typeName(ContainerTypeOf(record, length));
      break;
    case ColumnId::kSetVarArray: case ColumnId::kLocalArray: case ColumnId::kMemberArray:
    case ColumnId::kGlobalArray:
      // The bounds are read from the bytes after the record's first six. A record of six bytes or
      // fewer shows an empty array cell.
      if (length > 6) out.text = FormatArrayBounds(record + 6, length - 6);
      break;
    case ColumnId::kParamByRef: case ColumnId::kDllParamByAddress:
      out.checked = (flags & kContainerByRef) != 0;
      break;
    case ColumnId::kParamOptional: out.checked = (flags & kContainerOptional) != 0; break;
    case ColumnId::kParamArray: case ColumnId::kDllParamArray:
      out.checked = (flags & kContainerArray) != 0;
      break;
    case ColumnId::kLocalStatic: out.checked = (flags & kContainerStatic) != 0; break;
    default: break;
  }
  return out;
}

CellContent Page::Cell(int32_t row, int32_t cell) const {
  RowInfo info = Row(row);
  // Code and parameter rows have only cell 0, which holds their display text; any other cell index
  // of theirs is empty.
  if (info.rowClass == RowKind::kCode || info.rowClass == RowKind::kParameter) {
    CellContent out;
    if (cell == 0) out.text = CodeText(row).text;
    return out;
  }
  return TableCell(info, cell);
}

// ---- code rows

int32_t Page::ParameterOwner(int32_t row, int32_t* argument) const {
  RowInfo info = Row(row);
  if (info.rowClass != RowKind::kParameter) return -1;
  const Subprogram* sub = SubprogramAt(info.subprogramIndex);
  if (!sub) return -1;
  CodeView code = CodeOf(*sub);
  const OffsetTable lines = OffsetTable::View(sub->Block(kBlockLines));
  // The owner is the nearest row above whose call record holds the argument: rows of nested
  // expanded calls lie between an argument and its statement, and each of them ends before.
  for (int32_t i = info.lineIndex - 1; i >= 0; --i) {
    int32_t callPos = CallRecordOfRow(code, lines.At(i));
    if (callPos < 0) continue;
    CallRecord call;
    if (!ReadCallRecord(code, callPos, &call)) continue;
    // Calls that do not span this row's offset are passed over; the first call that spans it
    // decides the result.
    if (info.codeOffset < call.arguments || info.codeOffset >= call.end) continue;
    int32_t n = 0;
    for (ElementCursor e(code, call.arguments); e.Valid(); e.Next(), ++n) {
      // The row must start exactly at one of the call's arguments. n counts the arguments from 0
      // and is handed back through argument.
      if (e.Offset() == info.codeOffset) {
        if (argument) *argument = n;
        // The owner's page row is this row less the distance between the two line-table entries.
        return row - (info.lineIndex - i);
      }
    }
    // A spanning call that has no argument starting at the offset means there is no owner.
    return -1;
  }
  return -1;
}

// Returns the raw code bytes between the end of the nearest statement row above and this row's
// offset. With no statement above, the range starts at offset 0; rows other than statement rows
// give an empty view.
std::string_view Page::MarkersBefore(int32_t row) const {
  RowInfo info = Row(row);
  if (info.rowClass != RowKind::kCode) return {};
  const Subprogram* sub = SubprogramAt(info.subprogramIndex);
  if (!sub) return {};
  CodeView code = CodeOf(*sub);
  const OffsetTable lines = OffsetTable::View(sub->Block(kBlockLines));
  int32_t from = 0;
  for (int32_t i = info.lineIndex - 1; i >= 0; --i) {
    int32_t o = lines.At(i);
    if (RowClassAt(code, o) == kRowStatement) {
      int32_t length = UnitLength(code, o);
      // A unit length of zero or less starts the range at the row itself, so it comes out empty.
      from = length > 0 ? o + length : info.codeOffset;
      break;
    }
  }
  // A range that is inverted or lies outside the code gives an empty view.
  if (from > info.codeOffset || !code.Has(from, info.codeOffset - from)) return {};
  return std::string_view(reinterpret_cast<const char*>(code.data) + from,
                          size_t(info.codeOffset - from));
}

CodeRowText Page::CodeText(int32_t row) const {
  CodeRowText out;
  RowInfo info = Row(row);
  if (info.rowClass != RowKind::kCode && info.rowClass != RowKind::kParameter) return out;
  const Subprogram* sub = SubprogramAt(info.subprogramIndex);
  if (!sub) return out;
  CodeView code = CodeOf(*sub);
  StatementText text(model_, libs_, options_.symbols,
                     {true, options_.markLostNames, options_.qualifiedNames});
  if (info.rowClass == RowKind::kParameter) {
    int32_t argument = 0;
    int32_t owner = ParameterOwner(row, &argument);
    std::string element = text.Element(code, info.codeOffset);
    if (owner >= 0) {
      // Expansion level: how many parameter rows own this one, plus one.
      out.expansionLevel = 1;
      // Walks from owner to owner while each is a parameter row. A direct argument of a statement
      // is level 1, and an argument of an expanded argument is level 2.
      for (int32_t o = owner; Row(o).rowClass == RowKind::kParameter; o = ParameterOwner(o))
        ++out.expansionLevel;
      RowInfo ownerInfo = Row(owner);
      CallRecord call;
      int32_t callPos = CallRecordOfRow(code, ownerInfo.codeOffset);
      ParameterDescription d;
      if (options_.parameterNames && callPos >= 0 && ReadCallRecord(code, callPos, &call) &&
          DescribeParameter(model_, libs_, call.command, call.library, argument, &d) &&
          !d.name.empty()) {
        // The prefix appears only when the option is on and the parameter has a name. namePrefix
        // counts its bytes so the layout can colour them.
        out.text = "※" + d.name + "： ";
        out.namePrefix = int32_t(out.text.size());
      }
    }
    out.text += element;
    return out;
  }
  CallRecord call;
  int32_t callPos = CallRecordOfRow(code, info.codeOffset);
  if (callPos < 0 || !ReadCallRecord(code, callPos, &call)) return out;
  // Empty lines show the configured placeholder text and are flagged blank.
  if (call.IsEmptyLine()) {
    out.blank = true;
    out.text = options_.blankStatementText;
    return out;
  }
  std::string line = text.Line(code, info.codeOffset);
  // The annotated text puts a comment after a line break (or alone when nothing precedes it):
  // the last line is the comment when there is one; a draft's own text is the first line.
  std::vector<std::string_view> parts;
  for (std::string_view rest = line;;) {
    // The break is taken as two bytes when skipping.
    size_t br = rest.find(kAnnotationBreak);
    parts.push_back(rest.substr(0, br));
    if (br == std::string_view::npos) break;
    rest.remove_prefix(br + 2);
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    // When the call has a comment, only the last part gets the comment switch. The draft switch
    // goes on the first part only when that part is not also the comment.
    bool comment = !call.comment.empty() && i + 1 == parts.size();
    if (i > 0) out.text += kAnnotationBreak;
    if (comment) out.text += kCommentSwitch;
    else if (i == 0 && call.IsDraft()) out.text += kDraftSwitch;
    out.text += parts[i];
  }
  return out;
}

const Page::CodeCache& Page::CacheOf(int32_t subIndex) const {
  static const CodeCache kEmpty;
  // An index outside the subprograms shares one empty cache.
  if (subIndex < 0 || subIndex >= int32_t(caches_.size())) return kEmpty;
  std::unique_ptr<CodeCache>& slot = caches_[size_t(subIndex)];
  // A slot is built once and kept until Rebuild clears caches_.
  if (slot) return *slot;
  slot = std::make_unique<CodeCache>();
  const Subprogram* sub = SubprogramAt(subIndex);
  // A subprogram gone from the model leaves the slot with no blocks and no depths, so Depth gives
  // 0 and BlocksAround returns nothing.
  if (!sub) return *slot;
  CodeView code = CodeOf(*sub);
  const BlockTable table = BlockTable::View(sub->Block(kBlockBlocks));
  for (int32_t i = 0, n = table.Count(); i < n; ++i) {
    BlockRecord r = table.At(i);
    PageBlock b;
    b.kind = r.kind;
    b.startOffset = r.start;
    b.endOffset = r.end < 0 ? code.size : r.end;  // a block whose end is not found runs to the end
    slot->blocks.push_back(b);
  }
  // Blocks that start at the same offset keep their table order, and the earlier one becomes the
  // parent of the later.
  std::stable_sort(slot->blocks.begin(), slot->blocks.end(),
                   [](const PageBlock& a, const PageBlock& b) { return a.startOffset < b.startOffset; });
  // One sweep over the rows with the stack of open blocks gives every row its depth and every
  // block its parent.
  const OffsetTable lines = OffsetTable::View(sub->Block(kBlockLines));
  int32_t n = lines.Count();
  slot->depth.resize(size_t(n));
  slot->innermost.resize(size_t(n));
  std::vector<int32_t> open;
  size_t next = 0;
  // Opens every block that starts at or before offset. Blocks that ended before the new block
  // starts are popped first, so the top of the stack is its parent and the stack size is its
  // level.
  auto pushUpTo = [&](int32_t offset) {
    while (next < slot->blocks.size() && slot->blocks[next].startOffset <= offset) {
      PageBlock& b = slot->blocks[next];
      while (!open.empty() && slot->blocks[size_t(open.back())].endOffset < b.startOffset)
        open.pop_back();
      b.parent = open.empty() ? -1 : open.back();
      b.level = int32_t(open.size());
      open.push_back(int32_t(next));
      ++next;
    }
  };
  for (int32_t i = 0; i < n; ++i) {
    int32_t o = lines.At(i);
    pushUpTo(o);
    while (!open.empty() && slot->blocks[size_t(open.back())].endOffset < o) open.pop_back();
    // The depth is clamped to 0xFFFF so it fits uint16_t.
    slot->depth[size_t(i)] = uint16_t(std::min<size_t>(open.size(), 0xFFFF));
    slot->innermost[size_t(i)] = open.empty() ? -1 : open.back();
  }
  // Gives parent and level to blocks that start after the last line, which no row reached.
  pushUpTo(INT_MAX);
  return *slot;
}

int32_t Page::Depth(int32_t row) const {
  RowInfo info = Row(row);
  // Rows without a line index (table rows) get depth 0.
  if (info.lineIndex < 0) return 0;
  const CodeCache& c = CacheOf(info.subprogramIndex);
  return info.lineIndex < int32_t(c.depth.size()) ? c.depth[size_t(info.lineIndex)] : 0;
}

std::vector<PageBlock> Page::BlocksAround(int32_t index, int32_t firstRow, int32_t lastRow) const {
  std::vector<PageBlock> out;
  const CodeCache& c = CacheOf(index);
  const Subprogram* sub = SubprogramAt(index);
  if (!sub || c.depth.empty()) return out;
  int32_t base = SubprogramFirstCodeRow(index);
  int32_t count = int32_t(c.depth.size());
  // Both rows are clamped into the subprogram's code rows, so rows outside it give its first or
  // last line.
  int32_t first = std::clamp(firstRow - base, 0, count - 1);
  int32_t last = std::clamp(lastRow - base, 0, count - 1);
  const OffsetTable lines = OffsetTable::View(sub->Block(kBlockLines));
  // The blocks around the first row (its innermost block and that block's ancestors), then the
  // blocks that start within the range: never a walk over the whole block table.
  std::vector<int32_t> chosen;
  for (int32_t b = c.innermost[size_t(first)]; b >= 0; b = c.blocks[size_t(b)].parent)
    chosen.push_back(b);
  // The reverse puts the enclosing chain outermost first.
  std::reverse(chosen.begin(), chosen.end());
  int32_t from = lines.At(first), to = lines.At(last);
  // The search skips blocks starting at or before the first row's offset. Those blocks are either
  // already in the chain or closed, so none is listed twice.
  auto it = std::upper_bound(c.blocks.begin(), c.blocks.end(), from,
                             [](int32_t o, const PageBlock& b) { return o < b.startOffset; });
  for (; it != c.blocks.end() && it->startOffset <= to; ++it)
    chosen.push_back(int32_t(it - c.blocks.begin()));
  for (int32_t b : chosen) out.push_back(c.blocks[size_t(b)]);
  return out;
}

int32_t Page::CodeRowAtOrAfter(int32_t index, int32_t offset) const {
  const Subprogram* sub = SubprogramAt(index);
  if (!sub) return -1;
  const OffsetTable lines = OffsetTable::View(sub->Block(kBlockLines));
  int32_t i = lines.LastAtOrBefore(offset);
  // When the entry found starts before the offset, the next row is taken. With lines at 0, 12 and
  // 30, offset 12 gives index 1 and offset 13 gives index 2.
  if (i < 0 || lines.At(i) < offset) ++i;
  return SubprogramFirstCodeRow(index) + i;
}

// ---- prompts

std::string Page::Prompt(int32_t row, int32_t cell) const {
  // The cellPrompts option turns every prompt off at once.
  if (!options_.cellPrompts) return {};
  RowInfo info = Row(row);
  if (info.columns.empty() || cell < 0 || cell >= int32_t(info.columns.size())) return {};
  if (info.rowClass == RowKind::kTitle) return {};
  if (info.rowClass == RowKind::kParameter) return ParameterRowPrompt(row);
  if (info.rowClass == RowKind::kCode) return CodePrompt(info);
  return ColumnPrompt(info.columns[size_t(cell)].id, pictureFormats_);
}

namespace {

// Describes the callees of a statement for its prompt, each distinct callee once.
class CallDescriber {
 public:
  CallDescriber(ProgramModel& model, const LibraryLookup& libs)
      : model_(model), libs_(libs), descriptions_(model) {}

  // Describes the call at callPos, then depth-first the calls inside its assignment target and its
  // arguments. Recursion stops past depth 64 or at an unreadable record.
  void Visit(CodeView code, int32_t callPos, int depth = 0) {
    CallRecord call;
    if (depth > 64 || !ReadCallRecord(code, callPos, &call)) return;
    // A kLibNoCall record gets no description of its own, but its target and arguments are still
    // visited.
    if (call.library != kLibNoCall) Add(code, call);
    if (call.HasTarget(code)) VisitVariable(code, call.target, depth);
    for (ElementCursor e(code, call.arguments); e.Valid(); e.Next()) VisitElement(code, e.Offset(), depth);
  }
  std::string Text() const { return text_; }

 private:
  void VisitElement(CodeView code, int32_t pos, int depth) {
    uint8_t kind = code.At(pos);
    // A call element holds its record after the kind byte. A set is walked until its end marker,
    // each member one level deeper.
    if (kind == kElemCall) Visit(code, pos + 1, depth + 1);
    else if (kind == kElemVariable) VisitVariable(code, pos + 1, depth);
    else if (kind == kElemSetBegin)
      for (ElementCursor e(code, pos + 1, kElemSetEnd); e.Valid(); e.Next())
        VisitElement(code, e.Offset(), depth + 1);
  }
  void VisitVariable(CodeView code, int32_t pos, int depth) {
    if (code.At(pos) != kVarBegin) return;
    for (SuffixCursor s(code, pos); s.Valid(); s.Next()) {
      const VariableSuffix& x = s.Suffix();
      // Only index suffixes can hold calls or further variables.
      if (x.kind != kVarIndex) continue;
      if (x.itemKind == kElemCall) Visit(code, x.item + 1, depth + 1);
      else if (x.itemKind == kVarBegin) VisitVariable(code, x.item, depth + 1);
    }
  }
  void Add(CodeView code, const CallRecord& call) {
    // seen_ is keyed by command and library, so a callee used several times in one statement is
    // described once, at its first use.
    for (auto [c, l] : seen_)
      if (c == call.command && l == call.library) return;
    seen_.push_back({call.command, call.library});
    std::string d = Describe(code, call);
    if (d.empty()) return;
    // Descriptions are separated by a dashed line. A callee whose description comes out empty is
    // still marked as seen.
    if (!text_.empty()) text_ += "\r\n-------------------\r\n";
    text_ += d;
  }
  std::string Describe(CodeView code, const CallRecord& call) {
    std::string out;
    if (call.library == kLibPointerCall) {
      VariableHead head;
      std::string name;
      // When the variable head cannot be read, the container name stays empty.
      if (ReadVariableHead(code, call.target, &head)) model_.FindItemName(head.id, &name);
      return "    子程序指针容器名：" + name + "\r\n";
    }
    const ContainerTable* params = nullptr;
    DataTypeCode returnType = 0;
    if (call.library == kLibSubprogram) {
      const Subprogram* sub = model_.subprograms().Find(call.command);
      if (!sub) return {};
      out += "    子程序名：" + sub->name + "\r\n";
      if (!sub->remark.empty()) out += "    " + sub->remark + "\r\n";
      params = &sub->parameters;
      returnType = sub->returnType;
    } else if (call.library == kLibDllCommand) {
      const DllCommand* d = model_.dllCommands().Find(call.command);
      if (!d) return {};
      out += "    Dll命令名：" + d->name + "\r\n";
      if (!d->remark.empty()) out += "    " + d->remark + "\r\n";
      if (!d->libraryFile.empty()) out += "    所处动态链接库的文件名：" + d->libraryFile + "\r\n";
      if (!d->entryName.empty()) out += "    在所处动态链接库中的命令名：" + d->entryName + "\r\n";
      params = &d->parameters;
      returnType = d->returnType;
    } else {
      // The library's text for the command; a library whose records are not at hand (not
      // loaded) names the command only.
      std::string text = CommandDescription(descriptions_, call.library, int32_t(call.command));
      if (!text.empty()) return text;
      const char* name = libs_.CommandName(call.library, int32_t(call.command));
      return name ? "    " + std::string(name) + "\r\n" : std::string();
    }
    // A return type of 0 is not listed.
    if (returnType != 0) out += "    返回值类型：" + DataTypeName(returnType, model_, libs_) + "\r\n";
    for (int32_t i = 0; i < params->Count(); ++i) {
      std::string_view name = params->NameAt(i);
      // Nameless parameters are skipped, but numbering follows the position: the third parameter
      // is always <3>.
      if (name.empty()) continue;
      int32_t length = 0;
      const uint8_t* record = params->At(i, &length);
      uint16_t flags = ContainerFlagsOf(record, length);
      std::string type = DataTypeName(ContainerTypeOf(record, length), model_, libs_);
      out += "    参数<" + std::to_string(i + 1) + ">的名称为“" + std::string(name) + "”";
      if (!type.empty()) out += "，类型为“" + type + "”";
      if (flags & kContainerByRef) out += "，接收参数数据时采用参考传递方式";
      if (flags & kContainerOptional) out += "，允许接收空参数数据";
      if (flags & kContainerArray) out += "，需要接收数组数据";
      out += "。";
      std::string_view remark = params->RemarkAt(i);
      if (!remark.empty()) {
        out += "注明：" + std::string(remark);
        // The full stop is added only when the remark does not already end in one or in a control
        // byte.
        if (!EndsWithFullStopOrControl(remark)) out += "。";
      }
      out += "\r\n";
    }
    return out;
  }

  ProgramModel& model_;
  const LibraryLookup& libs_;
  ProgramDescriptions descriptions_;
  std::vector<std::pair<uint32_t, uint16_t>> seen_;
  std::string text_;
};

}  // namespace

// Describes the row's callees, each once, and is empty when the row has no call record.
std::string Page::CodePrompt(const RowInfo& info) const {
  CodeView code = CodeOfSubprogram(info.subprogramIndex);
  int32_t callPos = CallRecordOfRow(code, info.codeOffset);
  if (callPos < 0) return {};
  CallDescriber d(model_, libs_);
  d.Visit(code, callPos);
  return d.Text();
}

// Names the parameter, its type and the statement it is in, then describes any call nested in the
// argument.
std::string Page::ParameterRowPrompt(int32_t row) const {
  int32_t argument = 0;
  int32_t owner = ParameterOwner(row, &argument);
  if (owner < 0) return {};
  RowInfo info = Row(row), ownerInfo = Row(owner);
  CodeView code = CodeOfSubprogram(info.subprogramIndex);
  CallRecord call;
  if (!ReadCallRecord(code, CallRecordOfRow(code, ownerInfo.codeOffset), &call)) return {};
  ParameterDescription d;
  if (!DescribeParameter(model_, libs_, call.command, call.library, argument, &d)) return {};
  StatementText text(model_, libs_, options_.symbols, {false, false, options_.qualifiedNames});
  // The owning statement is quoted as a whole line for a statement row, and as its single element
  // for an expanded argument.
  std::string statement = ownerInfo.rowClass == RowKind::kCode
                              ? text.Line(code, ownerInfo.codeOffset)
                              : text.Element(code, ownerInfo.codeOffset);
  std::string out = "    参数名称为“" + d.name + "”";
  std::string_view type = StripTypeParentheses(d.typeText);
  if (!type.empty() && type != "??") out += "，数据类型为“" + std::string(type) + "”";
  out += "，所处语句为“" + statement + "”。";
  if (!d.description.empty()) out += "注明：" + d.description;
  out += "\r\n";
  // An argument that is itself a call appends that call's descriptions after a blank line.
  if (code.At(info.codeOffset) == kElemCall) {
    CallDescriber nested(model_, libs_);
    nested.Visit(code, info.codeOffset + 1);
    std::string more = nested.Text();
    if (!more.empty()) out += "\r\n" + more;
  }
  return out;
}

// A program set page takes the set's name, which is empty when the set is gone; the other kinds
// have fixed titles.
std::string PageTitle(const ProgramModel& model, PageKind kind, ItemId programSet) {
  switch (kind) {
    case PageKind::kProgramSet: {
      const int32_t index = model.programSets().IndexOf(programSet);
      return index >= 0 ? std::string(model.programSets().NameAt(index)) : std::string();
    }
    case PageKind::kDataTypes: return "自定义数据类型";
    case PageKind::kGlobals: return "全局容器";
    case PageKind::kDllCommands: return "Dll命令";
    case PageKind::kConstants: return "常量";
    case PageKind::kPictures: return "图片资源";
    case PageKind::kSounds: return "声音资源";
  }
  return {};
}

}  // namespace lumo
