/*
 * Turns key presses into reports of what the matcher made of them. A virtual key becomes a key
 * index, the matcher judges it, and the recorder's callbacks gather commits and misses into one
 * pending report. OnKeyJudged closes that report and queues it, and PressKeyIndex drains the queue
 * before returning. KeyReportJson writes a report as one JSON object.
 */
#include "typing/MatcherSession.h"

#include <cstdio>

namespace quill {

void MatcherSession::SetProblem(TextView problem, ProblemKind kind, JudgeMode mode,
                                std::uint32_t nowMs) {
  matcher_.BuildUnitList(problem, kind);
  matcher_.StartTyping(mode, nowMs);
}

void MatcherSession::SetProblemUtf8(std::string_view problem, ProblemKind kind, JudgeMode mode,
                                    std::uint32_t nowMs) {
  SetProblem(Utf8ToText(problem), kind, mode, nowMs);
}

KeyReport MatcherSession::PressKey(int virtualKey, bool shift, std::uint32_t nowMs) {
  std::optional<int> key = KeyIndexOfKey(virtualKey, shift);
  KeyReport report = key ? PressKeyIndex(*key, shift, nowMs) : KeyReport{};
  // Set last, because the judged report replaces the one started in PressKeyIndex and the recorder
  // never sees the virtual key.
  report.virtualKey = virtualKey;
  report.shift = shift;
  return report;
}

KeyReport MatcherSession::PressKeyIndex(int keyIndex, bool shift, std::uint32_t nowMs) {
  KeyReport report;
  report.shift = shift;
  if (keyIndex < 0 || keyIndex >= kKeyCount) return report;
  report.keyIndex = keyIndex;
  if (!matcher_.Running()) return report;
  matcher_.JudgeKey(keyIndex, shift, nowMs);
  std::vector<KeyReport> judged = recorder_.TakeReports();
  // Taking the reports empties the queue, so a later press cannot return an old one.
  return judged.empty() ? report : judged.back();
}

std::vector<KeyReport> KeyReportRecorder::TakeReports() {
  std::vector<KeyReport> out;
  out.swap(reports_);
  return out;
}

std::vector<PreferredFormChange> KeyReportRecorder::TakePreferredFormChanges() {
  std::vector<PreferredFormChange> out;
  // PressKeyIndex does not drain these, so changes pile up over several keys until they are taken.
  out.swap(changes_);
  return out;
}

void KeyReportRecorder::OnCommit(const Commit& commit) {
  // Commits and misses wait here until OnKeyJudged, so they must arrive before it to count for the
  // same key.
  pending_.commits.push_back(commit);
}

void KeyReportRecorder::OnMiss(int unit, int /*wrongKey*/) {
  pending_.missUnit = unit;
}

void KeyReportRecorder::OnPreferredFormChanged(int unit, int oldSlot, int newSlot) {
  changes_.push_back({unit, oldSlot, newSlot});
}

void KeyReportRecorder::OnKeyJudged(int keyIndex, bool shift, bool hit) {
  pending_.keyIndex = keyIndex;
  pending_.shift = shift;
  pending_.judged = true;
  pending_.hit = hit;
  reports_.push_back(std::move(pending_));
  // A move leaves plain numbers such as missUnit in place; without this reset they would leak into
  // the next key's report.
  pending_ = KeyReport{};
}

namespace {

void AppendJsonString(std::string& out, TextView text) {
  out += '"';
  for (char c : TextToUtf8(text)) {
    // Unsigned, since UTF-8 bytes from 0x80 up could be negative as char and be escaped as control
    // characters.
    auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", b);
      out += esc;
    } else {
      out += c;
    }
  }
  out += '"';
}

}  // namespace

std::string KeyReportJson(const KeyReport& r) {
  std::string out = "{\"vk\":" + std::to_string(r.virtualKey) +
                    ",\"shift\":" + (r.shift ? "true" : "false") +
                    ",\"hit\":" + (r.hit ? "true" : "false") + ",\"commits\":[";
  for (std::size_t i = 0; i < r.commits.size(); ++i) {
    if (i) out += ',';
    out += '[';
    AppendJsonString(out, r.commits[i].display);
    out += ',';
    AppendJsonString(out, r.commits[i].completion);
    out += ',' + std::to_string(r.commits[i].unit) + ']';
  }
  // Unit 0 is a real unit, so only a negative missUnit becomes null.
  out += "],\"miss_unit\":" + (r.missUnit >= 0 ? std::to_string(r.missUnit) : std::string("null")) +
         '}';
  return out;
}

}  // namespace quill
