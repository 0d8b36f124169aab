// The life of one problem on the typing screen: presented on the board, typed
// (guided or free), finished, and what comes next; plus the stage set-up that
// leads to the first problem and the stage end that follows the last one.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "records/KeystrokeStats.h"
#include "render/Surface.h"
#include "typing/BoardLayout.h"
#include "typing/RomajiMatcher.h"
#include "typing/Text.h"

namespace quill {

class TQuillMainFm;

class ProblemCycle : public TypingObserver {
 public:
  explicit ProblemCycle(TQuillMainFm& fm);

  // Enters the current stage (or the lesson chosen) and brings its first problem.
  void SetUpStage();
  // Lays out the current problem text and waits for Space, Enter or Escape (mode 1).
  void PresentProblem();
  // Makes `text` (ending with 空) the current problem of the given kind and presents it.
  void PresentText(const Text& text, ProblemKind kind);

  // The key handlers of modes 1, 2/3 and 4.
  void ReadyKeys(int vk);
  void TypingKeys(int vk, uint32_t shift);
  void FinishedKeys(int vk);
  // Per frame in modes 2 and 3: the time spent on the current unit.
  void UnitTimerTick();
  // One recorded miss against the problem and stage budgets.
  void CountMiss();
  // The unit whose click area holds the point, or -1.
  int UnitAtPoint(int x, int y) const;

  // F9 and the view slide: roll back to the checkpoint and present the problem again.
  void Represent();
  // One cell of the board's kind somewhere else (the help screen's romaji forms):
  // romaji glyphs and kana at (x, y) in style 0, into BackBuffer only.
  void DrawLooseCell(int x, int y, TextView romaji, TextView kana);

  const Text& ProblemText() const { return problemText_; }
  bool RepeatFlag() const { return repeatFlag_; }
  ProblemKind Kind() const { return kind_; }
  RomajiMatcher& Matcher() { return matcher_; }
  bool BoardFull() const { return boardFull_; }
  // Where each kana cell of the problem line was drawn (for the question voice).
  const std::vector<std::pair<int, int>>& KanaCells() const { return kanaCells_; }

  // An Escape held to skip the last problems of a run is still down: the next
  // screen ignores it until it is released.
  bool EscapeGuarded() const { return escapeGuard_; }

  // Progress marks of problems 1..20 as last drawn.
  const std::array<int, 20>& Progress() const { return progress_; }

  // --- TypingObserver ---
  bool DrawTypedGlyphs(TextView display, int unit) override;
  void RecordFingerStroke(TextView display, uint32_t intervalMs) override;
  bool DrawKanaCell(TextView completion, int unit) override;
  void RecordUnitCompleted(int unit, uint32_t sampleMs) override;
  bool AnswerVoiceActive() const override;
  void SayCharacter(int unit) override;
  void PlayClick() override;
  void OnMiss(int unit, int wrongKey) override;
  void OnHit(int unitPosition, int bufferLength) override;
  void ShowFingerHint(int keyIndex, bool shift) override;
  void OnTypingEnded() override;

 private:
  StrokeContext Context() const;
  // The board's cell routine at the board cursor, wrapping by the cell's width when
  // asked. False when the board is full (nothing drawn).
  bool DrawCell(TextView romaji, TextView kana, int style, bool highlight, bool show,
                int* labelAnchor, bool wrapByWidth);
  // In guided typing, moves the cursor to the problem line of the unit typed next.
  void FollowProblemLine();
  void ClearArea(const Rect& r);
  void DrawLabels(int unit, int anchor, int y);
  void DrawFeedback(int unit, int anchor, int y, const Completion& c);
  void NewProblem(int32_t number);
  void StartTyping(bool freeMode);
  void FinishProblem(char16_t mark);
  // Her answer to a finished problem (a key sentence's reaction, else the plain
  // answer or the confirm effect), then what follows it.
  void Answer(int plainAnswer, bool retry);
  void AfterFinish(bool retry);
  void NextProblemOrEnd();
  void EndStage();
  bool ProblemCleared() const;
  void RestoreUnitTimerSpot();
  bool VoicePack() const;
  // Says `character` with the voice pack, else plays the plain confirm effect.
  void SayOrConfirm(int character);
  void Wait(int frames, std::function<void()> then);
  void SetProgress(int32_t number, int state);
  void ClearProgress();

  TQuillMainFm& fm_;
  RomajiMatcher matcher_;
  Text problemText_;
  ProblemKind kind_ = ProblemKind::Romaji;
  bool repeatFlag_ = false;
  // Board.
  BoardCursor board_;
  // The problem line of every unit-list entry (kBoardLines past the board).
  std::vector<int> lines_;
  bool typedFollowsProblem_ = false;
  // The unit-list entry whose cells the typed line draws next.
  int typedUnit_ = 0;
  bool boardFull_ = false;
  int wrongAlternation_ = 0;
  int lastAnchor_ = 0;
  int lastAnchorY_ = 0;
  std::vector<std::pair<int, int>> kanaCells_;
  // Unit timer spot on the window (restored before the next cell is drawn).
  Rect timerSpot_{};
  bool escapeGuard_ = false;
  std::array<int, 20> progress_{};
};

}  // namespace quill
