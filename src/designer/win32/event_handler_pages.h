#pragma once
// Going to an event handler in the environment: the handler is found or created (one undo step,
// designer/event_binding.h) and its program set's page opens in the program editor with the
// cursor on the first row of the handler's body. The step's snapshot before is the state of the
// page of the window's program set when one is open, else that of the window's designer, so
// that undo returns to where the user was.
//
//   EventBinding binding(model, editor.session());
//   EventHandlerPages handlers(app, model, editor, binding);
//   handlers.GoToHandler(window, unit, kDefaultEvent);
#include "designer/event_binding.h"
#include "editor/win32/editor_page_views.h"
#include "shell/win32/lumo_app.h"

namespace lumo::designer {

class EventHandlerPages : public EventHandlers {
 public:
  EventHandlerPages(CLumoApp& app, const ProgramModel& model, ProgramEditor& editor, EventBinding& binding)
      : app_(app), model_(model), editor_(editor), binding_(binding) {}

  bool GoToHandler(ItemId window, ItemId object, int32_t event) override;

 private:
  // The view state the step starts from.
  std::vector<uint8_t> StateBefore(ItemId window) const;

  CLumoApp& app_;
  const ProgramModel& model_;
  ProgramEditor& editor_;
  EventBinding& binding_;
};

}  // namespace lumo::designer
