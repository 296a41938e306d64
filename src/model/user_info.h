#pragma once
// User information of a program: name, remark, author and contact texts, program version.
#include <array>
#include <cstdint>
#include <string>

namespace lumo {

struct UserInfo {
  std::string programName;  // 程序名称
  std::string remark;       // 程序备注
  std::string author;       // 作者
  std::string postalCode;   // 邮政编码
  std::string address;      // 联系地址
  std::string telephone;    // 电话
  std::string fax;          // 传真
  std::string email;        // 电子信箱
  std::string homePage;     // 主页地址
  std::string otherInfo;    // 其它信息
  int32_t majorVersion = 1;
  int32_t minorVersion = 0;
  std::array<uint8_t, 40> reserved{};

  bool operator==(const UserInfo&) const = default;
};

}  // namespace lumo
