#pragma once
// A realistic program for the editor's page tests: a fixture program text imported with the
// core library, and a canvas that records what painting draws.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/canvas.h"
#include "editor/page_model.h"
#include "libraries/model_library_lookup.h"
#include "platform/text_codec.h"
#include "programfile/program_import.h"
#include "records/core_library.h"

namespace lumo::test {

inline std::string ReadFixture(const std::string& name) {
  std::ifstream file(std::filesystem::path(LUMO_SOURCE_DIR) / "tests/fixtures/programs" / name,
                     std::ios::binary);
  std::stringstream s;
  s << file.rdbuf();
  return s.str();
}

// A program imported from a UTF-8 program text, with the core library as library 0.
struct ImportedProgram {
  ProgramModel model;
  ModelLibraryLookup libs{model};

  explicit ImportedProgram(const std::string& utf8Text) {
    model.libraries.push_back("tamrin\r70A140DBBDB707F522344EEE0E783221\r2\r0\r系统核心支持库");
    model.libraryStates.emplace_back();
    model.libraryStates[0].info = corelib::Library();
    ImportError error;
    ok = ImportProgramText(Utf8ToGbk(utf8Text), model, libs, &error);
    message = error.message + " line " + std::to_string(error.line);
  }
  ItemId FirstSet() const { return model.programSets().IdAt(0); }
  bool ok = false;
  std::string message;
};

struct DrawnText {
  int32_t x, y;
  std::string text;  // GBK
  Colour colour;
};
struct DrawnPicture {
  int32_t x, y;
  EditorPicture picture;
  Colour colour;
};
struct DrawnLine {
  int32_t x1, y1, x2, y2;
  Colour colour;
  bool dotted;
};

// Records every drawing call; text width is the byte count times the average width.
class RecordingCanvas : public Canvas {
 public:
  RecordingCanvas(CanvasRect clip, FontMetrics metrics = {}) : clip_(clip), metrics_(metrics) {}
  FontMetrics Metrics() const override { return metrics_; }
  int32_t TextWidth(std::string_view gbk) const override {
    return int32_t(gbk.size()) * metrics_.averageWidth;
  }
  CanvasRect ClipRect() const override { return clip_; }
  void Fill(const CanvasRect& r, Colour c) override { fills.push_back({r, c}); }
  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Colour c, bool dotted) override {
    lines.push_back({x1, y1, x2, y2, c, dotted});
  }
  void Frame(const CanvasRect& r, Colour c, bool) override { frames.push_back({r, c}); }
  void Text(int32_t x, int32_t y, std::string_view gbk, Colour c, const CanvasRect&) override {
    texts.push_back({x, y, std::string(gbk), c});
  }
  void Picture(int32_t x, int32_t y, EditorPicture p, Colour c) override {
    pictures.push_back({x, y, p, c});
  }
  void LibraryPicture(int32_t x, int32_t y, int32_t, int32_t index, Colour c) override {
    libraryPictures.push_back({x, y, index, c});
  }

  // `gbk`: a narrow literal (compiled to GBK).
  const DrawnText* FindText(const std::string& gbk) const {
    for (const DrawnText& t : texts)
      if (t.text.find(gbk) != std::string::npos) return &t;
    return nullptr;
  }

  std::vector<std::pair<CanvasRect, Colour>> fills, frames;
  std::vector<DrawnText> texts;
  std::vector<DrawnPicture> pictures;
  std::vector<DrawnLine> lines;
  struct LibPicture { int32_t x, y, index; Colour colour; };
  std::vector<LibPicture> libraryPictures;

 private:
  CanvasRect clip_;
  FontMetrics metrics_;
};

// The first row of the page whose cell 0 (or display text) contains `gbk`; -1 when none.
inline int32_t FindRow(const Page& page, const std::string& gbk, int32_t from = 0) {
  for (int32_t r = from; r < page.RowCount(); ++r)
    if (page.Cell(r, 0).text.find(gbk) != std::string::npos) return r;
  return -1;
}

}  // namespace lumo::test
