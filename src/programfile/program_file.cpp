/*
 * Writes and reads the section stream of a program file. The stream is two magic words, then
 * section records, each holding a mark, a checksum of its header, the header and the data, closed
 * by an end record. WriteProgram fixes the file type, finds the start item for compiled output,
 * lets the payloads prepare, and asks them for each section kind in table order. StreamReader
 * walks the records in sequence, checks their sums, skips losable or unknown sections with notes,
 * and hands known payloads to SectionPayloads. ReadUserInfo and ListSections walk the same records
 * without building a model.
 */
#include "programfile/program_file.h"

#include <cstring>

#include "model/program_model.h"
#include "platform/files.h"
#include "programfile/info_payloads.h"
#include "programfile/section.h"
#include "programfile/xor4sum.h"

namespace lumo {

namespace {

// ---------------------------------------------------------------- writing

class SectionWriter {
 public:
  // Sequence numbers start at 1 and rise by one per record, including the end record;
  // ReadSectionHead checks them in the same order.
  explicit SectionWriter(std::vector<uint8_t>& out) : out_(out) {}

  void Section(uint32_t key, const char* name, uint32_t flags, const std::vector<uint8_t>& data) {
    SectionHeader h;
    h.key = key;
    // A null name leaves the header's encoded name at its default, as for the end record.
    if (name) h.encodedName = EncodeSectionName(key, name);
    h.sequence = next_++;
    h.flags = flags;
    // The header stores the data's Xor4Sum and size; the record then carries the Xor4Sum of the
    // serialized header ahead of the header itself.
    h.dataSum = Xor4Sum(data.data(), data.size());
    h.dataSize = uint32_t(data.size());
    auto header = h.Serialize();
    ByteWriter w(out_);
    w.U32(SectionRecordMark);
    w.U32(Xor4Sum(header.data(), header.size()));
    w.Bytes(header.data(), header.size());
    w.Bytes(data);
  }
  void End() { Section(kSectionEnd, nullptr, 0, {}); }

 private:
  std::vector<uint8_t>& out_;
  uint32_t next_ = 1;
};

// Looks up the start item of compiled output and stores it in the model.
bool FindStartItem(ProgramModel& model, bool moduleFlag, bool startThroughWindow,
                   MessageSink& sink) {
  auto sub = model.subprograms().FindIdByName(kStartSubprogramItemName);
  // A module accepts only the start subprogram. Other compiled output tries the window or the
  // subprogram first, per startThroughWindow, and falls back to the other.
  if (moduleFlag) {
    if (!IsValidId(sub)) {
      sink.Error(std::string("无法找到启动子程序“") + kStartSubprogramItemName + "”！");
      return false;
    }
    model.startItem = sub;
    return true;
  }
  auto win = model.windows().FindIdByName(kStartWindowItemName);
  // For example, with startThroughWindow set, a program that has only the start subprogram still
  // starts through it.
  auto first = startThroughWindow ? win : sub;
  auto second = startThroughWindow ? sub : win;
  if (IsValidId(first)) {
    model.startItem = first;
  } else if (IsValidId(second)) {
    model.startItem = second;
  } else {
    sink.Error(std::string("无法找到启动窗口“") + kStartWindowItemName + "”或者启动子程序“" +
               kStartSubprogramItemName + "”！");
    return false;
  }
  return true;
}

}  // namespace

bool WriteProgram(ProgramModel& model, const WriteRequest& request, SectionPayloads& payloads,
                  const ProgramFileOptions& options, MessageSink& sink, std::vector<uint8_t>& out) {
  out.clear();
  WriteContext ctx;
  // A zero request type takes the model's own type; any type below source or above release is
  // written as a source file.
  ctx.fileType = request.fileType ? request.fileType : model.systemInfo.FileTypeValue();
  if (ctx.fileType < kFileTypeSource || ctx.fileType > kFileTypeRelease) ctx.fileType = kFileTypeSource;
  ctx.saveMode = request.saveMode;
  ctx.moduleFlag = request.moduleFlag;
  ctx.authorInfoInRelease = options.authorInfoInRelease;

  // The start-item lookup and the optional link-and-check run only for compiled output, and before
  // PrepareWrite, so a failure here leaves the payloads unprepared.
  if (ctx.fileType != kFileTypeSource) {
    if (!FindStartItem(model, request.moduleFlag, options.startThroughWindow, sink)) return false;
    if (options.linkAndCheck && !options.linkAndCheck(model, sink)) return false;
  }
  if (!payloads.PrepareWrite(model, ctx, sink)) return false;

  std::vector<uint8_t> stream;
  ByteWriter magic(stream);
  magic.U32(kStreamMagic1);
  magic.U32(kStreamMagic2);
  SectionWriter sections(stream);

  size_t kindCount = 0;
  const SectionKind* kinds = SectionKinds(&kindCount);
  for (size_t i = 0; i < kindCount; ++i) {
    const SectionKind& kind = kinds[i];
    // Losable sections go only into source files, and edit information only into source files
    // saved with saveMode.
    if (kind.key == kSectionLosable && ctx.fileType != kFileTypeSource) continue;
    if (kind.key == kSectionEditInfo && (ctx.fileType != kFileTypeSource || !ctx.saveMode)) continue;
    std::vector<uint8_t> data;
    // System and user info are built here, not by the payloads; user info is dropped from release
    // output unless authorInfoInRelease is set.
    if (kind.key == kSectionSystemInfo) {
      SystemInfo s = SystemInfoForWrite(model.systemInfo, ctx.fileType);
      data.assign(s.bytes.begin(), s.bytes.end());
    } else if (kind.key == kSectionUserInfo) {
      bool drop = ctx.fileType == kFileTypeRelease && !ctx.authorInfoInRelease;
      WriteUserInfoPayload(model.userInfo, drop, data);
    } else if (!payloads.WritePayload(kind.key, model, ctx, data)) {
      return false;
    }
    // An empty payload writes no record, so sequence numbers stay consecutive over the records
    // actually written.
    if (data.empty()) continue;
    sections.Section(kind.key, kind.name, kind.flags, data);
  }
  sections.End();
  // out receives the stream only on success; every failure leaves out empty, since it was cleared
  // first.
  out.swap(stream);
  return true;
}

// ---------------------------------------------------------------- reading

namespace {

std::string VersionText(uint16_t major, uint16_t minor) {
  return std::to_string(major) + "." + std::to_string(minor);
}

// Reads the mark, header sum and header of the next section record and checks them against
// the expected sequence number. Returns 0 when the stream ends or the mark is wrong, -1 when the
// header fails its check, 1 on success.
int ReadSectionHead(ByteReader& in, uint32_t expectedSequence, SectionHeader& header) {
  // Fewer than four bytes, a wrong mark or a header cut short all count as the stream ending.
  if (in.remaining() < 4 || in.U32() != SectionRecordMark) return 0;
  uint32_t storedSum = in.U32();
  const uint8_t* raw = in.Take(SectionHeader::kSize);
  if (!raw) return 0;
  header = SectionHeader::Parse(raw);
  // A bad header sum and an out-of-order sequence number both give -1.
  if (Xor4Sum(raw, SectionHeader::kSize) != storedSum || header.sequence != expectedSequence) return -1;
  return 1;
}

class StreamReader {
 public:
  StreamReader(ProgramModel& model, const uint8_t* data, size_t size, const ReadRequest& request,
               SectionPayloads& payloads, const ProgramFileOptions& options, MessageSink& sink)
      : model_(model), in_(data, size), request_(request), payloads_(payloads),
        options_(options), sink_(sink) {
    ctx_.directory = DirectoryOf(request.filePath);
    ctx_.editStates = request.editStates;
    ctx_.moduleFlag = request.moduleFlag;
    ctx_.sink = &sink;
  }

  bool Run() {
    // The loop leaves only through a failure or the end record, so a stream without its end record
    // fails even if every section before it was good.
    if (in_.size() < 8 || in_.U32() != kStreamMagic1 || in_.U32() != kStreamMagic2) return false;
    for (uint32_t sequence = 1;; ++sequence) {
      SectionHeader h;
      int head = ReadSectionHead(in_, sequence, h);
      if (head == 0) return false;
      if (head < 0) {
        sink_.Error("文件中的数据段信息头校验失败!");
        return false;
      }
      if (h.key == kSectionEnd) {
        // Notes from skipped or odd-sized sections go out as one warning, and only when the read
        // succeeds.
        if (!notes_.empty()) sink_.Warning(notes_);
        // A file written without a GUID leaves the one the model was made with; from now on
        // that one is the program's.
        model_.KeepGuid();
        model_.state |= ProgramModel::kStateComplete;
        return true;
      }
      if (!Section(h)) return false;
    }
  }

 private:
  // Handles one section whose header has been read; the reader stands at its data.
  bool Section(const SectionHeader& h) {
    const std::string label = "[" + h.Name() + "]";
    const size_t dataStart = in_.pos();
    // The end is computed in 64 bits so that a huge declared size cannot wrap around past the end
    // of the stream.
    const uint64_t dataEnd = uint64_t(dataStart) + h.dataSize;

    // With verification off, a data sum mismatch is not seen here, and the payload is read as it
    // is.
    if (options_.verifySectionData && h.dataSize > 0) {
      bool sumOk = dataEnd <= in_.size() &&
                   Xor4Sum(in_.data() + dataStart, h.dataSize) == h.dataSum;
      if (!sumOk) {
        // A losable section with a bad sum is skipped with a note; any other section with a bad
        // sum fails the read.
        if (h.Losable()) {
          notes_ += label + "校验失败,此段将被跳过!\r\n";
          return SeekTo(dataEnd);
        }
        sink_.Error("文件中的重要数据段" + label + "校验失败!");
        return false;
      }
    }

    const SectionKind* kind = FindSectionKind(h.key);
    if (!kind) {
      notes_ += "发现不可识别的" + label + ",其数据已被跳过!\r\n";
      return SeekTo(dataEnd);
    }

    // The payload reader spans everything left in the stream, not just this section, so a payload
    // that reads past its declared size is noticed afterwards rather than cut off.
    ByteReader payload = in_.Sub(in_.remaining());
    PayloadResult result = ReadKnownPayload(h, payload);
    if (result == PayloadResult::Refused) return false;
    if (result == PayloadResult::Malformed) {
      if (h.Losable()) {
        notes_ += label + "读入失败,此段将被跳过!\r\n";
        return SeekTo(dataEnd);
      }
      sink_.Error(label + "读入失败!\r\n");
      return false;
    }
    // Reading fewer or more bytes than declared only adds a note; the seek below still goes to the
    // declared end.
    if (payload.pos() != h.dataSize) notes_ += label + "尺寸错,其数据已被尽量读入!\r\n";
    return SeekTo(dataEnd);
  }

  PayloadResult ReadKnownPayload(const SectionHeader& h, ByteReader& payload) {
    switch (h.key) {
      case kSectionSystemInfo:
        return ReadSystemInfo(payload);
      case kSectionUserInfo:
        return ReadUserInfoPayload(payload, model_.userInfo) ? PayloadResult::Ok
                                                             : PayloadResult::Malformed;
      case kSectionEditInfo:
        if (!ctx_.editStates) {
          // Without an edit-state target the section is skipped here and never reaches the
          // payloads.
          payload.Skip(payload.remaining() < h.dataSize ? payload.remaining() : h.dataSize);
          return PayloadResult::Ok;
        }
        [[fallthrough]];
      default:
        return payloads_.ReadPayload(h.key, model_, payload, h.dataSize, ctx_);
    }
  }

  PayloadResult ReadSystemInfo(ByteReader& payload) {
    SystemInfo s;
    // The system info must fill its whole fixed buffer; a shorter section is malformed.
    if (!payload.Bytes(s.bytes.data(), s.bytes.size())) return PayloadResult::Malformed;
    model_.systemInfo = s;
    uint32_t type = s.FileTypeValue();
    // A module read needs compiled output, and a plain program read needs a source file unless it
    // asks for a built program.
    if (request_.moduleFlag && type == kFileTypeSource) {
      sink_.Error("本模块程序未经编译，不能载入。");
      return PayloadResult::Refused;
    }
    if (!request_.moduleFlag && !request_.builtProgram && type != kFileTypeSource) {
      sink_.Error("本程序内不包含编辑信息，不能载入。");
      return PayloadResult::Refused;
    }
    uint16_t major = s.FormatMajor(), minor = s.FormatMinor();
    // A format newer than 1.0, such as 1.1 or 2.0, only warns, and modules get no warning.
    if (!request_.moduleFlag && (major > 1 || (major == 1 && minor > 0))) {
      sink_.Warning("此文件是由Lumo语言 " + VersionText(s.WriterMajor(), s.WriterMinor()) +
                    "版所生成的" + VersionText(major, minor) +
                    "版Lumo程序,建议您升级本系统至该版本以便正确和完整地读入文件数据!\r\n");
    }
    return PayloadResult::Ok;
  }

  // Moves to the end of a section's data. Past the end of the stream the next record read fails.
  bool SeekTo(uint64_t pos) {
    // Clamping keeps Seek inside the stream, and the next ReadSectionHead then finds no mark.
    if (pos > in_.size()) pos = in_.size();
    in_.Seek(size_t(pos));
    return true;
  }

  ProgramModel& model_;
  ByteReader in_;
  const ReadRequest& request_;
  SectionPayloads& payloads_;
  const ProgramFileOptions& options_;
  MessageSink& sink_;
  ReadContext ctx_;
  std::string notes_;
};

}  // namespace

bool ReadProgram(ProgramModel& model, const uint8_t* data, size_t size, const ReadRequest& request,
                 SectionPayloads& payloads, const ProgramFileOptions& options, MessageSink& sink) {
  // The model, the payloads' read state and the edit states are reset both before and after, so a
  // failed read leaves all three empty.
  ScopedBufferPoolOff poolOff;
  model.Reset();
  payloads.ResetRead();
  if (request.editStates) request.editStates->clear();
  StreamReader reader(model, data, size, request, payloads, options, sink);
  if (reader.Run()) return true;
  model.Reset();
  payloads.ResetRead();
  if (request.editStates) request.editStates->clear();
  return false;
}

bool ReadUserInfo(const uint8_t* data, size_t size, UserInfo& info) {
  ByteReader in(data, size);
  if (in.size() < 8 || in.U32() != kStreamMagic1 || in.U32() != kStreamMagic2) return false;
  for (uint32_t sequence = 1;; ++sequence) {
    SectionHeader h;
    // The search stops at the first user info section. An end record reached first, or any bad
    // header or sequence number, means there is none.
    if (ReadSectionHead(in, sequence, h) != 1 || h.key == kSectionEnd) return false;
    if (h.key == kSectionUserInfo) {
      ByteReader payload = in.Sub(in.remaining());
      return ReadUserInfoPayload(payload, info);
    }
    // Unlike StreamReader, a section whose data runs past the stream ends the search.
    if (uint64_t(in.pos()) + h.dataSize > in.size()) return false;
    in.Seek(in.pos() + h.dataSize);
  }
}

bool SaveProgram(ProgramModel& model, const std::string& path, bool saveMode,
                 SectionPayloads& payloads, const ProgramFileOptions& options, MessageSink& sink) {
  std::vector<uint8_t> bytes;
  WriteRequest request;
  request.saveMode = saveMode;
  // A failed write and a failed file write both give the same save-failed message; filePath
  // changes only on success.
  if (!WriteProgram(model, request, payloads, options, sink, bytes) ||
      !WriteFileReplacing(path, bytes)) {
    sink.Error(kSaveFailedText, kSaveFailedCode);
    return false;
  }
  model.filePath = path;
  return true;
}

bool LoadProgram(ProgramModel& model, const uint8_t* data, size_t size, const ReadRequest& request,
                 SectionPayloads& payloads, const ProgramFileOptions& options, MessageSink& sink) {
  if (ReadProgram(model, data, size, request, payloads, options, sink)) return true;
  // The open-failed message follows whatever errors the reader has already sent.
  sink.Error("打开程序“" + request.filePath + "”失败!");
  return false;
}

bool OpenProgram(ProgramModel& model, const ReadRequest& request, SectionPayloads& payloads,
                 const ProgramFileOptions& options, MessageSink& sink) {
  std::vector<uint8_t> bytes;
  // An unreadable file also resets the model, just as a failed parse does.
  if (!ReadWholeFile(request.filePath, bytes)) {
    model.Reset();
    sink.Error("打开程序“" + request.filePath + "”失败!");
    return false;
  }
  if (!LoadProgram(model, bytes.data(), bytes.size(), request, payloads, options, sink)) return false;
  model.filePath = request.filePath;
  return true;
}

StreamListing ListSections(const uint8_t* data, size_t size) {
  StreamListing listing;
  ByteReader in(data, size);
  // ListSections reports instead of failing: it records every record it can parse, and stops at
  // the end record, a bad mark, or data cut short.
  listing.magicOk = in.size() >= 8 && in.U32() == kStreamMagic1 && in.U32() == kStreamMagic2;
  if (!listing.magicOk) return listing;
  while (in.remaining() >= kSectionRecordHeadSize) {
    SectionListing s;
    s.offset = in.pos();
    if (in.U32() != SectionRecordMark) break;
    uint32_t storedSum = in.U32();
    const uint8_t* raw = in.Take(SectionHeader::kSize);
    SectionHeader h = SectionHeader::Parse(raw);
    s.key = h.key;
    s.name = h.Name();
    s.sequence = h.sequence;
    s.flags = h.flags;
    s.dataSize = h.dataSize;
    s.headerSumOk = Xor4Sum(raw, SectionHeader::kSize) == storedSum;
    // The data sum is computed only when the data is complete, so the sum never reads past the
    // stream.
    s.dataComplete = h.dataSize <= in.remaining();
    s.dataSumOk = s.dataComplete && Xor4Sum(in.data() + in.pos(), h.dataSize) == h.dataSum;
    listing.sections.push_back(s);
    if (h.key == kSectionEnd) {
      listing.reachedEnd = true;
      break;
    }
    if (!s.dataComplete) break;
    in.Seek(in.pos() + h.dataSize);
  }
  return listing;
}

// ---------------------------------------------------------------- opaque payloads

bool OpaqueSectionPayloads::WritePayload(uint32_t key, const ProgramModel& model,
                                         const WriteContext& ctx, std::vector<uint8_t>& out) {
  // Keys with no stored block write nothing, and WriteProgram then writes no record for them.
  auto it = blocks.find(key);
  if (it != blocks.end()) out = it->second;
  return true;
}

PayloadResult OpaqueSectionPayloads::ReadPayload(uint32_t key, ProgramModel& model, ByteReader& data,
                                                 uint32_t declaredSize, const ReadContext& ctx) {
  // Exactly the declared size is taken; fewer bytes left makes the section malformed. A later
  // section with the same key replaces the earlier block.
  const uint8_t* p = data.Take(declaredSize);
  if (!p) return PayloadResult::Malformed;
  blocks[key].assign(p, p + declaredSize);
  return PayloadResult::Ok;
}

}  // namespace lumo
