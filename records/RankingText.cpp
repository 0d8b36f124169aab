/*
 * Reads and writes the ranking text, a Shift-JIS file with stage records, two checksums and the
 * player's name. ReadRankingText parses into local fields, installs the table, then compares
 * checksums and clears the table if they differ. FormatRankingText writes the lines in the order
 * ParseRankingText counts on, so the two must change together. HandleName is UTF-8 in memory and
 * converted at the file's edge.
 */
#include "records/RankingText.h"

#include <cstdio>

#include "records/ShiftJis.h"
#include "records/TextReader.h"

namespace quill {

const char* const kDefaultHandleName = "「お好きな名前を記入しテキストを保存して下さい☆」";
std::string HandleName = kDefaultHandleName;

// Squares each offset value, keeps the last four digits and adds them up by decimal place. The
// four sums, modulo 100, follow the leading digit as pairs, units first: if a single stage gave
// 1234, the pairs would be 04 03 02 01. Work does not enter the sum.
int32_t RecordChecksum(const StageRecordTable& table, ScoreField field) {
  int digitSum[4] = {0, 0, 0, 0};
  for (int i = 0; i < kStageCount; ++i) {
    const int64_t v = field == ScoreField::Exact ? table[i].Exact : table[i].Speed;
    const int64_t shifted = v + kChecksumValueOffset;
    int64_t tail = (shifted * shifted + kChecksumSquareOffset) % 10000;
    // The remainder takes the sign of the dividend in C++; -1 becomes 9999, so the digits below
    // are never negative.
    if (tail < 0) tail += 10000;
    digitSum[0] += static_cast<int>(tail / 1000);
    digitSum[1] += static_cast<int>(tail / 100 % 10);
    digitSum[2] += static_cast<int>(tail / 10 % 10);
    digitSum[3] += static_cast<int>(tail % 10);
  }
  int32_t result = kChecksumLeadingDigit;
  for (int d = 3; d >= 0; --d) result = result * 100 + digitSum[d] % 100;
  return result;
}

// Expects four records to a line. On false, out may be partly filled and must not be used.
bool ParseRankingText(std::string_view bytes, RankingTextFields& out) {
  TextReader in(bytes);
  for (int r = 0; r < kStageSlots; ++r) {
    if (r % 4 == 0) in.SkipLine();  // line 1 before the first record, then each record line
    StageRecord& rec = out.Table[r];
    if (!in.ReadInt(rec.Exact) || !in.ReadInt(rec.Speed) || !in.ReadInt(rec.Work)) return false;
  }
  in.SkipLine();
  if (!in.ReadInt(out.ExactCheck) || !in.ReadInt(out.SpeedCheck)) return false;
  // The first skip ends the checksum line, the second passes the date line.
  in.SkipLine();
  in.SkipLine();
  const std::string line = in.ReadLine();
  out.HandleLine = line.substr(0, 255);
  return true;
}

// The label before the name is skipped by its byte length, without comparing its text. A line with
// nothing after it gives the default name.
std::string HandleNameFromLine(std::string_view sjisLine) {
  if (sjisLine.size() <= kHandlePrefixBytes) return kDefaultHandleName;
  const std::string_view name =
      SjisPrefix(sjisLine.substr(kHandlePrefixBytes), kHandleNameMaxBytes);
  if (name.empty()) return kDefaultHandleName;
  // Control characters and NULs are no part of a name someone typed: the text
  // is damaged or in another encoding (UTF-16 puts a NUL beside every letter).
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return kDefaultHandleName;
  return SjisToUtf8(name);
}

// A null pointer counts as a failed load, like text that does not parse; both leave an empty table
// and the default name.
RankingLoad ReadRankingText(const std::string* bytes) {
  RankingTextFields fields;
  RankingLoad result = RankingLoad::Failed;
  if (bytes != nullptr && ParseRankingText(*bytes, fields)) {
    StageTable = fields.Table;
    ComputeTotals();
    result = RankingLoad::Loaded;
    if (RecordChecksum(ScoreField::Exact) != fields.ExactCheck ||
        RecordChecksum(ScoreField::Speed) != fields.SpeedCheck) {
      ClearStageTable();
      ComputeTotals();
      result = RankingLoad::ChecksumMismatch;
    }
    // The name is taken over even after a checksum mismatch; only the scores are lost.
    HandleName = HandleNameFromLine(fields.HandleLine);
  } else {
    ClearStageTable();
    ComputeTotals();
    HandleName = kDefaultHandleName;
  }
  // Runs for all three outcomes, so the best scores start equal to the stage table even when that
  // was cleared.
  BestTable = StageTable;
  return result;
}

namespace {

// A line break inside a name or path would shift the lines that the parser counts.
std::string OneLine(std::string_view text) {
  std::string s;
  for (char c : text)
    if (c != '\r' && c != '\n') s.push_back(c);
  return s;
}

// Each record begins with a space and another separates records, giving " 1 2 3  4 5 6". Reading
// four slots from first requires kStageSlots to be a multiple of four.
std::string RecordLine(const StageRecordTable& t, int first) {
  std::string line;
  for (int r = first; r < first + 4; ++r) {
    if (r != first) line += ' ';
    line += ' ' + std::to_string(t[r].Exact) + ' ' + std::to_string(t[r].Speed) + ' ' +
            std::to_string(t[r].Work);
  }
  return line;
}

}  // namespace

std::string FormatRankingText(const StageRecordTable& table, std::string_view handleName,
                              std::string_view executablePath, const LocalDateTime& now,
                              const Settings& addresses) {
  char date[64];
  std::snprintf(date, sizeof date, "%04d/%02d/%02d %d:%02d:%02d", now.Year, now.Month, now.Day,
                now.Hour, now.Minute, now.Second);
  // The limit is in Shift-JIS bytes, so the name is converted before it is cut.
  std::string handle(SjisPrefix(Utf8ToSjis(OneLine(handleName)), kHandleNameMaxBytes));
  if (handle.empty()) handle = Utf8ToSjis(kDefaultHandleName);

  const std::string crlf = "\r\n";
  std::string out;
  out += Utf8ToSjis("--- " + OneLine(executablePath) + " ---") + crlf;
  for (int first = 0; first < kStageSlots; first += 4) out += RecordLine(table, first) + crlf;
  out += std::to_string(RecordChecksum(table, ScoreField::Exact)) + ' ' +
         std::to_string(RecordChecksum(table, ScoreField::Speed)) + crlf;
  out += "--- " + std::string(date) + " ---" + crlf;
  // The handle is already Shift-JIS here; converting it again would garble it.
  out += Utf8ToSjis("掲載ハンドル名＝") + handle + crlf;
  const std::string notes =
      " <<<ご注意！ 数値部分を改変した場合は成績が初期化されます>>>\r\n"
      "\r\n"
      "ランキングに参加するには、このテキスト全体をメールに貼りつけて送付\r\n"
      "するか、サークル掲示板に貼りつけて書き込んで下さい。\r\n"
      "\r\n"
      ">メール宛先\r\n";
  out += Utf8ToSjis(notes);
  out += Utf8ToSjis("  " + OneLine(addresses.RankingMail)) + crlf;
  out += Utf8ToSjis(">サークルＨＰ") + crlf;
  out += Utf8ToSjis("  " + OneLine(addresses.CircleAddress)) + crlf;
  out += Utf8ToSjis(">ランキングページ") + crlf;
  out += Utf8ToSjis("  " + OneLine(addresses.RankingPage));
  return out;
}

bool WriteRankingText(Platform& platform, std::string_view executablePath,
                      const Settings& addresses) {
  return platform.WriteFileAtomic(
      platform.DataDir() + kRankingTextName,
      FormatRankingText(StageTable, HandleName, executablePath, platform.Now(), addresses));
}

// After a failed save the file may be old or absent, so it is not opened.
void OpenRankingText(Platform& platform, bool fromScoreScreen, bool saved) {
  if (!saved || !fromScoreScreen) return;
  platform.OpenDocument(platform.DataDir() + kRankingTextName);
}

}  // namespace quill
