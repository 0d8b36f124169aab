// The instruments of the typing screen's left panel: progress cells, the two miss
// gauges and their signal marks, the keyboard image with its finger hints and key
// dot, the start and end plates, the switch marks, the feeling meter's cells, and
// the title panel at the lower right. All are copies of cells of the main window's
// sheets into BackBuffer, shown on the window at once unless said otherwise.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <vector>

#include "render/Compositor.h"
#include "render/Glyphs.h"
#include "typing/UnitList.h"

namespace quill {

// Progress cell states.
inline constexpr int kCellNotTyped = -100;
inline constexpr int kCellCurrent = 2;
inline constexpr int kCellPerfect = 1;
inline constexpr int kCellWithMisses = 0;
inline constexpr int kCellBudgetUsed = -1;

inline constexpr int kStageMissBudget = 19;
inline constexpr int kProblemMissBudget = 5;
inline constexpr int kGaugeLength = 97;
inline constexpr int kMeterCells = 41;

enum class MeterStyle { Dark, Lit, Normal, Inverted };

// The five switches: spell support, question voice, answer voice, music, gauge reaction.
inline constexpr int kSwitchSpell = -3;
inline constexpr int kSwitchQuestionVoice = 0;
inline constexpr int kSwitchAnswerVoice = 1;
inline constexpr int kSwitchMusic = 2;
inline constexpr int kSwitchGaugeReaction = 3;

// The keyboard image's four picture codes of a key glyph: left and right
// without Shift, left and right with Shift. 0 means no hint.
struct KeyCodes {
  int Left = 0;
  int Right = 0;
  int ShiftLeft = 0;
  int ShiftRight = 0;
};
const KeyCodes& KeyCodesOf(int keyIndex);

// Where a key's blinking dot sits: the sheet cell and the main window position.
struct KeyDotPlace {
  bool Valid = false;
  Rect Source;      // 5 × 4 on the keyboard sheet
  int ScreenX = 0;  // on the main window
  int ScreenY = 0;
  int PictureX = 0;  // on the floating keyboard's picture
  int PictureY = 0;
};
KeyDotPlace KeyDotOf(int keyIndex);

// What the instruments tell their owner and ask of it.
class PanelHost {
 public:
  virtual ~PanelHost() = default;
  // A miss budget was used up: the feeling meter drops by n.
  virtual void MeterDropped(int n) = 0;
  // The floating keyboard goes to an offset from the main window (and copies the
  // keyboard image into its picture).
  virtual void FloatingKeyboardPlaced(int dx, int dy) = 0;
  // A switch changed (the owner recomputes what follows it: the music, the voices).
  virtual void SwitchChanged(int which, bool on) = 0;
  // A problem is presented and waits for its start (the keyboard follows the
  // reading position rather than the typing position).
  virtual bool ProblemReady() const = 0;
};

// Fields of the main window that the instruments read or store.
struct PanelFields {
  const int& FeelingMeter;  // 1..41, owned by the heroine
  const bool& KeyWindowReady;
  bool& SpellSupportOn;
  bool& QuestionVoiceOn;
  bool& AnswerVoiceOn;
  bool& MusicOn;
  bool& GaugeReactionOn;
};

class Instruments {
 public:
  Instruments(Compositor& screen, PanelHost& host, PanelFields fields,
              const GlyphPoint& glyphCursor);

  // Progress cells, slots 1..20.
  void DrawProgressCell(int slot, int state);
  void ClearProgressCells();

  // The miss gauges; true when the budget was reached with this miss.
  bool DrawStageMissGauge(int misses);
  bool DrawProblemMissGauge(int misses, bool quiet);
  int StageMisses() const { return stageMisses_; }
  int ProblemMisses() const { return problemMisses_; }

  // Signal marks: -1 leaves a mark alone, 1 draws it still, 0 makes it blink.
  void DrawMissArrows(int first, int second);

  // Keyboard image.
  void DrawKeyboardFrame(int state);
  void ShowFingerHint(char16_t glyph, bool shifted);
  void ShowFingerHintKey(int keyIndex, bool shifted);
  // From the unit at position p of the problem's unit list and key q of its
  // preferred romaji form. `preferredKey(unit, q)` answers the key index of key q
  // of the unit's preferred form, or -1.
  void ShowFingerHintForUnit(std::span<const int> units, int p, int q,
                             const std::function<int(int unit, int q)>& preferredKey);
  // The same over the problem's unit list and the player's romaji habits.
  void ShowFingerHintForUnit(const std::vector<UnitCell>& cells, int p, int q,
                             const RomajiHabits& habits);
  void BlinkKeyDot(char16_t glyph);
  void BlinkKeyDotKey(int keyIndex);

  void DrawPlates(int startPlate, int startChoice, int endPlate);
  void SetSwitch(int which, bool on);
  // 0 still (BackBuffer only), 1 opening, -1 closing.
  void DrawTitlePanel(int mode);

  // Feeling meter cells 1..41.
  void DrawMeterCell(int cell, MeterStyle style);
  // All cells in the normal style (the drawing part of setting the meter).
  void DrawMeter();
  // The rectangles of a cell's dark picture on the gauge sheet (two for cell 12).
  static int MeterCellPieces(int cell, std::array<Rect, 2>& pieces);

  // The floating keyboard's window canvas and picture, for its key dot.
  WindowCanvas* KeyScreen = nullptr;
  Surface* KeyPicture = nullptr;

 private:
  void BlinkMark(const Rect& from, int dx, int dy);

  Compositor& screen_;
  PanelHost& host_;
  PanelFields fields_;
  const GlyphPoint& glyphCursor_;
  int stageMisses_ = 0;
  int problemMisses_ = 0;
  int titleAnimations_ = 0;  // those still reading the title sheet
};

}  // namespace quill
