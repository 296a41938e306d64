/*
 * Builds the system-information block used for writing, and writes and reads the user-information
 * payload. That payload is ten length texts, two int32 version numbers and the reserved bytes, in
 * that order.
 */
#include "programfile/info_payloads.h"

#include <cstring>

namespace lumo {

SystemInfo SystemInfoForWrite(const SystemInfo& model, uint32_t fileType) {
  SystemInfo s = SystemInfo::NewFile();
  // Bytes 20 to 59 of the model are copied over a fresh block. The file type is set after the
  // copy, so the written type comes from fileType, not the model.
  std::memcpy(&s.bytes[20], &model.bytes[20], 40);
  s.SetFileType(fileType);
  return s;
}

void WriteUserInfoPayload(const UserInfo& info, bool dropAuthorTexts, std::vector<uint8_t>& out) {
  ByteWriter w(out);
  w.LengthText(info.programName);
  w.LengthText(info.remark);
  const std::string* authorTexts[] = {&info.author,    &info.postalCode, &info.address,
                                      &info.telephone, &info.fax,        &info.email,
                                      &info.homePage,  &info.otherInfo};
  // The author texts are still written when dropped, as empty texts, so the reader sees the same
  // layout.
  for (const std::string* t : authorTexts) w.LengthText(dropAuthorTexts ? std::string() : *t);
  w.I32(info.majorVersion);
  w.I32(info.minorVersion);
  w.Bytes(info.reserved.data(), info.reserved.size());
}

bool ReadUserInfoPayload(ByteReader& in, UserInfo& info) {
  UserInfo r;
  std::string* texts[] = {&r.programName, &r.remark,    &r.author, &r.postalCode, &r.address,
                          &r.telephone,   &r.fax,       &r.email,  &r.homePage,   &r.otherInfo};
  for (std::string* t : texts) {
    if (!in.LengthText(*t)) return false;
  }
  r.majorVersion = in.I32();
  r.minorVersion = in.I32();
  if (!in.Bytes(r.reserved.data(), r.reserved.size())) return false;
  info = std::move(r);
  return true;
}

}  // namespace lumo
