// Romaji typed into a text reads exactly as free mode reads the same keys.
#include <gtest/gtest.h>

#include "TypingKeys.h"
#include "typing/Alphabet.h"
#include "typing/FreeRomajiEntry.h"
#include "typing/MatcherSession.h"

namespace quill {
namespace {

using testing_keys::KeysOf;

// The text free mode builds from the keys, on a romaji stage.
Text FreeModeText(const std::string& tokens) {
  RomajiHabits habits;
  MatcherSession session(habits);
  session.SetProblem(u"あ空", ProblemKind::Romaji, JudgeMode::Free);
  std::uint32_t t = 100;
  for (const auto& k : KeysOf(tokens)) session.PressKey(k.vk, k.shift, t += 100);
  return session.Matcher().TypedText();
}

Text EntryText(TFreeRomajiEntry& entry, const std::string& tokens) {
  Text out;
  for (const auto& k : KeysOf(tokens)) out += entry.Press(*KeyIndexOfKey(k.vk, k.shift), k.shift);
  return out;
}

TEST(FreeRomajiEntry, GivesWhatFreeModeGivesForTheSameKeys) {
  const struct {
    const char* keys;
    std::u16string_view expected;
  } cases[] = {
      {"a r i g a t o u", u"ありがとう"},
      {"k k o n n k a", u"っこんか"},      // a doubled consonant, n before a consonant
      {"s h i c i x t u", u"ししっ"},      // alternative spellings
      {"n 1 - ! ro \\", u"ん１ー！円￥"},  // n before a symbol, the two yen keys
      {"q w r t p", u"？"},                // five keys that read as nothing
      {"k y o u m o", u"きょうも"},
  };
  for (const auto& c : cases) {
    TFreeRomajiEntry entry;
    EXPECT_EQ(EntryText(entry, c.keys), Text(c.expected)) << c.keys;
    EXPECT_EQ(FreeModeText(c.keys), Text(c.expected)) << c.keys;
  }
}

TEST(FreeRomajiEntry, PendingKeysCanBeTakenBackOneByOne) {
  TFreeRomajiEntry entry;
  EXPECT_EQ(EntryText(entry, "k y"), Text());
  EXPECT_EQ(entry.Pending(), u"ＫＹ");
  entry.DropLastPending();
  EXPECT_EQ(entry.Pending(), u"Ｋ");
  EXPECT_EQ(EntryText(entry, "a"), u"か");  // the k taken back stays with the a
  EXPECT_FALSE(entry.HasPending());
  EntryText(entry, "t s");
  entry.Clear();
  EXPECT_FALSE(entry.HasPending());
  EXPECT_EQ(EntryText(entry, "u"), u"う");
  entry.DropLastPending();  // nothing pending: nothing happens
  EXPECT_EQ(EntryText(entry, "e"), u"え");
}

TEST(FreeRomajiEntry, AnyLengthOfTextIsRead) {
  // Far past the typed text's limit of one free-mode input.
  TFreeRomajiEntry entry;
  Text all;
  for (int i = 0; i < 300; ++i) all += EntryText(entry, "k a");
  EXPECT_EQ(all, Text(300, u'か'));
}

}  // namespace
}  // namespace quill
