// The table side of the editing commands: in-place editing of table cells, yes/no cells, new
// rows and new items, and the deletion of table rows. Every change goes through the TableEdits
// given at construction, so that the undo history records it.
#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "base/gbk.h"
#include "editor/editor_actions.h"
#include "editor/editor_commands.h"
#include "language/code_tables.h"
#include "language/code_writer.h"
#include "language/error_list.h"
#include "language/index_rebuild.h"
#include "language/line_lexer.h"
#include "language/table_values.h"
#include "model/constant_record.h"
#include "model/container_record.h"
#include "model/default_names.h"
#include "model/unique_name.h"

namespace lumo {

namespace {

// The page tables whose rows each hold one container record. With IsConstantTable, it decides
// where new rows go and which selected rows a deletion collects as single records.
bool IsContainerTable(TableKind t) {
  switch (t) {
    case TableKind::kSetVariables:
    case TableKind::kParameters:
    case TableKind::kLocals:
    case TableKind::kMembers:
    case TableKind::kGlobals:
    case TableKind::kDllParameters: return true;
    default: return false;
  }
}

// These three page tables map onto one record table, the constants table. Their items are told
// apart by the tag in their ids.
bool IsConstantTable(TableKind t) {
  return t == TableKind::kConstants || t == TableKind::kPictures || t == TableKind::kSounds;
}

// The record table behind a table of the page (container and constant tables only).
ItemTable ItemTableOf(TableKind t) {
  switch (t) {
    case TableKind::kSetVariables: return ItemTable::kSetVariables;
    case TableKind::kParameters: return ItemTable::kParameters;
    case TableKind::kLocals: return ItemTable::kLocals;
    case TableKind::kMembers: return ItemTable::kMembers;
    case TableKind::kDllParameters: return ItemTable::kDllParameters;
    case TableKind::kGlobals: return ItemTable::kGlobals;
    // All three constant kinds land here. Callers test the kind first or handle the head tables
    // themselves, as CheckTableName and NewRowTarget do.
    default: return ItemTable::kConstants;
  }
}

uint32_t ConstantTagOf(TableKind t) {
  // Only reached with a constant-table kind, so any kind that is neither constants nor pictures
  // means sounds.
  return t == TableKind::kConstants ? kTagConstant : t == TableKind::kPictures ? kTagPicture : kTagSound;
}

// The tag InsertNewEntry puts into a new container item's id.
uint32_t ContainerTagOf(ItemTable t) {
  switch (t) {
    case ItemTable::kGlobals: return kTagGlobalVariable;
    case ItemTable::kSetVariables: return kTagSetVariable;
    case ItemTable::kMembers: return kTagMember;
    case ItemTable::kDllParameters: return kTagDllParameter;
    default: return kTagLocalVariable;  // locals and parameters
  }
}

const char* DefaultConstantName(uint32_t tag) {
  // The base name handed to UniqueName for a new constant, picture or sound.
  return tag == kTagConstant ? kDefaultConstantName
         : tag == kTagPicture ? kDefaultPictureName
                              : kDefaultSoundName;
}

bool IsRemarkColumn(ColumnId c) {
  // The remark columns of every table. TextColumnOf stores all of them into the one remark column,
  // and BeginTableEdit opens them with the caret at the end.
  switch (c) {
    case ColumnId::kSetRemark: case ColumnId::kSetVarRemark: case ColumnId::kSubRemark:
    case ColumnId::kParamRemark: case ColumnId::kLocalRemark: case ColumnId::kTypeRemark:
    case ColumnId::kMemberRemark: case ColumnId::kGlobalRemark: case ColumnId::kDllRemark:
    case ColumnId::kDllParamRemark: case ColumnId::kConstRemark: case ColumnId::kPictureRemark:
    case ColumnId::kSoundRemark: return true;
    default: return false;
  }
}

// The picture and sound content cells open their resource dialogs, not the edit box.
bool IsResourceContent(ColumnId c) {
  return c == ColumnId::kPictureContent || c == ColumnId::kSoundContent;
}

// The container flag a yes/no column shows.
uint16_t CheckFlagOf(ColumnId c) {
  // A return of 0 means the column is not a yes/no column. ToggleCheck and TableActionEnabled both
  // refuse on 0. By-reference and by-address share one flag, as do the parameter and DLL parameter
  // array columns.
  switch (c) {
    case ColumnId::kParamByRef:
    case ColumnId::kDllParamByAddress: return kContainerByRef;
    case ColumnId::kParamOptional: return kContainerOptional;
    case ColumnId::kParamArray:
    case ColumnId::kDllParamArray: return kContainerArray;
    case ColumnId::kLocalStatic: return kContainerStatic;
    default: return 0;
  }
}

// The text column a plain-text cell is stored into.
TableColumn TextColumnOf(ColumnId c) {
  // Only reached for cells with the plain-text parser. Any column that is not a DLL file, an entry
  // name or a remark is stored as the name.
  if (c == ColumnId::kDllLibraryFile) return TableColumn::kDllLibraryFile;
  if (c == ColumnId::kDllEntryName) return TableColumn::kDllEntryName;
  return IsRemarkColumn(c) ? TableColumn::kRemark : TableColumn::kName;
}

bool ReadRecord(ProgramModel& model, ItemId item, std::vector<uint8_t>* bytes) {
  // The output is left untouched when no table holds the item or the table cannot find its record.
  RecordTable* table = RecordTableHolding(model, item);
  int32_t length = 0;
  const uint8_t* record = table ? table->Find(item, &length) : nullptr;
  if (!record) return false;
  bytes->assign(record, record + length);
  return true;
}

}  // namespace

bool EditorCommands::CursorOnValueRow() const {
  // True only on a value row that carries a valid item.
  RowInfo info = page_.Row(view_.cursorRow());
  return info.rowClass == RowKind::kValue && info.item.valid();
}

// ---- in-place editing of table cells

bool EditorCommands::BeginTableEdit(std::string_view typed) {
  // The cell must exist on the cursor row. Yes/no cells and resource cells never open the box.
  int32_t row = view_.cursorRow(), cell = view_.cursorCell();
  RowInfo info = page_.Row(row);
  if (cell < 0 || cell >= int32_t(info.columns.size())) return false;
  const ColumnInfo& column = info.columns[size_t(cell)];
  if (column.style == CellStyle::kCheck || IsResourceContent(column.id)) return false;
  editing_ = true;
  // The row is kept as a view position, which CommitTableEdit and TableActionEnabled turn back
  // into a row.
  editPosition_ = view_.PositionOfRow(row);
  editCell_ = cell;
  editItem_ = info.item;
  status_.clear();
  // A typed character replaces the cell's text. Opening with nothing typed shows the current text.
  editText_ = typed.empty() ? page_.Cell(row, cell).text : std::string(typed);
  // A name, type or dimension list opens wholly selected, ready to be typed over; a remark or
  // a constant's value opens with the caret at its end, ready to be extended.
  bool caretAtEnd = !typed.empty() || IsRemarkColumn(column.id) || column.id == ColumnId::kConstValue;
  // Example: for the text "abc", a name cell selects 0..3, so typing replaces it. A remark gets
  // 3..3, an empty selection at the end.
  selStart_ = caretAtEnd ? int32_t(editText_.size()) : 0;
  selEnd_ = int32_t(editText_.size());
  RecordEditOpened(false);
  return true;
}

bool EditorCommands::CheckTableName(const RowInfo& info, std::string_view name) {
  // The name's characters are checked first, and the clash test runs only when they pass.
  int32_t error = CheckNameCharacters(name);
  if (!error) {
    auto usedIn = [&](std::initializer_list<const NamedTable*> scopes) {
      for (const NamedTable* scope : scopes)
        if (scope && CheckNewName(name, *scope, info.item) == kErrNameUsed) return true;
      return false;
    };
    bool used = false;
    switch (info.table) {
      case TableKind::kProgramSet: used = usedIn({&model_.programSets()}); break;
      case TableKind::kSubprogram: {
        // Subprogram names are shared by all ordinary program sets; the list holds this
        // subprogram's own name too.
        const Subprogram* sub = model_.subprograms().Find(info.item);
        if (!sub) break;
        // Example: the list holds the new name "x" once, from another subprogram, so same is 1 and
        // the name is used. When the subprogram's own name already equals "x" under GbkNamesEqual,
        // that entry is taken off and same drops to 0.
        int32_t same = 0;
        for (std::string_view other : model_.SubprogramNamesInScope(sub->ownerSet))
          if (GbkNamesEqual(other, name)) ++same;
        if (GbkNamesEqual(sub->name, name)) --same;
        used = same > 0;
        break;
      }
      case TableKind::kParameters:
      case TableKind::kLocals: {
        // Parameters and locals of one subprogram share one name space.
        const Subprogram* sub = model_.subprograms().Find(info.owner);
        if (sub) used = usedIn({&sub->parameters, &sub->locals});
        break;
      }
      case TableKind::kDataType:
        // User types, windows and reports share one name space.
        used = usedIn({&model_.userTypes(), &model_.windows(), &model_.reports()});
        break;
      case TableKind::kDllCommand: used = usedIn({&model_.dllCommands()}); break;
      case TableKind::kConstants:
      case TableKind::kPictures:
      case TableKind::kSounds: used = usedIn({&model_.constants()}); break;
      default: used = usedIn({FindItemTable(model_, ItemTableOf(info.table), info.owner)}); break;
    }
    if (used) error = kErrNameUsed;
  }
  if (!error) return true;
  ErrorList errors;
  errors.Add(error, std::string(name));
  // The formatted error goes to the prompt line. The caller returns false, so the edit box stays
  // open.
  status_ = errors.Format();
  return false;
}

bool EditorCommands::StoreRecord(ItemId item, const std::vector<uint8_t>& record) {
  std::vector<uint8_t> old;
  if (!ReadRecord(model_, item, &old)) return false;
  // An identical record counts as stored without calling ReplaceRecord, so a commit that changes
  // nothing adds no undo step.
  if (old == record) return true;
  return tables_.ReplaceRecord(item, record.data(), int32_t(record.size()));
}

bool EditorCommands::CommitTableEdit(bool verbatim) {
  // A commit needs an open edit on a valid item in a writable document.
  if (!editing_ || readOnly_ || !editItem_.valid()) return false;
  // The row is looked up afresh from the saved position, because rows may have moved since the box
  // opened.
  int32_t row = view_.RowOfPosition(editPosition_);
  RowInfo info = page_.Row(row);
  // The edit belongs to its item: when the row shows another one now (the item was deleted
  // while the box was open), the edit is dropped rather than stored into the wrong item.
  bool onCell = info.rowClass == RowKind::kValue && info.item == editItem_ && editCell_ >= 0 &&
                editCell_ < int32_t(info.columns.size());
  // Alt+Enter belongs to the constant value cell; elsewhere it leaves the edit as it is.
  if (verbatim && (!onCell || info.columns[size_t(editCell_)].id != ColumnId::kConstValue))
    return false;
  status_.clear();
  // The cursor returns to the edited cell whether the edit is stored or dropped.
  view_.SetCursor(row, editCell_);
  if (!onCell) {
    CancelEdit();
    return false;
  }
  const ColumnInfo& column = info.columns[size_t(editCell_)];
  const ItemId item = info.item;
  const std::string& text = editText_;
  ErrorList errors;
  bool stored = false;
  switch (column.parser) {
    case CellParser::kName: {
      std::string old;
      ItemCellText(model_, item, TableColumn::kName, &old);
      // An unchanged name is accepted without the clash check.
      if (old == text) {
        stored = true;
        break;
      }
      // CheckTableName has already set the status, so this returns before the errors below are
      // formatted.
      if (!CheckTableName(info, text)) return false;
      stored = tables_.SetCellText(item, TableColumn::kName, text);
      break;
    }
    case CellParser::kText: {
      TableColumn target = TextColumnOf(column.id);
      std::string old;
      // When the current text cannot be read, nothing is stored and the box stays open with no
      // message.
      if (!ItemCellText(model_, item, target, &old)) break;
      stored = old == text || tables_.SetCellText(item, target, text);
      break;
    }
    case CellParser::kDataType: {
      std::string_view name = TrimLine(text);
      DataTypeCode type = 0;
      // Subprogram and DLL command rows hold a return type. The other rows hold a container record
      // whose type is rewritten.
      bool returnType = info.table == TableKind::kSubprogram || info.table == TableKind::kDllCommand;
      // A subprogram or DLL command without a return type leaves the cell empty.
      if (!(returnType && name.empty())) {
        // Example: an empty return type skips the lookup, so type stays 0 and 0 is stored. An
        // empty name in a container row still goes through the lookup.
        if (int32_t e = FindDataTypeByName(name, model_, libs_, &type)) {
          errors.Add(e, std::string(name));
          break;
        }
      }
      if (returnType) {
        uint32_t old = 0;
        if (!ItemReturnType(model_, item, &old)) break;
        stored = old == type || tables_.SetReturnType(item, type);
        break;
      }
      std::vector<uint8_t> bytes;
      // The whole record is parsed and rebuilt so that only its type changes; name, flags and
      // bounds keep their stored values.
      ContainerRecord c;
      if (!ReadRecord(model_, item, &bytes) ||
          !ContainerRecord::Parse(bytes.data(), int32_t(bytes.size()), c))
        break;
      c.type = type;
      stored = StoreRecord(item, c.Build());
      break;
    }
    case CellParser::kArrayBounds: {
      std::vector<uint8_t> bounds, bytes;
      if (int32_t e = ParseArrayDefinition(text, &bounds)) {
        errors.Add(e, text);
        break;
      }
      ContainerRecord c;
      if (!ReadRecord(model_, item, &bytes) ||
          !ContainerRecord::Parse(bytes.data(), int32_t(bytes.size()), c))
        break;
      // The parsed bounds replace all the old ones.
      c.bounds = std::move(bounds);
      stored = StoreRecord(item, c.Build());
      break;
    }
    case CellParser::kConstantValue: {
      std::vector<uint8_t> value, bytes;
      // `verbatim` is the Alt+Enter case and reaches the value parser unchanged.
      if (int32_t e = ParseConstantValue(text, verbatim, &value)) {
        errors.Add(e, text);
        break;
      }
      ConstantRecord c;
      if (!ReadRecord(model_, item, &bytes) ||
          !ConstantRecord::Parse(bytes.data(), int32_t(bytes.size()), c))
        break;
      c.value = std::move(value);
      stored = StoreRecord(item, c.Build());
      break;
    }
    // A column with no parser leaves `stored` false, so the box stays open and no message is
    // shown.
    default: break;
  }
  if (!stored) {
    // The edit stays open so that the text can be corrected.
    if (!errors.empty()) status_ = errors.Format();
    return false;
  }
  // The box closes only after a successful store; AfterChange then runs for the edited row.
  CancelEdit();
  AfterChange(row);
  return true;
}

// ---- yes/no cells

bool EditorCommands::ToggleCheck() {
  if (readOnly_) return false;
  RowInfo info = page_.Row(view_.cursorRow());
  int32_t cell = view_.cursorCell();
  if (info.rowClass != RowKind::kValue || cell < 0 || cell >= int32_t(info.columns.size()))
    return false;
  uint16_t flag = CheckFlagOf(info.columns[size_t(cell)].id);
  uint32_t flags = 0;
  // Fails on columns without a flag and on items whose flags cannot be read.
  if (!flag || !ItemFlags(model_, info.item, &flags)) return false;
  // XOR flips just this bit. Example: flags 0x5 with flag 0x4 become 0x1, and toggling again gives
  // back 0x5.
  if (!tables_.SetFlags(info.item, flags ^ flag)) return false;
  AfterChange(view_.cursorRow());
  return true;
}

// ---- new rows and new items

bool EditorCommands::NewRowTarget(InsertTarget* target, bool after) const {
  // This is const so that TableActionEnabled can call it with a scratch target to decide enabling.
  RowInfo info = page_.Row(view_.cursorRow());
  if (info.rowClass != RowKind::kTitle && info.rowClass != RowKind::kValue) return false;
  bool title = info.rowClass == RowKind::kTitle;
  if (IsContainerTable(info.table)) {
    target->table = ItemTableOf(info.table);
    target->owner = info.owner;
    // Example: a title row gives 0. A value row with itemIndex 3 gives 4 for after and 3 for
    // before.
    target->index = title ? 0 : info.itemIndex + (after ? 1 : 0);
    return true;
  }
  if (IsConstantTable(info.table)) {
    // Constants, pictures and sounds share one table: a new first item goes before the first of
    // its kind (at the end when there is none yet).
    target->table = ItemTable::kConstants;
    target->constantTag = ConstantTagOf(info.table);
    if (!title) {
      target->index = info.itemIndex + (after ? 1 : 0);
    } else {
      const ConstantTable& constants = model_.constants();
      // With no item of this tag, the index stays -1.
      target->index = -1;
      for (int32_t i = 0; i < constants.Count(); ++i)
        if (constants.IdAt(i).tag() == target->constantTag) {
          target->index = i;
          break;
        }
    }
    return true;
  }
  // The head tables: the new item becomes the first of the table of items below.
  target->owner = info.owner;
  // Each head table's new item goes at index 0 of the table of items that follows the head.
  target->index = 0;
  switch (info.table) {
    case TableKind::kProgramSet: target->table = ItemTable::kSetVariables; return true;
    case TableKind::kDataType: target->table = ItemTable::kMembers; return true;
    case TableKind::kDllCommand: target->table = ItemTable::kDllParameters; return true;
    case TableKind::kSubprogram: {
      // Below a subprogram's head come its parameters when it has any, else its locals.
      const Subprogram* sub = model_.subprograms().Find(info.owner);
      if (!sub) return false;
      target->table = sub->parameters.Count() > 0 ? ItemTable::kParameters : ItemTable::kLocals;
      return true;
    }
    default: return false;
  }
}

bool EditorCommands::NewParameterTarget(InsertTarget* target) const {
  RowInfo info = page_.Row(view_.cursorRow());
  if (info.rowClass != RowKind::kTitle && info.rowClass != RowKind::kValue) return false;
  // Only a parameter value row places the new parameter right after itself; every other row gives
  // -1.
  bool onParameter = info.rowClass == RowKind::kValue &&
                     (info.table == TableKind::kParameters || info.table == TableKind::kDllParameters);
  target->index = onParameter ? info.itemIndex + 1 : -1;
  // On a program set page, the owner is the subprogram around the cursor row, whatever table that
  // row belongs to.
  if (page_.kind() == PageKind::kProgramSet) {
    int32_t index = page_.SubprogramOfRow(view_.cursorRow());
    if (index < 0) return false;
    target->table = ItemTable::kParameters;
    target->owner = page_.SubprogramId(index);
    return true;
  }
  // Elsewhere only a DLL command's head row or one of its parameter rows can take a new parameter.
  if (info.table == TableKind::kDllCommand || info.table == TableKind::kDllParameters) {
    target->table = ItemTable::kDllParameters;
    target->owner = info.owner;
    return true;
  }
  return false;
}

void EditorCommands::CursorOntoItem(ItemId item) {
  // The page is rebuilt first so that the newly inserted item has a row to find.
  page_.Rebuild();
  view_.AfterRebuild();
  view_.ClearSelection();
  for (int32_t r = 0; r < page_.RowCount(); ++r) {
    RowInfo info = page_.Row(r);
    if (info.rowClass == RowKind::kCode || info.rowClass == RowKind::kParameter) {
      // Code rows hold no items: skip the rest of the code area.
      r = page_.SubprogramEndRow(info.subprogramIndex) - 1;
      continue;
    }
    if (info.rowClass == RowKind::kValue && info.item == item && info.dllHeadRow == 0) {
      // The cursor lands on the item's first cell, and the anchor is set to that row. When no row
      // matches, the cursor stays where AfterRebuild left it.
      view_.SetCursor(r, 0);
      anchor_ = r;
      return;
    }
  }
}

bool EditorCommands::InsertNewEntry(const InsertTarget& target) {
  if (readOnly_) return false;
  RecordTable* table = FindItemTable(model_, target.table, target.owner);
  if (!table) return false;
  // Example: with 5 records, index 2 stays 2, while index 5 or -1 becomes -1.
  int32_t index = target.index >= 0 && target.index < table->Count() ? target.index : -1;
  std::vector<uint8_t> record;
  ItemId id;
  if (target.table == ItemTable::kConstants) {
    record = ConstantRecord::New(target.constantTag,
                                 UniqueName({table}, DefaultConstantName(target.constantTag)))
                 .Build();
    id = ItemId::Make(target.constantTag, kKindConstant, model_.NextSerial());
  } else {
    std::vector<const NamedTable*> scopes{table};
    // Parameters and locals of one subprogram share one name space.
    if (target.table == ItemTable::kParameters || target.table == ItemTable::kLocals) {
      Subprogram* sub = model_.subprograms().Find(target.owner);
      if (!sub) return false;
      scopes = {&sub->parameters, &sub->locals};
    }
    ContainerRecord c;
    c.name = UniqueName(scopes, kDefaultContainerName);
    // A new container is named from kDefaultContainerName and typed kTypeInt.
    c.type = kTypeInt;
    record = c.Build();
    id = ItemId::Make(ContainerTagOf(target.table), kKindContainer, model_.NextSerial());
  }
  // When the insert fails, the cursor is not moved.
  if (!tables_.InsertRecord(target.table, target.owner, index, id, record.data(),
                            int32_t(record.size())))
    return false;
  CursorOntoItem(id);
  return true;
}

bool EditorCommands::NewTableRow(bool after) {
  InsertTarget target;
  // NewRowTarget chooses the place and InsertNewEntry builds and inserts the record there.
  return NewRowTarget(&target, after) && InsertNewEntry(target);
}

bool EditorCommands::NewParameter() {
  // On the code rows a call gets the new argument.
  CodeRowRef ref;
  // On a code row, NewArgument handles the request and the tables are left alone.
  if (CursorCodeRow(&ref, true)) return NewArgument(true);
  InsertTarget target;
  return NewParameterTarget(&target) && InsertNewEntry(target);
}

bool EditorCommands::NewProgramSet() {
  if (readOnly_) return false;
  // After the page's program set (at the end from a definition page).
  const int32_t current = page_.kind() == PageKind::kProgramSet ? model_.programSets().IndexOf(page_.programSet()) : -1;
  auto set = std::make_unique<ProgramSet>(&model_);
  set->name = UniqueName({&model_.programSets()}, kDefaultProgramSetName);
  const ItemId id(model_.programSets().IdBits(kTagProgramSet) | model_.NextSerial());
  if (!tables_.InsertProgramSet(current >= 0 ? current + 1 : -1, id, std::move(set))) return false;
  // The cursor is not moved here. The new set's id is kept in newProgramSet_ instead.
  newProgramSet_ = id;
  return true;
}

bool EditorCommands::NewLocal() {
  // Only a program set page has subprograms. The new local's index is left at InsertTarget's
  // default.
  if (page_.kind() != PageKind::kProgramSet) return false;
  int32_t index = page_.SubprogramOfRow(view_.cursorRow());
  if (index < 0) return false;
  InsertTarget target;
  target.table = ItemTable::kLocals;
  target.owner = page_.SubprogramId(index);
  return InsertNewEntry(target);
}

bool EditorCommands::NewPageItem() {
  if (readOnly_ || !page_.exists()) return false;
  RowInfo info = page_.Row(view_.cursorRow());
  switch (page_.kind()) {
    case PageKind::kProgramSet: {
      // After the cursor's subprogram, or first when the cursor is above them all.
      ItemId set = page_.programSet();
      int32_t current = page_.SubprogramOfRow(view_.cursorRow());
      // `current` counts subprograms on this page, while tableIndex is that subprogram's index in
      // the model's whole subprogram table.
      int32_t tableIndex = current >= 0 ? model_.subprograms().IndexOf(page_.SubprogramId(current)) : -1;
      auto sub = std::make_unique<Subprogram>(&model_);
      sub->name = model_.UniqueSubprogramName(set, kDefaultSubprogramName);
      // One empty row to type the first statement into.
      std::vector<uint8_t> code;
      // The code is built and its index rebuilt before the subprogram is handed to
      // InsertSubprogram.
      CodeWriter(code).EmptyLine();
      SubprogramCode sc(*sub);
      sc.code.Assign(code.data(), int32_t(code.size()));
      RebuildIndex(sc);
      ItemId id(model_.subprograms().IdBits(0) | model_.NextSerial());
      // Example: cursor in the page's second subprogram (current 1), stored at model index 7. The
      // new one goes to model index 8 and page position 2. With the cursor above them all, -1 and
      // 0 are passed.
      if (!tables_.InsertSubprogram(tableIndex >= 0 ? tableIndex + 1 : -1, set, current + 1, id,
                                    std::move(sub)))
        return false;
      CursorOntoItem(id);
      return true;
    }
    case PageKind::kDataTypes: {
      // The row's owner locates the current type. When it is not a user type, IndexOf gives -1 and
      // -1 is passed.
      int32_t current = model_.userTypes().IndexOf(info.owner);
      auto type = std::make_unique<UserType>(&model_);
      type->name = UniqueName({&model_.userTypes(), &model_.windows(), &model_.reports()},
                              kDefaultUserTypeName);
      ItemId id(model_.userTypes().IdBits(kTagUserType) | model_.NextSerial());
      if (!tables_.InsertUserType(current >= 0 ? current + 1 : -1, id, std::move(type))) return false;
      CursorOntoItem(id);
      return true;
    }
    case PageKind::kDllCommands: {
      int32_t current = model_.dllCommands().IndexOf(info.owner);
      auto dll = std::make_unique<DllCommand>(&model_);
      dll->name = UniqueName({&model_.dllCommands()}, kDefaultDllCommandName);
      ItemId id(model_.dllCommands().IdBits(0) | model_.NextSerial());
      if (!tables_.InsertDllCommand(current >= 0 ? current + 1 : -1, id, std::move(dll))) return false;
      CursorOntoItem(id);
      return true;
    }
    case PageKind::kGlobals:
    case PageKind::kConstants:
    case PageKind::kPictures:
    case PageKind::kSounds: {
      // After the cursor's item, at the end from the title row.
      InsertTarget target;
      target.table = page_.kind() == PageKind::kGlobals ? ItemTable::kGlobals : ItemTable::kConstants;
      // The tag is worked out for globals too, where InsertNewEntry does not use it.
      target.constantTag = page_.kind() == PageKind::kConstants  ? kTagConstant
                           : page_.kind() == PageKind::kPictures ? kTagPicture
                                                                 : kTagSound;
      target.index = info.rowClass == RowKind::kValue ? info.itemIndex + 1 : -1;
      return InsertNewEntry(target);
    }
  }
  // Page kinds without a case here create nothing.
  return false;
}

// ---- deleting table rows

bool EditorCommands::IsSelectedWhole(int32_t subprogramIndex) const {
  // Example: rows 10..19 count as selected only when a single range covers both 10 and 19. Two
  // ranges such as 10..14 and 15..19 do not count.
  int32_t first = page_.SubprogramFirstRow(subprogramIndex);
  int32_t last = page_.SubprogramEndRow(subprogramIndex) - 1;
  if (first < 0 || last < first) return false;
  for (const RowRange& range : view_.RowsToWorkOn())
    if (range.first <= first && range.last >= last) return true;
  return false;
}

EditorCommands::TableRowDeletion EditorCommands::CollectTableRowDeletion() const {
  TableRowDeletion d;
  auto has = [](const std::vector<ItemId>& ids, ItemId id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  };
  for (const RowRange& range : view_.RowsToWorkOn()) {
    for (int32_t r = range.first; r <= range.last; ++r) {
      // Only program set pages have subprograms to take whole.
      int32_t sub = page_.kind() == PageKind::kProgramSet ? page_.SubprogramOfRow(r) : -1;
      if (sub >= 0 && IsSelectedWhole(sub)) {
        ItemId id = page_.SubprogramId(sub);
        if (!has(d.subprograms, id)) d.subprograms.push_back(id);
        // The loop's ++r moves to the subprogram's end row, so none of its own rows are collected
        // again.
        r = page_.SubprogramEndRow(sub) - 1;
        continue;
      }
      RowInfo info = page_.Row(r);
      if (info.rowClass != RowKind::kValue || !info.item.valid()) continue;
      // Data types and DLL commands are collected as objects.
      if (info.table == TableKind::kDataType || info.table == TableKind::kDllCommand) {
        if (!has(d.objects, info.item)) d.objects.push_back(info.item);
      } else if (IsContainerTable(info.table) || IsConstantTable(info.table)) {
        // Members and DLL parameters go with their type or command when that goes too.
        if (!has(d.objects, info.owner))
          d.records.push_back({ItemTableOf(info.table), info.owner, info.item});
      }
      // The program set's own row and a subprogram's head row alone delete nothing: a
      // subprogram goes only when all its rows are selected.
    }
  }
  return d;
}

bool EditorCommands::DeleteTableItems(const TableRowDeletion& d) {
  bool changed = false;
  // Record items by table, deleted in runs of neighbours from the last run up, so that the
  // indexes of the runs still to delete stay valid.
  std::map<std::pair<uint16_t, uint32_t>, std::vector<int32_t>> byTable;
  for (const TableRowDeletion::Record& rec : d.records) {
    RecordTable* table = FindItemTable(model_, rec.table, rec.owner);
    // Indexes are looked up at deletion time, and items no longer found are skipped.
    int32_t index = table ? table->IndexOf(rec.id) : -1;
    if (index >= 0) byTable[{uint16_t(rec.table), rec.owner.value}].push_back(index);
  }
  for (auto& [key, indexes] : byTable) {
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    // Example: indexes {2,3,4,7,9,10} delete 9..10 (two records), then 7, then 2..4 (three
    // records). Each later run lies below every run already deleted.
    for (size_t end = indexes.size(); end > 0;) {
      size_t begin = end - 1;
      while (begin > 0 && indexes[begin - 1] + 1 == indexes[begin]) --begin;
      changed |= tables_.DeleteRecords(ItemTable(key.first), ItemId(key.second), indexes[begin],
                                       int32_t(end - begin));
      end = begin;
    }
  }
  // Records go first, then user types and DLL commands, then subprograms. `changed` is true when
  // any one deletion reports a change.
  for (ItemId id : d.objects)
    changed |= id.kind() == kKindUserType ? tables_.DeleteUserType(id) : tables_.DeleteDllCommand(id);
  for (ItemId id : d.subprograms) changed |= tables_.DeleteSubprogram(id);
  return changed;
}

// ---- enabling

bool EditorCommands::TableActionEnabled(uint32_t action) const {
  if (readOnly_) return false;
  RowInfo info = page_.Row(view_.cursorRow());
  int32_t cell = view_.cursorCell();
  // A column is chosen only on a value row, so edit and toggle are offered on value rows alone.
  const ColumnInfo* column = info.rowClass == RowKind::kValue && cell >= 0 &&
                                     cell < int32_t(info.columns.size())
                                 ? &info.columns[size_t(cell)]
                                 : nullptr;
  InsertTarget target;
  switch (action) {
    case kActionBeginEdit:
      return column && column->style != CellStyle::kCheck && !IsResourceContent(column->id);
    case kActionToggleCheck: return column && CheckFlagOf(column->id) != 0;
    case kActionNewRowAfter: return NewRowTarget(&target, true);
    case kActionNewRowBefore: return NewRowTarget(&target, false);
    case kActionNewParameter: return NewParameterTarget(&target);
    case kActionNewLocal:
      return page_.kind() == PageKind::kProgramSet && page_.SubprogramOfRow(view_.cursorRow()) >= 0;
    case kActionNewItem: return page_.exists();
    case kActionCommitVerbatim: {
      // This mirrors CommitTableEdit's test, so Alt+Enter is offered only while a constant's value
      // cell is being edited.
      if (!editing_ || !editItem_.valid()) return false;
      RowInfo edited = page_.Row(view_.RowOfPosition(editPosition_));
      return edited.rowClass == RowKind::kValue && editCell_ >= 0 &&
             editCell_ < int32_t(edited.columns.size()) &&
             edited.columns[size_t(editCell_)].id == ColumnId::kConstValue;
    }
    default: return false;
  }
}

}  // namespace lumo
