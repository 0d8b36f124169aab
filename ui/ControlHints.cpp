/*
 * Builds hint wording at the press: the control's own strings are copied first, then replaced or
 * extended where the wording depends on the current facts.
 */
#include "ui/ControlHints.h"

#include <cstdio>

#include "lessons/StageCatalogue.h"

namespace quill {

// The "]" closes the "now=[" that ends the table's voice titles: 5 gives "+5]", 0 gives "0]" and
// -3 gives "-3]".
std::string NowValue(int value) {
  return (value > 0 ? "+" : "") + std::to_string(value) + "]";
}

void CommonControlHint(const Control& c, int x, int y, const HintFacts& facts, std::string& title,
                       std::string& text) {
  title = c.Title;
  text = c.Text;
  switch (c.Id) {
    case ControlId::StageRow: {
      // With StageListTop 10, a press on the third row (row 2) names stage 12.
      const int stage = facts.StageListTop + StageRowAt(x, y);
      title = StageLabel(stage);
      text = StageListHint(stage);
      break;
    }
    case ControlId::VoiceSlider:
    case ControlId::Down:
    case ControlId::Up:
      title += NowValue(facts.VoiceSpeed);
      break;
    case ControlId::QuestionNumber: {
      char number[32];
      // The remainder keeps the number to two digits: 7 of 40 reads "07/40".
      std::snprintf(number, sizeof number, "%02d/%d", facts.ProblemNumber % 100,
                    facts.ProblemCount);
      text =
          "このステージで、今、何番目の問題が出されているのかを表示します。\r\n問題番号/"
          "最大問題番号 ";
      text += number;
      break;
    }
    default:
      break;
  }
}

}  // namespace quill
