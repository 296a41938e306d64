#pragma once
// The description texts of support library records: what the library tree, the prompt line and
// the knowledge base show for a library, a command with its parameters, a data type with its
// members, properties and events, and a constant. One composer builds them all, so every place
// shows the same bytes. Texts are GBK; lines end with CR LF and are indented by four blanks.
//
// Type codes inside a library's records are named through a DescriptionLibraries view: the
// libraries by number (a code with high word 0 means the library being described) and the
// program's own types by name.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "libraries/library_records.h"

namespace lumo {

class ProgramModel;

// The libraries a description can name types of, by library number, and the program types.
class DescriptionLibraries {
 public:
  virtual ~DescriptionLibraries() = default;
  // The record of library `number`, or null (placeholder, out of range).
  virtual const LibraryInfo* Library(int32_t number) const = 0;
  // The name of a program type (user type, window, report); empty when unknown.
  virtual std::string ProgramTypeName(uint32_t code) const = 0;
};

// A list of library records by number (the environment's installed list): no program types.
class LibraryListDescriptions : public DescriptionLibraries {
 public:
  explicit LibraryListDescriptions(std::vector<const LibraryInfo*> libraries)
      : libraries_(std::move(libraries)) {}
  const LibraryInfo* Library(int32_t number) const override;
  std::string ProgramTypeName(uint32_t) const override { return {}; }

 private:
  std::vector<const LibraryInfo*> libraries_;
};

// The library list of a program, and its types by their item names.
class ProgramDescriptions : public DescriptionLibraries {
 public:
  explicit ProgramDescriptions(const ProgramModel& model) : model_(model) {}
  const LibraryInfo* Library(int32_t number) const override;
  std::string ProgramTypeName(uint32_t code) const override;

 private:
  const ProgramModel& model_;
};

// A type's name and English name as the descriptions show them.
struct DescribedTypeName {
  std::string name;
  std::string englishName;
  // name + "（" + English name + "）" when the English name is not empty.
  std::string WithEnglish() const;
};

// The type lookup: system types, the extra argument types, library types (high word 0: library
// `own`), program types. Unknown codes are named "??"; 0 has an empty name.
DescribedTypeName DescribeTypeName(const DescriptionLibraries& libs, uint32_t code, int32_t own);

// The extra argument types with their descriptions.
struct ExtraArgumentTypeInfo {
  uint32_t code;
  const char* name;
  const char* englishName;
  const char* description;
};
std::span<const ExtraArgumentTypeInfo> ExtraArgumentTypes();

// The default value of a parameter (extra types allowed) or member as the texts show it; false
// when the record has none to show (flag bit 0 clear, or a type without a shown default).
bool FormatRecordDefault(uint32_t type, int32_t flags, RecordDefault value, bool parameter,
                         std::string* out);

// Appends "。" when the text ends in a printable byte and not already in "。".
void EndSentence(std::string& text);

// Command `command` of library `library`: call format, English name, flag lines, level line and
// one line per parameter. Empty when there is no such command.
std::string CommandDescription(const DescriptionLibraries& libs, int32_t library, int32_t command);
// Whether the command is followed by its companion (a command that must be used with it, such
// as a loop's tail after its head).
bool HasCompanionCommand(const LibraryInfo* lib, int32_t command);
// The help text of a command in the library tree: its description, and for a command with a
// companion "\r\n    对应命令：\r\n" and the companion's description.
std::string CommandHelp(const DescriptionLibraries& libs, int32_t library, int32_t command);

// Data type `type` of library `library`, whole: name, flags, kind and counts, description, then
// its members (or else its properties) and its events.
std::string DataTypeDescription(const DescriptionLibraries& libs, int32_t library, int32_t type);
// One member (structure field) or one property (entry of the property array) of a data type.
std::string MemberDescription(const DescriptionLibraries& libs, int32_t library, int32_t type,
                              int32_t member);
std::string PropertyDescription(const DescriptionLibraries& libs, int32_t library, int32_t type,
                                int32_t property);

// Library constant `constant` of library `library`.
std::string ConstantDescription(const DescriptionLibraries& libs, int32_t library, int32_t constant);
std::string ConstantDescription(const ConstantInfo& c);

// The summary of a library: name and version, language, description, kind with the versions it
// needs and its counts, the author's information.
std::string LibrarySummary(const LibraryInfo& lib);

// The description of a basic property of every unit (-1 名称 ... -12 停留顺序); `window` for the
// window itself. Null for other numbers.
const char* BasicPropertyDescription(int32_t number, bool window);

}  // namespace lumo
