// The classes of the visible units beyond the basic ones, and what they share.
#include <windows.h>
#include <commctrl.h>
#include <olectl.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/le.h"
#include "language/date_time_value.h"
#include "libraries/library_records.h"
#include "platform/win32/code_page_text.h"
#include "records/core_library.h"
#include "win32/units/control_units_common.h"
#include "win32/units/unit_class.h"
#include "win32/units/unit_support.h"

namespace lumo::units::win32 {

// Each group's lookup is asked in turn, and the first that knows the type wins. InputUnitClass's
// answer, which may be null, is final.
const UnitClass* ControlUnitClass(int32_t typeIndex) {
  if (const UnitClass* c = BarUnitClass(typeIndex)) return c;
  if (const UnitClass* c = PictureUnitClass(typeIndex)) return c;
  if (const UnitClass* c = ListUnitClass(typeIndex)) return c;
  return InputUnitClass(typeIndex);
}

void InitControlClasses() {
  // A function-local static runs this registration once per process. Later calls do nothing.
  static const bool done = [] {
    // One class group at a time: a system without one of them still gets the others.
    for (DWORD group : {ICC_BAR_CLASSES, ICC_PROGRESS_CLASS, ICC_TAB_CLASSES, ICC_UPDOWN_CLASS, ICC_HOTKEY_CLASS,
                        ICC_ANIMATE_CLASS, ICC_DATE_CLASSES, ICC_TREEVIEW_CLASSES, ICC_LISTVIEW_CLASSES,
                        ICC_INTERNET_CLASSES, ICC_STANDARD_CLASSES}) {
      INITCOMMONCONTROLSEX init{sizeof init, group};
      InitCommonControlsEx(&init);
    }
    return true;
  }();
  (void)done;
}

HWND CreateUnitControl(LiveUnit& unit, const wchar_t* cls, DWORD style, DWORD exStyle, HWND parent,
                       int32_t controlId, const RECT& rect, const wchar_t* text) {
  // The common control classes must exist before CreateWindowExW is given one of their names.
  InitControlClasses();
  // Made visible like every unit (the framework hides those whose records say so).
  // Values of another type or count (never made by the codec) would be read out of bounds.
  if (unit.values.typeIndex != unit.cls->typeIndex ||
      unit.values.values.size() != size_t(OwnPropertyCount(unit.cls->typeIndex)))
    unit.values = DefaultValues(unit.cls->typeIndex);
  // The control id travels in the HMENU slot, as child windows take it. It then comes back in the
  // parent's WM_COMMAND and WM_NOTIFY messages.
  unit.hwnd = CreateWindowExW(exStyle, cls, text, style | WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE, rect.left,
                              rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)),
                              GetModuleHandleW(nullptr), nullptr);
  // The GUI font until a 字体 property says otherwise: the controls' own default, the system
  // font, has no Chinese characters on some systems.
  if (unit.hwnd) SendMessageW(unit.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  // This returns null when creation fails; each Create function below then returns null too.
  return unit.hwnd;
}

void ApplyAllProperties(LiveUnit& unit) {
  // Each own property is pushed to the new control through the class's apply function, in index
  // order, with no error output. Failures are dropped.
  for (int32_t n = 0; n < int32_t(unit.values.values.size()); ++n) unit.cls->apply(unit, n, nullptr);
}

namespace {

// A type's property table begins with 8 entries shared by every unit, so own property n sits at
// entry 8 + n. With 14 entries, own properties 0 to 5 exist and 6 yields null.
const PropertyInfo* OwnPropertyInfo(int32_t typeIndex, int32_t property) {
  const LibraryInfo* lib = corelib::Library();
  if (typeIndex < 0 || typeIndex >= lib->typeCount) return nullptr;
  const DataTypeDesc& t = lib->types[typeIndex];
  constexpr int32_t kBasicEntries = 8;
  if (property < 0 || property >= t.propertyCount - kBasicEntries) return nullptr;
  return &t.properties[kBasicEntries + property];
}

// A pick list is a run of zero-terminated strings ended by an empty one. For example, "ab\0c\0\0"
// counts 2, and a null list counts 0.
int32_t PickCount(const char* pick) {
  int32_t n = 0;
  for (const char* p = pick; p && *p; p += std::strlen(p) + 1) ++n;
  return n;
}

}  // namespace

// Fails with a Chinese message in error (if given) when the index is outside the type's table or
// the values, when the value's kind differs from the property's, or when a choice index is outside
// its pick list.
bool CheckPropertyValue(const LiveUnit& unit, int32_t property, std::string* error) {
  auto refuse = [&](const char* what) {
    if (error) *error = what;
    return false;
  };
  const PropertyInfo* info = OwnPropertyInfo(unit.values.typeIndex, property);
  if (!info || property >= int32_t(unit.values.values.size())) return refuse("本单元没有这个属性。");
  const Value& v = unit.values.values[property];
  if (v.kind != ValueKindOfProperty(info->kind)) return refuse("属性值的类型不对。");
  // With 3 choices, only 0, 1 and 2 pass.
  if (info->kind == kPropChoiceIndex && (v.i < 0 || v.i >= PickCount(info->pickList)))
    return refuse("属性值超出了可选择的范围。");
  return true;
}

void SetText(LiveUnit& unit, int32_t property, std::string gbk) {
  // The caller guarantees that property is a valid index; nothing here checks it.
  unit.values.values[property].bytes = std::move(gbk);
}

bool FireUnitEvent(LiveUnit& unit, int32_t event, const std::vector<int32_t>& args, int32_t* result) {
  // No handler runs in design mode or without an event sink. The handler's answer lands in a local
  // when the caller does not want it.
  if (unit.designMode || !unit.events) return false;
  int32_t ignored = 0;
  return unit.events->FireEvent(unit, event, args, result ? result : &ignored);
}

bool NoOwnMethod(LiveUnit&, int32_t, const std::vector<Value>&, Value*, std::string* error) {
  if (error) *error = "本单元没有这个方法。";
  return false;
}

void DestroyUnitState(LiveUnit& unit) {
  // Deletion goes through the UnitState base. Nulling extra is what the tool bar's functions test
  // to see that their state is gone.
  delete static_cast<UnitState*>(unit.extra);
  unit.extra = nullptr;
}

bool SystemTimeOf(double value, SYSTEMTIME* out) {
  DateTimeFields f;
  // 1601 is the earliest year a FILETIME can hold, and the conversion below needs that range.
  if (!SplitDateTime(value, &f) || f.year < 1601) return false;
  *out = SYSTEMTIME{};
  out->wYear = WORD(f.year);
  out->wMonth = WORD(f.month);
  out->wDay = WORD(f.day);
  out->wHour = WORD(f.hour);
  out->wMinute = WORD(f.minute);
  out->wSecond = WORD(f.second);
  // The day of the week, which some controls want filled in.
  FILETIME ft;
  SYSTEMTIME full;
  // The round trip through FILETIME computes the weekday. If it fails, wDayOfWeek stays 0 but the
  // time is still accepted.
  if (SystemTimeToFileTime(out, &ft) && FileTimeToSystemTime(&ft, &full)) out->wDayOfWeek = full.wDayOfWeek;
  return true;
}

double DateTimeOf(const SYSTEMTIME& t) {
  DateTimeFields f;
  f.year = t.wYear;
  f.month = t.wMonth;
  f.day = t.wDay;
  f.hour = t.wHour;
  f.minute = t.wMinute;
  f.second = t.wSecond;
  // Milliseconds and the weekday are dropped.
  return JoinDateTime(f);
}

// ---- pictures ------------------------------------------------------------------------------

namespace {

// A BMP file, every field checked against the data before the system sees it: an
// uncompressed (or bit-field) bitmap whose pixels lie inside the data.
HBITMAP BitmapFromBmp(const std::string& data, int* width, int* height) {
  const auto* p = reinterpret_cast<const uint8_t*>(data.data());
  const size_t size = data.size();
  constexpr size_t kFileHeader = 14;
  // The file must hold at least the 14-byte file header and a 40-byte BITMAPINFOHEADER.
  if (size < kFileHeader + 40 || p[0] != 'B' || p[1] != 'M') return nullptr;
  const uint32_t bitsAt = LoadLE32(p + 10);
  const uint32_t headerSize = LoadLE32(p + 14);
  if (headerSize < 40 || headerSize > size - kFileHeader) return nullptr;
  const int32_t w = int32_t(LoadLE32(p + 18));
  const int32_t h = int32_t(LoadLE32(p + 22));
  const uint16_t planes = LoadLE16(p + 26), bits = LoadLE16(p + 28);
  const uint32_t compression = LoadLE32(p + 30);
  uint32_t colours = LoadLE32(p + 46);
  // A negative height marks rows stored top-down. INT32_MIN is refused because std::abs cannot
  // represent its magnitude.
  if (planes != 1 || w <= 0 || w > 16384 || h == 0 || h == INT32_MIN || std::abs(h) > 16384)
    return nullptr;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return nullptr;
  if (compression != BI_RGB && !(compression == BI_BITFIELDS && (bits == 16 || bits == 32)))
    return nullptr;
  // A zero palette count means the full palette, so an 8-bit image gets 256 entries.
  if (bits <= 8 && colours == 0) colours = 1u << bits;
  if (colours > 256) return nullptr;
  // A bit-field bitmap with the 40-byte header keeps its three 4-byte colour masks after the
  // header. Larger headers contain them.
  const size_t masks = (compression == BI_BITFIELDS && headerSize == 40) ? 12 : 0;
  // For example, an 8-bit image with a 40-byte header and 256 colours needs 40 + 1024 = 1064
  // bytes.
  const size_t infoSize = headerSize + masks + size_t(colours) * 4;
  if (infoSize > size - kFileHeader) return nullptr;
  // Rows are padded to 4 bytes. A 3-pixel 24-bit row is 72 bits, so (72 + 31) / 32 = 3 words, or
  // 12 bytes.
  const size_t stride = ((size_t(w) * bits + 31) / 32) * 4;
  const size_t pixels = stride * size_t(std::abs(h));
  if (bitsAt < kFileHeader + infoSize || bitsAt > size || pixels > size - bitsAt) return nullptr;

  // The header is copied so its fields can be set without writing into the caller's data.
  std::vector<uint8_t> info(p + kFileHeader, p + kFileHeader + infoSize);
  auto* bmi = reinterpret_cast<BITMAPINFO*>(info.data());
  bmi->bmiHeader.biSize = 40 > headerSize ? 40 : headerSize;
  // The palette size handed to the system is the one checked against the data above.
  bmi->bmiHeader.biClrUsed = bits <= 8 ? colours : bmi->bmiHeader.biClrUsed;
  HDC screen = GetDC(nullptr);
  HBITMAP made = CreateCompatibleBitmap(screen, w, std::abs(h));
  const int rows = made ? SetDIBits(screen, made, 0, UINT(std::abs(h)), p + bitsAt, bmi, DIB_RGB_COLORS) : 0;
  ReleaseDC(nullptr, screen);
  // Zero rows copied means failure, and the half-made bitmap is freed.
  if (rows == 0) {
    if (made) DeleteObject(made);
    return nullptr;
  }
  *width = w;
  *height = std::abs(h);
  return made;
}

// The interface of the system's picture objects, named here because the import library of
// interface ids is not linked.
const IID kIidPicture = {0x7BF80980, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};

// Any other format through the system's picture loader (loaded on first use, so nothing
// breaks where it is missing): the picture is drawn once into a bitmap of its size.
HBITMAP BitmapFromSystemLoader(const std::string& data, int* width, int* height) {
  using LoadPictureFn = HRESULT(WINAPI*)(LPSTREAM, LONG, BOOL, REFIID, LPVOID*);
  using MakeStreamFn = HRESULT(WINAPI*)(HGLOBAL, BOOL, LPSTREAM*);
  // Each library is loaded once per process and stays loaded.
  static HMODULE oleaut = LoadLibraryW(L"oleaut32.dll");
  static HMODULE ole = LoadLibraryW(L"ole32.dll");
  if (!oleaut || !ole || data.empty() || data.size() > 64u * 1024 * 1024) return nullptr;
  auto load = reinterpret_cast<LoadPictureFn>(reinterpret_cast<void*>(GetProcAddress(oleaut, "OleLoadPicture")));
  auto makeStream = reinterpret_cast<MakeStreamFn>(
      reinterpret_cast<void*>(GetProcAddress(ole, "CreateStreamOnHGlobal")));
  if (!load || !makeStream) return nullptr;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, data.size());
  if (!memory) return nullptr;
  std::memcpy(GlobalLock(memory), data.data(), data.size());
  GlobalUnlock(memory);
  IStream* stream = nullptr;
  // With TRUE, the stream frees the memory on its final release. Only a failed stream creation
  // leaves the memory to free here.
  if (FAILED(makeStream(memory, TRUE, &stream))) {
    GlobalFree(memory);
    return nullptr;
  }
  IPicture* picture = nullptr;
  HRESULT hr = load(stream, LONG(data.size()), FALSE, kIidPicture, reinterpret_cast<void**>(&picture));
  stream->Release();
  if (FAILED(hr) || !picture) return nullptr;
  OLE_XSIZE_HIMETRIC hw = 0;
  OLE_YSIZE_HIMETRIC hh = 0;
  picture->get_Width(&hw);
  picture->get_Height(&hh);
  HDC screen = GetDC(nullptr);
  // HIMETRIC units are 0.01 mm, 2540 to the inch. At 96 dots per inch, a width of 2540 becomes 96
  // pixels.
  const int w = MulDiv(hw, GetDeviceCaps(screen, LOGPIXELSX), 2540);
  const int h = MulDiv(hh, GetDeviceCaps(screen, LOGPIXELSY), 2540);
  HBITMAP made = nullptr;
  if (w > 0 && h > 0 && w <= 16384 && h <= 16384) {
    made = CreateCompatibleBitmap(screen, w, h);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, made);
    RECT all{0, 0, w, h};
    // Transparent parts of the picture show the button face colour.
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    // The source rectangle starts at hh with height -hh because HIMETRIC y runs upward. This draws
    // the picture upright.
    if (FAILED(picture->Render(dc, 0, 0, w, h, 0, hh, hw, -hh, nullptr))) {
      SelectObject(dc, old);
      DeleteObject(made);
      made = nullptr;
    } else {
      SelectObject(dc, old);
    }
    DeleteDC(dc);
  }
  ReleaseDC(nullptr, screen);
  picture->Release();
  if (made) {
    *width = w;
    *height = h;
  }
  return made;
}

}  // namespace

void Picture::Reset() {
  if (bitmap) DeleteObject(bitmap);
  bitmap = nullptr;
  width = height = 0;
}

bool Picture::Load(const std::string& data) {
  Reset();
  // Data starting with "BM" is parsed only by BitmapFromBmp. A BMP it refuses is not retried
  // through the system loader.
  if (data.size() >= 2 && data[0] == 'B' && data[1] == 'M')
    bitmap = BitmapFromBmp(data, &width, &height);
  else if (!data.empty())
    bitmap = BitmapFromSystemLoader(data, &width, &height);
  return bitmap != nullptr;
}

void DrawPicture(HDC dc, const Picture& picture, const RECT& area, int32_t mode) {
  if (!picture) return;
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, picture.bitmap);
  const int aw = area.right - area.left, ah = area.bottom - area.top;
  // Mode 1 tiles, 2 centres, 3 stretches, and any other value draws once at the top-left at
  // natural size.
  switch (mode) {
    case 1:  // tiled
      // Each tile is drawn whole, so the last row and column may reach past the area's right and
      // bottom edges.
      for (int y = area.top; y < area.bottom; y += picture.height)
        for (int x = area.left; x < area.right; x += picture.width)
          BitBlt(dc, x, y, picture.width, picture.height, source, 0, 0, SRCCOPY);
      break;
    case 2:  // centred
      // A picture larger than the area gets a negative offset and is cut evenly on both sides.
      BitBlt(dc, area.left + (aw - picture.width) / 2, area.top + (ah - picture.height) / 2,
             picture.width, picture.height, source, 0, 0, SRCCOPY);
      break;
    case 3:  // stretched to the area
      // HALFTONE averages source pixels when shrinking, at some cost in speed.
      SetStretchBltMode(dc, HALFTONE);
      StretchBlt(dc, area.left, area.top, aw, ah, source, 0, 0, picture.width, picture.height, SRCCOPY);
      break;
    default:
      BitBlt(dc, area.left, area.top, picture.width, picture.height, source, 0, 0, SRCCOPY);
      break;
  }
  SelectObject(source, old);
  DeleteDC(source);
}

HIMAGELIST ImageListOf(const std::string& pictureData) {
  Picture strip;
  if (!strip.Load(pictureData) || strip.height <= 0) return nullptr;
  // The strip holds square images whose side is its height. A 64×16 strip gives 4 images, and a
  // strip narrower than tall still counts as 1.
  const int side = strip.height;
  const int count = strip.width / side > 0 ? strip.width / side : 1;
  HIMAGELIST list = ImageList_Create(side, side, ILC_COLOR32 | ILC_MASK, count, 4);
  if (!list) return nullptr;
  // The strip's top-left pixel is the transparent colour.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, strip.bitmap);
  const COLORREF transparent = GetPixel(dc, 0, 0);
  SelectObject(dc, old);
  DeleteDC(dc);
  // The list splits the strip into side-wide images. Pixels of the top-left colour become
  // transparent.
  ImageList_AddMasked(list, strip.bitmap, transparent);
  return list;
}

// ---- units that paint themselves -----------------------------------------------------------

namespace {

// The PaintState stored in the window's user data first offers every message to its message hook.
// If the hook does not take it, painting goes to its paint function, and everything else goes to
// DefWindowProcW.
LRESULT CALLBACK PaintUnitProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* state = reinterpret_cast<PaintState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (state && state->unit) {
    LRESULT result = 0;
    if (state->message && state->message(*state->unit, msg, wp, lp, &result)) return result;
    switch (msg) {
      case WM_ERASEBKGND:
        // Claiming the background as erased avoids a flash: WM_PAINT covers the whole client area
        // anyway.
        return 1;
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        // Drawn off screen first, so a unit that repaints often does not flicker.
        HDC memory = CreateCompatibleDC(dc);
        // Each size is at least 1, because a bitmap with a zero side cannot be made.
        HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right > 0 ? client.right : 1,
                                                client.bottom > 0 ? client.bottom : 1);
        HGDIOBJ old = SelectObject(memory, bitmap);
        state->paint(*state->unit, memory, client);
        BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        EndPaint(hwnd, &ps);
        return 0;
      }
      default:
        break;
    }
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

const wchar_t* PaintUnitClassName() {
  // The class is registered on the first call only. The name is returned even if registration
  // failed.
  static const wchar_t* name = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = PaintUnitProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"LumoPaintUnit";
    RegisterClassExW(&wc);
    return L"LumoPaintUnit";
  }();
  return name;
}

}  // namespace lumo::units::win32
