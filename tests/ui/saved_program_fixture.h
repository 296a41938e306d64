#pragma once
// The environment as lumo.exe starts it on a program named on its command line: a new program
// started through its start subprogram (one program set, one subprogram with an empty line),
// saved under a temporary name of the test's own, with the settings in a registry branch of the
// test's own. The file, its .bak copy and the branch are removed again after each test.
#include <gtest/gtest.h>

#include <string>

#include "shell/win32/lumo_app.h"

namespace lumo::uitest {

class SavedProgramTest : public ::testing::Test {
 protected:
  // `registryRoot`: the settings branch under HKEY_CURRENT_USER; `fileStem`: the start of the
  // program file's name in the temporary directory; `libDirectory`: the libraries the
  // environment loads (empty: lib beside the test program).
  SavedProgramTest(std::string registryRoot, std::string fileStem, std::string libDirectory = {});
  void SetUp() override;
  void TearDown() override;
  // Start-up options: the test's branch and libraries, the program file on the command line.
  LumoAppOptions Options() const;

  const std::string registryRoot_;
  const std::string libDirectory_;
  std::string path_;

 private:
  const std::string fileStem_;
};

}  // namespace lumo::uitest
