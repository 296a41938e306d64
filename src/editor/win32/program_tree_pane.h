#pragma once
// The program tree in the work pane's 程序 tab, over its tree control: built when a program is
// opened, new or closed, and after that kept up to date by the updates each change of the
// program gives (ProgramTreeModel::Refresh), never filled again for one edit. Selecting a node
// puts its description on the prompt line; a double click or Enter jumps to the node's view;
// a right click opens the node's context menu (跳转, 插入新项目, 删除, or the root's new-item
// entries). What jumping, inserting and deleting do is its owner's (the program editor's).
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/program_model.h"
#include "shell/program_change.h"
#include "shell/program_tree_model.h"

namespace lumo {

class ProgramTreeActions {
 public:
  virtual ~ProgramTreeActions() = default;
  virtual void JumpTo(const ProgramJump& jump) = 0;
  // 插入新项目 on a node (or a new-item entry of the root's menu).
  virtual void InsertItem(ProgramInsert what, const ProgramTreeNode& node) = 0;
  virtual bool CanInsert(ProgramInsert what) = 0;
  virtual void DeleteItem(const ProgramTreeNode& node) = 0;
  virtual bool CanDelete(const ProgramTreeNode& node) = 0;
  // The active view shows a program set's code.
  virtual bool ProgramSetViewActive() = 0;
  virtual void Prompt(const std::string& gbk) = 0;
};

// Command IDs of the tree's context menus (menus 238 and 239).
namespace tree_cmd {
inline constexpr UINT kJump = 1;
inline constexpr UINT kInsert = 2;
inline constexpr UINT kDelete = 3;
inline constexpr UINT kNewProgramSet = 11;
inline constexpr UINT kNewSubprogram = 12;
inline constexpr UINT kNewDataType = 13;
inline constexpr UINT kNewGlobal = 14;
inline constexpr UINT kNewDllCommand = 15;
}  // namespace tree_cmd

class ProgramTreePane {
 public:
  ProgramTreePane(const ProgramModel& model, ProgramTreeActions& actions);
  ~ProgramTreePane();
  ProgramTreePane(const ProgramTreePane&) = delete;
  ProgramTreePane& operator=(const ProgramTreePane&) = delete;

  // Takes over a tree control (once; its parent's notifications of it come here too).
  void Attach(HWND tree);
  HWND hwnd() const { return tree_; }
  // Builds the tree anew (a program opened, new or closed), keeping what was expanded and
  // selected by node data.
  void Rebuild();
  // After a change of the program: the nodes the change touched, nothing else.
  void Refresh(const ProgramChange& change);

  const ProgramTreeModel& model() const { return tree_model_; }
  // The node of a control item, or null.
  ProgramTreeNode* NodeAt(HTREEITEM item) const;
  ProgramTreeNode* SelectedNode() const;
  // Chooses what a context menu entry (tree_cmd) does on a node, as a right click would.
  void RunMenuCommand(UINT command, ProgramTreeNode& node);
  // How many control items the last Rebuild or Refresh inserted (a refresh of one edit inserts
  // one or two; a rebuild, every node).
  size_t lastInserted() const { return lastInserted_; }

 private:
  static LRESULT CALLBACK TreeProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  static LRESULT CALLBACK ParentProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  void Fill();
  HTREEITEM InsertItem(ProgramTreeNode& node);
  void Apply(const std::vector<ProgramTreeUpdate>& updates);
  void ShowDescription();
  void ContextMenu(POINT screen);
  void JumpSelected();

  const ProgramModel& model_;
  ProgramTreeActions& actions_;
  ProgramTreeModel tree_model_;
  HWND tree_ = nullptr;
  HWND parent_ = nullptr;
  HIMAGELIST images_ = nullptr;
  bool applying_ = false;  // items come and go: selection notices are not read
  size_t lastInserted_ = 0;
};

}  // namespace lumo
