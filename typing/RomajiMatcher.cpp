/*
 * Judges typed keys against a problem cut into units, or in free mode reads them without looking
 * at the problem. JudgeKey stamps the time and hands the key to one of four judging methods,
 * picked by mode and problem kind. The romaji ones collect keys in buffer_ and compare them with
 * the romaji forms, and guided typing also moves position_ along the cells. Results leave through
 * CommitKeystroke, which feeds the observer and the typed text. BuildUnitList resets the state and
 * StartTyping opens it; keys are ignored before that and after the end.
 */
#include "typing/RomajiMatcher.h"

#include <algorithm>

namespace quill {

namespace {

constexpr char16_t kBlank = u'　';

bool IsYenUnit(int u) {
  return u == unit::kYen || u == unit::kYenLower;
}

// The key that completes a unit takes up the cells its form leaves over: if the unit's longest
// form has 3 keys and the typed one 2, the result is the glyph and one blank.
Text PaddedGlyph(int key, int unit, int formLength) {
  Text d(1, KeyGlyph(key));
  d.append(static_cast<std::size_t>(std::max(0, MaxFormLength(unit) - formLength)), kBlank);
  return d;
}

// Key indexes fit in 7 bits; a run of up to 8 keys and its length pack into 64 bits.
std::uint64_t PackKeys(const std::uint8_t* keys, int length) {
  // The length sits in the low 4 bits and key i at bit 4 + 7i, so 8 keys end at bit 60. Keys 5 and
  // 9 give 2 + (5 << 4) + (9 << 11) = 18514. Without the length, a run ending in key 0 would equal
  // the shorter run.
  std::uint64_t packed = static_cast<std::uint64_t>(length);
  for (int i = 0; i < length; ++i) packed |= static_cast<std::uint64_t>(keys[i]) << (4 + 7 * i);
  return packed;
}

struct FreeReading {
  std::uint64_t keys;
  std::int16_t unit;
  std::int8_t slot;
  bool operator<(const FreeReading& o) const { return keys < o.keys; }
};

// Free mode reads a run of keys as the first unit, from 271 down to 26 (compound kana
// first, key units last, letters never), that has a form equal to it; precomputed in
// that search order.
const std::vector<FreeReading>& FreeReadings() {
  static const std::vector<FreeReading> readings = [] {
    std::vector<FreeReading> r;
    for (int u = kUnitCount - 1; u >= unit::kFirstDigit; --u)
      for (int slot = 0; slot < kSlotCount; ++slot) {
        const RomajiForm& f = FormsOf(u)[slot];
        if (f.Empty()) continue;
        std::uint64_t k = PackKeys(f.keys.data(), f.length);
        // A run already taken by a higher unit is dropped here, so after sorting by keys each run
        // has one entry and a binary search finds it.
        if (std::none_of(r.begin(), r.end(), [k](const FreeReading& e) { return e.keys == k; }))
          r.push_back({k, static_cast<std::int16_t>(u), static_cast<std::int8_t>(slot)});
      }
    std::sort(r.begin(), r.end());
    return r;
  }();
  return readings;
}

}  // namespace

std::optional<KeyHint> NextKeyHint(const std::vector<UnitCell>& cells, int position,
                                   int bufferLength, const RomajiHabits& habits) {
  if (position < 0 || position >= static_cast<int>(cells.size())) return std::nullopt;
  int entry = cells[position].entry;
  if (entry == kEndMark || entry == unit::kSpaceBar || entry == unit::kEnter) return std::nullopt;
  int key;
  if (entry == kShortN) {
    key = unit::kLetterN;
  } else {
    int u = entry;
    int glyph = bufferLength;
    if (entry == kDoubleTsu) {
      // っ is typed with the first key of the unit after it, so the hint needs a real unit there.
      if (position + 1 >= static_cast<int>(cells.size()) || cells[position + 1].entry < 0)
        return std::nullopt;
      u = cells[position + 1].entry;
      glyph = 0;
    }
    const RomajiForm& form = habits.PreferredFormOf(u);
    if (glyph < 0 || glyph >= form.length) return std::nullopt;
    key = form.keys[glyph];
  }
  // The shifted keys 49..70 (and ’ of n') need Shift.
  return KeyHint{key, key >= 49 && key <= unit::kLastSymbol};
}

// Drops all progress on the previous problem but leaves the habits alone, which are only read here
// for the guides. The clocks and the mode keep their old values until StartTyping sets them.
const std::vector<UnitCell>& RomajiMatcher::BuildUnitList(TextView problem, ProblemKind kind) {
  cells_ = quill::BuildUnitList(problem, habits_);
  kind_ = kind;
  position_ = 0;
  bufferLength_ = 0;
  keyCount_ = 0;
  doublingGuard_ = false;
  started_ = ended_ = boardFull_ = endNotified_ = false;
  completion_.clear();
  typedText_.clear();
  typedBytes_ = 0;
  return cells_;
}

void RomajiMatcher::StartTyping(JudgeMode mode, std::uint32_t nowMs) {
  mode_ = mode;
  started_ = true;
  now_ = previousKeyTime_ = fingerClock_ = unitReference_ = nowMs;
  // A list that is empty or begins with the end mark ends at once. Free mode skips this test
  // because it does not walk the list; there only a full board ends typing.
  if (mode == JudgeMode::Typing &&
      (position_ >= static_cast<int>(cells_.size()) || CurrentEntry() == kEndMark))
    EndTyping(false);
  if (ended_ && !endNotified_) {
    endNotified_ = true;
    observer_.OnTypingEnded();
    if (listener_) listener_->OnTypingEnded();
  }
}

// Positions outside the list read as the end mark, so callers can look one or two units ahead
// without a bounds check, and stepping past the last cell ends typing.
int RomajiMatcher::EntryAt(int position) const {
  return position >= 0 && position < static_cast<int>(cells_.size()) ? cells_[position].entry
                                                                     : kEndMark;
}

int RomajiMatcher::CurrentEntry() const {
  return EntryAt(position_);
}

Text RomajiMatcher::RomajiBuffer() const {
  Text t;
  for (int i = 0; i < bufferLength_; ++i) t += KeyGlyph(buffer_[i]);
  return t;
}

bool RomajiMatcher::JudgeKey(int keyIndex, bool shift, std::uint32_t nowMs) {
  if (!Running() || keyIndex < 0 || keyIndex >= kKeyCount) return false;
  // The old time is kept because RestartBuffer may have to set the clocks back to the previous
  // key. Misses move it too.
  previousKeyTime_ = now_;
  now_ = nowMs;
  // The completion belongs to one key: the judging methods fill it and CommitKeystroke reads it,
  // so a leftover would complete the same kana twice.
  completion_.clear();
  bool hit = true;
  if (mode_ == JudgeMode::Free) {
    if (kind_ == ProblemKind::Romaji)
      JudgeFreeRomaji(keyIndex, shift);
    else
      JudgeFreeKeyByKey(keyIndex, shift);
  } else {
    hit = kind_ == ProblemKind::Romaji ? JudgeRomaji(keyIndex) : JudgeKeyByKey(keyIndex);
  }
  // The end is reported once, after the commits of the key that caused it and before OnKeyJudged.
  if (ended_ && !endNotified_) {
    endNotified_ = true;
    observer_.OnTypingEnded();
    if (listener_) listener_->OnTypingEnded();
  }
  observer_.OnKeyJudged(keyIndex, shift, hit);
  if (listener_) listener_->OnKeyJudged(keyIndex, shift, hit);
  return hit;
}

void RomajiMatcher::AppendKey(int key) {
  if (bufferLength_ < static_cast<int>(buffer_.size()))
    buffer_[bufferLength_++] = static_cast<std::uint8_t>(key);
  keyCount_ = static_cast<std::uint16_t>(bufferLength_);
}

bool RomajiMatcher::PrefixMatches(const RomajiForm& c) const {
  if (c.length < bufferLength_) return false;
  return std::equal(buffer_.begin(), buffer_.begin() + bufferLength_, c.keys.begin());
}

// Takes the first form, in slot order, that starts with the keys in the buffer. A partial match is
// a hit without a completion; a full one also moves to the next unit.
RomajiMatcher::FormMatch RomajiMatcher::TryForms(int u) {
  const RomajiForms& forms = FormsOf(u);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const RomajiForm& f = forms[slot];
    if (f.Empty() || !PrefixMatches(f)) continue;
    FormMatch m{true, f.length == bufferLength_, slot, f.length};
    // The habit follows the keys as typed so far, before a completion empties the buffer.
    UpdatePreferredForm(buffer_.data(), bufferLength_, u, slot);
    if (m.completed) {
      // Only the buffer is emptied. keyCount_ still holds the keys this unit took, which
      // CommitKeystroke needs for the speed sample.
      bufferLength_ = 0;
      completion_ = KanaOfUnit(u);
      AdvanceUnit();
    }
    return m;
  }
  return {};
}

bool RomajiMatcher::JudgeRomaji(int g) {
  AppendKey(g);
  const int entry = CurrentEntry();
  // Taken before judging, since a completion moves the position while a miss or an unfinished key
  // must still name this unit.
  const int unitBefore = UnitOfEntry(entry);
  Text display(1, KeyGlyph(g));
  int completedUnit = -1;
  bool hit = false;

  if (entry >= 0) {
    FormMatch m = TryForms(entry);
    if (m.matched) {
      hit = true;
      if (m.completed) {
        display = PaddedGlyph(g, entry, m.formLength);
        completedUnit = entry;
      }
    }
  } else if (entry == kDoubleTsu) {
    const int v = EntryAt(position_ + 1);
    if (v >= 0) {
      const RomajiForms& forms = FormsOf(v);
      for (int slot = 0; slot < kSlotCount && !hit; ++slot) {
        if (forms[slot].Empty()) continue;
        // The candidate is the next unit's first key twice. If that unit has the form K A, the
        // first K is a hit that waits; the second K commits っ, moves on and stays in the buffer as
        // the first key of K A.
        RomajiForm doubled;
        doubled.keys[0] = doubled.keys[1] = forms[slot].keys[0];
        doubled.length = 2;
        if (!PrefixMatches(doubled)) continue;
        hit = true;
        if (bufferLength_ == 2) {
          CommitKeystroke(u"", u"っ", unit::kSmallTsu);
          AdvanceUnit();
          RestartBuffer(g);
        }
        // The first of the two keys already shows how the next unit will be begun, so its habit is
        // updated on either one.
        const std::uint8_t prefix = static_cast<std::uint8_t>(g);
        UpdatePreferredForm(&prefix, 1, v, slot);
      }
    }
  } else if (entry == kShortN) {
    int vPos = position_ + 1;
    // With っ in between, the key after N is still the first key of the unit behind っ, so the forms
    // to compare are found one cell further on.
    if (EntryAt(vPos) == kDoubleTsu) ++vPos;
    const int v = EntryAt(vPos);
    if (v >= 0) {
      const RomajiForms& forms = FormsOf(v);
      for (int slot = 0; slot < kSlotCount && !hit; ++slot) {
        if (forms[slot].Empty()) continue;
        RomajiForm candidate;
        // N alone matches this candidate and waits. The second key decides: if it begins a form of
        // the next unit, ん is committed and the key starts what follows; otherwise the buffer is
        // tried against the forms of ん itself.
        candidate.keys[0] = unit::kLetterN;
        candidate.keys[1] = forms[slot].keys[0];
        candidate.length = 2;
        if (!PrefixMatches(candidate)) continue;
        hit = true;
        if (bufferLength_ == 2) {
          CommitKeystroke(u"　", u"ん", unit::kN);
          AdvanceUnit();
          RestartBuffer(g);
          const std::uint8_t prefix = static_cast<std::uint8_t>(g);
          UpdatePreferredForm(&prefix, 1, v, slot);
          habits_.NNFlag = 0;
          if (IsSymbolKey(g)) {
            // The symbol takes one key: this keystroke completes it as well.
            completion_ = Text(1, KeyGlyph(g));
            bufferLength_ = 0;
            completedUnit = v;
            AdvanceUnit();
          }
        }
      }
    }
    if (!hit) {
      FormMatch m = TryForms(unit::kN);
      if (m.matched) {
        hit = true;
        habits_.NNFlag = 1;
        if (m.completed) {
          display = PaddedGlyph(g, unit::kN, m.formLength);
          completedUnit = unit::kN;
        }
      }
    }
  }

  if (!hit) {
    // Only the wrong key is taken back: after K and a wrong key the buffer still holds K. The
    // finger clock and unit reference stay, so the time lost counts in the next interval and
    // sample.
    --bufferLength_;
    keyCount_ = static_cast<std::uint16_t>(keyCount_ - 1);
    ReportMiss(unitBefore, g);
    return false;
  }
  CommitKeystroke(display, completion_, completedUnit >= 0 ? completedUnit : unitBefore);
  // Sent after the unit has moved on, so the position and buffer length describe the key expected
  // next.
  observer_.OnHit(position_, bufferLength_);
  return true;
}

bool RomajiMatcher::JudgeKeyByKey(int g) {
  bufferLength_ = 0;
  keyCount_ = 1;  // each unit of a key-by-key problem takes exactly one key
  const int entry = CurrentEntry();
  if (entry >= 0) {
    const RomajiForms& forms = FormsOf(entry);
    for (int slot = 0; slot < 2; ++slot) {
      const RomajiForm& f = forms[slot];
      if (f.length == 1 && f.keys[0] == g) {
        // Reaching the end mark here does not suppress the commit below, because CommitKeystroke
        // stops only for a full board.
        AdvanceUnit();
        const Text glyph(1, KeyGlyph(g));
        completion_ = glyph;
        CommitKeystroke(glyph, glyph, entry);
        observer_.OnHit(position_, bufferLength_);
        return true;
      }
    }
  }
  ReportMiss(UnitOfEntry(entry), g);
  return false;
}

// Nothing is compared: the key index itself serves as the unit number, and each key is a completed
// unit of one keystroke.
void RomajiMatcher::JudgeFreeKeyByKey(int g, bool shift) {
  bufferLength_ = 0;
  keyCount_ = 1;
  const Text glyph(1, KeyGlyph(g));
  completion_ = glyph;
  CommitKeystroke(glyph, glyph, g);
  observer_.ShowFingerHint(g, shift);
}

void RomajiMatcher::JudgeFreeRomaji(int g, bool shift) {
  AppendKey(g);
  const int n = bufferLength_;
  // Up to four keys may wait for a reading. A fifth still goes through AppendKey, so the sample
  // for "？" is divided by 5, and then the whole run is dropped.
  if (n > 4) {
    // An unreadable run is cut and shown as "？".
    bufferLength_ = 0;
    completion_.assign(1, u'？');
    CommitKeystroke(Text(1, KeyGlyph(g)), completion_, unit::kQuestion);
    doublingGuard_ = false;
    observer_.ShowFingerHint(g, shift);
    return;
  }

  Text display(1, KeyGlyph(g));
  int completedUnit = -1;
  const auto& readings = FreeReadings();
  const FreeReading probe{PackKeys(buffer_.data(), bufferLength_), 0, 0};
  // The comparison looks at keys alone, so the unit and slot of the probe do not matter.
  // lower_bound may stop at a larger run, hence the equality test.
  if (auto it = std::lower_bound(readings.begin(), readings.end(), probe);
      it != readings.end() && it->keys == probe.keys) {
    const int u = it->unit;
    const int slot = it->slot;
    bufferLength_ = 0;
    completion_ = KanaOfUnit(u);
    if (!IsYenUnit(u)) SetPreferredForm(u, slot);
    display = PaddedGlyph(g, u, FormsOf(u)[slot].length);
    doublingGuard_ = false;
    completedUnit = u;
  }

  if (completedUnit < 0 && n == 2) {
    if (IsInFreeNList(buffer_[0], buffer_[1])) {
      CommitKeystroke(u"　", u"ん", unit::kN);
      // The second key was not part of ん and becomes the first key of the next run. The commit
      // above had to come first, while keyCount_ was still 2.
      buffer_[0] = buffer_[1];
      bufferLength_ = 1;
      keyCount_ = 1;
      doublingGuard_ = false;
      habits_.NNFlag = 0;
      if (IsSymbolKey(g)) {
        completion_ = Text(1, KeyGlyph(g));
        bufferLength_ = 0;
        completedUnit = g;
      }
    } else if (IsInFreeDoubleList(buffer_[0], buffer_[1]) && !doublingGuard_) {
      CommitKeystroke(u"", u"っ", unit::kSmallTsu);
      buffer_[0] = buffer_[1];
      bufferLength_ = 1;
      keyCount_ = 1;
      doublingGuard_ = true;
    }
  }

  // Nothing is recorded or spoken for an empty completion; the key's own unit is passed then.
  CommitKeystroke(display, completion_, completedUnit >= 0 ? completedUnit : g);
  observer_.ShowFingerHint(g, shift);
}

// The one way out for keystrokes; a single key can pass through twice, first for a synthetic ん or
// っ and then for itself. When drawing fails the board is marked full and the remaining steps are
// skipped, so that piece does not enter the typed text.
void RomajiMatcher::CommitKeystroke(TextView display, TextView completion, int u) {
  if (boardFull_) return;
  const Commit commit{Text(display), Text(completion), u};
  observer_.OnCommit(commit);
  if (listener_) listener_->OnCommit(commit);
  if (!display.empty() && !observer_.DrawTypedGlyphs(display, u)) {
    EndTyping(true);
    return;
  }
  observer_.RecordFingerStroke(display, now_ - fingerClock_);
  fingerClock_ = now_;
  if (!completion.empty()) {
    if (!observer_.DrawKanaCell(completion, u)) {
      EndTyping(true);
      return;
    }
    // 600 ms over 3 keys gives 200. Unsigned subtraction stays right when the tick counter wraps,
    // and the lower bound of 1 prevents a division by zero.
    const std::uint32_t sample = (now_ - unitReference_) / std::max<std::uint32_t>(keyCount_, 1);
    unitReference_ = now_;
    observer_.RecordUnitCompleted(u == unit::kYenLower ? unit::kYen : u, sample);

    // The typed text keeps which yen key was used. A piece that would pass the limit is
    // left out whole, so the text never ends in half a character or outgrows 255 bytes
    // once 空 is added.
    const TextView piece = (display == u"￥" || display == u"円") ? display : completion;
    const std::size_t bytes = ShiftJisByteLength(piece);
    // At 251 bytes a two-byte piece is left out, yet a later one-byte piece still fits.
    if (typedBytes_ + bytes <= kTypedTextLimitBytes) {
      typedText_ += piece;
      typedBytes_ += bytes;
    }
  }
  if (!observer_.AnswerVoiceActive())
    observer_.PlayClick();
  else if (!completion.empty())
    observer_.SayCharacter(u);
}

void RomajiMatcher::AppendToTypedText(TextView text) {
  const std::size_t bytes = ShiftJisByteLength(text);
  if (typedBytes_ + bytes > kMaxTextBytes) return;
  typedText_ += text;
  typedBytes_ += bytes;
}

void RomajiMatcher::AdvanceUnit() {
  ++position_;
  if (CurrentEntry() == kEndMark) EndTyping(false);
}

// Must follow the synthetic commit, which sets both clocks to now. Say the reference is 0 and K K
// A comes at 100, 250 and 400 ms: っ gets 250 / 2 = 125, the clocks go back to 100, and the next
// unit gets (400 - 100) / 2 = 150.
void RomajiMatcher::RestartBuffer(int key) {
  buffer_[0] = static_cast<std::uint8_t>(key);
  bufferLength_ = 1;
  keyCount_ = 1;
  // The key that finished the last unit also starts this one: it counts for both samples.
  fingerClock_ = unitReference_ = previousKeyTime_;
}

void RomajiMatcher::EndTyping(bool boardFull) {
  ended_ = true;
  if (boardFull) boardFull_ = true;
}

// Observers hear only real changes, and the new slot is already stored when they are called.
void RomajiMatcher::SetPreferredForm(int u, int slot) {
  const int old = habits_.PreferredForm[u];
  if (old == slot) return;
  habits_.PreferredForm[u] = static_cast<std::int8_t>(slot);
  observer_.OnPreferredFormChanged(u, old, slot);
  if (listener_) listener_->OnPreferredFormChanged(u, old, slot);
}

void RomajiMatcher::ReportMiss(int u, int key) {
  observer_.OnMiss(u, key);
  if (listener_) listener_->OnMiss(u, key);
}

void RomajiMatcher::UpdatePreferredForm(const std::uint8_t* prefix, int length, int u, int slot) {
  if (IsYenUnit(u) || u < 0 || u >= kUnitCount) return;
  const RomajiForm& current = habits_.PreferredFormOf(u);
  const bool same =
      current.length >= length && std::equal(prefix, prefix + length, current.keys.begin());
  if (!same) SetPreferredForm(u, slot);
}

}  // namespace quill
