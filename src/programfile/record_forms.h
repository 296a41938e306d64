#pragma once
// Writing record tables and statement code the way a stream carries them: library numbers
// translated, the window-handle slot of unit records zeroed, and for compiled output names,
// remarks, draft texts and comments dropped. The model's own tables are never changed.
#include <cstdint>
#include <vector>

#include "base/le.h"
#include "language/library_references.h"
#include "model/byte_buffer.h"
#include "model/record_table.h"

namespace lumo {

// How the records of one table are written.
struct RecordRules {
  const std::vector<int32_t>* oldToNew = nullptr;  // library translation, or null
  bool stripNames = false;  // compiled output: name and remark become two zero bytes
                            // (window units of tags 0 and 1 keep their name)
};

// Which packed record a table holds.
enum class RecordKind { Container, Unit, ReportUnit, Constant };

// Record-table form (int32 count, then the buffer) of `table` under the rules.
void WriteRecordTableForm(ByteWriter& w, const RecordTable& table, RecordKind kind,
                          const RecordRules& rules);

// Start of the name inside a record of this kind, or -1 when the record is too short.
int32_t RecordNameStart(RecordKind kind, const uint8_t* record, int32_t length);

// Position of the window-handle slot of a unit record (behind its remark), or -1.
int32_t UnitWindowHandleOffset(const uint8_t* record, int32_t length);
// Position of the click-handler id of a menu item record (behind its title), or -1.
int32_t MenuClickHandlerOffset(const uint8_t* record, int32_t length);

// Statement code prepared for the stream: library numbers translated (when a map is given) and,
// with `blankTexts`, the draft text and comment of every call record, nested calls included,
// overwritten with zero bytes of the same length. Malformed code is returned as it is as far as
// the walk did not reach.
std::vector<uint8_t> CodeForStream(const ByteBuffer& code, const std::vector<int32_t>* oldToNew,
                                   bool blankTexts);
// The blanking of CodeForStream done in place, in a walk that also hands every library
// reference of the code to `also` (when not null): compiled output counts its library uses
// there instead of walking the code a second time.
void BlankCodeTexts(uint8_t* code, int32_t size, LibraryReferenceVisitor* also);

}  // namespace lumo
