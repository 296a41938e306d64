// The DLL files a standalone build offers to store.
#include "builder/dll_selection.h"

#include <gtest/gtest.h>

#include "model/program_model.h"

namespace lumo {
namespace {

// Appends a DLL command with this name and library file, in call order.
void AddDll(ProgramModel& model, const char* name, const char* file) {
  auto command = std::make_unique<DllCommand>(&model);
  command->name = name;
  command->libraryFile = file;
  model.dllCommands().Add(std::move(command));
}

// Only whole file names count, in any letter case; a missing extension, a trailing space or an
// empty name does not.
TEST(DllSelectionTest, SystemDllsAreComparedWholeAndWithoutCase) {
  const std::pair<const char*, bool> cases[] = {
      {"kernel32.dll", true}, {"KERNEL32.DLL", true}, {"Gdi32.dll", true}, {"user32.DLL", true},
      {"mpr.dll", true},      {"ADVAPI32.dll", true}, {"kernel32", false}, {"kernel32.dll ", false},
      {"shell32.dll", false}, {"", false},
  };
  for (const auto& [name, system] : cases) EXPECT_EQ(IsSystemDll(name), system) << name;
}

TEST(DllSelectionTest, NamesAreCollectedOnceInOrderOfFirstUseAndTicksMarkEveryUser) {
  ProgramModel model;
  AddDll(model, "甲", "My.dll");
  AddDll(model, "乙", "kernel32.dll");
  AddDll(model, "丙", "other.dll");
  AddDll(model, "丁", "MY.DLL");
  AddDll(model, "戊", "");
  AddDll(model, "己", "kernel32");
  // kernel32.dll is a system DLL and the empty file has no name, so both are left out. MY.DLL
  // matches My.dll without case, so only the first spelling stays.
  const std::vector<std::string> names = CollectDllNames(model);
  EXPECT_EQ(names, (std::vector<std::string>{"My.dll", "other.dll", "kernel32"}));

  // Ticks follow the names' order. Every command using a chosen file is marked stored, so 甲, 丁
  // (through MY.DLL) and 己 are marked.
  const std::vector<std::string> chosen = ApplyDllChoice(model, names, {true, false, true});
  EXPECT_EQ(chosen, (std::vector<std::string>{"My.dll", "kernel32"}));
  std::string stored;
  for (int32_t i = 0; i < model.dllCommands().Count(); ++i)
    if (model.dllCommands().At(i)->attributes & kDllAttributeStored) stored += model.dllCommands().At(i)->name;
  EXPECT_EQ(stored, "甲丁己");
}

}  // namespace
}  // namespace lumo
