// The state behind the score and weak-point screens, for the driver's dump.
#pragma once

#include <nlohmann/json.hpp>

namespace quill {

class TQuillMainFm;

// Adds stage_table, best_table, first_practice_date, growth, score_screen,
// rank_table, rank_level, limit_level and revenge.
void DumpRecordScreens(TQuillMainFm& main, nlohmann::json& j);

}  // namespace quill
