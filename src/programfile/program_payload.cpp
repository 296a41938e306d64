/*
 * Splits and builds the byte payload of a built program: a mode byte, then for standalone payloads
 * a build number and a list of named stored files, then the program image, which takes all
 * remaining bytes. ParseProgramPayload copies no data: the file entries and the image point into
 * the caller's buffer, so they stay valid only as long as that buffer does.
 */
#include "programfile/program_payload.h"

#include <cstring>

#include "base/le.h"

namespace lumo {

bool ParseProgramPayload(const uint8_t* data, size_t size, ProgramPayloadView* out,
                         std::string* error) {
  *out = ProgramPayloadView{};
  ByteReader r(data, size);
  out->mode = r.U8();
  if (r.failed()) {
    *error = "程序数据为空。";
    return false;
  }
  if (out->mode == kPayloadStandalone) {
    out->coreBuild = r.U32();
    // Each entry begins with marker 1 and a zero byte ends the list; any other marker value, or
    // running out of data, is reported as a damaged table.
    for (;;) {
      uint8_t marker = r.U8();
      if (r.failed() || marker > 1) {
        *error = "程序数据中的附带文件表已损坏。";
        return false;
      }
      if (marker == 0) break;
      const uint8_t* name = r.data() + r.pos();
      // The name ends at a zero byte, and the search covers only the bytes left, so a name without
      // its zero is rejected rather than read past the end.
      const void* end = std::memchr(name, 0, r.remaining());
      if (!end) {
        *error = "程序数据中的附带文件名已损坏。";
        return false;
      }
      StoredFile file;
      file.name.assign(reinterpret_cast<const char*>(name),
                       static_cast<const uint8_t*>(end) - name);
      r.Skip(file.name.size() + 1);
      file.size = r.U32();
      file.data = r.Take(file.size);
      if (r.failed()) {
        *error = "程序数据中的附带文件“" + file.name + "”不完整。";
        return false;
      }
      out->files.push_back(std::move(file));
    }
  } else if (out->mode != kPayloadInstalled) {
    *error = "程序数据的类型无法识别。";
    return false;
  }
  out->program = r.data() + r.pos();
  out->programSize = r.remaining();
  return true;
}

std::vector<uint8_t> BuildProgramPayload(const std::vector<uint8_t>& program, uint32_t coreBuild,
                                         const std::vector<FileToStore>* files) {
  std::vector<uint8_t> out;
  ByteWriter w(out);
  w.U8(files ? kPayloadStandalone : kPayloadInstalled);
  if (files) {
    w.U32(coreBuild);
    for (const FileToStore& f : *files) {
      w.U8(1);
      w.Bytes(f.name.data(), f.name.size());
      w.U8(0);
      w.U32(uint32_t(f.data.size()));
      w.Bytes(f.data);
    }
    w.U8(0);
  }
  w.Bytes(program);
  return out;
}

}  // namespace lumo
