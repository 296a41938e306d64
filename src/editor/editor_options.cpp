/*
 * Turns the configuration record into EditorOptions in one pass: integer flags become bools by a
 * non-zero test, numeric settings are clamped into fixed ranges, and the blank-statement text is
 * cut to kMaxBlankStatementText bytes. Display symbols are copied by index and only where the
 * configuration gives a non-empty string, so the StatementSymbols defaults stay otherwise.
 */
#include "editor/editor_options.h"

#include <algorithm>

#include "shell/system_config.h"

namespace lumo {

EditorOptions EditorOptionsFromConfig(const SystemConfig& c) {
  EditorOptions o;
  o.statementBoxes = c.statementBoxes != 0;
  o.dottedBranchLines = c.dottedBranchLines != 0;
  o.dottedTableLines = c.dottedTableLines != 0;
  o.dottedBoxes = c.dottedBoxes != 0;
  o.tableLines = c.tableLines != 0;
  o.branchFlowLines = c.branchFlowLines != 0;
  o.sequentialFlowLines = c.sequentialFlowLines != 0;
  o.parameterOwnershipLines = c.parameterOwnershipLines != 0;
  o.guidePictures = c.guidePictures != 0;
  o.parameterNames = c.parameterNames != 0;
  o.markLostNames = c.markLostNames != 0;
  o.blankStatementText = c.BlankStatementText();
  if (o.blankStatementText.size() > kMaxBlankStatementText)
    o.blankStatementText.resize(kMaxBlankStatementText);
  o.animatedCursor = c.animatedCursor != 0;
  // A stored spacing of 0 becomes 8 and 40 becomes 32; the row unit likewise cannot drop below 8.
  o.lineSpacing = std::clamp(c.lineSpacing, 8, 32);
  o.font = c.font;
  o.rowUnit = std::clamp(c.rowUnit, 8, 200);
  o.boxInsetX = std::clamp(c.boxInsetX, 0, 100);
  o.boxInsetY = std::clamp(c.boxInsetY, 0, 100);
  o.wrappedLinesPerRow = std::clamp(c.wrappedLinesPerRow, 1, 1000);
  o.argumentExpandIndicator = c.argumentExpandIndicator != 0;
  o.animatedGuidePictures = c.animatedGuidePictures != 0;
  o.cellPrompts = c.cellPrompts != 0;
  o.qualifiedNames = c.qualifiedNames != 0;
  o.dataTypeList = c.dataTypeList != 0;
  o.colours = c.colours;
  // Slot i of this table receives c.Symbol(i), so its order must match the configuration's symbol
  // indices.
  std::string* symbols[kDisplaySymbolCount] = {
      &o.symbols.textBegin,      &o.symbols.textEnd,           &o.symbols.dateBegin,
      &o.symbols.dateEnd,        &o.symbols.indexBegin,        &o.symbols.indexEnd,
      &o.symbols.argumentsBegin, &o.symbols.argumentsEnd,      &o.symbols.argumentSeparator,
      &o.symbols.memberSeparator, &o.symbols.setBegin,         &o.symbols.setEnd,
      &o.symbols.constantPrefix, &o.symbols.pointerPrefix};
  for (int i = 0; i < kDisplaySymbolCount; ++i) {
    std::string s = c.Symbol(i);
    // An empty configured symbol leaves the field's default in place.
    if (!s.empty()) *symbols[i] = s;
  }
  return o;
}

}  // namespace lumo
