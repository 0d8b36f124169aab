/*
 * Copies the record tables, growth history, score screen state and weak-point entries into one
 * JSON object, drawing partly on program-wide tables and partly on the given main window.
 */
#include "tools/headless/RecordScreensDump.h"

#include "app/QuillMainU.h"
#include "records/Settings.h"
#include "records/StageScores.h"
#include "screens/score/ScoreScreen.h"
#include "typing/Text.h"

namespace quill {

namespace {

// Each record becomes a bare triple in the order exact, speed, work, so readers of the dump depend
// on that order.
nlohmann::json TableOf(const StageRecordTable& t) {
  nlohmann::json rows = nlohmann::json::array();
  for (const StageRecord& r : t) rows.push_back({r.Exact, r.Speed, r.Work});
  return rows;
}

}  // namespace

void DumpRecordScreens(TQuillMainFm& m, nlohmann::json& j) {
  j["stage_table"] = TableOf(StageTable);
  j["best_table"] = TableOf(BestTable);
  j["first_practice_date"] = FirstPracticeDate;
  nlohmann::json growth = nlohmann::json::array();
  // The stored numbers go out as they are: 0 is an empty slot and other entries are one above the
  // real value, which BuildTables in the stats tool undoes.
  for (const auto& stage : GrowthHistory)
    growth.push_back({{"exact", stage[0]}, {"speed", stage[1]}});
  j["growth"] = growth;
  nlohmann::json score = {{"new_record", NewRecord}, {"finished_stage", FinishedStage}};
  // Without a score screen, span and big_drop are left out of the object.
  if (const auto* s = static_cast<const ScoreScreen*>(m.FindScreen(ScreenId::Score))) {
    score["span"] = s->Span();
    score["big_drop"] = s->BigDrop();
  }
  j["score_screen"] = score;
  j["rank_table"] = m.Lessons.Rank.Units;
  j["rank_level"] = m.Lessons.RankLevel;
  j["limit_level"] = ProgramSettings.LimitLevel;
  nlohmann::json revenge = nlohmann::json::array();
  // An entry with no matching text gets an empty string, so a shorter text list is not read past
  // its end.
  for (size_t k = 0; k < m.Lessons.Revenge.size(); ++k) {
    const RevengeEntry& e = m.Lessons.Revenge[k];
    revenge.push_back(
        {{"unit", e.Unit},
         {"value", e.Value},
         {"text", k < m.Lessons.RevengeTexts.size() ? TextToUtf8(m.Lessons.RevengeTexts[k])
                                                    : std::string()}});
  }
  j["revenge"] = revenge;
}

}  // namespace quill
