#pragma once
// The settings the program editor draws and lays out with, taken from the system configuration
// by one function. A default-constructed EditorOptions holds the values of a new configuration.
#include <string>

#include "language/statement_symbols.h"
#include "shell/colour_scheme.h"

namespace lumo {

struct SystemConfig;

struct EditorOptions {
  bool statementBoxes = false;         // 语句周围画上边框
  bool dottedBranchLines = true;       // 画为虚线：分支流程线
  bool dottedTableLines = false;       // 画为虚线：表格线
  bool dottedBoxes = false;            // 画为虚线：方框
  bool tableLines = true;              // 画出表格线
  bool branchFlowLines = true;         // 画程序分支流程线
  bool sequentialFlowLines = false;    // 画程序顺序流程线
  bool parameterOwnershipLines = true; // 画参数归属线
  bool guidePictures = true;           // 显示命令和参数引导图片
  bool parameterNames = true;          // 显示参数名称
  bool markLostNames = false;          // 标记程序中失去关联的名称
  std::string blankStatementText = "◇";  // 空白语句替代显示文本 (at most 30 bytes)
  bool animatedCursor = true;          // 光标是否动态显示
  int lineSpacing = 8;                 // 语句行间距 (8 to 32)
  int font = 0;                        // 字体: 0 the default GUI font, 1 the fixed font

  // Settings without a dialog control.
  int rowUnit = 22;                    // nominal row height and indentation step
  int boxInsetX = 8;                   // text inset inside statement boxes
  int boxInsetY = 4;
  int wrappedLinesPerRow = 8;          // most lines one code row wraps into
  bool argumentExpandIndicator = false;
  bool animatedGuidePictures = true;
  bool cellPrompts = true;
  bool qualifiedNames = false;
  bool dataTypeList = true;            // 输入数据类型时提供数据类型选择列表

  ColourSet colours = DefaultColours(32);
  StatementSymbols symbols;

  // Horizontal and vertical text inset of a code row (the box insets with statement boxes).
  int InsetX() const { return statementBoxes ? boxInsetX : 2; }
  int InsetY() const { return statementBoxes ? boxInsetY : 2; }
  Colour colour(ColourItem item) const { return colours[size_t(item)]; }
};

// The editor's options from the configuration record (ranges clamped so that a damaged record
// cannot give a zero row unit or a negative spacing).
EditorOptions EditorOptionsFromConfig(const SystemConfig& config);

}  // namespace lumo
