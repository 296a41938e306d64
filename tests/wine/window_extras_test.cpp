// What a running window does with its 底图, 背景音乐 and F1 help, and a 按钮's 图片: pixels of
// the client area in each 底图方式 (and of a label that shows the window's background), the
// checks that keep damaged sound data from the system's players, the help file F1 opens, and
// the picture a button shows.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control_unit_samples.h"
#include "platform/win32/code_page_text.h"
#include "win32/units/basic_window.h"
#include "win32/units/basic_window_music.h"
#include "win32/units/unit_messages.h"
#include "win32/win32_windows.h"
#include "window_program.h"

namespace lumo {
namespace {

using namespace units;
using namespace units::win32;

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 160, 0);

// An 8 x 8 picture: its left half red, its right half blue.
std::string HalvesPicture() { return testing::BmpBytes(8, 8, [](int x, int) { return x < 4 ? kRed : kBlue; }); }
COLORREF HalvesAt(int x) { return (x % 8) < 4 ? kRed : kBlue; }

COLORREF PixelOf(HWND h, int x, int y) {
  RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  test::Pump(30);
  HDC dc = GetDC(h);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(h, dc);
  return c;
}

class RecordingHelp : public rt::HelpViewer {
 public:
  void OpenHelp(HWND window, std::string_view file) override {
    opened.emplace_back(file);
    owners.push_back(window);
  }
  std::vector<std::string> opened;
  std::vector<HWND> owners;
};

class WindowExtras : public ::testing::Test {
 protected:
  void SetWindow(std::initializer_list<std::pair<int32_t, Value>> set) {
    UnitValues self = DefaultValues(corelib::kTypeWindow);
    self.values[kWinTitle] = Value::Text("窗口附加属性");
    for (const auto& [p, v] : set) self.values[size_t(p)] = v;
    program.SetWindowValues(self);
  }
  std::unique_ptr<rt::WindowSystem> Load() {
    auto ws = rt::MakeWin32WindowSystem(program.model, sink, notices, SW_SHOWNORMAL, help);
    std::string error;
    EXPECT_TRUE(ws->LoadWindow(program.windowId, 0, false, &error)) << error;
    frame = FindWindowW(nullptr, L"窗口附加属性");
    EXPECT_NE(frame, nullptr);
    SetForegroundWindow(frame);
    test::Pump(50);
    return ws;
  }
  HWND Hwnd(rt::WindowSystem& ws, uint32_t object) {
    Value v;
    EXPECT_TRUE(ws.CallMethod(object, corelib::kMcGetHandle, {}, &v, nullptr));
    return HWND(intptr_t(v.i));
  }

  test::WindowProgram program;
  test::RecordingSink sink;
  test::RecordingNotices notices;
  RecordingHelp help;
  HWND frame = nullptr;
};

TEST_F(WindowExtras, ThePictureIsDrawnUnderTheUnitsAsItsModeSays) {
  SetWindow({{kWinBackColour, Value::Int(int32_t(kGreen))},
             {kWinPicture, Value::Bytes(HalvesPicture())},
             {kWinPictureMode, Value::Int(1)}});
  // A label without a background colour of its own shows the window's background.
  UnitValues blank = DefaultValues(corelib::kTypeLabel);
  blank.values[0] = Value::Text("");
  const ItemId label = program.AddUnit(corelib::kTypeLabel, "标签1", RECT{21, 41, 101, 71}, &blank);
  auto ws = Load();
  RECT client;
  GetClientRect(frame, &client);
  const int w = client.right, h = client.bottom;
  struct Case {
    int32_t mode;
    POINT at;
    COLORREF expected;
  };
  const Case cases[] = {
      // 图片居左上: the picture at the origin, 底色 beside it.
      {0, {1, 1}, kRed}, {0, {5, 6}, kBlue}, {0, {12, 2}, kGreen}, {0, {2, 12}, kGreen},
      // 图片平铺: repeated over the whole area.
      {1, {1, 1}, kRed}, {1, {13, 9}, kBlue}, {1, {17, 30}, kRed}, {1, {w - 2, h - 2}, HalvesAt(w - 2)},
      // 图片居中: in the middle, 底色 around it.
      {2, {(w - 8) / 2 + 1, (h - 8) / 2 + 1}, kRed}, {2, {(w - 8) / 2 + 6, (h - 8) / 2 + 1}, kBlue},
      {2, {1, 1}, kGreen},
      // 缩放图片: stretched over the client area.
      {3, {w / 4, h / 2}, kRed}, {3, {3 * w / 4, h / 2}, kBlue}, {3, {w - 2, h - 2}, kBlue},
  };
  std::string error;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " at " << c.at.x << "," << c.at.y);
    ASSERT_TRUE(ws->SetProperty(program.windowId, kWinPictureMode, Value::Int(c.mode), &error)) << error;
    if (c.at.x >= 21 && c.at.x < 101 && c.at.y >= 41 && c.at.y < 71) continue;  // under the label
    EXPECT_EQ(PixelOf(frame, c.at.x, c.at.y), c.expected);
  }
  // Tiled, the label shows the same part of the picture as the window beside it would.
  ASSERT_TRUE(ws->SetProperty(program.windowId, kWinPictureMode, Value::Int(1), &error));
  HWND labelHwnd = Hwnd(*ws, label.value);
  for (int x : {0, 3, 4, 11, 30}) EXPECT_EQ(PixelOf(labelHwnd, x, 2), HalvesAt(21 + x)) << x;
  // A label's own 底图 sits at its top-left corner over the window's background.
  ASSERT_TRUE(ws->SetProperty(label.value, 4, Value::Bytes(testing::SolidBmp(6, 6, kGreen)), &error)) << error;
  EXPECT_EQ(PixelOf(labelHwnd, 2, 2), kGreen);
  EXPECT_EQ(PixelOf(labelHwnd, 9, 2), HalvesAt(21 + 9));
  ASSERT_TRUE(ws->SetProperty(label.value, 4, Value::Bytes("BM"), &error)) << error;
  EXPECT_EQ(PixelOf(labelHwnd, 2, 2), HalvesAt(21 + 2));
  // The picture is read back as set; a byte set that holds no picture shows 底色 alone, and
  // so does the window with the picture removed.
  Value v;
  ASSERT_TRUE(ws->GetProperty(program.windowId, kWinPicture, &v, &error));
  EXPECT_EQ(v.bytes, HalvesPicture());
  for (const std::string& data : {std::string("BM\x10\0\0\0garbage", 13), HalvesPicture().substr(0, 60), std::string()}) {
    ASSERT_TRUE(ws->SetProperty(program.windowId, kWinPicture, Value::Bytes(data), &error)) << error;
    EXPECT_EQ(PixelOf(frame, 1, 1), kGreen);
    EXPECT_EQ(PixelOf(labelHwnd, 1, 1), kGreen);
  }
  // Resizing a stretched picture draws it over the new area.
  ASSERT_TRUE(ws->SetProperty(program.windowId, kWinPicture, Value::Bytes(HalvesPicture()), &error));
  ASSERT_TRUE(ws->SetProperty(program.windowId, kWinPictureMode, Value::Int(3), &error));
  SetWindowPos(frame, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
  GetClientRect(frame, &client);
  EXPECT_EQ(PixelOf(frame, client.right / 4, 1), kRed);
  EXPECT_EQ(PixelOf(frame, client.right * 3 / 4, 1), kBlue);
  EXPECT_EQ(PixelOf(frame, client.right - 2, client.bottom - 2), kBlue);
  EXPECT_TRUE(notices.notices.empty());
  ws->CloseAll();
}

TEST_F(WindowExtras, TheDesignedWindowShowsItsPictureToo) {
  UnitValues self = DefaultValues(corelib::kTypeWindow);
  self.values[kWinPicture] = Value::Bytes(HalvesPicture());
  self.values[kWinPictureMode] = Value::Int(1);
  HWND canvas = CreateWindowExW(0, L"STATIC", L"画布", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20,
                                400, 300, nullptr, nullptr, nullptr, nullptr);
  CreateRequest request;
  request.windowId = program.windowId;
  request.parent = canvas;
  request.rect = RECT{10, 10, 310, 210};
  request.designMode = true;
  std::string error;
  UnitSlot* slot = CreateLiveUnit(test::MakeUnitRecord(corelib::kTypeWindow, "", request.rect, &self), request,
                                  notices, &error);
  ASSERT_NE(slot, nullptr) << error;
  ShowWindow(slot->unit.hwnd, SW_SHOW);  // as the designer shows it
  SetForegroundWindow(canvas);
  for (int x : {1, 6, 9, 14}) EXPECT_EQ(PixelOf(slot->unit.hwnd, x, 20), HalvesAt(x)) << x;
  DestroyWindow(canvas);
}

// A RIFF WAVE file of `samples` bytes of 8-bit mono sound.
std::string WaveBytes(uint32_t samples) {
  std::vector<uint8_t> out;
  ByteWriter b(out);
  b.U8('R'), b.U8('I'), b.U8('F'), b.U8('F'), b.U32(36 + samples), b.U8('W'), b.U8('A'), b.U8('V'), b.U8('E');
  b.U8('f'), b.U8('m'), b.U8('t'), b.U8(' '), b.U32(16), b.U16(1), b.U16(1), b.U32(8000), b.U32(8000), b.U16(1),
      b.U16(8);
  b.U8('d'), b.U8('a'), b.U8('t'), b.U8('a'), b.U32(samples);
  for (uint32_t i = 0; i < samples; ++i) b.U8(uint8_t(128 + ((i / 8) % 2 ? 40 : -40)));
  return std::string(out.begin(), out.end());
}

// A format-0 MIDI file with one track: a note on and off, then the end of the track.
std::string MidiBytes() {
  const uint8_t track[] = {0x00, 0x90, 60, 64, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00};
  std::string s("MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk\0\0\0", 21);
  s.push_back(char(sizeof track));
  s.append(reinterpret_cast<const char*>(track), sizeof track);
  return s;
}

TEST(WindowMusicData, OnlyWholeWaveAndMidiFilesAreHandedToThePlayers) {
  const std::string wave = WaveBytes(400), midi = MidiBytes();
  struct Case {
    const char* what;
    std::string data;
    MusicKind kind;
  };
  std::string longChunk = wave;
  longChunk[16] = '\xF0', longChunk[17] = longChunk[18] = longChunk[19] = '\xFF';  // fmt chunk length
  std::string noFormat = wave;
  noFormat[12] = 'x';
  std::string shortFormat = wave;
  shortFormat[16] = 8;
  std::string noChannels = wave;
  noChannels[22] = 0;
  std::string longTrack = midi;
  longTrack[18] = 0x7F;
  std::string badMidiFormat = midi;
  badMidiFormat[9] = 7;
  const Case cases[] = {
      {"wave", wave, MusicKind::kWave},
      {"midi", midi, MusicKind::kMidi},
      {"empty", "", MusicKind::kNone},
      {"text", "not a sound at all", MusicKind::kNone},
      {"chunk longer than the data", longChunk, MusicKind::kNone},
      {"no format chunk", noFormat, MusicKind::kNone},
      {"format chunk too short", shortFormat, MusicKind::kNone},
      {"no channels", noChannels, MusicKind::kNone},
      {"track longer than the data", longTrack, MusicKind::kNone},
      {"unknown midi format", badMidiFormat, MusicKind::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(MusicKindOf(c.data), c.kind) << c.what;
  // Cut anywhere, neither file is taken.
  for (const std::string* whole : {&wave, &midi})
    for (size_t n = 0; n < whole->size(); ++n) EXPECT_EQ(MusicKindOf(whole->substr(0, n)), MusicKind::kNone) << n;
}

// The number of the music players' temporary files in the temporary folder.
int TemporaryMidiFiles() {
  wchar_t folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW((std::wstring(folder) + L"lmi*.tmp").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return 0;
  int n = 1;
  while (FindNextFileW(h, &found)) ++n;
  FindClose(h);
  return n;
}

TEST(WindowMusicData, PlayingNeverWaitsForADeviceAndLeavesNoFileBehind) {
  const int filesBefore = TemporaryMidiFiles();
  WindowMusic music;
  for (const std::string& data : {WaveBytes(800), MidiBytes(), std::string("RIFF\x04\0\0\0WAVE", 12)}) {
    for (int32_t times : {kPlayLoop, kPlayOnce, kPlayNever}) {
      const DWORD start = GetTickCount();
      const bool playing = music.Play(nullptr, data, times);
      EXPECT_EQ(music.playing(), playing);
      if (times == kPlayNever || MusicKindOf(data) == MusicKind::kNone) {
        EXPECT_FALSE(playing);
      }
      music.Stop();
      EXPECT_FALSE(music.playing());
      EXPECT_LT(GetTickCount() - start, 3000u);  // a missing device answers at once
    }
  }
  EXPECT_EQ(TemporaryMidiFiles(), filesBefore);
}

TEST_F(WindowExtras, AWindowWithMusicOpensAndClosesWithWholeOrDamagedData) {
  for (const std::string& data : {WaveBytes(4000), MidiBytes(), WaveBytes(4000).substr(0, 30)}) {
    SetWindow({{kWinMusic, Value::Bytes(data)}, {kWinPlayTimes, Value::Int(kPlayLoop)}});
    auto ws = Load();
    ASSERT_TRUE(IsWindowVisible(frame));
    std::string error;
    // Set while the window shows: played at once (or refused quietly), read back as set.
    ASSERT_TRUE(ws->SetProperty(program.windowId, kWinMusic, Value::Bytes(WaveBytes(100)), &error)) << error;
    ASSERT_TRUE(ws->SetProperty(program.windowId, kWinPlayTimes, Value::Int(kPlayOnce), &error)) << error;
    Value v;
    ASSERT_TRUE(ws->GetProperty(program.windowId, kWinMusic, &v, &error));
    EXPECT_EQ(v.bytes, WaveBytes(100));
    ws->CloseAll();
    test::Pump(20);
    EXPECT_FALSE(IsWindow(frame));
  }
  EXPECT_TRUE(notices.notices.empty());
}

TEST(WindowExtrasHelp, F1OpensTheHelpFileUnlessTheKeyIsCancelledOrThereIsNone) {
  struct Case {
    const char* what;
    bool f1Help;
    const char* file;
    bool cancelKey;
    bool opens;
  };
  const Case cases[] = {
      {"help on", true, "帮助\\手册.chm", false, true},
      {"help off", false, "手册.chm", false, false},
      {"no file", true, "", false, false},
      {"key cancelled", true, "手册.chm", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::WindowProgram program;
    test::RecordingSink sink;
    test::RecordingNotices notices;
    RecordingHelp help;
    UnitValues self = DefaultValues(corelib::kTypeWindow);
    self.values[kWinTitle] = Value::Text("帮助窗口");
    self.values[kWinF1Help] = Value::Bool(c.f1Help);
    self.values[kWinHelpFile] = Value::Text(c.file);
    program.SetWindowValues(self);
    const ItemId edit = program.AddUnit(corelib::kTypeEditBox, "编辑框1", RECT{10, 10, 200, 34});
    if (c.cancelKey) {
      sink.Bind(edit.value, kEvKeyDown, 0);
      sink.Bind(program.windowId, kEvKeyDown, 0);
    }
    auto ws = rt::MakeWin32WindowSystem(program.model, sink, notices, SW_SHOWNORMAL, help);
    std::string error;
    ASSERT_TRUE(ws->LoadWindow(program.windowId, 0, false, &error)) << error;
    Value handle;
    ASSERT_TRUE(ws->CallMethod(program.windowId, corelib::kMcGetHandle, {}, &handle, nullptr));
    HWND frame = HWND(intptr_t(handle.i));
    ASSERT_TRUE(ws->CallMethod(edit.value, corelib::kMcGetHandle, {}, &handle, nullptr));
    HWND editHwnd = HWND(intptr_t(handle.i));
    // F1 in a unit and in the window itself.
    for (HWND target : {editHwnd, frame}) SendMessageW(target, WM_KEYDOWN, VK_F1, 0x003B0001);
    ASSERT_EQ(help.opened.size(), c.opens ? 2u : 0u);
    for (size_t i = 0; i < help.opened.size(); ++i) {
      EXPECT_EQ(help.opened[i], c.file);
      EXPECT_EQ(help.owners[i], frame);
    }
    // The key-down event came first in every case.
    EXPECT_EQ(sink.Of(edit.value, kEvKeyDown).size(), 1u);
    // Set at run time, the properties count at the next F1.
    ASSERT_TRUE(ws->SetProperty(program.windowId, kWinF1Help, Value::Bool(!c.f1Help), &error)) << error;
    ASSERT_TRUE(ws->SetProperty(program.windowId, kWinHelpFile, Value::Text("新.htm"), &error)) << error;
    const size_t before = help.opened.size();
    SendMessageW(frame, WM_KEYDOWN, VK_F1, 0x003B0001);
    ASSERT_EQ(help.opened.size(), before + (!c.f1Help && !c.cancelKey ? 1u : 0u));
    if (help.opened.size() > before) {
      EXPECT_EQ(help.opened.back(), "新.htm");
    }
    ws->CloseAll();
  }
}

TEST(WindowExtrasButton, AButtonShowsItsPictureAndFreesIt) {
  HWND host = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 10, 10,
                              300, 200, nullptr, nullptr, nullptr, nullptr);
  SetForegroundWindow(host);
  test::RecordingNotices notices;
  for (bool design : {false, true}) {
    SCOPED_TRACE(design ? "design" : "run");
    UnitValues values = DefaultValues(corelib::kTypeButton);
    values.values[0] = Value::Bytes(testing::SolidBmp(24, 24, kBlue));  // 图片
    values.values[2] = Value::Text("标题");
    values.values[3] = Value::Int(1);  // centred
    values.values[4] = Value::Int(1);
    CreateRequest request;
    request.parent = host;
    request.controlId = 300;
    request.rect = RECT{10, 10, 110, 60};
    request.designMode = design;
    std::string error;
    UnitSlot* slot = CreateLiveUnit(test::MakeUnitRecord(corelib::kTypeButton, "按钮1", request.rect, &values), request,
                                    notices, &error);
    ASSERT_NE(slot, nullptr) << error;
    HWND b = slot->unit.hwnd;
    auto image = [&] { return reinterpret_cast<HBITMAP>(SendMessageW(b, BM_GETIMAGE, IMAGE_BITMAP, 0)); };
    HBITMAP shown = image();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(GetWindowLongPtrW(b, GWL_STYLE) & BS_BITMAP);
    EXPECT_EQ(PixelOf(b, 50, 25), kBlue);
    // The title stays the control's text.
    wchar_t text[16] = {};
    GetWindowTextW(b, text, 16);
    EXPECT_STREQ(text, L"标题");
    // Set at run time: another picture; damaged data or none shows the title again.
    ASSERT_TRUE(SetUnitProperty(*slot, 0, Value::Bytes(testing::SolidBmp(24, 24, kRed)), &error)) << error;
    EXPECT_EQ(GetObjectType(shown), 0u);  // the old bitmap is freed
    shown = image();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(PixelOf(b, 50, 25), kRed);
    for (const std::string& data : {std::string("BMxx"), std::string()}) {
      ASSERT_TRUE(SetUnitProperty(*slot, 0, Value::Bytes(data), &error)) << error;
      EXPECT_EQ(image(), nullptr);
      EXPECT_FALSE(GetWindowLongPtrW(b, GWL_STYLE) & BS_BITMAP);
    }
    ASSERT_TRUE(SetUnitProperty(*slot, 0, Value::Bytes(testing::SolidBmp(24, 24, kGreen)), &error)) << error;
    shown = image();
    ASSERT_NE(shown, nullptr);
    Value v;
    ASSERT_TRUE(GetUnitProperty(*slot, 0, &v, &error));
    EXPECT_EQ(v.bytes, testing::SolidBmp(24, 24, kGreen));
    // The picture goes with the unit.
    DestroyWindow(b);
    EXPECT_EQ(GetObjectType(shown), 0u);
  }
  EXPECT_TRUE(notices.notices.empty());
  DestroyWindow(host);
}

}  // namespace
}  // namespace lumo
