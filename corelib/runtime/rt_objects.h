#pragma once
// Windows, window units and menu items while a program runs: their properties and methods
// reached through the run's WindowSystem, 载入, and the events that the window system hands
// back to the program's handler subprograms.
//
// A window or unit is a value of kind kObject (its item identifier). The compiler turns
// `编辑框1.内容` into a call of GetObjectProperty or SetObjectProperty with a PropertyAccess as
// its context, a method call into CallObjectMethod with a MethodAccess.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "language/library_lookup.h"
#include "model/program_model.h"
#include "runtime/rt_machine.h"
#include "runtime/rt_windows.h"

namespace lumo::rt {

// A property of a window-unit type or of 菜单 as a call site's context.
struct PropertyAccess {
  int32_t property = 0;  // the window system's property number (rt_windows.h)
  Kind kind = Kind::kVoid;  // the kind of its value in a slot
  int32_t layout = -1;   // the 字体 record layout when the value is a font
  std::string name;      // GBK, for messages
};

// A method (a member command of the core library) as a call site's context.
struct MethodAccess {
  int32_t command = 0;
  Kind resultKind = Kind::kVoid;
  int32_t resultLayout = -1;
  std::string name;
};

// args: the object. Reads the property into the result.
void GetObjectProperty(Machine& m, const NativeArgs& args, Slot* result);
// args: the object and the value (of the property's kind).
void SetObjectProperty(Machine& m, const NativeArgs& args, Slot* result);
// args: the object, then the method's arguments (an omitted one has kind kVoid).
void CallObjectMethod(Machine& m, const NativeArgs& args, Slot* result);
// 载入 (core command 77): 欲载入的窗口, ［父窗口］, 是否采用对话框方式. 真 when the window opened.
void LoadWindowCommand(Machine& m, const NativeArgs& args, Slot* result);

// The windows of one run and the event sink of its window system. The window system is made
// by the host when a window is first needed; a host without windows makes none, and what
// needs a window then ends the run with an error that says so.
class WindowRun : public EventSink {
 public:
  WindowRun(ProgramModel& model, const LibraryLookup& libs, Program& program, Machine& machine);
  ~WindowRun() override;

  // The window system, made on first call; null when the host has no windows.
  WindowSystem* System();
  // The window system, or null after raising the run-time error that windows exist only on
  // Windows.
  static WindowSystem* Require(Machine& m);
  // Whether a window system was made during the run.
  bool Made() const { return system_ != nullptr; }
  // Closes every window that is left (once; also when the run is destroyed).
  void Close();
  // The name of a window, unit or menu item for messages ("对象" when it has none).
  std::string ObjectName(uint32_t object) const;

  // The run-time error of the machine, reported through the host once (by whichever part of
  // the run sees it first).
  void ReportFailure();
  bool Reported() const { return reported_; }

  bool FireEvent(uint32_t object, int32_t event, const std::vector<int32_t>& args,
                 int32_t* result) override;
  bool Ended() const override;

 private:
  ProgramModel& model_;
  const LibraryLookup& libs_;
  Program& program_;
  Machine& machine_;
  bool asked_ = false;
  bool reported_ = false;
  bool closed_ = false;
  std::unique_ptr<WindowSystem> system_;
  std::map<std::pair<uint32_t, int32_t>, int32_t> handlers_;  // (object, event) -> function
  std::map<uint32_t, std::string> names_;
};

}  // namespace lumo::rt
