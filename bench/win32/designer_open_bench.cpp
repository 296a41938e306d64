// Opening a window of 500 units in the window designer, next to building the same window through
// the run time, in one process under the same display: the designer builds its live copy through
// the units' creation entry in design mode (every unit a real control, the z-order and
// design-mode passes), the run time through its window system. Both are timed until the window
// has been shown and painted. Prints both times and their ratio, and fails (exit code 1) when the
// designer takes more than 1.5 times as long. Run by `./lumo bench` under Wine.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "designer/designer_edits.h"
#include "designer/unit_defaults.h"
#include "designer/win32/unit_box.h"
#include "designer/win32/window_designer.h"
#include "libraries/model_library_lookup.h"
#include "programfile/program_import.h"
#include "records/core_library.h"
#include "runtime/rt_windows.h"
#include "units/new_unit_data.h"
#include "win32/units/unit_interface.h"
#include "win32/win32_host.h"

namespace {

constexpr int kUnits = 500;
constexpr int kDefaultRounds = 9;
constexpr double kAllowedRatio = 1.5;

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  return double(to.QuadPart - from.QuadPart) / double(f.QuadPart);
}

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

LRESULT CALLBACK PlainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }

class NoEvents : public lumo::rt::EventSink {
 public:
  bool FireEvent(uint32_t, int32_t, const std::vector<int32_t>&, int32_t*) override { return false; }
  bool Ended() const override { return false; }
};

// Opening only: no request reaches the edits.
class NoEdits : public lumo::designer::DesignerEdits {
 public:
  bool Apply(const lumo::designer::DesignerRequest&, lumo::designer::DesignerResult*) override { return false; }
  bool Editable() const override { return true; }
  bool CanStep(bool) const override { return false; }
  bool Step(bool) override { return false; }
};

// The designer's other collaborators, inert: nothing is previewed, no handler opened, no
// property table follows and no prompt is shown while a window opens.
struct InertServices : lumo::designer::PreviewHost,
                       lumo::designer::EventHandlers,
                       lumo::designer::DesignerWatcher,
                       lumo::designer::DesignerPrompt {
  bool ShowRunning(lumo::ProgramModel&, lumo::ItemId) override { return false; }
  void EnableFrame(bool) override {}
  void SetPrompt(const std::string&) override {}
  bool GoToHandler(lumo::ItemId, lumo::ItemId, int32_t) override { return false; }
  void DesignerChanged(lumo::designer::WindowDesigner&) override {}
  void DesignerClosing(lumo::designer::WindowDesigner&) override {}
  void FocusTable(lumo::designer::WindowDesigner&) override {}
  void ShowPrompt(const std::string&) override {}
};

// The window through the run time's window system: built, then shown and painted.
double RunTimeRound(lumo::ProgramModel& model, uint32_t window, std::string* error, double* building) {
  lumo::rt::Win32Host host("bench");
  NoEvents events;
  LARGE_INTEGER start, built, end;
  QueryPerformanceCounter(&start);
  std::unique_ptr<lumo::rt::WindowSystem> windows = host.MakeWindowSystem(model, events);
  if (!windows || !windows->LoadWindow(window, 0, false, error)) return -1;
  QueryPerformanceCounter(&built);
  Pump();
  QueryPerformanceCounter(&end);
  *building = Seconds(start, built);
  windows->CloseAll();
  Pump();
  return Seconds(start, end);
}

// The same window opened in a designer inside a view window: built, then shown and painted.
double DesignerRound(lumo::ProgramModel& model, lumo::ItemId window, double* building) {
  using namespace lumo::designer;
  lumo::CCoolDialogBar pane;  // never created: the unit box stays empty
  UnitBox box(pane, model);
  NoEdits edits;
  LibraryUnitDefaults defaults(lumo::kCoreLibrarySignature, &lumo::units::NewUnitData);
  HWND view = CreateWindowExW(0, L"LumoBenchView", L"designer", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 40, 1000,
                              760, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  LARGE_INTEGER start, built, end;
  QueryPerformanceCounter(&start);
  InertServices inert;
  WindowPreview preview(model, inert);
  auto designer = std::make_unique<WindowDesigner>(
      model, window, DesignerSettings{}, edits, DesignerServices{box, preview, inert, inert, defaults, inert}, [] {});
  designer->CreateWindowIn(view);
  QueryPerformanceCounter(&built);
  ShowWindow(view, SW_SHOW);
  UpdateWindow(view);
  Pump();
  QueryPerformanceCounter(&end);
  const bool ok = designer->built();
  designer.reset();
  DestroyWindow(view);
  Pump();
  *building = Seconds(start, built);
  return ok ? Seconds(start, end) : -1;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRounds;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = PlainProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = L"LumoBenchView";
  RegisterClassExW(&wc);
  // The designer creates units through the core library's unit interface, as in the DLL.
  lumo::units::win32::InstallUnitInterface();

  // One window of 500 units: buttons, edit boxes and labels in turns, on a grid.
  const char* kinds[] = {"按钮", "编辑框", "标签"};
  std::string text = "窗口：窗口1   左边：40    顶边：40    宽度：880   高度：1440\r\n";
  for (int i = 0; i < kUnits; ++i)
    text += std::string("窗口单元：单元") + std::to_string(i + 1) + "  类型：" + kinds[i % 3] +
            "  左边：" + std::to_string(4 + (i % 10) * 84) + "  顶边：" + std::to_string(4 + (i / 10) * 28) +
            "  宽度：80  高度：24\r\n";
  lumo::ProgramModel model;
  model.libraries.push_back("tamrin\r70A140DBBDB707F522344EEE0E783221\r2\r0\r系统核心支持库");
  model.libraryStates.emplace_back();
  model.libraryStates[0].info = lumo::corelib::Library();
  model.libraryStates[0].dataTypeCount = lumo::corelib::kTypeCount;
  lumo::ModelLibraryLookup libs(model);
  lumo::ImportError importError;
  if (!lumo::ImportProgramText(text, model, libs, &importError)) {
    std::printf("the benchmark's program does not import (line %d)\n", importError.line);
    return 2;
  }
  const lumo::ItemId window = model.windows().IdAt(0);

  std::vector<double> runTime, runBuilding, designer, designerBuilding;
  for (int round = 0; round < rounds; ++round) {
    std::string error;
    double b = 0;
    const double r = RunTimeRound(model, window.value, &error, &b);
    if (r < 0) {
      std::printf("the run time could not open the window: %s\n", error.c_str());
      return 2;
    }
    runTime.push_back(r);
    runBuilding.push_back(b);
    const double d = DesignerRound(model, window, &b);
    if (d < 0) {
      std::printf("the designer could not build the window\n");
      return 2;
    }
    designer.push_back(d);
    designerBuilding.push_back(b);
  }
  const double r = Median(runTime), d = Median(designer);
  const double ratio = d / r;
  std::printf("Opening a window of %d units (median of %d rounds): run time %.2f ms (%.2f ms building), "
              "designer %.2f ms (%.2f ms building), ratio %.2f (allowed %.1f)\n",
              kUnits, rounds, r * 1000, Median(runBuilding) * 1000, d * 1000, Median(designerBuilding) * 1000, ratio,
              kAllowedRatio);
  return ratio <= kAllowedRatio ? 0 : 1;
}
