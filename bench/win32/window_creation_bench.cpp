// Opening a window of 200 units through the run time, next to the same 200 Win32 controls
// created directly with CreateWindowEx, in one process under the same display: prints both
// times and their ratio, and fails (exit code 1) when the run time takes more than twice as
// long. Run by `./lumo bench` under Wine.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "libraries/model_library_lookup.h"
#include "programfile/program_import.h"
#include "records/core_library.h"
#include "runtime/rt_windows.h"
#include "win32/win32_host.h"

namespace {

constexpr int kUnits = 200;
constexpr int kDefaultRounds = 15;
constexpr double kAllowedRatio = 2.0;

// The unit at position i: a button, an edit box or a label, in turns, on a grid.
struct UnitPlace {
  const char* type;       // the unit type's name (GBK)
  const wchar_t* cls;     // the Win32 class the direct program uses
  DWORD style;
  int left, top, width, height;
};

UnitPlace PlaceOf(int i) {
  static const UnitPlace kinds[] = {
      {"按钮", L"BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 80, 24},
      {"编辑框", L"EDIT", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 80, 24},
      {"标签", L"STATIC", WS_CHILD | WS_VISIBLE, 0, 0, 80, 24},
  };
  UnitPlace p = kinds[i % 3];
  p.left = 4 + (i % 10) * 84;
  p.top = 4 + (i / 10) * 28;
  return p;
}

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

// The direct program: a top-level window, 200 controls with the GUI font and their texts,
// shown and painted, then destroyed.
double DirectRound() {
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  HWND top = CreateWindowExW(0, L"LumoBenchDirect", L"direct", WS_OVERLAPPEDWINDOW, 40, 40, 880, 640,
                             nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  for (int i = 0; i < kUnits; ++i) {
    const UnitPlace p = PlaceOf(i);
    HWND c = CreateWindowExW(p.cls == std::wstring(L"EDIT") ? WS_EX_CLIENTEDGE : 0, p.cls,
                             (L"单元" + std::to_wstring(i + 1)).c_str(), p.style, p.left, p.top,
                             p.width, p.height, top, HMENU(INT_PTR(167 + 50 * i)),
                             GetModuleHandleW(nullptr), nullptr);
    SendMessageW(c, WM_SETFONT, WPARAM(font), FALSE);
  }
  ShowWindow(top, SW_SHOW);
  UpdateWindow(top);
  Pump();
  QueryPerformanceCounter(&end);
  DestroyWindow(top);
  Pump();
  return Seconds(start, end);
}

class NoEvents : public lumo::rt::EventSink {
 public:
  bool FireEvent(uint32_t, int32_t, const std::vector<int32_t>&, int32_t*) override { return false; }
  bool Ended() const override { return false; }
};

// The same window as a program's window, opened through the run time's window system.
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

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // The number of rounds may be given (a trace of one round, say); 15 by default.
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRounds;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = PlainProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = L"LumoBenchDirect";
  RegisterClassExW(&wc);

  // The program: one window with the 200 units, each titled like the direct program's control.
  std::string text = "窗口：窗口1   左边：40    顶边：40    宽度：880   高度：640\r\n";
  for (int i = 0; i < kUnits; ++i) {
    const UnitPlace p = PlaceOf(i);
    text += std::string("窗口单元：单元") + std::to_string(i + 1) + "  类型：" + p.type +
            "  左边：" + std::to_string(p.left) + "  顶边：" + std::to_string(p.top) +
            "  宽度：" + std::to_string(p.width) + "  高度：" + std::to_string(p.height) + "\r\n";
  }
  lumo::ProgramModel model;
  model.libraries.push_back("tamrin\r70A140DBBDB707F522344EEE0E783221\r2\r0\r系统核心支持库");
  model.libraryStates.emplace_back();
  model.libraryStates[0].info = lumo::corelib::Library();
  lumo::ModelLibraryLookup libs(model);
  lumo::ImportError importError;
  if (!lumo::ImportProgramText(text, model, libs, &importError)) {
    std::printf("the benchmark's program does not import (line %d)\n", importError.line);
    return 2;
  }
  const uint32_t window = model.windows().IdAt(0).value;

  std::vector<double> direct, runTime, building;
  for (int round = 0; round < rounds; ++round) {
    direct.push_back(DirectRound());
    std::string error;
    double b = 0;
    const double t = RunTimeRound(model, window, &error, &b);
    building.push_back(b);
    if (t < 0) {
      std::printf("the run time could not open the window: %s\n", error.c_str());
      return 2;
    }
    runTime.push_back(t);
  }
  const double d = Median(direct), r = Median(runTime);
  const double ratio = r / d;
  std::printf("Window creation, %d units (median of %d rounds): direct Win32 %.2f ms, run time %.2f ms "
              "(%.2f ms building, the rest showing and painting), ratio %.2f (allowed %.1f)\n",
              kUnits, rounds, d * 1000, r * 1000, Median(building) * 1000, ratio, kAllowedRatio);
  return ratio <= kAllowedRatio ? 0 : 1;
}
