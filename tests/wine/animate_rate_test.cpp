// The 影像框's 播放速率: at a rate other than 1 the unit steps through the video's frames with a
// timer of its own, at the file's frame period divided by the rate, firing 开始播放 once
// rather than for every frame it shows.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "base/le.h"
#include "control_unit_samples.h"
#include "platform/win32/code_page_text.h"
#include "records/core_library.h"
#include "units/unit_values.h"
#include "win32/units/unit_class.h"

namespace lumo::units {
namespace {

using testing::RecordingEvents;
using testing::UnitParent;

// An uncompressed AVI of 8 × 8 frames in the given colours, one frame a second.
std::string TwoColourAvi(const std::vector<COLORREF>& colours) {
  constexpr int kSide = 8;
  const uint32_t frameBytes = kSide * kSide * 3;
  std::vector<uint8_t> out;
  ByteWriter w(out);
  auto four = [&](const char* f) { w.Bytes(f, 4); };
  auto chunk = [&](const char* id, const std::vector<uint8_t>& body) {
    four(id);
    w.U32(uint32_t(body.size()));
    w.Bytes(body);
  };
  std::vector<uint8_t> avih, strh, strf, movi;
  {
    ByteWriter h(avih);
    h.U32(1000000);  // microseconds per frame
    h.U32(frameBytes);
    h.U32(0);
    h.U32(0);                       // flags
    h.U32(uint32_t(colours.size()));  // frames
    h.U32(0);
    h.U32(1);  // streams
    h.U32(frameBytes);
    h.U32(kSide);
    h.U32(kSide);
    for (int i = 0; i < 4; ++i) h.U32(0);
  }
  {
    ByteWriter h(strh);
    h.Bytes("vids", 4);
    h.Bytes("DIB ", 4);
    h.U32(0);  // flags
    h.U32(0);  // priority and language
    h.U32(0);  // initial frames
    h.U32(1);  // scale
    h.U32(1);  // rate
    h.U32(0);  // start
    h.U32(uint32_t(colours.size()));
    h.U32(frameBytes);
    h.U32(uint32_t(-1));
    h.U32(0);
    for (int i = 0; i < 4; ++i) h.U16(i < 2 ? 0 : kSide);
  }
  {
    ByteWriter h(strf);
    h.U32(40);
    h.U32(kSide);
    h.U32(kSide);
    h.U16(1);
    h.U16(24);
    h.U32(BI_RGB);
    h.U32(frameBytes);
    for (int i = 0; i < 4; ++i) h.U32(0);
  }
  {
    ByteWriter h(movi);
    h.Bytes("movi", 4);
    for (COLORREF c : colours) {
      h.Bytes("00db", 4);
      h.U32(frameBytes);
      for (int p = 0; p < kSide * kSide; ++p) {
        h.U8(GetBValue(c));
        h.U8(GetGValue(c));
        h.U8(GetRValue(c));
      }
    }
  }
  std::vector<uint8_t> strl, hdrl;
  {
    ByteWriter h(strl);
    h.Bytes("strl", 4);
    h.Bytes("strh", 4), h.U32(uint32_t(strh.size())), h.Bytes(strh);
    h.Bytes("strf", 4), h.U32(uint32_t(strf.size())), h.Bytes(strf);
  }
  {
    ByteWriter h(hdrl);
    h.Bytes("hdrl", 4);
    h.Bytes("avih", 4), h.U32(uint32_t(avih.size())), h.Bytes(avih);
    h.Bytes("LIST", 4), h.U32(uint32_t(strl.size())), h.Bytes(strl);
  }
  std::vector<uint8_t> body;
  {
    ByteWriter h(body);
    h.Bytes("AVI ", 4);
    h.Bytes("LIST", 4), h.U32(uint32_t(hdrl.size())), h.Bytes(hdrl);
    h.Bytes("LIST", 4), h.U32(uint32_t(movi.size())), h.Bytes(movi);
  }
  chunk("RIFF", body);
  return std::string(out.begin(), out.end());
}

std::wstring WriteTemp(const std::string& bytes) {
  wchar_t dir[MAX_PATH], file[MAX_PATH];
  GetTempPathW(MAX_PATH, dir);
  GetTempFileNameW(dir, L"avi", 0, file);
  HANDLE h = CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(h, bytes.data(), DWORD(bytes.size()), &written, nullptr);
  CloseHandle(h);
  return file;
}

// The colours the unit's top-left pixel shows while messages are pumped for `ms`.
std::set<COLORREF> ColoursShown(HWND h, int ms) {
  std::set<COLORREF> seen;
  const DWORD end = GetTickCount() + DWORD(ms);
  while (GetTickCount() < end) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    HDC dc = GetDC(h);
    seen.insert(GetPixel(dc, 2, 2));
    ReleaseDC(h, dc);
    Sleep(10);
  }
  return seen;
}

TEST(AnimateRate, AFasterRateStepsThroughTheFramesAndStartsOnce) {
  const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
  const std::wstring file = WriteTemp(TwoColourAvi({red, blue}));
  UnitValues values = DefaultValues(corelib::kTypeAnimateBox);
  values.values[0] = Value::Text(GbkTextFromWide(file));  // 视频文件
  values.values[1] = Value::Bool(true);                    // 自动播放
  values.values[4] = Value::Double(8.0);                   // 播放速率: a frame every 125 ms
  RecordingEvents events;
  events.bound = true;
  {
    UnitParent parent(L"影像框");
    win32::LiveUnit& video = parent.Add(values, RECT{10, 10, 90, 90}, false, &events);
    ASSERT_TRUE(video.hwnd);
    // At one frame a second the file alone would show one colour in this time.
    const std::set<COLORREF> seen = ColoursShown(video.hwnd, 900);
    EXPECT_TRUE(seen.count(red) && seen.count(blue)) << seen.size() << " colours";
    int starts = 0;
    for (const auto& f : events.fired) starts += f.event == 0;
    EXPECT_EQ(starts, 1);
    // A rate that is no rate is refused; the video goes on.
    video.values.values[4] = Value::Double(0);
    std::string error;
    EXPECT_FALSE(video.cls->apply(video, 4, &error));
    EXPECT_FALSE(error.empty());
  }
  DeleteFileW(file.c_str());
}

}  // namespace
}  // namespace lumo::units
