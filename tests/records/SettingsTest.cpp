/*
 * Checks how the program's settings travel between Quill.ini and a Settings value. Some tests go
 * through LoadSettings and SaveSettings in a scratch directory and compare whole files with
 * fixtures, so the layout of the file counts as well as its values. The others need no disk: they
 * pass INI text to ParseSettings, or set fields by hand and call ClampSettings, then send the
 * result through FormatSettings and back. The rule behind them is that a value, once cleaned up,
 * no longer changes on later writes and reads.
 */
#include "records/Settings.h"

#include <gtest/gtest.h>

#include "RecordsTestSupport.h"

namespace quill {
namespace {

using quill::testing::FixtureDir;
using quill::testing::ProgramDirTest;
using quill::testing::ReadBytes;

class SettingsFile : public ProgramDirTest {};

TEST_F(SettingsFile, MissingFileGivesDefaultsAndWritesTheFreshLayout) {
  Settings s;
  s.VoiceSpeed = 9;  // must not survive a load from nothing
  LoadSettings(*platform_, s);
  EXPECT_EQ(s.VoiceSpeed, 0);
  EXPECT_TRUE(s.QuestionVoiceOn && s.AnswerVoiceOn && s.MusicOn && s.GaugeReactionOn &&
              s.SpellSupportOn);
  EXPECT_EQ(s.MiniFont, 1);
  EXPECT_EQ(s.GreatFont, 1);
  EXPECT_EQ(s.LimitLevel, 1);
  // The defaults just loaded are what gets saved, so a changed default breaks this comparison even
  // if the expectations above are adapted.
  ASSERT_TRUE(SaveSettings(*platform_, s));
  EXPECT_EQ(File("Quill.ini"), ReadBytes(FixtureDir("fresh") / "Quill.ini"));
}

TEST_F(SettingsFile, HandWrittenFileLoadsAndIsWrittenBackByteForByte) {
  CopyFixture("handmade");
  Settings s;
  LoadSettings(*platform_, s);
  EXPECT_EQ(s.VoiceSpeed, -12);
  EXPECT_FALSE(s.QuestionVoiceOn);
  EXPECT_TRUE(s.AnswerVoiceOn);
  EXPECT_FALSE(s.MusicOn);
  EXPECT_TRUE(s.GaugeReactionOn);
  EXPECT_FALSE(s.SpellSupportOn);
  EXPECT_EQ(s.MiniFont, 3);
  EXPECT_EQ(s.GreatFont, 0);
  EXPECT_EQ(s.LimitLevel, 2);
  EXPECT_EQ(s.RankingMail, "players@quill.example");
  EXPECT_EQ(s.CircleAddress, "https://quill.example/みんな/");
  // The copied fixture has to go first: with it still in place, a save that wrote nothing would
  // pass the comparison below.
  std::filesystem::remove(dir_ / "Quill.ini");
  ASSERT_TRUE(SaveSettings(*platform_, s));
  EXPECT_EQ(File("Quill.ini"), ReadBytes(FixtureDir("handmade") / "Quill.ini"));
}

// Numbers out of range are treated in two ways. FSpeed and LimitLevel move to the nearest limit
// (31 gives 30, 4 gives 3), while a MiniFont of 10 falls to 0. Text that is no number, or one too
// large such as 99999999999, leaves the default. Switches are off only for 0; 7 and -1 leave them
// on.
TEST(Settings, OddValuesAreClampedOrKeepTheirDefaults) {
  struct Case {
    const char* ini;
    int voiceSpeed, miniFont, greatFont, limitLevel;
    bool question, spell;
  } cases[] = {
      {"[Quill]\nFSpeed=31\n", 30, 1, 1, 1, true, true},
      {"[Quill]\nFSpeed=-100\n", -30, 1, 1, 1, true, true},
      {"[Quill]\nFSpeed=fast\nb_0=yes\nFSpell=\n", 0, 1, 1, 1, true, true},
      {"[Quill]\nFSpeed=99999999999\n", 0, 1, 1, 1, true, true},
      {"[Quill]\nb_0=7\nFSpell=-1\n", 0, 1, 1, 1, true, true},
      {"[Quill]\nb_0=0\nb_0=1\nFSpell=0\n", 0, 1, 1, 1, false, false},  // the first wins
      {"[quill]\nfspeed=5\nMINIFONT=2\n", 5, 2, 1, 1, true, true},      // names ignore case
      {"[Other]\nFSpeed=5\n[Quill]\nGreatFont=4\n", 0, 1, 4, 1, true, true},
      {"[Quill]\nMiniFont=10\nGreatFont=-1\nLimitLevel=4\n", 0, 0, 0, 3, true, true},
      {"[Quill]\nLimitLevel=-2\n", 0, 1, 1, 0, true, true},
      {"[Quill]\r\nFSpeed = 7 \r\nbroken line\r\nb_0=0\r\n", 7, 1, 1, 1, false, true},
      {"garbage\0[Quill]\nFSpeed=3", 0, 1, 1, 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    const Settings s = ParseSettings(c.ini);
    EXPECT_EQ(s.VoiceSpeed, c.voiceSpeed);
    EXPECT_EQ(s.MiniFont, c.miniFont);
    EXPECT_EQ(s.GreatFont, c.greatFont);
    EXPECT_EQ(s.LimitLevel, c.limitLevel);
    EXPECT_EQ(s.QuestionVoiceOn, c.question);
    EXPECT_EQ(s.SpellSupportOn, c.spell);
  }
}

// The limit is 150 bytes in Shift_JIS, not characters: 200 one-byte letters are cut to 150, but 80
// kana of two bytes each to 75. Control characters vanish wherever they stand and outer blanks are
// trimmed, which leaves "ab" of the first address.
TEST(Settings, AddressesStayOnOneShortLine) {
  Settings s;
  s.RankingMail = " a\r\n\tb\x1b ";
  s.CircleAddress = std::string(200, 'c');
  s.RankingPage.clear();
  for (int i = 0; i < 80; ++i) s.RankingPage += "あ";  // 160 bytes in Shift_JIS
  ClampSettings(s);
  EXPECT_EQ(s.RankingMail, "ab");
  EXPECT_EQ(s.CircleAddress, std::string(150, 'c'));
  std::string page;
  for (int i = 0; i < 75; ++i) page += "あ";
  EXPECT_EQ(s.RankingPage, page);
  // What is written reads back as it was.
  const Settings back = ParseSettings(FormatSettings(s));
  EXPECT_EQ(back.CircleAddress, s.CircleAddress);
  EXPECT_EQ(back.RankingPage, s.RankingPage);
}

TEST(Settings, WhatIsWrittenReadsBackIdentically) {
  // Each value as the INI file holds it; whatever the program makes of it must
  // survive being written and read again.
  const char* const values[] = {
      "a \x01;x",       // a control character between a blank and ";"
      "mail ;comment",  // an inline comment as written by hand
      "a;b",            // ";" without a blank before it is part of the value
      " ; all comment",
      "x\t;y",
      "\x82\xa0 ;\x82\xa2",  // Shift_JIS あ ;い
  };
  for (const char* v : values) {
    SCOPED_TRACE(v);
    const Settings s = ParseSettings(std::string("[Quill]\r\nRankingMail=") + v + "\r\n");
    // The first parse may shorten the value, for instance by cutting a comment, so the comparison
    // is between the first and second parse and not with the raw text.
    const Settings back = ParseSettings(FormatSettings(s));
    EXPECT_EQ(back.RankingMail, s.RankingMail);
    EXPECT_EQ(FormatSettings(back), FormatSettings(s));
  }
  Settings s;
  // A blank before ";" would start a comment on the next read, so clamping already drops that
  // part; "a;b" has no such blank and stays whole.
  s.RankingPage = "https://quill.example/ ;x";
  ClampSettings(s);
  EXPECT_EQ(s.RankingPage, "https://quill.example/");
  s.RankingPage = "a;b";
  ClampSettings(s);
  EXPECT_EQ(s.RankingPage, "a;b");
}

// The files hold a single letter and no sound, so the flags can depend only on the files being
// there.
TEST_F(SettingsFile, NotesWhichVoiceFilesArePresent) {
  PutFile("z98.wav", "x");
  PutFile("z073.wav", "x");
  Settings s;
  LoadSettings(*platform_, s);
  EXPECT_TRUE(s.VoiceStartPresent);
  EXPECT_FALSE(s.VoiceFirstPresent);
  EXPECT_TRUE(s.VoiceLastPresent);
}

TEST_F(SettingsFile, FailedWriteIsReported) {
  // The count starts again from zero so that the first write made by the save is the one that
  // fails.
  platform_->WriteCount = 0;
  platform_->FailWriteAt = 1;
  EXPECT_FALSE(SaveSettings(*platform_, Settings{}));
  EXPECT_FALSE(Exists("Quill.ini"));
}

}  // namespace
}  // namespace quill
