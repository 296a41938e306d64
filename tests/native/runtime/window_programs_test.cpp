// Window programs run through the run time against a recording window system: it keeps the
// property values of every object, writes down what the program asks of it (载入, property
// writes, methods) and plays a script of user actions (typing into a unit, events) in its
// message loop. What the tests compare is that record.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "libraries/library_manager.h"
#include "model/unit_record.h"
#include "doc_examples.h"
#include "run_support.h"
#include "runtime/rt_launch.h"
#include "runtime/rt_objects.h"

namespace lumo::rt {
namespace {

// One user action of the script: text typed into a unit's property (`property` names it), or
// event `event` of an object with its arguments.
struct Step {
  // Name of the object the step acts on. RunMessageLoop turns it into an id through ids_, so it
  // must be a window or unit name that the constructor registered.
  std::string object;
  // Event number handed to FireEvent when eventName is empty. The tests use 0 for a button click
  // and 1 for a window's 可否被关闭. LoadWindow also fires event 0 on a window once it is loaded.
  int32_t event = 0;
  // Passed through unchanged as the event's arguments.
  std::vector<int32_t> args;
  std::string property;  // non-empty: set this own property of the object to `text`
  std::string text;
  std::string eventName;  // non-empty: the event by its name instead of `event`
};

// Renders a value for the log. Texts and bytes are written raw, logic values as 真/假 and left-out
// values as 省略. Doubles and date-times go through std::to_string, so they show six decimals. A
// font shows as 字体(name,size) with ",加粗" when bold; its name may be empty, as in 字体(,12,加粗). Every
// other kind prints its integer field.
std::string ValueString(const units::Value& v) {
  switch (v.kind) {
    case units::ValueKind::kText: case units::ValueKind::kBytes: return v.bytes;
    case units::ValueKind::kBool: return v.i ? "真" : "假";
    case units::ValueKind::kOmitted: return "省略";
    case units::ValueKind::kDouble: case units::ValueKind::kDateTime: return std::to_string(v.d);
    case units::ValueKind::kFont:
      return "字体(" + v.font.name + "," + std::to_string(v.font.size) + (v.font.bold ? ",加粗" : "") + ")";
    default: return std::to_string(v.i);
  }
}

// Window system that simulates windows in memory and logs what the program asks of it. The
// constructor registers every window and unit. LoadWindow marks a window's objects as loaded and
// seeds their geometry. Property reads and writes and method calls fail on objects that are not
// loaded. RunMessageLoop plays the shared script.
class RecordingWindows : public WindowSystem {
 public:
  // Registers each window under its own id with kWindowUnitType and as its own window. Ids are
  // found by name, so a later object with the same name replaces the earlier name-to-id entry.
  RecordingWindows(const ProgramModel& model, EventSink& events, const std::vector<Step>& script, std::string& log)
      : model_(model), events_(events), script_(script), log_(log) {
    const WindowTable& windows = model.windows();
    for (int32_t w = 0; w < windows.Count(); ++w) {
      const WindowDef* window = windows.Find(windows.IdAt(w));
      Add(windows.IdAt(w), window->name, kWindowUnitType, windows.IdAt(w));
      for (int32_t u = 0; u < window->units.Count(); ++u) {
        int32_t length = 0;
        const uint8_t* bytes = window->units.At(u, &length);
        UnitRecord record;
        // The window's own record and any record that fails to parse are not registered as units.
        if (window->units.IdAt(u).tag() != kTagWindowItself && UnitRecord::Parse(bytes, length, record))
          Add(window->units.IdAt(u), record.name, record.type, windows.IdAt(w));
      }
    }
  }

  bool LoadWindow(uint32_t window, uint32_t owner, bool modal, std::string* error) override {
    // An id that is not one of the model's windows is refused with an error text. Nothing is
    // logged.
    if (!model_.windows().Find(window)) {
      *error = "没有这个窗口。";
      return false;
    }
    // The log line is "载入 name", plus " 属于 owner" when owner is nonzero and " 对话框" when modal.
    log_ += "载入 " + names_[window] + (owner ? " 属于 " + names_[owner] : "") + (modal ? " 对话框" : "") + "\n";
    // This also loads the window itself, because Add recorded each window as belonging to itself.
    for (const auto& [id, w] : windowOf_)
      if (w == window) loaded_.insert(id);
    // Position and size come from the records.
    const UnitTable& units = model_.windows().Find(window)->units;
    for (int32_t u = 0; u < units.Count(); ++u) {
      int32_t length = 0;
      const uint8_t* bytes = units.At(u, &length);
      UnitRecord r;
      if (!UnitRecord::Parse(bytes, length, r)) continue;
      // The window's own record carries the window's geometry, so it is stored under the window id
      // rather than a unit id.
      const uint32_t object = units.IdAt(u).tag() == kTagWindowItself ? window : units.IdAt(u).value;
      const int32_t geometry[] = {r.left, r.top, r.width, r.height};
      // geometry[k] is stored under property kPropLeft - k. Left, top, width and height therefore
      // land at kPropLeft, kPropLeft-1, -2 and -3. The values are written directly, not through
      // SetProperty, so they leave no log lines.
      for (int32_t k = 0; k < 4; ++k) values_[{object, kPropLeft - k}] = units::Value::Int(geometry[k]);
    }
    // Fired only after the objects are loaded and their geometry is stored, so the creation
    // handler can read and set properties.
    Fire(window, 0, {});  // 创建完毕
    // A modal load plays script steps before returning, which is why the handler that opened the
    // window waits. A non-modal load returns at once, and its events play when the loop runs
    // later.
    if (modal) RunMessageLoop();
    return true;
  }
  bool IsLoaded(uint32_t object) override { return loaded_.count(object) != 0; }
  // An unloaded object is an error. Otherwise a stored value wins. A property never stored reads
  // as its type's library default when its number is non-negative, and as integer 0 when it is
  // negative.
  bool GetProperty(uint32_t object, int32_t property, units::Value* value, std::string* error) override {
    if (!IsLoaded(object)) {
      *error = "对象尚未载入。";
      return false;
    }
    auto it = values_.find({object, property});
    if (it != values_.end()) *value = it->second;
    else *value = property >= 0 ? units::DefaultValue(LibraryTypeIndexOf(types_[object]), property) : units::Value::Int(0);
    return true;
  }
  bool SetProperty(uint32_t object, int32_t property, const units::Value& value, std::string* error) override {
    if (!IsLoaded(object)) {
      *error = "对象尚未载入。";
      return false;
    }
    // Negative width or height is the only value refused. The error text reaches the program's
    // run-time report, as in the 尺寸不能为负数 case.
    if ((property == kPropWidth || property == kPropHeight) && value.i < 0) {
      *error = "尺寸不能为负数。";
      return false;
    }
    // Logged before storing, by property name when the object's type lists the number, otherwise
    // by the number itself.
    log_ += "置 " + names_[object] + "." + PropertyName(object, property) + " = " + ValueString(value) + "\n";
    values_[{object, property}] = value;
    return true;
  }
  // Every call is logged as "方法 name.number(args)". The commands 196, 199, 200 and 201 act on a
  // per-object item list; any other command is only logged and leaves *result as it was.
  bool CallMethod(uint32_t object, int32_t command, const std::vector<units::Value>& args, units::Value* result,
                  std::string* error) override {
    if (!IsLoaded(object)) {
      *error = "对象尚未载入。";
      return false;
    }
    std::string line = "方法 " + names_[object] + "." + std::to_string(command) + "(";
    for (size_t i = 0; i < args.size(); ++i) line += (i ? "," : "") + ValueString(args[i]);
    log_ += line + ")\n";
    // The first call on any object creates its empty item list.
    std::vector<std::string>& items = items_[object];
    switch (command) {
      // Appends the first argument's text and returns its zero-based index, so the first item
      // added returns 0. args.at throws if no argument was passed.
      case 196: items.push_back(args.at(0).bytes); *result = units::Value::Int(int32_t(items.size()) - 1); break;
      case 199: items.clear(); break;
      case 200: *result = units::Value::Int(int32_t(items.size())); break;
      // Returns the item at a zero-based index, or empty text when the index is out of range.
      // After adding 甲 and 乙, an index of 1 gives 乙.
      case 201: {
        const int32_t i = args.at(0).i;
        *result = units::Value::Text(i >= 0 && size_t(i) < items.size() ? items[size_t(i)] : "");
        break;
      }
      default: break;
    }
    return true;
  }
  void RunMessageLoop() override {
    // next_ is kept across calls, so a loop nested inside a modal LoadWindow and the outer loop
    // share one position. With {click, close 窗口2}, the outer loop plays the click. Its handler's
    // modal load plays the close inside the nested loop. The outer loop then finds the script
    // finished.
    while (next_ < script_.size() && !events_.Ended()) {
      const Step& step = script_[next_++];
      const uint32_t object = ids_[step.object];
      // Typed text is stored directly without SetProperty. That means no log line, no loaded check
      // and no event.
      if (!step.property.empty()) {
        values_[{object, OwnProperty(object, step.property)}] = units::Value::Text(step.text);
        continue;
      }
      // An event given by name is resolved through the object's type's event list.
      Fire(object, step.eventName.empty() ? step.event : EventNumber(object, step.eventName), step.args);
    }
  }
  // Only recorded; no window state is cleared.
  void CloseAll() override { log_ += "全部关闭\n"; }

 private:
  void Add(uint32_t id, const std::string& name, DataTypeCode type, uint32_t window) {
    names_[id] = name;
    ids_[name] = id;
    types_[id] = type;
    windowOf_[id] = window;
  }
  // The result starts at -1 and is logged as a number. A line is written only when FireEvent
  // reports the event handled, so events without a handler leave no trace.
  void Fire(uint32_t object, int32_t event, const std::vector<int32_t>& args) {
    int32_t result = -1;
    const bool handled = events_.FireEvent(object, event, args, &result);
    if (handled) log_ += "事件 " + names_[object] + "." + std::to_string(event) + " 结果 " + std::to_string(result) + "\n";
  }
  const DataTypeDesc& TypeOf(uint32_t object) {
    // The object's type is looked up in the program library at index 0, through the stored type
    // code.
    return LibraryManager::ProgramLibrary(model_, 0)->types[LibraryTypeIndexOf(types_[object])];
  }
  // Linear search matching each property entry's number against `property`. The decimal number is
  // the fallback when no entry matches.
  std::string PropertyName(uint32_t object, int32_t property) {
    const DataTypeDesc& type = TypeOf(object);
    for (int32_t i = 0; i < type.propertyCount; ++i)
      if (PropertyNumberOfEntry(i) == property) return type.properties[i].name;
    return std::to_string(property);
  }
  // The property number of the property named `name` of an object's type.
  int32_t OwnProperty(uint32_t object, const std::string& name) {
    const DataTypeDesc& type = TypeOf(object);
    for (int32_t i = 0; i < type.propertyCount; ++i)
      if (name == type.properties[i].name) return PropertyNumberOfEntry(i);
    // An unknown name records a non-fatal test failure and yields property 0, so the run goes on.
    ADD_FAILURE() << "no property " << name;
    return 0;
  }
  // The number of the own event named `name` of an object's type.
  int32_t EventNumber(uint32_t object, const std::string& name) {
    const DataTypeDesc& type = TypeOf(object);
    // Unlike properties, the event number is the entry's index itself.
    for (int32_t i = 0; i < type.eventCount; ++i)
      if (name == type.events[i].name) return i;
    ADD_FAILURE() << "no event " << name;
    return 0;
  }

  // All four are references. The WindowHost that owns script and log must outlive this object.
  const ProgramModel& model_;
  EventSink& events_;
  const std::vector<Step>& script_;
  std::string& log_;
  // Index of the next script step to play.
  size_t next_ = 0;
  std::map<uint32_t, std::string> names_;
  std::map<std::string, uint32_t> ids_;
  std::map<uint32_t, DataTypeCode> types_;
  std::map<uint32_t, uint32_t> windowOf_;
  std::set<uint32_t> loaded_;
  // Stored property values, keyed by object id and property number. Reads fall back to defaults
  // when a key is absent.
  std::map<std::pair<uint32_t, int32_t>, units::Value> values_;
  // Item lists of objects whose methods 196 to 201 were called.
  std::map<uint32_t, std::vector<std::string>> items_;
};

// Host whose window system is a RecordingWindows bound to this host's script and log. Run-time
// reports are appended to the log after a 报告： prefix; the report text brings its own line ends.
class WindowHost : public CapturingHost {
 public:
  std::vector<Step> script;
  std::string log;
  void ReportError(std::string_view text) override { log += "报告：" + std::string(text); }
  std::unique_ptr<WindowSystem> MakeWindowSystem(const ProgramModel& model, EventSink& events) override {
    return std::make_unique<RecordingWindows>(model, events, script, log);
  }
};

// Launches a program text with the script; what the program printed and the window system
// recorded, then the exit code.
std::string RunWindowProgram(const std::string& text, const std::vector<Step>& script) {
  ProgramModel model;
  std::string error;
  // On an import failure the result is the error text alone, with no exit code line.
  if (!ImportWithCoreLibrary(text, model, &error)) return error;
  ModelLibraryLookup libs(model);
  WindowHost host;
  // Copied before launching, because the window system binds to host.script by reference when it
  // is made.
  host.script = script;
  const int32_t code = LaunchProgram(model, libs, host, {});
  // Printed output comes first and the window log second, whatever order they happened in,
  // followed by the exit code.
  return host.output + host.log + "退出码：" + std::to_string(code) + "\n";
}

// The start window with a button, an edit box, a label and a list box.
constexpr const char kStartWindow[] =
    "窗口：_启动窗口  左边：50  顶边：50  宽度：380  高度：250\r\n"
    "窗口单元：按钮1  类型：按钮  左边：10  顶边：20  宽度：80  高度：24\r\n"
    "窗口单元：编辑框1  类型：编辑框  左边：10  顶边：60  宽度：200  高度：24\r\n"
    "窗口单元：标签1  类型：标签  左边：10  顶边：100  宽度：200  高度：24\r\n"
    "窗口单元：列表框1  类型：列表框  左边：10  顶边：130  宽度：200  高度：80\r\n";

std::string StartWindowProgram(const std::string& code) {
  // `code` becomes the window program set of kStartWindow's window.
  return std::string(kStartWindow) + "\r\n窗口程序集：窗口程序集1\r\n" + code;
}

// A program text does not carry the units' flags: imported units start as new units of their
// types do, so that a built program shows them.
TEST(WindowPrograms, ImportedUnitsStartVisibleAsNewUnits) {
  ProgramModel model;
  std::string error;
  ASSERT_TRUE(ImportWithCoreLibrary(
      "窗口：窗口1   左边：0  顶边：0  宽度：200  高度：100\r\n"
      "窗口单元：按钮1  类型：按钮  左边：1  顶边：1  宽度：80  高度：24\r\n"
      "窗口单元：标签1  类型：标签  左边：1  顶边：30  宽度：80  高度：24\r\n"
      "窗口单元：时钟1  类型：时钟  左边：1  顶边：60  宽度：26  高度：26\r\n",
      model, &error))
      << error;
  // The imported text has one window, so it is at index 0.
  const WindowDef* window = model.windows().Find(model.windows().IdAt(0));
  ASSERT_TRUE(window);
  struct Want {
    const char* name;
    uint32_t flags;
  };
  // A button takes the focus; a label (takes none) is only visible; a timer (functional) is neither.
  const Want wants[] = {{"按钮1", 5}, {"标签1", 1}, {"时钟1", 0}};
  for (const Want& w : wants) {
    bool found = false;
    // Index 0 is skipped. Each unit is expected to carry its index in the unit table as its tab
    // order.
    for (int32_t i = 1; i < window->units.Count(); ++i) {
      int32_t length = 0;
      const uint8_t* rec = window->units.At(i, &length);
      UnitRecord u;
      ASSERT_TRUE(UnitRecord::Parse(rec, length, u));
      if (u.name != w.name) continue;
      found = true;
      EXPECT_EQ(u.flags, w.flags) << w.name;
      EXPECT_EQ(u.tabOrder, i) << w.name;
    }
    EXPECT_TRUE(found) << w.name;
  }
}

TEST(WindowPrograms, HandlersReachUnitsPropertiesAndMethods) {
  // Event 0 of 按钮1, the click that the _按钮1_被单击 handlers answer.
  const Step click{"按钮1", 0};
  struct Case {
    const char* name;
    std::string code;
    std::vector<Step> script;
    const char* expected;
  } cases[] = {
      {"a counter button; a unit passed to a subprogram",
       "程序集容器：次数  数据类型：整数型\r\n\r\n"
       "子程序：_按钮1_被单击\r\n次数 ＝ 次数 ＋ 1\r\n改标题 (按钮1, “点了” ＋ 到文本 (次数) ＋ “次”)\r\n\r\n"
       "子程序：改标题\r\n参数：钮  数据类型：按钮\r\n参数：文本  数据类型：文本型\r\n钮.标题 ＝ 文本\r\n",
       {click, click},
       "载入 _启动窗口\n置 按钮1.标题 = 点了1次\n事件 按钮1.0 结果 -1\n置 按钮1.标题 = 点了2次\n事件 按钮1.0 结果 -1\n"
       "全部关闭\n退出码：0\n"},
      {"an edit box echoed into the window title",
       "子程序：_按钮1_被单击\r\n_启动窗口.标题 ＝ 编辑框1.内容 ＋ “!”\r\n",
       {{"编辑框1", 0, {}, "内容", "你好"}, click},
       "载入 _启动窗口\n置 _启动窗口.标题 = 你好!\n事件 按钮1.0 结果 -1\n全部关闭\n退出码：0\n"},
      {"list methods with results",
       "子程序：__启动窗口_创建完毕\r\n列表框1.加入项目 (“甲”, )\r\n列表框1.加入项目 (“乙”, )\r\n"
       "标签1.标题 ＝ 到文本 (列表框1.取项目数 ()) ＋ 列表框1.取项目文本 (1)\r\n",
       {},
       "载入 _启动窗口\n方法 列表框1.196(甲)\n方法 列表框1.196(乙)\n方法 列表框1.200()\n方法 列表框1.201(1)\n"
       "置 标签1.标题 = 2乙\n事件 _启动窗口.0 结果 -1\n全部关闭\n退出码：0\n"},
      {"arguments left out in the middle of a method call reach it as left out",
       "子程序：_按钮1_被单击\r\n按钮1.移动 (, , 90, )\r\n",
       {click},
       "载入 _启动窗口\n方法 按钮1.188(省略,省略,90)\n事件 按钮1.0 结果 -1\n全部关闭\n退出码：0\n"},
      {"a logic result that refuses to close",
       "程序集容器：次数  数据类型：整数型\r\n\r\n"
       "子程序：__启动窗口_可否被关闭  返回值类型：逻辑型\r\n次数 ＝ 次数 ＋ 1\r\n返回 (次数 ＞ 1)\r\n",
       {{"_启动窗口", 1}, {"_启动窗口", 1}},
       "载入 _启动窗口\n事件 _启动窗口.1 结果 0\n事件 _启动窗口.1 结果 1\n全部关闭\n退出码：0\n"},
      {"rectangles and fonts as variables",
       "子程序：_按钮1_被单击\r\n局部容器：框  数据类型：矩形\r\n局部容器：字  数据类型：字体\r\n"
       "框.宽度 ＝ 30\r\n字 ＝ 编辑框1.字体\r\n字.字体大小 ＝ 字.字体大小 ＋ 3\r\n字.加粗 ＝ 真\r\n"
       "编辑框1.字体 ＝ 字\r\n标签1.标题 ＝ 到文本 (框.宽度) ＋ 到文本 (编辑框1.字体.字体大小)\r\n",
       {click},
       "载入 _启动窗口\n置 编辑框1.字体 = 字体(,12,加粗)\n置 标签1.标题 = 3012\n事件 按钮1.0 结果 -1\n全部关闭\n退出码：0\n"},
      {"new rectangles and fonts start with the types' defaults, read or written",
       "子程序：_按钮1_被单击\r\n局部容器：框  数据类型：矩形\r\n局部容器：字  数据类型：字体\r\n"
       "局部容器：另  数据类型：字体\r\n框.左边 ＝ 5\r\n另.加粗 ＝ 真\r\n"
       "标签1.标题 ＝ 到文本 (框.左边) ＋ “,” ＋ 到文本 (框.宽度) ＋ “,” ＋ 到文本 (框.高度) ＋ “,” ＋ 字.字体名称 ＋ "
       "到文本 (字.字体大小)\r\n编辑框1.字体 ＝ 字\r\n按钮1.字体 ＝ 另\r\n",
       {click},
       "载入 _启动窗口\n置 标签1.标题 = 5,100,100,宋体9\n置 编辑框1.字体 = 字体(宋体,9)\n"
       "置 按钮1.字体 = 字体(宋体,9,加粗)\n事件 按钮1.0 结果 -1\n全部关闭\n退出码：0\n"},
      {"结束 in a handler ends the run",
       "子程序：_按钮1_被单击\r\n结束 ()\r\n",
       {click, click},
       "载入 _启动窗口\n事件 按钮1.0 结果 -1\n全部关闭\n退出码：0\n"},
  };
  // Each case runs with the start window; its name labels any mismatch.
  for (const Case& c : cases) EXPECT_EQ(RunWindowProgram(StartWindowProgram(c.code), c.script), c.expected) << c.name;
}


// Two windows: the start window with a button, and 窗口2 with a label. `first` and `second`
// are the code of their window program sets.
std::string TwoWindows(const std::string& first, const std::string& second) {
  // The two windows get separate window program sets, so each window's handlers live beside its
  // own window.
  return "窗口：_启动窗口  左边：50  顶边：50  宽度：380  高度：250\r\n"
         "窗口单元：按钮1  类型：按钮  左边：10  顶边：20  宽度：80  高度：24\r\n"
         "窗口：窗口2  左边：0  顶边：0  宽度：200  高度：100\r\n"
         "窗口单元：标签2  类型：标签  左边：10  顶边：10  宽度：100  高度：24\r\n"
         "\r\n窗口程序集：窗口程序集1\r\n" + first + "\r\n窗口程序集：窗口程序集2\r\n" + second;
}

TEST(WindowPrograms, LoadOpensAnotherWindowAndErrorsEndTheRun) {
  const Step click{"按钮1", 0};
  // Creation handler of 窗口2, shared by the cases that load it.
  const std::string secondCreated = "子程序：_窗口2_创建完毕\r\n标签2.标题 ＝ “第二个”\r\n";
  struct Case {
    const char* name;
    std::string text;
    std::vector<Step> script;
    const char* expected;
  } cases[] = {
      {"a modal window whose events run while the handler that opened it waits",
       TwoWindows("子程序：_按钮1_被单击\r\n如果真 (载入 (窗口2, _启动窗口, 真))\r\n"
                  "    _启动窗口.标题 ＝ 窗口2.标签2.标题\r\n如果真结束\r\n",
                  secondCreated + "\r\n子程序：_窗口2_可否被关闭  返回值类型：逻辑型\r\n"
                                  "标签2.标题 ＝ “关闭了”\r\n返回 (真)\r\n"),
       {click, {"窗口2", 1}},
       "载入 _启动窗口\n载入 窗口2 属于 _启动窗口 对话框\n置 标签2.标题 = 第二个\n事件 窗口2.0 结果 -1\n"
       "置 标签2.标题 = 关闭了\n事件 窗口2.1 结果 1\n置 _启动窗口.标题 = 关闭了\n事件 按钮1.0 结果 -1\n全部关闭\n退出码：0\n"},
      {"a start subprogram that opens a window: the message loop runs after it",
       TwoWindows("", "子程序：_启动子程序  返回值类型：整数型\r\n载入 (窗口2, , 假)\r\n返回 (0)\r\n\r\n" +
                          secondCreated + "\r\n子程序：_窗口2_可否被关闭  返回值类型：逻辑型\r\n标签2.标题 ＝ “关闭”\r\n返回 (真)\r\n"),
       {{"窗口2", 1}},
       "载入 窗口2\n置 标签2.标题 = 第二个\n事件 窗口2.0 结果 -1\n置 标签2.标题 = 关闭\n事件 窗口2.1 结果 1\n全部关闭\n退出码：0\n"},
      {"a value the window system refuses ends the run with one report",
       TwoWindows("子程序：_按钮1_被单击\r\n按钮1.宽度 ＝ -5\r\n", ""),
       {click, click},
       "载入 _启动窗口\n报告：运行时错误：不能设置“按钮1”的属性“宽度”：尺寸不能为负数。\n子程序：_按钮1_被单击\n"
       "语句：_启动窗口.按钮1.宽度 ＝ -5\n全部关闭\n退出码：1\n"},
      {"an error in a handler inside a modal window is reported once",
       TwoWindows("子程序：_按钮1_被单击\r\n载入 (窗口2, , 真)\r\n_启动窗口.标题 ＝ “不会执行”\r\n",
                  "子程序：_窗口2_创建完毕\r\n局部容器：组  数据类型：整数型  数组：2\r\n组 [3] ＝ 1\r\n"),
       {click},
       "载入 _启动窗口\n载入 窗口2 对话框\n报告：运行时错误：数组下标超出范围：下标为 3，有效范围为 1 到 2。\n"
       "子程序：_窗口2_创建完毕\n语句：组[3] ＝ 1\n全部关闭\n退出码：1\n"},
      {"a unit of a window that is not open",
       TwoWindows("子程序：_按钮1_被单击\r\n窗口2.标签2.标题 ＝ “?”\r\n", ""),
       {click},
       "载入 _启动窗口\n报告：运行时错误：不能设置“标签2”的属性“标题”：对象尚未载入。\n子程序：_按钮1_被单击\n"
       "语句：窗口2.标签2.标题 ＝ “?”\n全部关闭\n退出码：1\n"},
      {"a method of the database units, which are not available yet",
       "窗口：_启动窗口  左边：0  顶边：0  宽度：200  高度：100\r\n"
       "窗口单元：按钮1  类型：按钮  左边：10  顶边：10  宽度：80  高度：24\r\n"
       "窗口单元：外部数据库1  类型：外部数据库  左边：10  顶边：40  宽度：32  高度：32\r\n"
       "\r\n窗口程序集：窗口程序集1\r\n子程序：_按钮1_被单击\r\n外部数据库1.关闭 ()\r\n",
       {click},
       "载入 _启动窗口\n报告：运行时错误：外部数据库和外部记录集目前尚不能在运行时使用，不能调用方法“关闭”。\n"
       "子程序：_按钮1_被单击\n语句：_启动窗口.外部数据库1.关闭()\n全部关闭\n退出码：1\n"},
  };
  // Each case brings its complete program text and script.
  for (const Case& c : cases) EXPECT_EQ(RunWindowProgram(c.text, c.script), c.expected) << c.name;
}

// The window programs of docs/language.md with their actions ("对象 事件名", or "对象 属性名
// 文本" for text the user types into a unit): each prints its ```output block.
TEST(WindowPrograms, TheGuidesWindowExamplesPrintWhatItShows) {
  int32_t count = 0;
  // Only examples marked as window programs are run. The others are counted out by the continue.
  for (const DocExample& e : DocExamples(ReadDoc("language.md"))) {
    if (!e.window) continue;
    ++count;
    std::vector<Step> script;
    std::istringstream lines(e.actions);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      Step step;
      std::string second;
      // The first two words are read. If a third word follows, the second names a property and the
      // third is the typed text, cut at its first whitespace. Otherwise the second word is an
      // event name.
      words >> step.object >> second;
      if (words >> step.text) step.property = second;
      else step.eventName = second;
      script.push_back(step);
    }
    ProgramModel model;
    std::string error;
    ASSERT_TRUE(ImportWithCoreLibrary(e.program, model, &error)) << error << " language.md line " << e.line;
    ModelLibraryLookup libs(model);
    WindowHost host;
    host.script = script;
    // The exit code is not checked; only the printed text is compared.
    LaunchProgram(model, libs, host, {});
    std::string printed;
    // Carriage returns are dropped so console line ends compare equal to the doc's output block.
    for (char c : host.output)
      if (c != '\r') printed += c;
    EXPECT_EQ(printed, e.output) << "language.md line " << e.line << "\n" << host.log;
  }
  // Fails if the guide has no window examples, so the loop cannot pass by checking nothing.
  EXPECT_GT(count, 0);
}

TEST(WindowPrograms, WithoutWindowsAWindowIsAnErrorWhereItIsNeeded) {
  ProgramModel model;
  std::string error;
  ASSERT_TRUE(ImportWithCoreLibrary(TwoWindows("", "子程序：_启动子程序\r\n输出调试文本 (“前”)\r\n"
                                                   "载入 (窗口2, , 假)\r\n输出调试文本 (“后”)\r\n"),
                                    model, &error))
      << error;
  ModelLibraryLookup libs(model);
  // Only ReportError is overridden, so the report follows 前 in the same output. 后 never prints
  // because the failed 载入 ends the run.
  struct ReportingHost : CapturingHost {
    void ReportError(std::string_view text) override { output += "报告：" + std::string(text); }
  } host;
  // A launch ended by this error returns kLaunchFailedExitCode rather than the program's return
  // value.
  EXPECT_EQ(LaunchProgram(model, libs, host, {}), kLaunchFailedExitCode);
  EXPECT_EQ(host.output, "前\n报告：运行时错误：窗口程序只能在 Windows 中运行：本运行环境中没有窗口。\n子程序：_启动子程序\n"
                         "语句：载入(窗口2, , 假)\n");
}

}  // namespace
}  // namespace lumo::rt
