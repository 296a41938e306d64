#pragma once
// The library tree of the work pane's 支持库 tab over the tree control of CWorkDialog: every
// installed library with its command categories, commands, data types with their member
// commands, and constants (nodes from library_tree_model.h), with the tree's own pictures
// followed by each library's LIB_BITMAP pictures. Selecting a node shows its description on the
// prompt line and remembers it in the configuration.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <string>

#include "libraries/library_manager.h"
#include "shell/config_store.h"
#include "shell/library_tree_model.h"
#include "shell/system_config.h"
#include "shell/win32/main_frame.h"

namespace lumo {

class CLibraryTree {
 public:
  // `tree` is the work dialog's library tree; its parent's notifications about it are taken
  // over for as long as this object lives.
  CLibraryTree(HWND tree, LibraryManager& libraries, CMainFrame& frame, SystemConfig& config,
               RememberedLists& lists);
  ~CLibraryTree();
  CLibraryTree(const CLibraryTree&) = delete;
  CLibraryTree& operator=(const CLibraryTree&) = delete;

  // Builds the tree again from the installed libraries (after every scan), keeping the
  // selected node, or else the one remembered in the configuration, selected.
  void Rebuild();

  // The node data of the selected node and whether it lies under a data type; false when
  // nothing is selected.
  bool Selected(LibraryNode* node) const;
  // Selects the node with this node data; a member command (shared by several data types) is
  // looked for under the data type whose node data is `typeData`. False when there is none.
  bool Select(int32_t data, bool memberCommand = false, int32_t typeData = 0);
  HWND hwnd() const { return tree_; }

 private:
  static LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR id, DWORD_PTR self);
  bool OnNotify(const NMHDR& header, LRESULT* result);
  void OnSelected(HTREEITEM item);
  LibraryNode NodeOf(HTREEITEM item) const;
  HTREEITEM Find(int32_t data, bool memberCommand, int32_t typeData) const;
  int32_t DataOf(HTREEITEM item) const;
  void MakeImages();

  HWND tree_;
  HWND parent_;
  LibraryManager& libraries_;
  CMainFrame& frame_;
  SystemConfig& config_;
  RememberedLists& lists_;
  HIMAGELIST images_ = nullptr;
  bool haveSelection_ = false;  // selectedData_ names the node selected during this run
  int32_t selectedData_ = 0;
  bool selectedIsMember_ = false;
  int32_t selectedTypeData_ = 0;  // the data type above a selected member command
  bool rebuilding_ = false;
};

}  // namespace lumo
