/*
 * Checks how line-based UTF-8 text becomes a TextTable and what the embedded content files yield.
 * ReadTable splits text into records, and MakeTable applies a layout's limits on record length and
 * number and works out Count, the records left after the leading ones. The last test runs the same
 * rules over the content built into the program.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "lessons/ContentFiles.h"
#include "lessons/LessonTestSupport.h"
#include "lessons/TDataU.h"

namespace quill {
namespace {

using test::U8;

TEST(ReadTable, OneRecordPerLine) {
  const TextTable t = ReadTable(layout::kSubjects, "あかちゃん\nおばあちゃん\r\nふぇんにか\n");
  ASSERT_EQ(t.Size(), 3);
  EXPECT_EQ(t.Count, 3);
  EXPECT_EQ(U8(t.Record(1)), "おばあちゃん");
  EXPECT_EQ(U8(t.Record(2)), "ふぇんにか");
  // An index outside the table reads as an empty text on either side, so callers get no error from
  // a wrong record number.
  EXPECT_TRUE(t.Record(3).empty());
  EXPECT_TRUE(t.Record(-1).empty());
  // Without a final line end the last line still counts; an empty file holds nothing.
  EXPECT_EQ(ReadTable(layout::kSubjects, "あかちゃん\nふぇんにか").Size(), 2);
  EXPECT_EQ(ReadTable(layout::kSubjects, "").Size(), 0);
}

TEST(ReadTable, MalformedBytesBecomeReplacementsAndStayInTheirLine) {
  // FF can never occur in UTF-8, and E3 81 is a three-byte character cut short. The line end after
  // it must still separate records instead of being swallowed as the missing byte.
  const TextTable t = ReadTable(layout::kPlaces, "あ\xFFい\nう\xE3\x81\nえお\n");
  ASSERT_EQ(t.Size(), 3);
  EXPECT_EQ(t.Record(0), u"あ\uFFFDい");
  // The minimum size leaves open how many replacement characters a cut sequence gives.
  ASSERT_GE(t.Record(1).size(), 2u);
  EXPECT_EQ(t.Record(1)[0], u'う');
  EXPECT_EQ(t.Record(1)[1], u'\uFFFD');
  EXPECT_EQ(t.Record(2), u"えお");
}

TEST(MakeTable, CapacitySizeAndCount) {
  // A record over the capacity is cut at a character boundary.
  const TextTable words = MakeTable(layout::kWords, {Text(9, u'あ'), u"ん"});
  EXPECT_EQ(words.Record(0), Text(8, u'あ'));
  EXPECT_EQ(words.Record(1), u"ん");
  EXPECT_EQ(words.Capacity, 16);

  struct Case {
    TableLayout layout;
    int32_t records;
    int32_t size;
    int32_t count;
  };
  // Size is capped by the layout (8000 words become 7640). Count then drops the leading records,
  // one for endings and short sentences and five for long ones, and long sentences count in whole
  // groups: 12 - 5 = 7 gives 5. It does not go below 0, as one long record shows.
  const Case cases[] = {
      {layout::kWords, 7640, 7640, 7640}, {layout::kWords, 8000, 7640, 7640},
      {layout::kEndings, 116, 116, 115},  {layout::kEndings, 1, 1, 0},
      {layout::kShort, 501, 501, 500},    {layout::kShort, 0, 0, 0},
      {layout::kLong, 745, 745, 740},     {layout::kLong, 749, 745, 740},
      {layout::kLong, 12, 12, 5},         {layout::kLong, 1, 1, 0},
      {layout::kCredits, 74, 74, 74},
  };
  for (const Case& c : cases) {
    const TextTable t = MakeTable(c.layout, test::TaggedRecords(u'た', c.records));
    EXPECT_EQ(t.Size(), c.size) << c.layout.File << " " << c.records;
    EXPECT_EQ(t.Count, c.count) << c.layout.File << " " << c.records;
  }
}

TEST(EmbeddedContent, TablesReadFromTheBuild) {
  const std::vector<std::string_view> names = EmbeddedContentNames();
  for (const char* file : {"words.txt", "subjects.txt", "places.txt", "endings.txt", "short.txt",
                           "long.txt", "credits.txt"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), file), names.end()) << file;
    EXPECT_FALSE(EmbeddedContent(file).empty()) << file;
  }
  EXPECT_TRUE(EmbeddedContent("missing.txt").empty());

  const ContentTables& c = BuiltInContent();
  const std::string_view words = EmbeddedContent("words.txt");
  // The expected size is counted from the file itself, so adding words does not break the test. A
  // last line without a line end counts as well.
  int32_t lines = static_cast<int32_t>(std::count(words.begin(), words.end(), '\n'));
  if (!words.empty() && words.back() != '\n') ++lines;
  EXPECT_EQ(c.Words.Size(), std::min<int32_t>(7640, lines));
  EXPECT_EQ(c.Words.Count, c.Words.Size());
  EXPECT_EQ(U8(c.Short.Record(0)), "「はお！」");
  EXPECT_EQ(U8(c.Long.Record(0)),
            "たいぴんぐのれんしゅうは、１にち２０～３０ぷんていどがさいてきです。");
  // Every record the tables hold fits its capacity.
  for (const TextTable* t :
       {&c.Words, &c.Subjects, &c.Places, &c.Endings, &c.Short, &c.Long, &c.Credits})
    for (const Text& r : t->Records)
      EXPECT_LE(ShiftJisByteLength(r), static_cast<size_t>(t->Capacity));
}

}  // namespace
}  // namespace quill
