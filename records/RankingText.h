// The ranking text QuillRC.txt: the saved stage table with two integrity
// numbers, and the document the player posts to the ranking, with the handle
// name the player writes into it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Platform.h"
#include "records/Settings.h"
#include "records/StageScores.h"

namespace quill {

constexpr const char* kRankingTextName = "QuillRC.txt";
constexpr size_t kHandleNameMaxBytes = 238;  // in Shift_JIS bytes
constexpr size_t kHandlePrefixBytes = 16;    // "掲載ハンドル名＝"
extern const char* const kDefaultHandleName;

// The handle name (UTF-8) read from line 8 and written back there.
extern std::string HandleName;

// The constants of the integrity numbers; writer and reader share them.
constexpr int32_t kChecksumValueOffset = 1357;
constexpr int32_t kChecksumSquareOffset = 8642;
constexpr int32_t kChecksumLeadingDigit = 3;

// Integrity number of EXACT or SPEED over stages 0..14 of the table.
int32_t RecordChecksum(const StageRecordTable& table, ScoreField field);
inline int32_t RecordChecksum(ScoreField field) {
  return RecordChecksum(StageTable, field);
}

struct RankingTextFields {
  StageRecordTable Table{};
  int32_t ExactCheck = 0;
  int32_t SpeedCheck = 0;
  std::string HandleLine;  // line 8 as stored (Shift_JIS), at most 255 bytes
};

// Parses the stored text; false when an integer is missing or not a number.
bool ParseRankingText(std::string_view bytes, RankingTextFields& out);

// The handle name that line 8 gives: its first 16 bytes dropped whatever they
// are, at most 238 bytes kept, the default when nothing is left or when what
// is left holds a control or NUL character.
std::string HandleNameFromLine(std::string_view sjisLine);

enum class RankingLoad { Loaded, Failed, ChecksumMismatch };

// Takes the stored text (nullptr when the file is missing or unreadable) into
// StageTable, BestTable and HandleName: a failed file clears the scores and
// gives the default handle; numbers that do not match their integrity numbers
// clear the scores but keep the handle.
RankingLoad ReadRankingText(const std::string* bytes);

// The whole text, 19 lines, Shift_JIS, CR LF, the last line without a line end.
std::string FormatRankingText(const StageRecordTable& table, std::string_view handleName,
                              std::string_view executablePath, const LocalDateTime& now,
                              const Settings& addresses);

// Writes StageTable and HandleName into the data folder.
bool WriteRankingText(Platform& platform, std::string_view executablePath,
                      const Settings& addresses);

// At exit: opens the text in the desktop's viewer, only when leaving from the
// score screen and only when this run's text was saved.
void OpenRankingText(Platform& platform, bool fromScoreScreen, bool saved);

}  // namespace quill
