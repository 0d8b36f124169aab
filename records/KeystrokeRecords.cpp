/*
 * Defines the single program-wide copies of the record tables and run tally.
 */
#include "records/KeystrokeRecords.h"

namespace quill {

UnitRecordTable UnitRecords{};
FingerRecordTable FingerRecords{};
RunTally Tally{};

}  // namespace quill
