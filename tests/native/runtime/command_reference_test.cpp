// The command reference of docs/corelib.md: an entry (#### name) for every command the run time
// carries out, under the heading of the command's own category, and every example in it
// printing exactly the output shown after it.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "doc_examples.h"
#include "runtime/rt_commands.h"

namespace lumo::rt {
namespace {

// The reference part of the catalogue: from its heading to the generated tables.
std::string CommandReference() {
  std::string doc = ReadDoc("corelib.md");
  size_t from = doc.find("## Command reference");
  size_t to = doc.find("<!-- generated from the records");
  if (from == std::string::npos || to == std::string::npos || to < from) return "";
  return doc.substr(from, to - from);
}

// Each entry's command name with the category heading it stands under.
std::map<std::string, std::string> ReferenceEntries(const std::string& reference) {
  std::map<std::string, std::string> entries;
  std::istringstream in(reference);
  std::string line, category;
  while (std::getline(in, line)) {
    if (line.rfind("### ", 0) == 0) category = line.substr(4);
    else if (line.rfind("#### ", 0) == 0) entries[line.substr(5)] = category;
  }
  return entries;
}

// The category text of a command (categories are numbered from 1 in the records).
std::string CategoryOf(const CommandInfo& command) {
  const char* text = corelib::kCategoryTexts;
  for (int i = 1; i < command.category; ++i) text += std::strlen(text) + 1;
  return text + 4;  // after the four digits of the picture index
}

TEST(CommandReference, EveryCommandTheRunTimeCarriesOutHasAnEntryInItsCategory) {
  std::map<std::string, std::string> entries = ReferenceEntries(CommandReference());
  ASSERT_FALSE(entries.empty()) << "docs/corelib.md has no command reference";
  const LibraryInfo& library = *corelib::Library();
  std::map<std::string, const CommandInfo*> commands;
  for (int32_t i = 0; i < library.commandCount; ++i)
    if (library.commands[i].category > 0) commands[library.commands[i].name] = &library.commands[i];
  for (const CoreCommandEntry& e : CoreCommands()) {
    auto entry = entries.find(e.name);
    ASSERT_NE(entry, entries.end()) << GbkToUtf8(e.name) << " has no entry";
    EXPECT_EQ(GbkToUtf8(entry->second), GbkToUtf8(CategoryOf(library.commands[e.index])))
        << GbkToUtf8(e.name);
  }
  for (const auto& [name, category] : entries)
    EXPECT_TRUE(commands.count(name)) << GbkToUtf8(name) << " is not a command of the core library";
}

TEST(CommandReference, EveryExamplePrintsTheOutputShownAfterIt) {
  std::vector<DocExample> examples = DocExamples(CommandReference());
  ASSERT_FALSE(examples.empty());
  for (const DocExample& e : examples)
    EXPECT_EQ(GbkToUtf8(PrintedByExample(e)), GbkToUtf8(e.output))
        << GbkToUtf8(e.program.substr(e.program.find("_启动子程序")));
}

}  // namespace
}  // namespace lumo::rt
