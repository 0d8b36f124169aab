// Hints whose title or text is built at the press: the stage rows, the voice speed
// read-outs and the question number.
#pragma once

#include <string>

#include "ui/Controls.h"

namespace quill {

// What the hints of the common controls read at the moment of the press.
struct HintFacts {
  int VoiceSpeed = 0;
  int StageListTop = 0;
  int ProblemNumber = 0;
  int ProblemCount = 0;
};

// "now=[" titles: a "+" before a positive number.
std::string NowValue(int value);

// The title and text of a common control's hint pressed at (x, y); the table's own
// unless the control builds them.
void CommonControlHint(const Control& c, int x, int y, const HintFacts& facts, std::string& title,
                       std::string& text);

}  // namespace quill
