#pragma once
// Payloads of the system-information and user-information sections.
#include <cstdint>
#include <vector>

#include "base/le.h"
#include "model/system_info.h"
#include "model/user_info.h"

namespace lumo {

// The 60 bytes written for a stream of `fileType`: current writer and format versions,
// the two constants, the type, and the reserved bytes of `model`.
SystemInfo SystemInfoForWrite(const SystemInfo& model, uint32_t fileType);

// Texts 3 to 10 (author and contact) are written empty when `dropAuthorTexts` is set.
void WriteUserInfoPayload(const UserInfo& info, bool dropAuthorTexts, std::vector<uint8_t>& out);
// False on a short payload; `info` is changed only on success.
bool ReadUserInfoPayload(ByteReader& in, UserInfo& info);

}  // namespace lumo
