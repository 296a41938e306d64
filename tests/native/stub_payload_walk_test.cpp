// The loader stub's portable parts: the walk over resource 200's stored files (with the name
// safety check and the core library's name), the split of its command line, and the bitwise
// CRC-32 that stands in for zlib's in the stub.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "command_line.h"
#include "crc32_bitwise.h"
#include "payload_walk.h"

namespace lumo {
namespace {

// The name-length limit handed to the walk and to the safety check: a name of exactly this many
// bytes passes and one byte more fails, as the safety cases pin down.
constexpr size_t kNameLimit = 259;

// One file as Standalone stores it. A leading "@" marks the data as compressed, and the walk
// reports the name without that "@".
struct StoredEntry {
  std::string name;  // as stored, "@" included
  std::vector<uint8_t> data;
};

// A standalone payload and the offset just past each entry (where a cut keeps that entry).
struct BuiltPayload {
  // The whole payload: the mode byte, the core build, the file list and the trailing program
  // image.
  std::vector<uint8_t> bytes;
  // The offset just past each entry's data, in entry order. The cut test uses it to count how many
  // entries a prefix of a given length keeps whole.
  std::vector<size_t> entryEnds;
};

// Appends v least significant byte first, so 0x01020304 becomes 04 03 02 01.
void PutLE32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// Lays out the mode byte and a 4-byte little-endian core build. Each entry follows as a 1 marker,
// the name bytes, a zero, a 4-byte size and the data, and a single 0 ends the list. For {"a", {1}}
// the entry bytes are 01 61 00 01 00 00 00 01.
BuiltPayload Standalone(const std::vector<StoredEntry>& entries, uint32_t coreBuild = 7,
                        uint8_t mode = 1) {
  BuiltPayload p;
  p.bytes.push_back(mode);
  PutLE32(p.bytes, coreBuild);
  for (const StoredEntry& e : entries) {
    p.bytes.push_back(1);
    p.bytes.insert(p.bytes.end(), e.name.begin(), e.name.end());
    p.bytes.push_back(0);
    PutLE32(p.bytes, uint32_t(e.data.size()));
    p.bytes.insert(p.bytes.end(), e.data.begin(), e.data.end());
    // Taken after the data, so the offset is the shortest length that keeps this entry complete.
    p.entryEnds.push_back(p.bytes.size());
  }
  // The zero that ends the file list. The cut test counts this byte into the length of a full
  // list.
  p.bytes.push_back(0);
  // The program image follows the stored files; the walk never reads it.
  p.bytes.insert(p.bytes.end(), {'P', 'R', 'O', 'G'});
  return p;
}

// The text's bytes without any terminator.
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// An owned copy of what one callback reported, so it outlives the buffer the walk read.
struct Seen {
  std::string name;
  bool compressed;
  bool isCore;
  std::vector<uint8_t> data;
};

// The walk's callback, with context being the vector of Seen. The name is copied by its reported
// length rather than up to a terminator.
void Collect(void* context, const LumoPayloadEntry* e) {
  static_cast<std::vector<Seen>*>(context)->push_back(
      {std::string(e->name, e->nameLength), e->compressed != 0, e->isCore != 0,
       std::vector<uint8_t>(e->data, e->data + e->size)});
}

struct Walked {
  LumoPayloadWalk walk;  // its coreName pointed into the copy walked, gone now: see `core`
  std::vector<Seen> seen;
  bool hasCore = false;
  std::string core;
};

// Walks a copy held in a buffer of exactly its size, so a read past it is caught.
Walked Walk(const std::vector<uint8_t>& payload, size_t limit = kNameLimit) {
  // The result keeps the walk summary but not the walked bytes. Any pointer into them is therefore
  // copied out or cleared below.
  Walked w;
  std::vector<uint8_t> exact(payload);
  // An empty payload is passed as a null pointer with length 0, so the walk's empty case is
  // reached with no buffer at all.
  LumoWalkPayload(exact.empty() ? nullptr : exact.data(), exact.size(), limit, Collect, &w.seen,
                  &w.walk);
  // The reported core name must lie inside the walked copy. It is copied into a string while that
  // copy still exists.
  if (w.walk.coreName != nullptr) {
    const auto* name = reinterpret_cast<const uint8_t*>(w.walk.coreName);
    EXPECT_TRUE(name >= exact.data() && name < exact.data() + exact.size());
    w.hasCore = true;
    w.core = w.walk.coreName;
  }
  // Cleared because `exact` dies on return and the pointer would dangle in the returned struct.
  w.walk.coreName = nullptr;
  return w;
}

TEST(StubPayloadWalk, ReportsEachStoredFileInOrderWithItsData) {
  const std::vector<StoredEntry> entries = {
      {"@tamrin.lmr", {0x0D, 0x0F, 0x3E, 0x03, 1, 2, 3}},
      {"readme.txt", Bytes("hello")},
      {"@数据.dat", {}},
      {"plain.bin", {0, 0, 0}},
  };
  // Four distinct bytes in the build number, so any byte-order mistake in reading it shows up.
  const BuiltPayload p = Standalone(entries, 0x01020304);
  const Walked w = Walk(p.bytes);
  EXPECT_EQ(w.walk.status, LUMO_WALK_DONE);
  EXPECT_EQ(w.walk.mode, 1);
  EXPECT_EQ(w.walk.coreBuild, 0x01020304u);
  EXPECT_EQ(w.walk.skipped, 0u);
  ASSERT_EQ(w.seen.size(), entries.size());
  EXPECT_EQ(w.walk.entries, entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(entries[i].name);
    // A stored "@" prefix must come back as the compressed flag, with the "@" removed from the
    // reported name.
    const bool at = entries[i].name[0] == '@';
    EXPECT_EQ(w.seen[i].compressed, at);
    EXPECT_EQ(w.seen[i].name, entries[i].name.substr(at ? 1 : 0));
    EXPECT_EQ(w.seen[i].data, entries[i].data);
  }
}

// Mode 0 means installed whatever follows. Any other mode means standalone, and then an empty list
// is NO_FILES. The five bytes "LUMO" plus NUL read as mode 'L' and build "UMO\0", which leaves no
// list marker, so the walk reports TRUNCATED.
TEST(StubPayloadWalk, ModesAndEmptyFileBlocks) {
  struct Case {
    const char* what;
    std::vector<uint8_t> payload;
    int status;
  } cases[] = {
      {"nothing", {}, LUMO_WALK_EMPTY},
      {"installed", {0, 'P', 'R', 'O', 'G'}, LUMO_WALK_INSTALLED},
      {"installed, mode byte only", {0}, LUMO_WALK_INSTALLED},
      {"standalone without files", Standalone({}).bytes, LUMO_WALK_NO_FILES},
      {"another non-zero mode", Standalone({{"tamrin.lmr", {1}}}, 7, 0x4C).bytes, LUMO_WALK_DONE},
      {"the template's text", Bytes(std::string("LUMO", 5)), LUMO_WALK_TRUNCATED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Walked w = Walk(c.payload);
    EXPECT_EQ(w.walk.status, c.status);
    // The core name is set exactly when the last reported entry is the core library.
    EXPECT_EQ(w.hasCore, !w.seen.empty() && w.seen.back().isCore);
    // None of the statuses other than DONE may come with callbacks in these cases.
    if (c.status != LUMO_WALK_DONE) {
      EXPECT_TRUE(w.seen.empty());
    }
  }
}

// The cases show a name counting as the core when it starts with "tamrin." in any letter case,
// whatever follows the dot. When two names qualify the later one wins, and an unsafe name never
// replaces an earlier core.
TEST(StubPayloadWalk, TheCoreLibraryIsTheLastTamrinNameInAnyCase) {
  struct Case {
    std::vector<StoredEntry> entries;
    const char* core;  // nullptr: none
  } cases[] = {
      {{{"@TAMRIN.LMR", {1}}}, "TAMRIN.LMR"},
      {{{"@tamrin.lmr", {1}}, {"other.dll", {2}}}, "tamrin.lmr"},
      {{{"@tamrin.lmr", {1}}, {"Tamrin.lmx", {2}}}, "Tamrin.lmx"},
      {{{"tamrinx.lmr", {1}}, {"xtamrin.lmr", {2}}, {"tamrin", {3}}}, nullptr},
      {{{"tamrin.", {1}}}, "tamrin."},
      {{{"@tamrin.lmr", {1}}, {"..\\tamrin.lmr", {2}}}, "tamrin.lmr"},
  };
  for (const Case& c : cases) {
    const Walked w = Walk(Standalone(c.entries).bytes);
    SCOPED_TRACE(c.entries[0].name);
    if (c.core == nullptr) {
      EXPECT_FALSE(w.hasCore);
      for (const Seen& s : w.seen) EXPECT_FALSE(s.isCore) << s.name;
    } else {
      EXPECT_TRUE(w.hasCore);
      EXPECT_EQ(w.core, c.core);
    }
  }
}

// Each bad name sits between two good entries. Only that entry is skipped and counted, and the
// walk reaches both neighbours. A lone "@" is in the list because it leaves an empty name once the
// prefix is stripped.
TEST(StubPayloadWalk, HostileNamesAreSkippedAndTheWalkGoesOn) {
  const std::string hostile[] = {"..\\x.dll", "a/b", "C:x", "..", "", "@", "a\\b", "x..",
                                 "CON", "nul.txt", "LPT1.dll", "com9", "x*y", "a?b", "a|b",
                                 "a\"b", "<a>", std::string("a\x01" "b"), ".", "...",
                                 std::string(kNameLimit + 1, 'a')};
  for (const std::string& name : hostile) {
    SCOPED_TRACE(name);
    const BuiltPayload p = Standalone({{"first.dat", {1}}, {name, {9, 9}}, {"@tamrin.lmr", {3}}});
    const Walked w = Walk(p.bytes);
    EXPECT_EQ(w.walk.status, LUMO_WALK_DONE);
    EXPECT_EQ(w.walk.skipped, 1u);
    ASSERT_EQ(w.seen.size(), 2u);
    EXPECT_EQ(w.seen[0].name, "first.dat");
    EXPECT_EQ(w.seen[1].name, "tamrin.lmr");
  }
}

// The limit counts bytes, so "abc" fits 3 and "abcd" does not. Device names are refused in any
// case, with an extension and even with a space before the dot. Longer names such as "console.txt"
// or "com10" pass. Single dots are fine but ".." anywhere is not.
TEST(StubNameSafety, NamesThatStayInTheDirectory) {
  struct Case {
    std::string name;
    size_t limit;
    bool safe;
  } cases[] = {
      {"tamrin.lmr", kNameLimit, true},
      {"数据文件.dat", kNameLimit, true},
      // A GBK character whose trail byte is 0x5C is one character, no separator.
      {"\x81\x5C.dll", kNameLimit, true},
      {"a.b.c", kNameLimit, true},
      {".hidden", kNameLimit, true},
      {"console.txt", kNameLimit, true},
      {"com10", kNameLimit, true},
      {"lpt", kNameLimit, true},
      {std::string(kNameLimit, 'a'), kNameLimit, true},
      {std::string(kNameLimit + 1, 'a'), kNameLimit, false},
      {"abcd", 3, false},
      {"abc", 3, true},
      {"..\\x.dll", kNameLimit, false},
      {"a/b", kNameLimit, false},
      {"C:x", kNameLimit, false},
      {"..", kNameLimit, false},
      {"", kNameLimit, false},
      {"a..b", kNameLimit, false},
      {"x:stream", kNameLimit, false},
      {"Con", kNameLimit, false},
      {"aux .txt", kNameLimit, false},
      {"COM1", kNameLimit, false},
      {"\x81", kNameLimit, false},       // lead byte without its trail byte
      {"\x81\x20", kNameLimit, false},   // lead byte with a byte that is no trail byte
      {"\x81\x7F", kNameLimit, false},
      {"a\tb", kNameLimit, false},
      {"a\x7F" "b", kNameLimit, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LumoStoredNameIsSafe(c.name.data(), c.name.size(), c.limit) != 0, c.safe)
        << '"' << c.name << "\" limit " << c.limit;
  }
}

// Every prefix shorter than the full list must report TRUNCATED, while the entries already
// complete are still delivered with their data.
TEST(StubPayloadWalk, ACutEndsTheWalkAndTheEntriesBeforeItStand) {
  const std::vector<StoredEntry> entries = {
      {"@tamrin.lmr", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"second.dat", Bytes("second")},
      {"third.dat", Bytes("the third one")},
  };
  const BuiltPayload p = Standalone(entries);
  // Including the list's zero marker, so the loop covers every length that cuts before the list is
  // closed.
  const size_t endOfFiles = p.entryEnds.back() + 1;  // the zero marker
  for (size_t length = 1; length < endOfFiles; ++length) {
    SCOPED_TRACE(length);
    const Walked w = Walk(std::vector<uint8_t>(p.bytes.begin(), p.bytes.begin() + length));
    EXPECT_EQ(w.walk.status, LUMO_WALK_TRUNCATED);
    size_t complete = 0;
    while (complete < p.entryEnds.size() && p.entryEnds[complete] <= length) ++complete;
    ASSERT_EQ(w.seen.size(), complete);
    for (size_t i = 0; i < complete; ++i) EXPECT_EQ(w.seen[i].data, entries[i].data);
    // The first entry is the core library, so the core name is set as soon as one entry is
    // complete.
    EXPECT_EQ(w.hasCore, complete > 0);
  }
  // A size field claiming more than is left ends the walk at that entry.
  std::vector<uint8_t> lying = p.bytes;
  // This is the end of entry 0, plus the 1 marker, plus the second name, plus its zero. The result
  // is the first byte of the second entry's size field.
  const size_t sizeField = p.entryEnds[0] + 1 + entries[1].name.size() + 1;
  // Byte 3 is the most significant byte of the little-endian size. Setting 0x80 there makes the
  // size at least 0x80000000, far more than the bytes left.
  lying[sizeField + 3] = 0x80;
  const Walked w = Walk(lying);
  EXPECT_EQ(w.walk.status, LUMO_WALK_TRUNCATED);
  EXPECT_EQ(w.seen.size(), 1u);
}

// What every walk over any bytes must hold: the callbacks see only memory inside the payload,
// names end where they say and are safe, and the summary agrees with the callbacks.
struct Checked {
  // The bounds of the walked buffer that every reported pointer is checked against.
  const uint8_t* begin;
  const uint8_t* end;
  // The callback structs are kept by value, and their pointers still point into the payload.
  std::vector<LumoPayloadEntry> entries;
};

void Record(void* context, const LumoPayloadEntry* e) {
  static_cast<Checked*>(context)->entries.push_back(*e);
}

void CheckWalk(const std::vector<uint8_t>& payload) {
  Checked c{payload.data(), payload.data() + payload.size(), {}};
  LumoPayloadWalk walk;
  const int status = LumoWalkPayload(payload.data(), payload.size(), kNameLimit, Record, &c, &walk);
  // The returned status and the status in the summary must agree.
  ASSERT_EQ(status, walk.status);
  ASSERT_TRUE(status == LUMO_WALK_EMPTY || status == LUMO_WALK_INSTALLED ||
              status == LUMO_WALK_DONE || status == LUMO_WALK_NO_FILES ||
              status == LUMO_WALK_TRUNCATED)
      << status;
  // The entry count in the summary must equal the number of callbacks.
  ASSERT_EQ(walk.entries, c.entries.size());
  const char* lastCore = nullptr;
  for (const LumoPayloadEntry& e : c.entries) {
    const auto* name = reinterpret_cast<const uint8_t*>(e.name);
    ASSERT_GE(name, c.begin);
    // Strictly before the end, so the terminating zero read on the next line is also inside the
    // buffer.
    ASSERT_LT(name + e.nameLength, c.end);
    ASSERT_EQ(name[e.nameLength], 0);
    ASSERT_TRUE(LumoStoredNameIsSafe(e.name, e.nameLength, kNameLimit));
    ASSERT_EQ(e.isCore != 0, LumoIsCoreLibraryName(e.name, e.nameLength) != 0);
    ASSERT_GE(e.data, c.begin);
    // Compared as a distance rather than as e.data + e.size, so a huge size cannot wrap the
    // pointer sum.
    ASSERT_LE(e.size, size_t(c.end - e.data));
    // Tracks the last core entry by pointer, since the summary must name that very entry.
    if (e.isCore) lastCore = e.name;
  }
  ASSERT_EQ(walk.coreName, lastCore);
  if (status != LUMO_WALK_DONE && status != LUMO_WALK_TRUNCATED) {
    ASSERT_TRUE(c.entries.empty());
  }
}

// Each seed gets random bit flips and random truncation, and the walk invariants are then checked
// on each mutated copy.
TEST(StubPayloadWalk, MutatedPayloadsNeverReadOutsideAndAlwaysReport) {
  const std::vector<BuiltPayload> seeds = {
      Standalone({{"@tamrin.lmr", std::vector<uint8_t>(40, 0xAB)},
                  {"readme.txt", Bytes("text")},
                  {"@库.lmx", std::vector<uint8_t>(17, 3)}}),
      Standalone({{"a", {1}}, {"b", {}}, {"c", {2, 3}}, {"@tamrin.lmx", {4, 5, 6}}}),
      Standalone({}),
  };
  // A fixed seed makes a failing round reproducible from its reported number.
  std::mt19937 random(20240611);
  for (int round = 0; round < 6000; ++round) {
    const BuiltPayload& seed = seeds[round % seeds.size()];
    std::vector<uint8_t> bytes = seed.bytes;
    // Between 0 and 7 single-bit flips per round.
    const int flips = int(random() % 8);
    for (int f = 0; f < flips && !bytes.empty(); ++f) {
      bytes[random() % bytes.size()] ^= uint8_t(1u << (random() % 8));
    }
    // In half the rounds the bytes are cut to a random length from 0 to their full size.
    if (random() % 2) bytes.resize(random() % (bytes.size() + 1));
    SCOPED_TRACE(round);
    // An exactly sized heap copy: the sanitizers report any read past it.
    std::vector<uint8_t> exact(bytes.begin(), bytes.end());
    // Asks for capacity equal to size, so a read past the end leaves the allocation.
    exact.shrink_to_fit();
    CheckWalk(exact);
    // An ASSERT inside CheckWalk only returns from that helper, so the fatal failure is checked
    // here to stop the loop.
    if (HasFatalFailure()) return;
  }
}

// An ASCII text as 16-bit units.
std::u16string Widened(const char* ascii) {
  std::u16string out;
  // Each byte is widened as unsigned, which gives matching units only for ASCII input.
  for (const char* p = ascii; *p; ++p) out += char16_t(static_cast<unsigned char>(*p));
  return out;
}

// `length` units from `p`.
std::u16string Units(const uint16_t* p, size_t length) {
  std::u16string out;
  for (size_t i = 0; i < length; ++i) out += char16_t(p[i]);
  return out;
}

// The units from `p` up to the terminating zero.
std::u16string Units(const uint16_t* p) {
  size_t length = 0;
  while (p[length] != 0) ++length;
  // Copies the units without the zero.
  return Units(p, length);
}

// The cases show that /lib" is recognised only in lower case, only right after the program name
// and only with the quote attached. An unterminated path runs to the end of the line. Leading
// whitespace and whitespace after the path are dropped, and a quoted program name may touch its
// first argument.
TEST(StubCommandLine, SplitsTheLibraryPathFromTheArgumentsHandedOn) {
  struct Case {
    const char* line;
    const char* path;  // nullptr: no /lib"..."
    const char* arguments;
  } cases[] = {
      {"\"C:\\p q\\a.exe\" /lib\"C:\\x\\tamrin.lmx\" arg1 arg2", "C:\\x\\tamrin.lmx", "arg1 arg2"},
      {"a.exe   hello world", nullptr, "hello world"},
      {"a.exe /lib\"C:\\t.lmx\"", "C:\\t.lmx", ""},
      {"a.exe /lib\"C:\\t.lmx\"   \t", "C:\\t.lmx", ""},
      {"a.exe /lib\"unterminated path", "unterminated path", ""},
      {"a.exe /lib\"\" x", "", "x"},
      {"a.exe /LIB\"x\" y", nullptr, "/LIB\"x\" y"},
      {"a.exe /lib \"x\"", nullptr, "/lib \"x\""},
      {"a.exe x /lib\"p\"", nullptr, "x /lib\"p\""},
      {"\"a b.exe\"", nullptr, ""},
      {"\"a b.exe\"x y", nullptr, "x y"},
      {"a.exe\t/lib\"p\"\t\targ \"q r\"", "p", "arg \"q r\""},
      {"  a.exe x", nullptr, "x"},
      {"\"unterminated quote", nullptr, ""},
      {"", nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    LumoStubCommandLine split;
    LumoSplitStubCommandLine(c.line, &split);
    EXPECT_STREQ(split.arguments, c.arguments);
    if (c.path == nullptr) {
      EXPECT_EQ(split.libraryPath, nullptr);
    } else {
      ASSERT_NE(split.libraryPath, nullptr);
      EXPECT_EQ(std::string(split.libraryPath, split.libraryPathLength), c.path);
    }
    // The wide form of the same line splits the same way.
    const std::u16string wideLine = Widened(c.line);
    // The terminating zero is included, because the wide split reads up to it.
    const std::vector<uint16_t> units(wideLine.c_str(), wideLine.c_str() + wideLine.size() + 1);
    LumoStubCommandLineWide wide;
    LumoSplitStubCommandLineWide(units.data(), &wide);
    EXPECT_EQ(Units(wide.arguments), Widened(c.arguments));
    if (c.path == nullptr) {
      EXPECT_EQ(wide.libraryPath, nullptr);
    } else {
      ASSERT_NE(wide.libraryPath, nullptr);
      EXPECT_EQ(Units(wide.libraryPath, wide.libraryPathLength), Widened(c.path));
    }
  }
}

TEST(StubCommandLine, TheWideLineGivesAPathTheNarrowOneCannotSpell) {
  // The line carries Chinese characters in the program path, the library path and an argument, and
  // the wide split must keep them as whole 16-bit units.
  const std::u16string line = u"\"C:\\程序\\a.exe\" /lib\"D:\\编程\\tamrin.lmx\" 参数 x";
  const std::vector<uint16_t> units(line.c_str(), line.c_str() + line.size() + 1);
  LumoStubCommandLineWide wide;
  LumoSplitStubCommandLineWide(units.data(), &wide);
  ASSERT_NE(wide.libraryPath, nullptr);
  EXPECT_EQ(Units(wide.libraryPath, wide.libraryPathLength), u"D:\\编程\\tamrin.lmx");
  EXPECT_EQ(Units(wide.arguments), u"参数 x");
}

TEST(StubCrc32, MatchesZlibAndContinuesAcrossPieces) {
  std::mt19937 random(99);
  std::vector<uint8_t> noise(5000);
  for (uint8_t& b : noise) b = uint8_t(random());
  const std::vector<std::vector<uint8_t>> inputs = {
      {}, {0}, Bytes("123456789"), Bytes("窗口1.标题"), std::vector<uint8_t>(300, 0xFF), noise};
  for (const auto& in : inputs) {
    SCOPED_TRACE(in.size());
    const uLong expected = crc32(0L, in.data(), uInt(in.size()));
    EXPECT_EQ(LumoCrc32Bitwise(0, in.data(), in.size()), expected);
    // Feeding the first half's result back in as the starting value must give the same CRC as a
    // single pass.
    const size_t half = in.size() / 2;
    EXPECT_EQ(LumoCrc32Bitwise(LumoCrc32Bitwise(0, in.data(), half), in.data() + half,
                               in.size() - half),
              expected);
  }
  // For a null buffer zlib's crc32 returns 0 whatever the seed and length, and the bitwise form
  // must match that.
  EXPECT_EQ(LumoCrc32Bitwise(1234, nullptr, 10), crc32(1234, Z_NULL, 10));
}

}  // namespace
}  // namespace lumo
