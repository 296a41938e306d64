#pragma once
// The page model of the program editor: what one editor window shows, as a vertical sequence of
// rows. A page is one program set (its table, its variables, then per subprogram the subprogram
// table, the parameter table when there are parameters, the local table when there are locals
// and the code rows), or one of the definition pages (data types, globals, DLL commands,
// constants, pictures, sounds).
//
// Rows are numbered from 0 down the page. The page is kept as a list of segments (one table, or
// the code area of one subprogram) with their first row and row count, so that finding row r is
// a binary search over segments and nothing costs work per code row: a code row is its line
// table entry. Per-subprogram data that needs a walk over the code (the depth of each row, the
// block around it) is built lazily the first time a row of that subprogram is asked for and
// dropped by Rebuild.
//
// Usage by the view and the editing commands:
//   Page page(model, libs, PageKind::kProgramSet, setId);   // built at once
//   page.SetOptions(options);                                // texts follow the options
//   ... page.RowCount(), page.Row(r), page.Cell(r, c), page.Prompt(r, c)
//   after any change of the program: page.Rebuild()  (cursor rows are kept by the caller)
// Layout in pixels (wrapping, row heights, hit testing) is PageLayout (page_layout.h); drawing
// is PaintPage (page_painter.h); cursor, selection, scrolling and the edit-state block are
// PageViewState (page_view_state.h).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "editor/editor_options.h"
#include "editor/page_columns.h"
#include "language/code_tables.h"
#include "language/library_lookup.h"
#include "model/program_model.h"

namespace lumo {

// Page kinds as the edit-state block numbers them (5 is the window designer's).
enum class PageKind : uint8_t {
  kProgramSet = 1,
  kDataTypes = 2,
  kGlobals = 3,
  kDllCommands = 4,
  kConstants = 6,
  kPictures = 7,
  kSounds = 8,
};

// The title of a page's window: the program set's name, or the label of the items a definition
// page shows ("自定义数据类型", "全局容器", "Dll命令", "常量", "图片资源", "声音资源"). Empty for
// a program set that does not exist.
std::string PageTitle(const ProgramModel& model, PageKind kind, ItemId programSet = {});

enum class RowKind : uint8_t {
  kTitle,      // a table's title row (the column titles)
  kValue,      // a table's value row (one cell per column)
  kCode,       // a statement row of a subprogram (one cell)
  kParameter,  // a parameter row below an expanded statement (one cell)
};

struct RowInfo {
  RowKind rowClass = RowKind::kTitle;
  TableKind table = TableKind::kProgramSet;  // table rows: their table
  std::span<const ColumnInfo> columns;       // one per cell (code rows: the code column)
  // Value rows: the item of the row (program set, variable, subprogram, parameter, local, data
  // type, member, global, DLL command, DLL parameter, constant or resource). Title rows: the
  // item that owns the table. Code rows: the subprogram.
  ItemId item;
  // The item that owns the row's table (a parameter's subprogram, a member's data type, a DLL
  // parameter's command); for code rows the subprogram.
  ItemId owner;
  int32_t itemIndex = -1;        // value rows: index of the item in its table
  int32_t subprogramIndex = -1;  // program-set pages: index in the set's subprogram list
  int32_t lineIndex = -1;        // code rows: index in the subprogram's line table
  int32_t codeOffset = -1;       // code rows: the line table entry
  int32_t dllHeadRow = 0;        // DLL command table: 0 name row, 1 library file, 2 entry name
  bool firstTableOnPage = false; // title rows: no separator line above this table
  bool firstCodeRow = false;     // the first code row of a subprogram (a gap separates it)
};

struct CellContent {
  std::string text;       // GBK; empty for check cells
  bool checkCell = false; // a yes/no cell: draws the check mark when `checked`
  bool checked = false;
};

// The display text of a code row: lines separated by "\r\n"; a line that begins with 0x06 is
// drawn in the draft colour, one that begins with 0x07 in the comment colour (the switch
// character takes no width and is not drawn); the first `namePrefix` bytes of the first line are
// a parameter-name prefix ("※", the name, "： ") drawn in the parameter-name colour.
struct CodeRowText {
  std::string text;
  int32_t namePrefix = 0;
  int32_t expansionLevel = 0;  // parameter rows: 1 for the arguments of a statement, and so on
  bool blank = false;          // an empty statement shown by the blank-statement text
};

inline constexpr char kDraftSwitch = 0x06;
inline constexpr char kCommentSwitch = 0x07;

// A flow-control block of a subprogram as the page sees it: its kind, the rows of its parts and
// its nesting level (0 for a block not inside another).
struct PageBlock {
  uint8_t kind = 0;          // BlockKind: 1 如果, 2 如果真, 3 loop, 4 判断
  int32_t startOffset = 0;
  int32_t endOffset = 0;
  int32_t level = 0;
  int32_t parent = -1;       // index of the enclosing block, or -1
};

class Page {
 public:
  // `programSet` names the set of a program-set page and is ignored for the other kinds.
  Page(ProgramModel& model, const LibraryLookup& libs, PageKind kind, ItemId programSet = {});
  ~Page();
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  void SetOptions(const EditorOptions& options);
  const EditorOptions& options() const { return options_; }
  // Completes the prompt of the picture content column.
  void SetPictureFormats(std::string formats) { pictureFormats_ = std::move(formats); }

  // Builds the segments again from the program (after any change). Cost: one step per table
  // and per subprogram, none per code row.
  void Rebuild();

  PageKind kind() const { return kind_; }
  ItemId programSet() const { return set_; }
  // False for a program-set page whose set no longer exists (the page is then empty).
  bool exists() const { return exists_; }
  ProgramModel& model() const { return model_; }
  const LibraryLookup& libraries() const { return libs_; }

  int32_t RowCount() const { return rowCount_; }
  // Rows outside 0..RowCount()-1 give a default RowInfo with no columns.
  RowInfo Row(int32_t row) const;
  int32_t CellCount(int32_t row) const { return int32_t(Row(row).columns.size()); }
  // The text of a table cell (check cells: their state), or of a code row's one cell: the
  // display text (CodeText().text).
  CellContent Cell(int32_t row, int32_t cell) const;
  // The display text of a code or parameter row (empty for other rows).
  CodeRowText CodeText(int32_t row) const;
  // The status-line text for the cell (empty when the cell prompts option is off).
  std::string Prompt(int32_t row, int32_t cell) const;

  // ---- program-set pages: subprograms by their index in the set's list
  int32_t SubprogramCount() const;
  ItemId SubprogramId(int32_t index) const;
  int32_t SubprogramFirstRow(int32_t index) const;      // its title row
  int32_t SubprogramFirstCodeRow(int32_t index) const;  // its first code row
  int32_t SubprogramEndRow(int32_t index) const;        // one past its last row
  // The table a table row belongs to: the row of its title and its number of rows (title
  // included); false for code rows and rows outside the page.
  bool TableSpan(int32_t row, int32_t* titleRow, int32_t* rowCount) const;
  // The subprogram index a row belongs to (head, parameter, local or code row), or -1.
  int32_t SubprogramOfRow(int32_t row) const;

  // ---- code rows
  // Number of blocks that contain the row (its indentation level); 0 for other rows.
  int32_t Depth(int32_t row) const;
  // The blocks of subprogram `index` that overlap the code rows first..last (inclusive rows of
  // that subprogram's code area), outermost first.
  std::vector<PageBlock> BlocksAround(int32_t index, int32_t firstRow, int32_t lastRow) const;
  // The row of subprogram `index` whose code offset is the first at or after `offset` (the end
  // row of its code area when none is).
  int32_t CodeRowAtOrAfter(int32_t index, int32_t offset) const;
  // The statement row that owns a parameter row and the argument's position in it; -1 when the
  // row is no parameter row.
  int32_t ParameterOwner(int32_t row, int32_t* argument = nullptr) const;
  // The marker bytes (block-body ends, 0x6D, 0x6F, closing lines) that stand directly before a
  // statement row's line in the code.
  std::string_view MarkersBefore(int32_t row) const;
  CodeView CodeOfSubprogram(int32_t index) const;

 private:
  struct Segment;
  struct SubprogramRows;
  struct CodeCache;

  int32_t SegmentOf(int32_t row) const;
  void AddTable(TableKind table, ItemId owner, int32_t valueRows, int32_t subIndex);
  const CodeCache& CacheOf(int32_t subIndex) const;
  const Subprogram* SubprogramAt(int32_t index) const;
  CellContent TableCell(const RowInfo& info, int32_t cell) const;
  std::string CodePrompt(const RowInfo& info) const;
  std::string ParameterRowPrompt(int32_t row) const;

  ProgramModel& model_;
  const LibraryLookup& libs_;
  PageKind kind_;
  ItemId set_;
  bool exists_ = true;
  EditorOptions options_;
  std::string pictureFormats_;
  std::vector<Segment> segments_;
  std::vector<SubprogramRows> subs_;
  mutable std::vector<std::unique_ptr<CodeCache>> caches_;  // per subprogram, built on demand
  int32_t rowCount_ = 0;
};

}  // namespace lumo
