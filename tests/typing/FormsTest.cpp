// Every romaji form of every unit, typed inside a short problem, generated from the tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>

#include "typing/MatcherSession.h"

namespace quill {
namespace {

// Types the forms in the romaji tables into a MatcherSession and checks the commits, the typed
// text and the habits that result. KeyboardOfKeyIndex() reverses KeyIndexOfKey(), so a form's key
// indexes can be sent as virtual keys, and Typist presses them with a rising clock, failing on the
// first key that isn't a hit. Each case makes its own RomajiHabits and then a session on it, so
// nothing learned from one form carries into the next. The problems end in 空, which is never
// typed: EndReached() is expected as soon as the text before it is done.
std::string U8(TextView t) {
  return TextToUtf8(t);
}

struct VirtualKey {
  // Stays -1 for a key index that no virtual key produces.
  int vk = -1;
  bool shift = false;
};

// A virtual key (and Shift) for every key index, found by asking the keyboard table.
const std::array<VirtualKey, kKeyCount>& KeyboardOfKeyIndex() {
  static const std::array<VirtualKey, kKeyCount> keys = [] {
    std::array<VirtualKey, kKeyCount> k{};
    // The first match is kept, so the lowest virtual key wins and the plain key comes before
    // Shift. Digits therefore come from the top row, not the numeric pad.
    for (int vk = 0; vk < 256; ++vk)
      for (bool shift : {false, true})
        if (auto i = KeyIndexOfKey(vk, shift); i && k[*i].vk < 0) k[*i] = {vk, shift};
    return k;
  }();
  return keys;
}

// Holds a reference, so the session must outlive it. One Typist should serve a whole problem,
// because a new one would restart the clock.
class Typist {
 public:
  explicit Typist(MatcherSession& s) : session_(s) {}

  // Presses a key index; fails the test unless it is a hit.
  KeyReport Hit(int key) {
    const VirtualKey& v = KeyboardOfKeyIndex()[key];
    EXPECT_GE(v.vk, 0) << "no key gives index " << key;
    // The time moves on by 50 before each press, so no two presses share a time.
    KeyReport r = session_.PressKey(v.vk, v.shift, time_ += 50);
    EXPECT_TRUE(r.judged && r.hit) << "key " << U8(Text(1, KeyGlyph(key)));
    return r;
  }
  // Types a form of unit u; returns the report of its last key. Keys before the last
  // may complete a short n or a doubling tsu on the way, but never u.
  KeyReport Form(const RomajiForm& f, int u) {
    KeyReport last;
    for (int i = 0; i < f.length; ++i) {
      last = Hit(f.keys[i]);
      if (i + 1 < f.length) {
        // A commit of u before the last key would mean that a shorter form had cut this one off.
        // Entries with no completion, or shown as nothing or a full-width space, don't count as
        // completing it.
        EXPECT_TRUE(std::none_of(last.commits.begin(), last.commits.end(), [u](const Commit& c) {
          bool synthetic = c.display.empty() || c.display == u"　";
          return c.unit == u && !c.completion.empty() && !synthetic;
        })) << "completed before the last key";
      }
    }
    return last;
  }

 private:
  MatcherSession& session_;
  std::uint32_t time_ = 0;
};

int Entries(const MatcherSession& s, int i) {
  // at() throws on a bad index, so a problem split into too few units fails the test instead of
  // reading past the end.
  return s.Matcher().Units().at(static_cast<std::size_t>(i)).entry;
}

std::string FormName(int u, int slot) {
  return U8(KanaOfUnit(u)) + " slot " + std::to_string(slot) + " " + U8(FormText(FormsOf(u)[slot]));
}

TEST(EveryForm, TypedBetweenVowels) {
  for (int u = kFirstKanaUnit; u < kUnitCount; ++u) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
      const RomajiForm& form = FormsOf(u)[slot];
      if (form.Empty()) continue;
      SCOPED_TRACE(FormName(u, slot));
      RomajiHabits habits;
      MatcherSession s(habits);
      const Text middle = KanaOfUnit(u);
      s.SetProblem(u"あ" + middle + u"あ空", ProblemKind::Romaji);
      // A pair such as きゃ is one unit, so the count is five for single kana and pairs alike.
      ASSERT_EQ(s.Matcher().Units().size(), 5u);
      ASSERT_EQ(Entries(s, 1), u);
      Typist t(s);
      // Key 0 is A, whose only job here is to type あ.
      t.Hit(0);
      KeyReport last = t.Form(form, u);
      ASSERT_EQ(last.commits.size(), 1u);
      EXPECT_EQ(U8(last.commits[0].completion), U8(middle));
      EXPECT_EQ(last.commits[0].unit, u);
      // The typed line is padded to the guide's width.
      EXPECT_EQ(static_cast<int>(last.commits[0].display.size()),
                MaxFormLength(u) - form.length + 1);
      // The slot just typed becomes the preferred form of its unit.
      EXPECT_EQ(habits.PreferredForm[u], slot);
      t.Hit(0);
      EXPECT_TRUE(s.EndReached());
      EXPECT_EQ(U8(s.Matcher().TypedText()), U8(u"あ" + middle + u"あ"));
      EXPECT_EQ(habits.NNFlag, 0);  // a plain ん never sets the flag
    }
  }
}

TEST(EveryForm, AfterADoublingTsu) {
  int checked = 0;
  for (int u = kFirstKanaUnit; u < kUnitCount; ++u) {
    const Text kana = KanaOfUnit(u);
    if (!IsDoubleFollower(kana[0])) continue;
    for (int slot = 0; slot < kSlotCount; ++slot) {
      const RomajiForm& form = FormsOf(u)[slot];
      if (form.Empty()) continue;
      SCOPED_TRACE(FormName(u, slot));
      RomajiHabits habits;
      MatcherSession s(habits);
      s.SetProblem(u"あっ" + kana + u"空", ProblemKind::Romaji);
      ASSERT_EQ(Entries(s, 1), kDoubleTsu);
      ASSERT_EQ(Entries(s, 2), u);
      Typist t(s);
      t.Hit(0);
      // The form's first key is pressed once more than the form needs: for か the whole run is a,
      // k, k, a.
      t.Hit(form.keys[0]);
      EXPECT_GE(form.length, 2);  // the doubled key can never complete the unit by itself
      t.Form(form, u);
      EXPECT_TRUE(s.EndReached());
      EXPECT_EQ(U8(s.Matcher().TypedText()), U8(u"あっ" + kana));
      EXPECT_EQ(habits.PreferredForm[u], slot);
      ++checked;
    }
  }
  // The filters above skip silently, so this guards against a run that tested next to nothing.
  EXPECT_GT(checked, 200);
}

TEST(EveryForm, AfterAShortN) {
  for (bool fullN : {false, true}) {
    for (int u = kFirstKanaUnit; u < kUnitCount; ++u) {
      const Text kana = KanaOfUnit(u);
      if (!IsShortNFollower(kana[0])) continue;
      for (int slot = 0; slot < kSlotCount; ++slot) {
        const RomajiForm& form = FormsOf(u)[slot];
        if (form.Empty()) continue;
        SCOPED_TRACE(FormName(u, slot) + (fullN ? " after nn" : " after n"));
        RomajiHabits habits;
        // Preset to the opposite of what the typing should leave, so the check at the end proves
        // the flag was changed and not just left alone.
        habits.NNFlag = fullN ? 0 : 1;
        MatcherSession s(habits);
        s.SetProblem(u"あん" + kana + u"空", ProblemKind::Romaji);
        ASSERT_EQ(Entries(s, 1), kShortN);
        Typist t(s);
        t.Hit(0);
        t.Hit(unit::kLetterN);
        if (fullN) t.Hit(unit::kLetterN);
        // After a lone n this key does double duty: in a, n, k, a the k settles ん and also begins
        // か. After nn the ん needs nothing more.
        KeyReport first = t.Hit(form.keys[0]);
        if (!fullN) {
          // The first key of the form completes ん on its way.
          ASSERT_GE(first.commits.size(), 2u);
          EXPECT_EQ(U8(first.commits[0].completion), U8(u"ん"));
        }
        // Starts at 1 because the first key was pressed above to look at its report.
        for (int i = 1; i < form.length; ++i) t.Hit(form.keys[i]);
        EXPECT_TRUE(s.EndReached());
        EXPECT_EQ(U8(s.Matcher().TypedText()), U8(u"あん" + kana));
        EXPECT_EQ(habits.NNFlag, fullN ? 1 : 0);
        EXPECT_EQ(habits.PreferredForm[u], slot);
      }
    }
  }
}

TEST(EveryForm, SymbolsAfterAShortNTakeOneKey) {
  for (char16_t glyph : SymbolKeys()) {
    const int u = *UnitOfCharacter(glyph);
    for (int slot = 0; slot < kSlotCount; ++slot) {
      const RomajiForm& form = FormsOf(u)[slot];
      if (form.Empty()) continue;
      SCOPED_TRACE(FormName(u, slot));
      RomajiHabits habits;
      MatcherSession s(habits);
      s.SetProblem(u"あん" + Text(1, glyph) + u"空", ProblemKind::Romaji);
      Typist t(s);
      t.Hit(0);
      t.Hit(unit::kLetterN);
      KeyReport r = t.Hit(form.keys[0]);
      ASSERT_EQ(r.commits.size(), 2u);
      EXPECT_EQ(U8(r.commits[0].completion), U8(u"ん"));
      EXPECT_EQ(r.commits[1].unit, u);
      // The completion is the glyph of the key pressed, not of the unit: ￥ typed with the 円 key
      // commits the unit ￥ but reads 円.
      EXPECT_EQ(r.commits[1].completion, Text(1, KeyGlyph(form.keys[0])));
      EXPECT_TRUE(s.EndReached());
    }
  }
}

TEST(EveryForm, KeyUnitsKeyByKeyAndAsRomaji) {
  for (int u = 0; u < kKeyCount; ++u) {
    // No drill code or ordinary key press is meant to type these three, so they have no case here.
    if (u == unit::kSpaceBar || u == unit::kShiftZero || u == unit::kEnter) continue;
    for (ProblemKind kind : {ProblemKind::KeyByKey, ProblemKind::Romaji}) {
      // Two slots cover units such as ￥ and 円 that accept each other's key; a unit with one form
      // skips the second.
      for (int slot = 0; slot < 2; ++slot) {
        const RomajiForm& form = FormsOf(u)[slot];
        if (form.Empty()) continue;
        SCOPED_TRACE(FormName(u, slot));
        RomajiHabits habits;
        MatcherSession s(habits);
        s.SetProblem(Text(1, KeyGlyph(u)) + u"空", kind);
        KeyReport r = Typist(s).Hit(form.keys[0]);
        ASSERT_EQ(r.commits.size(), 1u);
        EXPECT_EQ(r.commits[0].unit, u);
        EXPECT_TRUE(s.EndReached());
        // The typed text keeps the glyph of the key pressed.
        EXPECT_EQ(s.Matcher().TypedText(), Text(1, KeyGlyph(form.keys[0])));
      }
    }
  }
}

TEST(EveryForm, FreeModeReadsEachFormAsItsOwnUnit) {
  for (int u = kFirstKanaUnit; u < kUnitCount; ++u) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
      const RomajiForm& form = FormsOf(u)[slot];
      if (form.Empty()) continue;
      SCOPED_TRACE(FormName(u, slot));
      RomajiHabits habits;
      MatcherSession s(habits);
      // The problem asks for あ whatever form is typed, so the result must come from the keys
      // alone.
      s.SetProblem(u"あ空", ProblemKind::Romaji, JudgeMode::Free);
      KeyReport last = Typist(s).Form(form, u);
      ASSERT_FALSE(last.commits.empty());
      // Looks at the last commit because earlier keys of the form may have produced commits of
      // their own.
      EXPECT_EQ(last.commits.back().unit, u);
      EXPECT_EQ(U8(last.commits.back().completion), U8(KanaOfUnit(u)));
      EXPECT_EQ(U8(s.Matcher().TypedText()), U8(KanaOfUnit(u)));
      EXPECT_EQ(habits.PreferredForm[u], slot);
      // Nothing may stay pending once the form is complete, or it would run into the next keys.
      EXPECT_EQ(s.Matcher().BufferLength(), 0);
    }
  }
}

}  // namespace
}  // namespace quill
