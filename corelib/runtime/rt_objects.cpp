/*
 * Carries property reads, property writes and method calls on windows, units and menu items from
 * compiled code to the run's WindowSystem, converting slot values to units::Value with ValueOf and
 * back with StoreValue. WindowRun is built once per run: its constructor maps each window, unit
 * and menu item to a name for messages, and each (object, event) pair to the index of its handler
 * function. The window system is made lazily on the first System call, which Require makes.
 * FireEvent runs handlers nested on the machine, and the first failure is reported once through
 * ReportFailure.
 */
#include "runtime/rt_objects.h"

#include <cmath>
#include <string_view>

#include "model/unit_record.h"
#include "base/le.h"
#include "programfile/event_completion.h"
#include "programfile/record_forms.h"
#include "runtime/rt_messages.h"

namespace lumo::rt {

namespace {

// For this command number, CallObjectMethod passes each given argument as its text from ValueText
// instead of converting it by kind.
constexpr int32_t kMethodPrint = 205;  // 写出: general-type arguments are written as their text

// Gives "对象" when the machine has no WindowRun; ObjectName gives the same for an object without a
// name.
std::string NameOf(Machine& m, uint32_t object) {
  return m.windows ? m.windows->ObjectName(object) : std::string("对象");
}

// A property or method value as the value of a slot of kind `kind` (a font as a record of
// `layout`). Values of another kind than the slot's are converted as far as they can be.
void StoreValue(Machine& m, const units::Value& v, Kind kind, int32_t layout, Slot* out) {
  // A date-time travels as a double like a number, so both read v.d; text and bytes share v.bytes.
  const bool number = v.kind == units::ValueKind::kDouble || v.kind == units::ValueKind::kDateTime;
  const bool bytes = v.kind == units::ValueKind::kText || v.kind == units::ValueKind::kBytes;
  switch (kind) {
    case Kind::kBool: out->i = (number ? v.d != 0 : v.i != 0) ? 1 : 0; return;
    // A double is truncated toward zero: 2.9 gives 2 and -2.9 gives -2.
    case Kind::kLong: out->l = number ? int64_t(v.d) : v.i; return;
    case Kind::kFloat: case Kind::kDouble: case Kind::kDateTime: out->d = number ? v.d : v.i; return;
    case Kind::kText: case Kind::kBin: {
      // A number becomes text through std::to_string, so 1.5 is stored as "1.500000" rather than
      // through NumberText.
      std::string text = bytes ? v.bytes : number ? std::to_string(v.d) : std::to_string(v.i);
      out->b = NewBytes(text.data(), int32_t(text.size()));
      return;
    }
    case Kind::kRecord: {
      Record* r = NewRecord(m.program.types, layout);
      const units::FontValue& f = v.font;
      // Fields are copied only from a font value into a layout of at least seven members;
      // otherwise the new record keeps the type's defaults.
      if (r->layout->kinds.size() >= 7 && v.kind == units::ValueKind::kFont) {
        Release(r->fields[0].b);  // the type's default name
        r->fields[0].b = NewBytes(f.name.data(), int32_t(f.name.size()));
        r->fields[1].i = f.size;
        r->fields[2].i = f.bold;
        r->fields[3].i = f.italic;
        r->fields[4].i = f.underline;
        r->fields[5].i = f.strikeout;
        r->fields[6].i = f.angle;
      }
      out->r = r;
      return;
    }
    // Every other kind gets the 32-bit field, a double truncated toward zero.
    default: out->i = number ? int32_t(v.d) : v.i; return;
  }
}

// The value of a slot of kind `kind` as a property or method value.
units::Value ValueOf(Kind kind, const Slot& s) {
  switch (kind) {
    case Kind::kBool: return units::Value::Bool(s.i != 0);
    // The 64-bit value goes out as a double, so values beyond 2^53 lose their lowest digits.
    case Kind::kLong: return units::Value::Double(double(s.l));
    case Kind::kFloat: case Kind::kDouble: return units::Value::Double(s.d);
    case Kind::kDateTime: return units::Value::DateTime(s.d);
    case Kind::kText: return units::Value::Text(std::string(View(s.b)));
    case Kind::kBin: return units::Value::Bytes(std::string(View(s.b)));
    case Kind::kRecord: {
      units::FontValue f;
      const Record* r = s.r;
      // A null record or a shorter layout gives a default FontValue.
      if (r && r->layout->kinds.size() >= 7) {
        f.name = std::string(View(r->fields[0].b));
        f.size = r->fields[1].i;
        f.bold = r->fields[2].i != 0;
        f.italic = r->fields[3].i != 0;
        f.underline = r->fields[4].i != 0;
        f.strikeout = r->fields[5].i != 0;
        f.angle = r->fields[6].i;
      }
      return units::Value::Font(std::move(f));
    }
    // Kinds whose value is not in the 32-bit field give 0.
    default: return units::Value::Int(InInt(kind) ? s.i : 0);
  }
}

}  // namespace

void GetObjectProperty(Machine& m, const NativeArgs& args, Slot* result) {
  // The context is the PropertyAccess attached to the call site by the compiler.
  const auto* p = static_cast<const PropertyAccess*>(args.context);
  WindowSystem* system = WindowRun::Require(m);
  // Require has already raised the run-time error; the result slot is left as it is.
  if (!system) return;
  const uint32_t object = uint32_t(args[0].i);
  units::Value value;
  std::string error;
  if (!system->GetProperty(object, p->property, &value, &error)) {
    m.Raise("不能读取“" + NameOf(m, object) + "”的属性“" + p->name + "”：" + error);
    return;
  }
  // The value is converted to the property's own kind and font layout, whatever kind the window
  // system returned.
  StoreValue(m, value, p->kind, p->layout, result);
}

void SetObjectProperty(Machine& m, const NativeArgs& args, Slot*) {
  const auto* p = static_cast<const PropertyAccess*>(args.context);
  WindowSystem* system = WindowRun::Require(m);
  if (!system) return;
  const uint32_t object = uint32_t(args[0].i);
  std::string error;
  // A copy, so substituting the zero record leaves the caller's argument untouched.
  Slot value = args[1];
  // A 字体 variable never written holds no record: it sets the type's defaults.
  if (args.KindOf(1) == Kind::kRecord && !value.r && p->layout >= 0) value.r = m.program.ZeroRecord(p->layout);
  if (!system->SetProperty(object, p->property, ValueOf(args.KindOf(1), value), &error))
    m.Raise("不能设置“" + NameOf(m, object) + "”的属性“" + p->name + "”：" + error);
}

void CallObjectMethod(Machine& m, const NativeArgs& args, Slot* result) {
  const auto* method = static_cast<const MethodAccess*>(args.context);
  WindowSystem* system = WindowRun::Require(m);
  if (!system) return;
  const uint32_t object = uint32_t(args[0].i);
  std::vector<units::Value> values;
  int32_t given = args.Count();
  while (given > 1 && args.Omitted(given - 1)) --given;  // omitted arguments at the end are absent
  // Slot 0 is the object. With four arguments whose last two are omitted, given becomes 2 and one
  // value is sent; an omitted argument before a given one is sent as Value::Omitted.
  for (int32_t i = 1; i < given; ++i) {
    const Kind kind = args.KindOf(i);
    if (args.Omitted(i)) values.push_back(units::Value::Omitted());
    else if (method->command == kMethodPrint) values.push_back(units::Value::Text(ValueText(kind, args[i])));
    else values.push_back(ValueOf(kind, args[i]));
  }
  units::Value value;
  std::string error;
  if (!system->CallMethod(object, method->command, values, &value, &error)) {
    m.Raise("不能调用“" + NameOf(m, object) + "”的方法“" + method->name + "”：" + error);
    return;
  }
  // A method without a result leaves the result slot untouched.
  if (method->resultKind != Kind::kVoid) StoreValue(m, value, method->resultKind, method->resultLayout, result);
}

void LoadWindowCommand(Machine& m, const NativeArgs& args, Slot* result) {
  // Only an object whose item id has the window kind passes; an omitted argument or a unit raises
  // the error.
  const bool isWindow = !args.Omitted(0) && args.KindOf(0) == Kind::kObject &&
                        ItemId(uint32_t(args[0].i)).kind() == kKindWindow;
  if (!isWindow) {
    m.Raise("“载入”的第一个参数必须是程序中的窗口。");
    return;
  }
  WindowSystem* system = WindowRun::Require(m);
  if (!system) return;
  // Owner 0 when the parent argument is omitted or is not an object.
  const uint32_t owner = !args.Omitted(1) && args.KindOf(1) == Kind::kObject ? uint32_t(args[1].i) : 0;
  std::string error;
  // The result is 1 only when LoadWindow succeeds.
  result->i = system->LoadWindow(uint32_t(args[0].i), owner, args.Int(2) != 0, &error) ? 1 : 0;
}

// ---- the run's windows

WindowRun::WindowRun(ProgramModel& model, const LibraryLookup& libs, Program& program, Machine& machine)
    : model_(model), libs_(libs), program_(program), machine_(machine) {
  // Maps subprogram id to function index, so that handlers_ stores indexes that FireEvent passes
  // to CallNested.
  std::map<uint32_t, int32_t> functionOf;
  for (size_t i = 0; i < program.functions.size(); ++i)
    functionOf[program.functions[i].subprogramId] = int32_t(i);
  const WindowTable& windows = model.windows();
  for (int32_t w = 0, n = windows.Count(); w < n; ++w) {
    const ItemId windowId = windows.IdAt(w);
    const WindowDef* window = windows.Find(windowId);
    if (!window) continue;
    names_[windowId.value] = window->name;
    // A program read from its source binds its handlers by name; a built one carries the
    // bindings in the records already.
    const UnitTable units = CompleteWindowEvents(model, *window);
    for (int32_t u = 0, count = units.Count(); u < count; ++u) {
      int32_t length = 0;
      const uint8_t* bytes = units.At(u, &length);
      const ItemId unitId = units.IdAt(u);
      if (unitId.tag() == kTagMenuItem) {
        // A menu item keeps the handler of its one event (被选择) in a field of its own.
        names_[unitId.value] = std::string(units.NameAt(u));
        // A negative offset means the menu item has no handler field; a handler is stored under
        // event 0.
        const int32_t at = bytes ? MenuClickHandlerOffset(bytes, length) : -1;
        if (at >= 0)
          if (auto it = functionOf.find(LoadLE32(bytes + at)); it != functionOf.end())
            handlers_[{unitId.value, 0}] = it->second;
        continue;
      }
      UnitRecord record;
      // A record that cannot be parsed is skipped: its unit gets neither a name nor handlers.
      if (!bytes || !UnitRecord::Parse(bytes, length, record)) continue;
      // The window's own record stands for the window.
      const uint32_t object = unitId.tag() == kTagWindowItself ? windowId.value : unitId.value;
      // The window's name has already been taken from its definition.
      if (object != windowId.value) names_[object] = record.name;
      for (const auto& [event, handler] : record.events)
        if (auto it = functionOf.find(handler); it != functionOf.end()) handlers_[{object, event}] = it->second;
    }
  }
}

WindowRun::~WindowRun() { Close(); }

void WindowRun::Close() {
  // CloseAll runs only when a system was made and has not been closed yet; closed_ keeps the
  // destructor from closing a second time.
  if (system_ && !closed_) system_->CloseAll();
  closed_ = true;
}

WindowSystem* WindowRun::System() {
  // asked_ is kept apart from system_, so a host that makes no window system is asked only once.
  if (!asked_) {
    asked_ = true;
    system_ = machine_.host.MakeWindowSystem(model_, *this);
  }
  return system_.get();
}

WindowSystem* WindowRun::Require(Machine& m) {
  // Null both when the machine has no WindowRun and when the host has no windows; both raise the
  // same error.
  WindowSystem* system = m.windows ? m.windows->System() : nullptr;
  if (!system) m.Raise("窗口程序只能在 Windows 中运行：本运行环境中没有窗口。");
  return system;
}

std::string WindowRun::ObjectName(uint32_t object) const {
  auto it = names_.find(object);
  return it != names_.end() && !it->second.empty() ? it->second : std::string("对象");
}

void WindowRun::ReportFailure() {
  // Only a failed machine is reported, and reported_ turns any later call into a no-op.
  if (reported_ || !machine_.failed) return;
  reported_ = true;
  machine_.host.ReportError(DescribeRunError(model_, libs_, program_, machine_.error));
}

bool WindowRun::FireEvent(uint32_t object, int32_t event, const std::vector<int32_t>& args, int32_t* result) {
  // Once the run has failed or ended, no handler runs and the event counts as unhandled.
  if (Ended()) return false;
  auto it = handlers_.find({object, event});
  if (it == handlers_.end()) return false;
  const Function& handler = program_.functions[size_t(it->second)];
  int32_t value = 0;
  const bool ran = machine_.CallNested(it->second, args, &value);
  // Checked before the result is used: a failing handler leaves *result unchanged and returns
  // false.
  if (machine_.failed) {
    // The run has ended: the message loop sees Ended and leaves.
    ReportFailure();
    return false;
  }
  // *result is written only when the handler ran, the caller asked for it, and the return kind is
  // held in the 32-bit field.
  if (ran && result && InInt(handler.returnKind)) *result = value;
  return ran;
}

bool WindowRun::Ended() const { return machine_.failed || machine_.ended; }

}  // namespace lumo::rt
