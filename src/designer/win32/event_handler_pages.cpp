/*
 * Opens an event handler for editing: the binding finds or creates it with a snapshot taken
 * before, then its program set's page opens and the cursor goes to the handler's first body row.
 */
#include "designer/win32/event_handler_pages.h"

#include "designer/designer_state.h"
#include "designer/win32/window_designer.h"
#include "editor/win32/editor_view.h"
#include "shell/win32/main_frame.h"

namespace lumo::designer {

std::vector<uint8_t> EventHandlerPages::StateBefore(ItemId window) const {
  const ItemId set = WindowProgramSet(model_, window);
  std::vector<uint8_t> designer;
  // An open page of the window's program set wins at once; otherwise the last designer of this
  // window among the frame's views supplies the state.
  for (ViewContent* content : app_.frame().ViewContents()) {
    if (auto* page = dynamic_cast<EditorView*>(content)) {
      if (set.valid() && page->page().kind() == PageKind::kProgramSet && page->page().programSet() == set)
        return page->EditState();
    } else if (auto* d = dynamic_cast<WindowDesigner*>(content)) {
      if (d->window() == window) designer = d->EditState();
    }
  }
  // With neither open, a state is encoded from the window alone.
  return designer.empty() ? EncodeDesignerState(window, {}) : designer;
}

bool EventHandlerPages::GoToHandler(ItemId window, ItemId object, int32_t event) {
  HandlerTarget target;
  if (!binding_.GoTo(window, object, event, StateBefore(window), &target)) return false;
  EditorView* view = editor_.OpenPage(PageKind::kProgramSet, target.programSet);
  if (!view) return false;
  const Page& page = view->page();
  // The row passed is the body's first code row counted from the subprogram's first row; a handler
  // absent from the page gives false.
  for (int32_t i = 0; i < page.SubprogramCount(); ++i)
    if (page.SubprogramId(i) == target.handler)
      return view->ShowSubprogramRow(target.handler, page.SubprogramFirstCodeRow(i) - page.SubprogramFirstRow(i));
  return false;
}

}  // namespace lumo::designer
