/*
 * Builds the content tables that the problem generator draws from. Drills and finger cells come
 * from the constant arrays here, expanded by Expand and CellRow; the words, sentences and credits
 * come from embedded UTF-8 files, decoded by LineDecoder. The text tables pass through MakeTable,
 * which applies the layout's limits and works out Count. BuiltInContent starts from BuiltInDrills,
 * where the file tables are empty, and fills those in once.
 */
#include "lessons/TDataU.h"

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <utility>

#include "lessons/ContentFiles.h"

namespace quill {

namespace {

// A drill as the pattern repeated, then a closing tail.
struct DrillSpec {
  std::string_view Pattern;
  int Times;
  std::string_view Tail;
};

// Stage 0. Key bytes by DrillCode: "," is 、, "." is 。, "/" is ・.
constexpr std::array<DrillSpec, kDrillRecords> kLetterDrills = {{
    {"GFHJ", 6, "GGHHGH"},           {"GGHHFFJJDDKKSSLLAA;;", 2, ""},
    {"GHFJDKSLA;", 4, ""},           {"TFYJ", 6, "TTYYTY"},
    {"RFUJ", 6, "RRUURU"},           {"EDIK", 6, "EEIIEI"},
    {"WSOL", 6, "WWOOWO"},           {"QAP;", 6, "QQPPQP"},
    {"TTYYRRUUEEIIWWOOQQPP", 2, ""}, {"TFYJRFUJEDIKWSOLQAP;", 2, ""},
    {"TYRUEIWOQP", 4, ""},           {"BFNJ", 6, "BBNNBN"},
    {"VFMJ", 6, "VVMMVM"},           {"CD,K", 6, "CC,,C,"},
    {"XS.L", 6, "XX..X."},           {"ZA/;", 6, "ZZ//Z/"},
    {"BBNNVVMMCC,,XX..ZZ//", 2, ""}, {"BFNJVFMJCD,KXS.LZA/;", 2, ""},
    {"BNVMC,X.Z/", 4, ""},           {"TGBYHNRFVUJMEDCIK,WSXOL.QAZP;/", 1, ""},
}};

// Stage 9. "\\" is the top-row yen key ￥, "\xB4" the bottom-row key 円; drill 8 keeps the
// lower-case "p" it has always been stored with.
constexpr std::array<DrillSpec, kDrillRecords> kSymbolDrills = {{
    {"5TG6YH4RF7UJ3ED8IK2WS9OL1QA0P;", 1, ""},
    {"5647382910", 4, ""},
    {"1234567890", 4, ""},
    {"0987654321", 4, ""},
    {"%TG&YH$RF'UJ#ED(IK\"WS)OL!QA0P;", 1, ""},
    {"%&$'#(\")!0", 4, ""},
    {"!\"#$%&'()0", 4, ""},
    {"0)('&%$#\"!", 4, ""},
    {";p0-^\\^-0P", 4, ";"},
    {"0-^\\", 9, ""},
    {"\\^-0", 9, ""},
    {"0=~|", 9, ""},
    {"|~=0", 9, ""},
    {"P@[P`{", 6, ""},
    {"[@P{`P", 6, ""},
    {";:]+*}", 6, ""},
    {"]:;}*+", 6, ""},
    {",./\xB4<>?_", 5, ""},
    {"\xB4/.,_?><", 5, ""},
    {"!?", 20, ""},
}};

// Stage 5; together the records hold all 119 compound kana in pair-list order.
constexpr std::array<std::string_view, kDrillRecords> kCompoundDrills = {
    "いぇうぁうぃうぇうぉヴぁヴぃヴぇヴぉ",
    "きゃきぃきゅきぇきょ",
    "くぁくぃくぅくぇくぉくゃくゅくょ",
    "しゃしぃしゅしぇしょ",
    "すぁすぃすぅすぇすぉ",
    "ちゃちぃちゅちぇちょつぁつぃつぇつぉ",
    "てゃてぃてゅてぇてょ",
    "とぁとぃとぅとぇとぉ",
    "にゃにぃにゅにぇにょ",
    "ひゃひぃひゅひぇひょ",
    "ふぁふぃふぅふぇふぉふゃふゅふょ",
    "みゃみぃみゅみぇみょ",
    "りゃりぃりゅりぇりょ",
    "ぎゃぎぃぎゅぎぇぎょ",
    "ぐぁぐぃぐぅぐぇぐぉ",
    "じゃじぃじゅじぇじょ",
    "ぢゃぢぃぢゅぢぇぢょ",
    "でゃでぃでゅでぇでょ",
    "どぁどぃどぅどぇどぉ",
    "びゃびぃびゅびぇびょぴゃぴぃぴゅぴぇぴょ",
};

// Finger cells, cells separated by spaces; a single character gets "　" as its second half.
// Repeated cells weight the draw.
constexpr std::array<std::string_view, kFingerCount> kLetterCells = {
    "Ｑ Ａ Ｚ",          "Ｗ Ｓ Ｘ", "Ｅ Ｄ Ｃ", "Ｒ Ｆ Ｖ Ｔ Ｇ Ｂ",
    "Ｙ Ｈ Ｎ Ｕ Ｊ Ｍ", "Ｉ Ｋ 、", "Ｏ Ｌ 。", "Ｐ ； ・",
};
constexpr std::array<std::string_view, kFingerCount> kSymbolCells = {
    "１ ！",      "２ ”",     "３ ＃",    "４ ＄ ５ ％",
    "６ ＆ ７ ’", "８ （ ＜", "９ ） ＞", "０ ＋ ？ ー ＠ ： 円 ＝ ‘ ＊ ＿ ＾ 「 」 ～ ｛ ｝ ￥ ｜",
};
// A repeated cell is drawn more often: ざ fills two of the first row's 16 cells, so it averages one
// draw in eight on a romaji stage without symbols.
constexpr std::array<std::string_view, kFingerCount> kKanaCells = {
    "ざ ざ ず ぜ ぜ ぞ だ さ さ わ わ くぁ くぉ あ あ ぁ",
    "わ わ を を を さ さ さ さ し す せ せ せ せ そ うぇ うぉ うぃ",
    "せ せ せ だ だ ぢ づ で で で ど れ れ ふぇ へ べ ぺ え え",
    "れ ヴ ヴぃ びゃ びゅ びょ ば び ぶ べ ぼ が ぎ ぐ げ ご て つ ぐぅ",
    "ゆ ちゅ に ぬ ね の み む め も ん にゅ にょ みゅ みょ ふ ひゅ じゅ う",
    "に み か き き く く け こ こ きゃ きゅ きょ 、 、 い い",
    "ぽ ぽ こ こ 。 。 。 。 、 、 お お ぉ",
    "ぱ ぴ ぴ ぷ ぷ ぺ ぺ ぽ ぽ ； ・ ぴゃ ぴゃ ぴぃ ぴゅ ぴゅ ぴぇ ぴょ ぴょ",
};

// GFHJ six times plus GGHHGH makes 24 + 6 = 30 bytes. Each key is one byte, so the cut at
// kDrillCapacity cannot split a key.
std::string Expand(const DrillSpec& d) {
  std::string s;
  for (int i = 0; i < d.Times; ++i) s += d.Pattern;
  s += d.Tail;
  if (s.size() > static_cast<size_t>(kDrillCapacity)) s.resize(kDrillCapacity);
  return s;
}

Text CellRow(std::string_view utf8) {
  Text row;
  const Text cells = Utf8ToText(utf8);
  size_t start = 0;
  while (start <= cells.size()) {
    size_t end = cells.find(u' ', start);
    if (end == Text::npos) end = cells.size();
    Text cell = cells.substr(start, end - start);
    if (cell.size() == 1) cell += u'　';
    if (cell.size() == 2) row += cell;
    start = end + 1;
  }
  return row;
}

// MakeTable cuts by characters, not cells, so a row has to stay within the layout's capacity to
// keep its last cell whole.
template <size_t N>
TextTable CellTable(const TableLayout& layout, const std::array<std::string_view, N>& rows) {
  std::vector<Text> records;
  for (std::string_view r : rows) records.push_back(CellRow(r));
  return MakeTable(layout, std::move(records));
}

// UTF-8 lines to text through one iconv descriptor for a whole file: opening one per line
// would cost more than the conversion itself, and a file of thousands of lines is read at
// start-up. A malformed byte becomes U+FFFD, as in Utf8ToText.
class LineDecoder {
 public:
  LineDecoder() : cd_(iconv_open(kUtf16, "UTF-8")) {}
  ~LineDecoder() {
    if (Open()) iconv_close(cd_);
  }
  // A copy would close the same descriptor a second time.
  LineDecoder(const LineDecoder&) = delete;
  LineDecoder& operator=(const LineDecoder&) = delete;

  Text operator()(std::string_view line) {
    // If the descriptor could not be opened, each line falls back to Utf8ToText.
    if (!Open()) return Utf8ToText(line);
    // UTF-16 never takes more bytes than the UTF-8 it came from, plus a replacement each.
    buffer_.resize(2 * line.size() + 2);
    Text text;
    char* src = const_cast<char*>(line.data());
    size_t left = line.size();
    // Each pass writes from the start of the buffer again, and iconv moves src and left past what
    // it consumed, so text collects the pieces in order.
    while (left > 0) {
      char* dst = buffer_.data();
      size_t room = buffer_.size();
      const size_t rc = iconv(cd_, &src, &left, &dst, &room);
      Append(text, buffer_.data(), dst);
      if (rc == static_cast<size_t>(-1)) {
        // A full buffer is not bad input: the converted part is already appended, and the loop
        // goes on from src.
        if (errno == E2BIG) continue;
        // For malformed or truncated input one byte is skipped, so a broken sequence can give
        // several U+FFFD, and left shrinks until the loop ends. The call with null pointers resets
        // the descriptor's conversion state.
        ++src;
        --left;
        text += u'\uFFFD';
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      }
    }
    return text;
  }

 private:
  // Naming the byte order keeps iconv from writing a byte-order mark and lets Append copy the
  // units as they stand.
  static constexpr const char* kUtf16 =
      std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

  bool Open() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  static void Append(Text& text, const char* begin, const char* end) {
    for (const char* p = begin; p + 1 < end; p += 2) {
      char16_t c;
      std::memcpy(&c, p, 2);
      text += c;
    }
  }

  iconv_t cd_;
  std::vector<char> buffer_;
};

// Cuts a text to at most maxBytes Shift_JIS bytes, never inside a character.
void CutToBytes(Text& text, size_t maxBytes) {
  while (!text.empty() && ShiftJisByteLength(text) > maxBytes) text.pop_back();
}

}  // namespace

// The index counts raw records, leading ones included, so it may pass Count as long as it stays
// below Size(). The static empty text keeps the returned reference valid.
const Text& TextTable::Record(int32_t index) const {
  static const Text kEmpty;
  if (index < 0 || index >= Size()) return kEmpty;
  return Records[static_cast<size_t>(index)];
}

TextTable MakeTable(const TableLayout& layout, std::vector<Text> records) {
  TextTable t;
  t.Capacity = layout.Capacity;
  if (records.size() > static_cast<size_t>(layout.Records)) records.resize(layout.Records);
  for (Text& r : records) CutToBytes(r, static_cast<size_t>(layout.Capacity));
  t.Records = std::move(records);
  // Count covers whole groups after the leading records: 23 records with a lead of 5 and groups of
  // 5 leave 18, rounded down to 15. Fewer records than the lead give 0 rather than a negative
  // count.
  const int32_t counted = std::max<int32_t>(0, t.Size() - layout.Lead);
  t.Count = counted / layout.Group * layout.Group;
  return t;
}

TextTable ReadTable(const TableLayout& layout, std::string_view utf8) {
  LineDecoder decode;
  std::vector<Text> records;
  for (std::string_view line : SplitContentLines(utf8)) records.push_back(decode(line));
  return MakeTable(layout, std::move(records));
}

ContentTables BuiltInDrills() {
  ContentTables c;
  for (int i = 0; i < kDrillRecords; ++i) {
    c.LetterDrills[i] = Expand(kLetterDrills[i]);
    c.SymbolDrills[i] = Expand(kSymbolDrills[i]);
  }
  std::vector<Text> compound;
  for (std::string_view r : kCompoundDrills) compound.push_back(Utf8ToText(r));
  c.CompoundDrills = MakeTable(layout::kCompoundDrills, std::move(compound));
  c.LetterCells = CellTable(layout::kLetterCells, kLetterCells);
  c.SymbolCells = CellTable(layout::kSymbolCells, kSymbolCells);
  c.KanaCells = CellTable(layout::kKanaCells, kKanaCells);
  // The tables from here on are made without records: they carry their capacity, Count is 0 and
  // Record returns an empty text.
  c.Words = MakeTable(layout::kWords, {});
  c.Subjects = MakeTable(layout::kSubjects, {});
  c.Places = MakeTable(layout::kPlaces, {});
  c.Endings = MakeTable(layout::kEndings, {});
  c.Short = MakeTable(layout::kShort, {});
  c.Long = MakeTable(layout::kLong, {});
  c.Credits = MakeTable(layout::kCredits, {});
  return c;
}

const ContentTables& BuiltInContent() {
  // A function-local static is built on the first call, once even with several threads, and the
  // returned reference stays valid afterwards.
  static const ContentTables tables = [] {
    ContentTables c = BuiltInDrills();
    auto read = [](const TableLayout& l) { return ReadTable(l, EmbeddedContent(l.File)); };
    c.Words = read(layout::kWords);
    c.Subjects = read(layout::kSubjects);
    c.Places = read(layout::kPlaces);
    c.Endings = read(layout::kEndings);
    c.Short = read(layout::kShort);
    c.Long = read(layout::kLong);
    c.Credits = read(layout::kCredits);
    return c;
  }();
  return tables;
}

}  // namespace quill
