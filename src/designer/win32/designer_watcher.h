#pragma once
// What follows the active window designer (the property table): told after every change of a
// designer's selection or window (an edit, an undo or redo, a restored view state), when a
// designer view gets the focus, and when a designer goes away.
namespace lumo::designer {

class WindowDesigner;

class DesignerWatcher {
 public:
  virtual ~DesignerWatcher() = default;
  virtual void DesignerChanged(WindowDesigner& designer) = 0;
  virtual void DesignerClosing(WindowDesigner& designer) = 0;
  // The property table key (Alt+Enter): the work pane shown, the table focused.
  virtual void FocusTable(WindowDesigner& designer) = 0;
};

}  // namespace lumo::designer
