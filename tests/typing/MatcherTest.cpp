// The matcher judged key by key, through the same session the headless driver uses.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "TypingKeys.h"
#include "typing/MatcherSession.h"

namespace quill {
namespace {

using testing_keys::Describe;
using testing_keys::KeysOf;
using testing_keys::Type;

// Gives UTF-8 bytes, so that results can be compared with plain literals and shown as characters
// in a failure message.
std::string U8(TextView t) {
  return TextToUtf8(t);
}

// One row of the table below. Each problem ends in 空, which closes the input, so かんき空 is finished
// once its き is typed.
struct MatcherCase {
  const char* name;
  std::u16string_view problem;
  ProblemKind kind;
  JudgeMode mode;
  const char* keys;
  const char* expected;  // per key, see Describe
  bool endReached;
  std::u16string_view typed;
  // Rows that leave out the two flags still claim something: the flag starts at 0 and must be 0
  // afterwards.
  int nnBefore = 0;
  int nnAfter = 0;
  std::vector<std::pair<int, int>> slotsAfter = {};  // (unit, PreferredForm)
};

constexpr ProblemKind R = ProblemKind::Romaji;
constexpr ProblemKind K = ProblemKind::KeyByKey;
constexpr JudgeMode T = JudgeMode::Typing;
constexpr JudgeMode F = JudgeMode::Free;

// Units named in the cases: か 73, や 79, き 88, し 89, と 131, ほ 133, ん 143, っ 148,
// きゃ 162, しゃ 175, 。 45, ￥ 38, 円 47, ？ 69.
const MatcherCase kCases[] = {
    {"sha",
     u"しゃ空",
     R,
     T,
     "s h a",
     "+ [Ｓ||175]; + [Ｈ||175]; + [Ａ|しゃ|175]",
     true,
     u"しゃ",
     0,
     0,
     {{175, 0}}},
    {"sya",
     u"しゃ空",
     R,
     T,
     "s y a",
     "+ [Ｓ||175]; + [Ｙ||175]; + [Ａ|しゃ|175]",
     true,
     u"しゃ",
     0,
     0,
     {{175, 1}}},
    // A compound is never typed as its parts: after s, i and x are both wrong.
    {"si xya", u"しゃ空", R, T, "s i x y a",
     "+ [Ｓ||175]; -175; -175; + [Ｙ||175]; + [Ａ|しゃ|175]", true, u"しゃ"},
    // ん before き is one n; the k completes ん and already counts for き.
    {"kanki", u"かんき空", R, T, "k a n k i",
     "+ [Ｋ||73]; + [Ａ|か|73]; + [Ｎ||143]; + [　|ん|143] [Ｋ||143]; + [Ｉ|き|88]", true,
     u"かんき", 1, 0},
    {"kannki", u"かんき空", R, T, "k a n n k i",
     "+ [Ｋ||73]; + [Ａ|か|73]; + [Ｎ||143]; + [Ｎ|ん|143]; + [Ｋ||88]; + [Ｉ|き|88]", true,
     u"かんき", 0, 1},
    {"kaxnki",
     u"かんき空",
     R,
     T,
     "k a x n k i",
     "+ [Ｋ||73]; + [Ａ|か|73]; + [Ｘ||143]; + [Ｎ|ん|143]; + [Ｋ||88]; + [Ｉ|き|88]",
     true,
     u"かんき",
     0,
     1,
     {{143, 2}}},
    {"kan'ki",
     u"かんき空",
     R,
     T,
     "k a n ' k i",
     "+ [Ｋ||73]; + [Ａ|か|73]; + [Ｎ||143]; + [’|ん|143]; + [Ｋ||88]; + [Ｉ|き|88]",
     true,
     u"かんき",
     0,
     1,
     {{143, 1}}},
    {"kanx", u"かんき空", R, T, "k a n x k i",
     "+ [Ｋ||73]; + [Ａ|か|73]; + [Ｎ||143]; -143; + [　|ん|143] [Ｋ||143]; + [Ｉ|き|88]", true,
     u"かんき"},
    // ん before や needs a full form; a plain ん leaves the NN flag alone.
    {"honnya", u"ほんや空", R, T, "h o n n y a",
     "+ [Ｈ||133]; + [Ｏ|ほ|133]; + [Ｎ||143]; + [Ｎ|ん|143]; + [Ｙ||79]; + [Ａ|や|79]", true,
     u"ほんや", 0, 0},
    {"honya", u"ほんや空", R, T, "h o n y a", "+ [Ｈ||133]; + [Ｏ|ほ|133]; + [Ｎ||143]; -143; -143",
     false, u"ほ"},
    // The full stop completes ん and itself.
    {"hon.", u"ほん。空", R, T, "h o n .",
     "+ [Ｈ||133]; + [Ｏ|ほ|133]; + [Ｎ||143]; + [　|ん|143] [。|。|45]", true, u"ほん。"},
    {"hon-yen", u"ほん￥空", R, T, "h o n ro",
     "+ [Ｈ||133]; + [Ｏ|ほ|133]; + [Ｎ||143]; + [　|ん|143] [円|円|38]", true, u"ほん円"},
    // ん before a doubled consonant: the key after n counts for ん and starts the doubling.
    {"ankka", u"あんっか空", R, T, "a n k k a",
     "+ [Ａ|あ|72]; + [Ｎ||143]; + [　|ん|143] [Ｋ||143]; + [|っ|148] [Ｋ||148]; + [Ａ|か|73]",
     true, u"あんっか"},
    {"kitto", u"きっと空", R, T, "k i t t o",
     "+ [Ｋ||88]; + [Ｉ|き|88]; + [Ｔ||148]; + [|っ|148] [Ｔ||148]; + [Ｏ|と|131]", true,
     u"きっと"},
    // A doubling っ takes no xtu.
    {"kixtuto", u"きっと空", R, T, "k i x t u t o",
     "+ [Ｋ||88]; + [Ｉ|き|88]; -148; + [Ｔ||148]; -148; + [|っ|148] [Ｔ||148]; + [Ｏ|と|131]",
     true, u"きっと"},
    {"xxtuka", u"っっか空", R, T, "x x t u k a",
     "+ [Ｘ||148]; + [|っ|148] [Ｘ||148]; + [Ｔ||148]; + [Ｕ　|っ|148]; + [Ｋ||73]; + [Ａ|か|73]",
     true, u"っっか"},
    {"shi",
     u"し空",
     R,
     T,
     "s h i",
     "+ [Ｓ||89]; + [Ｈ||89]; + [Ｉ|し|89]",
     true,
     u"し",
     0,
     0,
     {{89, 2}}},
    {"si padded", u"し空", R, T, "s i", "+ [Ｓ||89]; + [Ｉ　|し|89]", true, u"し", 0, 0, {{89, 0}}},
    // Either yen key types either yen character; the typed text keeps the key used.
    {"romaji yen by lower key", u"￥空", R, T, "ro", "+ [円|￥|38]", true, u"円", 0, 0, {{38, 0}}},
    {"romaji 円 by upper key", u"円空", R, T, "\\", "+ [￥|円|47]", true, u"￥", 0, 0, {{47, 0}}},
    {"keys 円 by upper key", u"円空", K, T, "\\", "+ [￥|￥|47]", true, u"￥"},
    {"keys yen by lower key", u"￥空", K, T, "ro", "+ [円|円|38]", true, u"円"},
    {"keys", u"ＡＢ空", K, T, "b a S0 b", "-0; + [Ａ|Ａ|0]; -1; + [Ｂ|Ｂ|1]", true, u"ＡＢ"},
    {"keys keypad", u"１！空", K, T, "KP1 !", "+ [１|１|27]; + [！|！|49]", true, u"１！"},
    {"keys after the end", u"Ａ空", K, T, "a a", "+ [Ａ|Ａ|0]; x", true, u"Ａ"},
    // Free mode: nothing is a miss.
    {"free cut after four keys", u"あ空", R, F, "x y x x x",
     "+ [Ｘ||23]; + [Ｙ||24]; + [Ｘ||23]; + [Ｘ||23]; + [Ｘ|？|69]", false, u"？"},
    {"free n k", u"あ空", R, F, "n k", "+ [Ｎ||13]; + [　|ん|143] [Ｋ||10]", false, u"ん", 1, 0},
    {"free k k", u"あ空", R, F, "k k", "+ [Ｋ||10]; + [|っ|148] [Ｋ||10]", false, u"っ"},
    {"free k k k", u"あ空", R, F, "k k k", "+ [Ｋ||10]; + [|っ|148] [Ｋ||10]; + [Ｋ||10]", false,
     u"っ"},
    {"free q q", u"あ空", R, F, "q q", "+ [Ｑ||16]; + [|っ|148] [Ｑ||16]", false, u"っ"},
    {"free n n", u"あ空", R, F, "n n", "+ [Ｎ||13]; + [Ｎ|ん|143]", false, u"ん"},
    {"free upper yen", u"あ空", R, F, "\\", "+ [￥|円|47]", false, u"￥", 0, 0, {{47, 0}}},
    {"free lower yen", u"あ空", R, F, "ro", "+ [円|円|47]", false, u"円"},
    {"free words",
     u"あ空",
     R,
     F,
     "s h i k y a n .",
     "+ [Ｓ||18]; + [Ｈ||7]; + [Ｉ|し|89]; + [Ｋ||10]; + [Ｙ||24]; + [Ａ|きゃ|162]; + [Ｎ||13]; + "
     "[　|ん|143] [。|。|45]",
     false,
     u"しきゃん。",
     0,
     0,
     {{89, 2}}},
    {"free keys", u"ＡＢ空", K, F, "z ro", "+ [Ｚ|Ｚ|25]; + [円|円|47]", false, u"Ｚ円"},
};

// Each row gets fresh habits, so nothing learned in one row reaches the next. The session works on
// the object passed in, which is why the flag and the forms can be read back from it.
TEST(Matcher, Cases) {
  for (const MatcherCase& c : kCases) {
    SCOPED_TRACE(c.name);
    RomajiHabits habits;
    habits.NNFlag = static_cast<std::uint8_t>(c.nnBefore);
    MatcherSession session(habits);
    session.SetProblem(c.problem, c.kind, c.mode);
    EXPECT_EQ(Type(session, c.keys), c.expected);
    EXPECT_EQ(session.EndReached(), c.endReached);
    EXPECT_EQ(U8(session.Matcher().TypedText()), U8(c.typed));
    EXPECT_EQ(habits.NNFlag, c.nnAfter);
    for (auto [u, slot] : c.slotsAfter) EXPECT_EQ(habits.PreferredForm[u], slot) << "unit " << u;
  }
}

// し can be typed as si (slot 0) or shi (slot 2). S fits both, so the slot stays at 0; the H after
// it fits only shi, so the slot moves to 2 before the unit is complete.
TEST(Matcher, PreferredFormSwitchesAtTheSecondKeyAndDrivesTheHint) {
  RomajiHabits habits;
  MatcherSession session(habits);
  session.SetProblem(u"しし空", ProblemKind::Romaji);
  const int shi = 89;
  session.PressKey('S', false, 10);
  EXPECT_EQ(habits.PreferredForm[shi], 0);
  session.PressKey('H', false, 20);
  EXPECT_EQ(habits.PreferredForm[shi], 2);
  auto changes = session.TakePreferredFormChanges();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].unit, shi);
  EXPECT_EQ(changes[0].oldSlot, 0);
  EXPECT_EQ(changes[0].newSlot, 2);
  // Position 0 with two keys in the buffer asks for the third key of the unit. The slot is already
  // 2, so the spelling followed is shi and the answer is I.
  auto hint = NextKeyHint(session.Matcher().Units(), session.UnitPosition(),
                          session.Matcher().BufferLength(), habits);
  ASSERT_TRUE(hint.has_value());
  EXPECT_EQ(hint->keyIndex, 8);  // Ｉ
  // Typing si again switches back at its second key.
  session.PressKey('I', false, 30);
  session.PressKey('S', false, 40);
  session.PressKey('I', false, 50);
  EXPECT_EQ(habits.PreferredForm[shi], 0);
  EXPECT_TRUE(session.EndReached());
}

// The hint depends on the cell, on how many of its keys are typed and on the preferred form. A
// doubled っ borrows the first key of the cell after it: with か set to ca, that is Ｃ, index 2.
TEST(Matcher, NextKeyHint) {
  RomajiHabits habits;
  habits.PreferredForm[73] = 1;   // か as ca
  habits.PreferredForm[143] = 1;  // ん as n'
  // The eight characters become nine cells, 0 to 8, because the EndMark goes in before 空; position
  // 9 is the first one past the list.
  auto cells = BuildUnitList(u"きっかんき！ん空", habits);
  // き D か S き ！ ん E 空
  struct Case {
    int position, buffer;
    std::optional<int> key;
    bool shift;
  };
  const Case cases[] = {
      {0, 0, 10, false},            // Ｋ of ki
      {0, 1, 8, false},             // Ｉ
      {1, 0, 2, false},             // the doubled Ｃ of ca
      {3, 0, 13, false},            // a short n shows Ｎ
      {5, 0, 49, true},             // ！ needs Shift
      {6, 1, 55, true},             // ’ of n' needs Shift
      {7, 0, std::nullopt, false},  // the EndMark
      {8, 0, std::nullopt, false},  // the final 空
      {9, 0, std::nullopt, false},  // past the list
  };
  for (const Case& c : cases) {
    auto hint = NextKeyHint(cells, c.position, c.buffer, habits);
    // This check is fatal because the lines below read both optionals: once the two agree, a
    // present hint means a present key as well.
    ASSERT_EQ(hint.has_value(), c.key.has_value()) << c.position;
    if (hint) {
      EXPECT_EQ(hint->keyIndex, *c.key) << c.position;
      EXPECT_EQ(hint->shift, c.shift) << c.position;
    }
  }
}

// Calls the slot update directly, without typing a problem. The lower yen key leaves the slot at
// 0, and the Ｃ afterwards shows that the same call does move a slot for another spelling: か goes
// from ka to ca, slot 1.
TEST(Matcher, YenUnitsKeepTheirPreferredForm) {
  RomajiHabits habits;
  TypingObserver quiet;
  RomajiMatcher matcher(habits, quiet);
  const std::uint8_t lower = unit::kYenLower;
  matcher.UpdatePreferredForm(&lower, 1, unit::kYen, 1);
  EXPECT_EQ(habits.PreferredForm[unit::kYen], 0);
  const std::uint8_t c = 2;
  matcher.UpdatePreferredForm(&c, 1, 73, 1);
  EXPECT_EQ(habits.PreferredForm[73], 1);
}

// Watches every step of the commits.
struct Recorder : TypingObserver {
  // Calls in the order they arrive, one string each, so that a test can check both what was
  // reported and what came first.
  std::vector<std::string> events;
  int cellsLeft = 1000;
  bool voice = false;
  int ended = 0;

  // One cell per character. A text that does not fit takes no cells and returns false, which the
  // matcher treats as a full board.
  bool DrawTypedGlyphs(TextView d, int) override {
    int need = static_cast<int>(d.size());
    if (need > cellsLeft) return false;
    cellsLeft -= need;
    return true;
  }
  void RecordFingerStroke(TextView d, std::uint32_t interval) override {
    events.push_back("finger " + U8(d) + " " + std::to_string(interval));
  }
  bool DrawKanaCell(TextView, int) override { return true; }
  void RecordUnitCompleted(int unit, std::uint32_t sample) override {
    events.push_back("unit " + std::to_string(unit) + " " + std::to_string(sample));
  }
  bool AnswerVoiceActive() const override { return voice; }
  void PlayClick() override { events.push_back("click"); }
  void SayCharacter(int unit) override { events.push_back("say " + std::to_string(unit)); }
  void OnMiss(int unit, int key) override {
    events.push_back("miss " + std::to_string(unit) + " " + std::to_string(key));
  }
  // Counted apart from the events, so the expected event lists do not mention the end, and a
  // second report of it would show as 2.
  void OnTypingEnded() override { ++ended; }
};

std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& e : v) s += (s.empty() ? "" : "; ") + e;
  return s;
}

// Feeds keys straight to a matcher at chosen times, where Type goes through a session at fixed
// steps. A failed ASSERT leaves only this helper; the calling test runs on.
void Press(RomajiMatcher& m, const std::string& tokens, const std::vector<std::uint32_t>& times) {
  auto keys = KeysOf(tokens);
  ASSERT_EQ(keys.size(), times.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    auto k = KeyIndexOfKey(keys[i].vk, keys[i].shift);
    ASSERT_TRUE(k.has_value());
    m.JudgeKey(*k, keys[i].shift, times[i]);
  }
}

// The k at 2000 finishes ん and also starts き, so its 400 ms count in both averages: ん runs from
// 1300 to 2000, き from the n at 1600 to 2500.
TEST(Matcher, ClocksCountTheRestartingKeyForBothUnits) {
  RomajiHabits habits;
  Recorder rec;
  RomajiMatcher m(habits, rec);
  m.BuildUnitList(u"かんき空", ProblemKind::Romaji);
  m.StartTyping(JudgeMode::Typing, 1000);
  Press(m, "k a n k i", {1100, 1300, 1600, 2000, 2500});
  EXPECT_EQ(Join(rec.events),
            "finger Ｋ 100; click; "
            "finger Ａ 200; unit 73 150; click; "  // か: 300 ms over 2 keys
            "finger Ｎ 300; click; "
            "finger 　 400; unit 143 350; click; "  // ん: 700 ms over n and k
            "finger Ｋ 400; click; "                // k counted from the n
            "finger Ｉ 500; unit 88 450; click");   // き: from the n, 900 ms over 2 keys
  EXPECT_EQ(rec.ended, 1);
}

// A wrong key leaves the accepted keys in place, so the unit can be carried on without starting
// again: after k and q, i still completes き.
TEST(Matcher, MissesKeepTheBufferAndAreChargedToTheUnit) {
  RomajiHabits habits;
  Recorder rec;
  RomajiMatcher m(habits, rec);
  m.BuildUnitList(u"きっと空", ProblemKind::Romaji);
  m.StartTyping(JudgeMode::Typing, 0);
  Press(m, "k q", {100, 200});
  EXPECT_EQ(U8(m.RomajiBuffer()), U8(u"Ｋ"));
  EXPECT_EQ(m.KeyCount(), 1);
  Press(m, "i t z", {300, 400, 500});
  EXPECT_EQ(U8(m.RomajiBuffer()), U8(u"Ｔ"));
  // The t has opened the doubled っ, which still waits for its second t, so the wrong z, index 25,
  // is charged to っ, 148, and not to と.
  EXPECT_EQ(rec.events.back(), "miss 148 25");
  EXPECT_EQ(rec.events[rec.events.size() - 2], "click");
  // The iterator pair builds a list of one element, the third event; the first two are the stroke
  // and the click of the k.
  EXPECT_EQ(Join({rec.events.begin() + 2, rec.events.begin() + 3}), "miss 88 16");
}

// With the voice on, a key that completes a unit speaks it and other keys are silent. Five keys
// give three sounds: the a, the second k and the i complete か, ん and き.
TEST(Matcher, AnswerVoiceSpeaksCompletionsOnly) {
  RomajiHabits habits;
  Recorder rec;
  rec.voice = true;
  RomajiMatcher m(habits, rec);
  m.BuildUnitList(u"かんき空", ProblemKind::Romaji);
  m.StartTyping(JudgeMode::Typing, 0);
  Press(m, "k a n k i", {1, 2, 3, 4, 5});
  std::vector<std::string> sounds;
  for (const auto& e : rec.events)
    if (e == "click" || e.rfind("say", 0) == 0) sounds.push_back(e);
  EXPECT_EQ(Join(sounds), "say 73; say 143; say 88");
}

// The problem's own unit is 47, 円, yet the completion is recorded under 38, ￥. The finger stroke
// keeps the 円 that was typed.
TEST(Matcher, LowerYenIsRecordedAsTheUpperYen) {
  RomajiHabits habits;
  Recorder rec;
  RomajiMatcher m(habits, rec);
  m.BuildUnitList(u"円空", ProblemKind::Romaji);
  m.StartTyping(JudgeMode::Typing, 0);
  Press(m, "ro", {100});
  EXPECT_EQ(Join(rec.events), "finger 円 100; unit 38 100; click");
}

// Room for three glyphs holds k, a and k; the fourth, the a, is refused. The refusal ends typing
// in the middle of the commit, so the second か is neither recorded nor added to the typed text.
TEST(Matcher, AFullBoardEndsTypingAndSkipsTheRestOfTheCommit) {
  RomajiHabits habits;
  Recorder rec;
  rec.cellsLeft = 3;
  RomajiMatcher m(habits, rec);
  m.BuildUnitList(u"かかか空", ProblemKind::Romaji);
  m.StartTyping(JudgeMode::Typing, 0);
  Press(m, "k a k a", {100, 200, 300, 400});
  EXPECT_TRUE(m.Ended());
  EXPECT_TRUE(m.BoardFull());
  // Ended says only that typing is over. EndReached stays false because the problem was not typed
  // to its end, which tells this case from a finished one.
  EXPECT_FALSE(m.EndReached());
  EXPECT_EQ(rec.ended, 1);
  // The fourth glyph found no room: nothing of it was recorded or sounded.
  EXPECT_EQ(Join(rec.events),
            "finger Ｋ 100; click; finger Ａ 100; unit 73 100; click; finger Ｋ 100; click");
  EXPECT_EQ(U8(m.TypedText()), U8(u"か"));
  EXPECT_FALSE(m.JudgeKey(0, false, 500));  // ended: ignored
  EXPECT_EQ(rec.events.size(), 7u);
}

// Free mode is used because no key is wrong there and typing goes on past the one-character
// problem. Each あ is two Shift-JIS bytes, so 125 of them make 250.
TEST(Matcher, TypedTextStopsAt252Bytes) {
  RomajiHabits habits;
  TypingObserver quiet;
  RomajiMatcher m(habits, quiet);
  m.BuildUnitList(u"あ空", ProblemKind::Romaji);
  m.StartTyping(JudgeMode::Free, 0);
  for (int i = 0; i < 125; ++i) m.JudgeKey(0, false, static_cast<std::uint32_t>(i));
  EXPECT_EQ(ShiftJisByteLength(m.TypedText()), 250u);
  // A compound would pass the limit and is left out whole; a single kana still fits.
  Press(m, "k y a", {1000, 1001, 1002});
  EXPECT_EQ(ShiftJisByteLength(m.TypedText()), 250u);
  // The first a raises the length to the limit of 252; the second would make 254 and is dropped.
  Press(m, "a a", {1003, 1004});
  EXPECT_EQ(ShiftJisByteLength(m.TypedText()), 252u);
  // A direct append is not held to the limit, so the two bytes of 空 still go in after a full text.
  m.AppendToTypedText(u"空");
  EXPECT_EQ(ShiftJisByteLength(m.TypedText()), 254u);
  EXPECT_EQ(m.TypedText().back(), u'空');
}

// StartTyping is not called here. Key 0 is the right key for あ, so it is refused for the missing
// start and not for being wrong.
TEST(Matcher, KeysBeforeTheStartAreIgnored) {
  RomajiHabits habits;
  TypingObserver quiet;
  RomajiMatcher m(habits, quiet);
  m.BuildUnitList(u"あ空", ProblemKind::Romaji);
  EXPECT_FALSE(m.JudgeKey(0, false, 10));
  EXPECT_EQ(m.UnitPosition(), 0);
  EXPECT_TRUE(m.TypedText().empty());
}

// The listener gets one report for each of the six keys, the wrong q among them, and the full
// stop's single report carries two commits, ん and 。.
TEST(Matcher, AListenerHearsEveryKeyBesideTheMainObserver) {
  RomajiHabits habits;
  Recorder main;
  KeyReportRecorder listener;
  RomajiMatcher m(habits, main);
  m.SetListener(&listener);
  m.BuildUnitList(u"しん。空", ProblemKind::Romaji);
  m.StartTyping(JudgeMode::Typing, 0);
  Press(m, "s h q i n .", {1, 2, 3, 4, 5, 6});
  std::vector<KeyReport> reports = listener.TakeReports();
  ASSERT_EQ(reports.size(), 6u);
  std::string all;
  for (const KeyReport& r : reports) all += (all.empty() ? "" : "; ") + Describe(r);
  EXPECT_EQ(all,
            "+ [Ｓ||89]; + [Ｈ||89]; -89; + [Ｉ|し|89]; + [Ｎ||143]; + [　|ん|143] [。|。|45]");
  EXPECT_EQ(reports[2].keyIndex, 16);
  auto changes = listener.TakePreferredFormChanges();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].unit, 89);
  EXPECT_TRUE(listener.TakeReports().empty());
  EXPECT_EQ(main.ended, 1);
  // The main observer still drew and recorded everything.
  EXPECT_EQ(main.events[4], "miss 89 16");
}

// The space bar has no key index and is not judged, so あ is still waiting and the A after it
// completes the problem.
TEST(MatcherSession, KeysWithoutKeyIndexAreNotJudged) {
  RomajiHabits habits;
  MatcherSession session(habits);
  session.SetProblemUtf8("あ空", ProblemKind::Romaji);
  KeyReport r = session.PressKey(vk::kSpace, false, 10);
  EXPECT_FALSE(r.keyIndex.has_value());
  EXPECT_FALSE(r.judged);
  EXPECT_EQ(KeyReportJson(session.PressKey('A', false, 20)),
            "{\"vk\":65,\"shift\":false,\"hit\":true,\"commits\":[[\"Ａ\",\"あ\",72]],\"miss_"
            "unit\":null}");
  EXPECT_TRUE(session.EndReached());
}

}  // namespace
}  // namespace quill
