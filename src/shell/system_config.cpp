/*
 * Converts the settings record between its struct form and its 696 stored bytes, and repairs
 * out-of-range fields. VisitFields lists every field once with its offset; FieldWriter and
 * FieldReader walk that list and record a failure whenever their position differs from the offset,
 * so Serialize and Parse share one layout. Normalise is a separate step that Parse does not take,
 * and the text accessors keep the fixed-size character arrays zero-terminated. The window
 * placement text format and its parser also live here.
 */
#include "shell/system_config.h"

#include <algorithm>
#include <cstring>

#include "base/le.h"

namespace lumo {

// Each symbol must fit in three bytes plus a zero, or SetSymbol in the constructor leaves that
// slot empty.
const char* const kDefaultDisplaySymbols[kDisplaySymbolCount] = {
    "“", "”", "[", "]", "[", "]", "(", ")", ",", ".", "{", "}", "#", "&",
};

namespace {

namespace off = config_offset;

// Every field of the record in stored order with its documented offset. The same list drives
// writing and reading, so the two can never disagree; each visitor checks that the running
// position equals the documented offset.
template <class Rec, class V>
void VisitFields(Rec& c, V& v) {
  v.Word(off::kFirstWord, c.firstWord);
  v.Word(off::kStoredConfig, c.storedConfig);
  v.Word(off::kVersion, c.version);
  v.Word(off::kKey, c.key);
  v.Word(off::kReserved16, c.reserved16);
  v.Word(off::kWorkPaneTab, c.workPaneTab);
  v.Word(off::kStatusPaneTab, c.statusPaneTab);
  v.Text(off::kWindowPlacement, c.windowPlacement);
  v.Word(off::kLibraryTreePosition, c.libraryTreePosition);
  v.Word(off::kLibraryTreeNodeKind, c.libraryTreeNodeKind);
  v.Word(off::kStartupMode, c.startupMode);
  v.Word(off::kVerifySectionData, c.verifySectionData);
  // The colour words must end exactly at 208, where the row unit's offset check expects them; the
  // offsets leave room for 29 words.
  for (size_t i = 0; i < c.colours.size(); ++i) v.Word(off::kColours + 4 * i, c.colours[i]);
  v.Word(off::kRowUnit, c.rowUnit);
  v.Word(off::kLineSpacing, c.lineSpacing);
  v.Word(off::kBoxInsetX, c.boxInsetX);
  v.Word(off::kBoxInsetY, c.boxInsetY);
  v.Word(off::kFont, c.font);
  v.Word(off::kDottedBranchLines, c.dottedBranchLines);
  v.Word(off::kDottedTableLines, c.dottedTableLines);
  v.Word(off::kDottedBoxes, c.dottedBoxes);
  v.Word(off::kBranchFlowLines, c.branchFlowLines);
  v.Word(off::kParameterOwnershipLines, c.parameterOwnershipLines);
  v.Word(off::kSequentialFlowLines, c.sequentialFlowLines);
  v.Word(off::kStatementBoxes, c.statementBoxes);
  v.Word(off::kTableLines, c.tableLines);
  v.Word(off::kGuidePictures, c.guidePictures);
  v.Word(off::kParameterNames, c.parameterNames);
  v.Word(off::kArgumentExpandIndicator, c.argumentExpandIndicator);
  v.Word(off::kReserved272, c.reserved272);
  v.Word(off::kWrappedLinesPerRow, c.wrappedLinesPerRow);
  v.Word(off::kMarkLostNames, c.markLostNames);
  v.Word(off::kQualifiedNames, c.qualifiedNames);
  v.Word(off::kReserved288, c.reserved288);
  v.Word(off::kAnimatedCursor, c.animatedCursor);
  v.Word(off::kAnimatedGuidePictures, c.animatedGuidePictures);
  v.Word(off::kDataTypeList, c.dataTypeList);
  v.Word(off::kCellPrompts, c.cellPrompts);
  v.Word(off::kUndoMemory, c.undoMemory);
  v.Word(off::kKeepBak, c.keepBak);
  v.Word(off::kAutoSaveInterval, c.autoSaveInterval);
  v.Word(off::kRenameHandlers, c.renameHandlers);
  v.Word(off::kListUnavailableProperties, c.listUnavailableProperties);
  v.Word(off::kSouthernAccent, c.southernAccent);
  v.Word(off::kInputMethod, c.inputMethod);
  v.Word(off::kAskAfterErroneousStatement, c.askAfterErroneousStatement);
  v.Word(off::kSearchMatchCase, c.searchMatchCase);
  v.Word(off::kShowNewProgramDialog, c.showNewProgramDialog);
  v.Word(off::kProgramColourListPosition, c.programColourListPosition);
  v.Word(off::kPropertyColourListPosition, c.propertyColourListPosition);
  v.Text(off::kBlankStatementText, c.blankStatementText);
  // Symbols are 4-byte slots from 387: 387 + 14 × 4 = 443, the single byte that follows.
  for (size_t i = 0; i < c.displaySymbols.size(); ++i)
    v.Text(off::kDisplaySymbols + kDisplaySymbolBytes * i, c.displaySymbols[i]);
  v.Byte(off::kReservedByte443, c.reservedByte443);
  v.Word(off::kNewWindowWidth, c.newWindowWidth);
  v.Word(off::kNewWindowHeight, c.newWindowHeight);
  v.Word(off::kDesignerMargin, c.designerMargin);
  v.Word(off::kShowGridDots, c.showGridDots);
  v.Word(off::kGridStepWidth, c.gridStepWidth);
  v.Word(off::kGridStepHeight, c.gridStepHeight);
  v.Word(off::kSnapToGrid, c.snapToGrid);
  v.Word(off::kAuthorInfoInRelease, c.authorInfoInRelease);
  for (size_t i = 0; i < c.questionAnswers.size(); ++i)
    v.Word(off::kQuestionAnswers + 4 * i, c.questionAnswers[i]);
  v.Word(off::kScratchWord, c.scratchWord);
  v.Word(off::kDialogTab, c.dialogTab);
  // The tail is 184 bytes from 512, ending the record at 696.
  v.Text(off::kReservedTail, c.reservedTail);
}

class FieldWriter {
 public:
  explicit FieldWriter(std::vector<uint8_t>& out) : w_(out) {}
  template <class T>
  void Word(size_t at, const T& v) {
    Check(at);
    // A negative int32 is written as its two's-complement word, so -1 becomes FF FF FF FF and
    // reads back as -1.
    w_.U32(uint32_t(v));
  }
  void Byte(size_t at, uint8_t v) {
    Check(at);
    w_.U8(v);
  }
  template <class A>
  void Text(size_t at, const A& bytes) {
    Check(at);
    w_.Bytes(bytes.data(), bytes.size());
  }
  bool ok = true;

 private:
  void Check(size_t at) {
    // The write still happens on a mismatch; only the flag records it.
    if (w_.size() != at) ok = false;
  }
  ByteWriter w_;
};

class FieldReader {
 public:
  FieldReader(const uint8_t* data, size_t size) : r_(data, size) {}
  template <class T>
  void Word(size_t at, T& v) {
    Check(at);
    // Each value lands in the fresh record whatever the check found; ok() later decides whether
    // that record is kept.
    v = T(r_.U32());
  }
  void Byte(size_t at, uint8_t& v) {
    Check(at);
    v = r_.U8();
  }
  template <class A>
  void Text(size_t at, A& bytes) {
    Check(at);
    r_.Bytes(bytes.data(), bytes.size());
  }
  // Besides the offset checks and the reader's own state, every byte must have been consumed.
  bool ok() const { return ok_ && r_.ok() && r_.AtEnd(); }

 private:
  void Check(size_t at) {
    if (r_.pos() != at) ok_ = false;
  }
  ByteReader r_;
  bool ok_ = true;
};

template <size_t N>
std::string FieldText(const std::array<char, N>& field) {
  size_t n = 0;
  while (n < N && field[n] != '\0') ++n;
  return std::string(field.data(), n);
}

// Stores `text` with a terminating zero and clears the rest of the field; false (unchanged) when
// it does not fit or holds a zero.
template <size_t N>
bool SetFieldText(std::array<char, N>& field, std::string_view text) {
  // At most N - 1 bytes fit beside the zero: a 4-byte symbol slot takes 3 bytes of text and
  // refuses 4.
  if (text.size() > N - 1 || text.find('\0') != std::string_view::npos) return false;
  field.fill('\0');
  std::memcpy(field.data(), text.data(), text.size());
  return true;
}

template <size_t N>
void Terminate(std::array<char, N>& field) {
  // Overwrites the last byte, cutting short any text that filled the whole field.
  field[N - 1] = '\0';
}

// Pins v to the nearer bound, whereas Within replaces an out-of-range value with a fallback.
int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return std::min(std::max(v, lo), hi); }

// A value outside [lo, hi] falls back to `fallback`.
void Within(int32_t& v, int32_t lo, int32_t hi, int32_t fallback) {
  if (v < lo || v > hi) v = fallback;
}

}  // namespace

SystemConfig::SystemConfig() {
  // The arrays start zeroed, so these texts must be filled in here for a default record to display
  // statements.
  SetBlankStatementText(kDefaultBlankStatementText);
  for (int i = 0; i < kDisplaySymbolCount; ++i) SetSymbol(i, kDefaultDisplaySymbols[i]);
}

SystemConfig SystemConfig::Defaults(int displayDepth) {
  SystemConfig c;
  // The constructor's colours assume true colour; only the colours depend on the depth.
  c.colours = DefaultColours(displayDepth);
  return c;
}

std::vector<uint8_t> SystemConfig::Serialize() const {
  std::vector<uint8_t> out;
  out.reserve(kSystemConfigSize);
  FieldWriter w(out);
  VisitFields(*this, w);
  // The field list is fixed; a wrong offset or size is a fault of this file, caught by the tests
  // through the size and the per-offset checks.
  if (!w.ok || out.size() != kSystemConfigSize) out.resize(kSystemConfigSize, 0);
  return out;
}

bool SystemConfig::Parse(const uint8_t* data, size_t size, SystemConfig& out) {
  // The size is checked before anything is read, so a buffer of the wrong length never reaches the
  // reader.
  if (data == nullptr || size != kSystemConfigSize) return false;
  SystemConfig read;
  FieldReader r(data, size);
  VisitFields(read, r);
  if (!r.ok()) return false;
  // out is assigned only after every check passes; on failure it keeps its previous contents.
  out = read;
  return true;
}

void SystemConfig::Normalise() {
  Terminate(windowPlacement);
  Terminate(blankStatementText);
  for (auto& s : displaySymbols) Terminate(s);
  // An empty symbol would make statements unreadable; fall back to the default one.
  for (int i = 0; i < kDisplaySymbolCount; ++i) {
    // A slot whose first byte is zero gets its default symbol.
    if (displaySymbols[size_t(i)][0] == '\0') SetSymbol(i, kDefaultDisplaySymbols[i]);
  }

  Within(workPaneTab, 0, 2, 0);
  Within(statusPaneTab, 0, 2, 0);
  // Only values below -1 are reset; every non-negative position passes.
  Within(libraryTreePosition, -1, 0x7FFFFFFF, -1);
  Within(libraryTreeNodeKind, 0, 2, 0);
  Within(startupMode, kStartThroughWindow, kStartThroughSubprogram, kStartThroughWindow);
  // Keeps only the low 24 bits, clearing the top byte of each colour word.
  for (Colour& c : colours) c &= 0x00FFFFFF;

  // Layout values the editor and designer divide by or size with.
  Within(rowUnit, 8, 200, 22);
  lineSpacing = Clamp(lineSpacing, 8, 32);
  Within(boxInsetX, 0, 64, 8);
  Within(boxInsetY, 0, 64, 4);
  Within(font, kFontSmall, kFontLarge, kFontSmall);
  Within(wrappedLinesPerRow, 1, 64, 8);
  if (undoMemory < 0) undoMemory = 0;
  if (autoSaveInterval < 0) autoSaveInterval = 0;
  char lead = InputMethodLead();
  // The whole field is replaced only when its low byte is unknown; with a known lead, the upper
  // bytes are kept.
  if (lead != kInputMethodPinyin && lead != kInputMethodShuangpin && lead != kInputMethodEnglish)
    inputMethod = kInputMethodPinyin;
  // Positions are pinned into the colour lists, so -3 becomes 0.
  programColourListPosition = Clamp(programColourListPosition, 0, kColourItemCount - 1);
  propertyColourListPosition = Clamp(propertyColourListPosition, 0, kPropertyColourItemCount - 1);
  newWindowWidth = Clamp(newWindowWidth, 30, 2000);
  newWindowHeight = Clamp(newWindowHeight, 30, 2000);
  Within(designerMargin, 0, 1000, 10);
  gridStepWidth = Clamp(gridStepWidth, 3, 50);
  gridStepHeight = Clamp(gridStepHeight, 3, 50);
  Within(dialogTab, 0, 3, 0);
}

std::string SystemConfig::WindowPlacementText() const { return FieldText(windowPlacement); }
bool SystemConfig::SetWindowPlacementText(std::string_view text) {
  return SetFieldText(windowPlacement, text);
}
std::string SystemConfig::BlankStatementText() const { return FieldText(blankStatementText); }
bool SystemConfig::SetBlankStatementText(std::string_view text) {
  return SetFieldText(blankStatementText, text);
}

std::string SystemConfig::Symbol(int symbol) const {
  if (symbol < 0 || symbol >= kDisplaySymbolCount) return {};
  return FieldText(displaySymbols[size_t(symbol)]);
}

bool SystemConfig::SetSymbol(int symbol, std::string_view text) {
  if (symbol < 0 || symbol >= kDisplaySymbolCount) return false;
  return SetFieldText(displaySymbols[size_t(symbol)], text);
}

std::string FormatWindowPlacement(const WindowPlacementValues& v) {
  // Example: {true, -8, -8, 1928, 1048} gives "1\r4294967288\r4294967288\r1928\r1048".
  std::string out = v.maximised ? "1" : "0";
  for (int32_t n : {v.left, v.top, v.right, v.bottom}) {
    out += '\r';
    out += std::to_string(uint32_t(n));
  }
  return out;
}

bool ParseWindowPlacement(std::string_view text, WindowPlacementValues& out) {
  uint32_t numbers[5] = {};
  size_t pos = 0;
  for (int i = 0; i < 5; ++i) {
    if (i > 0) {
      if (pos >= text.size() || text[pos] != '\r') return false;
      ++pos;
    }
    size_t start = pos;
    uint64_t n = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      n = n * 10 + uint64_t(text[pos] - '0');
      // n is at most 0xFFFFFFFF before each multiply, so n * 10 + 9 cannot overflow the 64-bit
      // value; leading zeros are accepted, since only the value is limited.
      if (n > 0xFFFFFFFFu) return false;
      ++pos;
    }
    // Signs, blanks and empty numbers are refused here, since a number must start with a digit.
    if (pos == start) return false;
    numbers[i] = uint32_t(n);
  }
  // Text after the fifth number is refused; out is written only after all checks, so a failure
  // leaves it unchanged.
  if (pos != text.size() || numbers[0] > 1) return false;
  out.maximised = numbers[0] == 1;
  // The casts turn 4294967288 back into -8.
  out.left = int32_t(numbers[1]);
  out.top = int32_t(numbers[2]);
  out.right = int32_t(numbers[3]);
  out.bottom = int32_t(numbers[4]);
  return true;
}

void SystemConfig::SetUndoMemoryKilobytes(int32_t kilobytes) {
  int64_t bytes = int64_t(kilobytes) * 1024;
  // Stored as a signed 32-bit word: a result that is negative there means no limit.
  int32_t stored = int32_t(uint32_t(uint64_t(bytes)));
  undoMemory = stored < 0 ? 0 : stored;
}

}  // namespace lumo
