/*
 * Numbers every key, kana and kana pair as a unit and answers which keys type it, which finger
 * owns a key and which characters may follow a short n or a doubled consonant. The constant lists
 * at the top are the source; Build turns them into one Tables object on first use, and the lookup
 * functions read it through T. A unit's number is its position in those lists, so their order is
 * part of the data. Key indices are the units below kKeyCount, which lets a romaji form be stored
 * as a short list of units. Lookups with a bad unit or level return an empty or default answer.
 */
#include "typing/Alphabet.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "platform/VirtualKeys.h"

namespace quill {

namespace {

// ---------------------------------------------------------------------------------
// The data. Romaji forms are written in lower-case ASCII, separated by spaces, in
// slot order; each letter stands for its full-width capital key glyph and "'" for
// the apostrophe glyph ’ (Shift+7).

// Units 0..71: the key glyphs. Each key unit's only form is its own glyph, except
// the two yen keys (see BuildForms).
constexpr std::u16string_view kKeyGlyphs =
    u"ＡＢＣＤＥＦＧＨＩＪＫＬＭ"
    u"ＮＯＰＱＲＳＴＵＶＷＸＹＺ"
    u"０１２３４５６７８９ー＾￥＠「；：」、。・"
    u"円空"
    u"！”＃＄％＆’（）"
    u"　"
    u"＝～｜‘｛＋＊｝＜＞？＿"
    u"実";

// One row per unit, whose number follows from the row's position: a row inserted in the middle
// would shift all units after it. kana holds one character in kSingleKana and exactly two in
// kPairs, because Build cuts the joined pair text into twos.
struct KanaRow {
  std::u16string_view kana;
  std::string_view forms;
};

// Units 72..152, column by column: the a-, i-, u-, e- and o-columns, then the small kana.
constexpr KanaRow kSingleKana[] = {
    // 72..86
    {u"あ", "a"},
    {u"か", "ka ca"},
    {u"さ", "sa"},
    {u"た", "ta"},
    {u"な", "na"},
    {u"は", "ha"},
    {u"ま", "ma"},
    {u"や", "ya"},
    {u"ら", "ra"},
    {u"わ", "wa"},
    {u"が", "ga"},
    {u"ざ", "za"},
    {u"だ", "da"},
    {u"ば", "ba"},
    {u"ぱ", "pa"},
    // 87..99
    {u"い", "i yi"},
    {u"き", "ki"},
    {u"し", "si ci shi"},
    {u"ち", "ti chi"},
    {u"に", "ni"},
    {u"ひ", "hi"},
    {u"み", "mi"},
    {u"り", "ri"},
    {u"ぎ", "gi"},
    {u"じ", "ji zi"},
    {u"ぢ", "di"},
    {u"び", "bi"},
    {u"ぴ", "pi"},
    // 100..114
    {u"う", "u wu whu"},
    {u"く", "ku cu qu"},
    {u"す", "su"},
    {u"つ", "tu tsu"},
    {u"ぬ", "nu"},
    {u"ふ", "fu hu"},
    {u"む", "mu"},
    {u"ゆ", "yu"},
    {u"る", "ru"},
    {u"ヴ", "vu"},
    {u"ぐ", "gu"},
    {u"ず", "zu"},
    {u"づ", "du"},
    {u"ぶ", "bu"},
    {u"ぷ", "pu"},
    // 115..127
    {u"え", "e"},
    {u"け", "ke"},
    {u"せ", "se ce"},
    {u"て", "te"},
    {u"ね", "ne"},
    {u"へ", "he"},
    {u"め", "me"},
    {u"れ", "re"},
    {u"げ", "ge"},
    {u"ぜ", "ze"},
    {u"で", "de"},
    {u"べ", "be"},
    {u"ぺ", "pe"},
    // 128..143
    {u"お", "o"},
    {u"こ", "ko co"},
    {u"そ", "so"},
    {u"と", "to"},
    {u"の", "no"},
    {u"ほ", "ho"},
    {u"も", "mo"},
    {u"よ", "yo"},
    {u"ろ", "ro"},
    {u"を", "wo"},
    {u"ご", "go"},
    {u"ぞ", "zo"},
    {u"ど", "do"},
    {u"ぼ", "bo"},
    {u"ぽ", "po"},
    {u"ん", "nn n' xn"},
    // 144..152
    {u"ぁ", "xa la"},
    {u"ゃ", "xya lya"},
    {u"ぃ", "xi li lyi"},
    {u"ぅ", "xu lu"},
    {u"っ", "xtu ltu ltsu"},
    {u"ゅ", "xyu lyu"},
    {u"ぇ", "xe le lye"},
    {u"ぉ", "xo lo"},
    {u"ょ", "xyo lyo"},
};

// Units 153..271: the pair list. A compound kana is typed only with its own forms.
constexpr KanaRow kPairs[] = {
    // 153..161
    {u"いぇ", "ye"},
    {u"うぁ", "wha"},
    {u"うぃ", "wi whi"},
    {u"うぇ", "we whe"},
    {u"うぉ", "who"},
    {u"ヴぁ", "va"},
    {u"ヴぃ", "vi"},
    {u"ヴぇ", "ve"},
    {u"ヴぉ", "vo"},
    // 162..174
    {u"きゃ", "kya"},
    {u"きぃ", "kyi"},
    {u"きゅ", "kyu"},
    {u"きぇ", "kye"},
    {u"きょ", "kyo"},
    {u"くぁ", "qa qwa"},
    {u"くぃ", "qi qwi qyi"},
    {u"くぅ", "qwu"},
    {u"くぇ", "qe qwe qye"},
    {u"くぉ", "qo qwo"},
    {u"くゃ", "qya"},
    {u"くゅ", "qyu"},
    {u"くょ", "qyo"},
    // 175..184
    {u"しゃ", "sha sya"},
    {u"しぃ", "syi"},
    {u"しゅ", "shu syu"},
    {u"しぇ", "she sye"},
    {u"しょ", "sho syo"},
    {u"すぁ", "swa"},
    {u"すぃ", "swi"},
    {u"すぅ", "swu"},
    {u"すぇ", "swe"},
    {u"すぉ", "swo"},
    // 185..198
    {u"ちゃ", "tya cha cya"},
    {u"ちぃ", "tyi cyi"},
    {u"ちゅ", "tyu chu cyu"},
    {u"ちぇ", "tye che cye"},
    {u"ちょ", "tyo cho cyo"},
    {u"つぁ", "tsa"},
    {u"つぃ", "tsi"},
    {u"つぇ", "tse"},
    {u"つぉ", "tso"},
    {u"てゃ", "tha"},
    {u"てぃ", "thi"},
    {u"てゅ", "thu"},
    {u"てぇ", "the"},
    {u"てょ", "tho"},
    // 199..208
    {u"とぁ", "twa"},
    {u"とぃ", "twi"},
    {u"とぅ", "twu"},
    {u"とぇ", "twe"},
    {u"とぉ", "two"},
    {u"にゃ", "nya"},
    {u"にぃ", "nyi"},
    {u"にゅ", "nyu"},
    {u"にぇ", "nye"},
    {u"にょ", "nyo"},
    // 209..221
    {u"ひゃ", "hya"},
    {u"ひぃ", "hyi"},
    {u"ひゅ", "hyu"},
    {u"ひぇ", "hye"},
    {u"ひょ", "hyo"},
    {u"ふぁ", "fa fwa"},
    {u"ふぃ", "fi fwi fyi"},
    {u"ふぅ", "fwu"},
    {u"ふぇ", "fe fwe fye"},
    {u"ふぉ", "fo fwo"},
    {u"ふゃ", "fya"},
    {u"ふゅ", "fyu"},
    {u"ふょ", "fyo"},
    // 222..231
    {u"みゃ", "mya"},
    {u"みぃ", "myi"},
    {u"みゅ", "myu"},
    {u"みぇ", "mye"},
    {u"みょ", "myo"},
    {u"りゃ", "rya"},
    {u"りぃ", "ryi"},
    {u"りゅ", "ryu"},
    {u"りぇ", "rye"},
    {u"りょ", "ryo"},
    // 232..241
    {u"ぎゃ", "gya"},
    {u"ぎぃ", "gyi"},
    {u"ぎゅ", "gyu"},
    {u"ぎぇ", "gye"},
    {u"ぎょ", "gyo"},
    {u"ぐぁ", "gwa"},
    {u"ぐぃ", "gwi"},
    {u"ぐぅ", "gwu"},
    {u"ぐぇ", "gwe"},
    {u"ぐぉ", "gwo"},
    // 242..251
    {u"じゃ", "ja jya zya"},
    {u"じぃ", "jyi zyi"},
    {u"じゅ", "ju jyu zyu"},
    {u"じぇ", "je jye zye"},
    {u"じょ", "jo jyo zyo"},
    {u"ぢゃ", "dya"},
    {u"ぢぃ", "dyi"},
    {u"ぢゅ", "dyu"},
    {u"ぢぇ", "dye"},
    {u"ぢょ", "dyo"},
    // 252..261
    {u"でゃ", "dha"},
    {u"でぃ", "dhi"},
    {u"でゅ", "dhu"},
    {u"でぇ", "dhe"},
    {u"でょ", "dho"},
    {u"どぁ", "dwa"},
    {u"どぃ", "dwi"},
    {u"どぅ", "dwu"},
    {u"どぇ", "dwe"},
    {u"どぉ", "dwo"},
    // 262..271
    {u"びゃ", "bya"},
    {u"びぃ", "byi"},
    {u"びゅ", "byu"},
    {u"びぇ", "bye"},
    {u"びょ", "byo"},
    {u"ぴゃ", "pya"},
    {u"ぴぃ", "pyi"},
    {u"ぴゅ", "pyu"},
    {u"ぴぇ", "pye"},
    {u"ぴょ", "pyo"},
};

// These checks catch a missing or extra entry when compiling. They cannot notice two swapped rows,
// which would silently exchange two units.
static_assert(kKeyGlyphs.size() == kKeyCount);
static_assert(std::size(kSingleKana) == kCharacterCount - kKeyCount);
static_assert(std::size(kPairs) == kPairCount);

// The keys each finger owns, by key glyph.
constexpr std::u16string_view kFingerKeys[8] = {
    u"ＡＱＺ１！",          u"ＳＷＸ２”",
    u"ＣＤＥ３＃",          u"ＢＦＧＲＴＶ４５＄％",
    u"ＨＪＭＮＵＹ６７＆’", u"ＩＫ８、（＜",
    u"ＬＯ９。）＞",        u"Ｐ０ー＾￥＠「；：」・円空　＝～｜‘｛＋＊｝？＿実",
};

// The symbol keys of the JIS keyboard, in key-index order: unshifted 36 + n, shifted 59 + n.
constexpr int kSymbolKeyCodes[12] = {
    vk::kOemMinus, vk::kOem7, vk::kOem5,     vk::kOem3,      vk::kOem4, vk::kOemPlus,
    vk::kOem1,     vk::kOem6, vk::kOemComma, vk::kOemPeriod, vk::kOem2, vk::kOem102,
};

// Drill bytes for the symbol keys, in key-index order from 36 (0x5C is the top-row yen key).
constexpr std::string_view kDrillSymbols = "-^\\@[;:],./";
// Kept apart from kDrillSymbols because the lower yen key has no ASCII character of its own;
// DrillCode tests for it by itself.
constexpr std::uint8_t kDrillLowerYen = 0xB4;
constexpr std::string_view kDrillShiftedSymbols = "=~|`{+*}<>?_";  // from 59

// ん may be one n before these kana (and before every symbol key).
constexpr std::u16string_view kShortNKana =
    u"かさたはまらわがざだばぱきしちひみりぎじぢびぴくすつふむるヴぐずづぶぷ"
    u"けせてへめれげぜでべぺこそとほもろをごぞどぼぽぁゃぃぅっゅぇぉょ";
// っ doubles the consonant of these kana.
constexpr std::u16string_view kDoubleKana =
    u"かさたなはまやらわがざだばぱきしちにひみりぎじぢびぴくすつぬふむゆるヴぐずづぶぷ"
    u"けせてねへめれげぜでべぺこそとのほもよろをごぞどぼぽぁゃぃぅっゅぇぉょ";

// Free mode: n followed by one of these consonants gives ん; the list of doubled
// consonants that give っ.
constexpr std::string_view kFreeNConsonants = "bcdfghjklmpqrstvwxz";
// Includes n and y, which kFreeNConsonants lacks: after an n those letters continue "nn", a full
// form of ん, or begin forms such as "nya".
constexpr std::string_view kFreeDoubleConsonants = "bcdfghjklmnpqrstvwxyz";

// The LimitLevel lists, each level adding to the one before.
constexpr std::u16string_view kLimitAdditions[kLimitLevelCount] = {
    u"きゃきゅきょしゃしゅしょちゃちゅちょにゃにゅにょひゃひゅひょみゃみゅみょ"
    u"りゃりゅりょぎゃぎゅぎょじゃじゅじょぢゃぢゅぢょびゃびゅびょぴゃぴゅぴょ",
    u"うぃうぇうぉきぇしぇちぇてぃにぇひぇふぁふぃふぇふぉぎぇじぇでぃヴぁヴぃヴぇヴぉ"
    u"ぢぇびぇぴぇ",
    u"いぇくぅくぇくぉつぁつぃつぇつぉとぅふゅみぇりぇてぇでゅでぇどぅ",
    u"",  // level 3: all pairs
};

// ---------------------------------------------------------------------------------
// Tables built from the data.

struct Tables {
  // The key glyphs followed by the single kana, so that the index of a character is its unit
  // number.
  Text characterList;
  // Two characters for each pair with no separator: pair k starts at 2 * k.
  Text pairList;
  // The character units of a pair's two kana. They fit in a byte because single characters end at
  // unit 152.
  std::array<std::pair<std::uint8_t, std::uint8_t>, kPairCount> pairParts{};
  std::array<RomajiForms, kUnitCount> forms{};
  std::array<std::uint8_t, kUnitCount> maxFormLength{};
  std::array<std::uint8_t, kKeyCount> finger{};
  // Sorted lookups from character(s) to unit.
  std::vector<std::pair<char16_t, std::uint8_t>> unitOfChar;
  // Keyed by PairKey. The unit needs 16 bits here, since pair units run up to 271.
  std::vector<std::pair<std::uint32_t, std::uint16_t>> unitOfPair;
  Text symbolKeys;
  // The same characters as shortNFollowers but in list order, symbols first, for callers that want
  // the text; the sorted copy is for searching.
  Text shortNText;
  std::vector<char16_t> shortNFollowers;  // sorted
  std::vector<char16_t> doubleFollowers;  // sorted
  // Pairs of key indices in typing order, first key then second.
  std::vector<std::array<std::uint8_t, 2>> freeN;
  std::vector<std::array<std::uint8_t, 2>> freeDouble;
  // Each level's full list of pair units, including those of the levels below it.
  std::array<std::vector<int>, kLimitLevelCount> limit;
  // The same membership as limit, as flags for direct lookup by unit.
  std::array<std::array<bool, kUnitCount>, kLimitLevelCount> inLimit{};
};

// Maps a letter of a romaji form to its key index, 0 for a to 25 for z. With asserts off, another
// character would count as the A key, so the form lists must hold nothing else.
int LetterKey(char c) {
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c == '\'') return unit::kApostrophe;
  assert(false && "romaji forms hold only letters and the apostrophe");
  return 0;
}

// Splits the text at spaces, one slot for each form. "ka ca" gives slot 0 the keys 10, 0 and slot
// 1 the keys 2, 0, and the other slots keep length 0, which marks them unused.
RomajiForms ParseForms(std::string_view text) {
  RomajiForms forms{};
  int slot = 0;
  for (char c : text) {
    if (c == ' ') {
      ++slot;
      continue;
    }
    assert(slot < kSlotCount);
    // The clamp keeps the index in range when asserts are off. Keys beyond kMaxFormKeys are
    // dropped, so a form must fit within that length.
    RomajiForm& f = forms[std::min(slot, kSlotCount - 1)];
    if (f.length < kMaxFormKeys) f.keys[f.length++] = static_cast<std::uint8_t>(LetterKey(c));
  }
  return forms;
}

RomajiForm SingleKeyForm(int key) {
  RomajiForm f;
  f.keys[0] = static_cast<std::uint8_t>(key);
  f.length = 1;
  return f;
}

// Puts the first character in the upper 16 bits, so two pairs share a key only if both characters
// match and sorting goes by the first character.
std::uint32_t PairKey(char16_t a, char16_t b) {
  return (std::uint32_t{a} << 16) | b;
}

// Fills the tables in order of dependence: the character list first, then the sorted lookup that
// charUnit searches, then everything that turns characters into units. Moving a step that uses
// charUnit above the sort would break it.
Tables Build() {
  Tables t;
  t.characterList = Text(kKeyGlyphs);
  for (const KanaRow& row : kSingleKana) t.characterList += row.kana;
  for (const KanaRow& row : kPairs) t.pairList += row.kana;

  for (int u = 0; u < kCharacterCount; ++u)
    t.unitOfChar.emplace_back(t.characterList[u], static_cast<std::uint8_t>(u));
  std::sort(t.unitOfChar.begin(), t.unitOfChar.end());

  // Searching with unit 0 lands on the first entry for c, because no entry of the same character
  // sorts lower. The character must be in characterList.
  auto charUnit = [&](char16_t c) -> int {
    auto it = std::lower_bound(t.unitOfChar.begin(), t.unitOfChar.end(),
                               std::make_pair(c, std::uint8_t{0}));
    assert(it != t.unitOfChar.end() && it->first == c);
    return it->second;
  };
  // The first pair いぇ becomes unit 153 with the parts い = 87 and ぇ = 150.
  for (int k = 0; k < kPairCount; ++k) {
    const size_t at = 2 * static_cast<size_t>(k);
    char16_t a = t.pairList[at], b = t.pairList[at + 1];
    t.pairParts[k] = {static_cast<std::uint8_t>(charUnit(a)),
                      static_cast<std::uint8_t>(charUnit(b))};
    t.unitOfPair.emplace_back(PairKey(a, b), static_cast<std::uint16_t>(kFirstPairUnit + k));
  }
  // UnitOfPair and the limit lists below search this by halves, so it must be sorted before either
  // is used.
  std::sort(t.unitOfPair.begin(), t.unitOfPair.end());

  // Key units type themselves; either yen key types either yen character.
  for (int u = 0; u < kKeyCount; ++u) t.forms[u][0] = SingleKeyForm(u);
  t.forms[unit::kYen][1] = SingleKeyForm(unit::kYenLower);
  t.forms[unit::kYenLower][1] = SingleKeyForm(unit::kYen);
  for (int i = 0; i < kCharacterCount - kKeyCount; ++i)
    t.forms[kFirstKanaUnit + i] = ParseForms(kSingleKana[i].forms);
  for (int k = 0; k < kPairCount; ++k) t.forms[kFirstPairUnit + k] = ParseForms(kPairs[k].forms);

  // The longest form over all slots: っ with "xtu ltu ltsu" gets 4.
  for (int u = 0; u < kUnitCount; ++u) {
    std::uint8_t longest = 0;
    for (const RomajiForm& f : t.forms[u]) longest = std::max(longest, f.length);
    t.maxFormLength[u] = longest;
  }

  // A glyph left out of kFingerKeys would keep finger 0, the left little finger, without any
  // warning, so a new key has to be added there as well.
  for (int f = 0; f < 8; ++f)
    for (char16_t c : kFingerKeys[f]) t.finger[charUnit(c)] = static_cast<std::uint8_t>(f);

  // Digits are in this range, so they count as symbol keys here and end up among the short n
  // followers too.
  for (int u = unit::kFirstDigit; u <= unit::kLastSymbol; ++u)
    if (IsSymbolKey(u)) t.symbolKeys += t.characterList[u];

  t.shortNText = t.symbolKeys + Text(kShortNKana);
  t.shortNFollowers.assign(t.shortNText.begin(), t.shortNText.end());
  std::sort(t.shortNFollowers.begin(), t.shortNFollowers.end());
  t.doubleFollowers.assign(kDoubleKana.begin(), kDoubleKana.end());
  std::sort(t.doubleFollowers.begin(), t.doubleFollowers.end());

  // In free mode a symbol after n completes ん just as a consonant does, so both kinds go into one
  // list.
  for (char16_t s : t.symbolKeys)
    t.freeN.push_back({unit::kLetterN, static_cast<std::uint8_t>(charUnit(s))});
  for (char c : kFreeNConsonants)
    t.freeN.push_back({unit::kLetterN, static_cast<std::uint8_t>(LetterKey(c))});
  for (char c : kFreeDoubleConsonants) {
    auto k = static_cast<std::uint8_t>(LetterKey(c));
    t.freeDouble.push_back({k, k});
  }

  // Carries over from one round to the next, which is how each level comes to contain the ones
  // before it.
  std::vector<int> level;
  for (int l = 0; l < kLimitLevelCount; ++l) {
    if (l == kLimitLevelCount - 1) {
      // The last level is every pair in unit order. Without the clear, the pairs gathered from
      // lower levels would be listed twice.
      level.clear();
      for (int k = 0; k < kPairCount; ++k) level.push_back(kFirstPairUnit + k);
    } else {
      TextView add = kLimitAdditions[l];
      // Takes two characters at a time. Each must be a pair from kPairs, since its unit is looked
      // up in the sorted table.
      for (std::size_t i = 0; i + 1 < add.size(); i += 2) {
        auto it = std::lower_bound(t.unitOfPair.begin(), t.unitOfPair.end(),
                                   std::make_pair(PairKey(add[i], add[i + 1]), std::uint16_t{0}));
        assert(it != t.unitOfPair.end() && it->first == PairKey(add[i], add[i + 1]));
        level.push_back(it->second);
      }
    }
    t.limit[l] = level;
    for (int u : level) t.inLimit[l][u] = true;
  }
  return t;
}

// Builds the tables on the first call and keeps them unchanged until the program ends. The views,
// spans and references handed out below point into them and stay valid for that time.
const Tables& T() {
  static const Tables tables = Build();
  return tables;
}

bool ValidUnit(int u) {
  return u >= 0 && u < kUnitCount;
}

// Maps a level out of range to the default, so the functions below can index by level without
// further checks.
int LimitLevelOrDefault(int level) {
  return level >= 0 && level < kLimitLevelCount ? level : kDefaultLimitLevel;
}

}  // namespace

TextView CharacterList() {
  return T().characterList;
}
TextView PairList() {
  return T().pairList;
}

// Gives 0, 0 for a unit that is not a pair. Since 0 is also the unit of the A key, callers who
// need to tell them apart must check the range first.
std::pair<int, int> PairParts(int pairUnit) {
  if (pairUnit < kFirstPairUnit || pairUnit >= kUnitCount) return {0, 0};
  auto p = T().pairParts[pairUnit - kFirstPairUnit];
  return {p.first, p.second};
}

// Gives the glyph for key units, one kana for single units and two for pairs: unit 154 starts at
// offset 2 * (154 - 153) = 2 and yields うぁ. An invalid unit gives an empty text.
Text KanaOfUnit(int u) {
  if (u >= 0 && u < kCharacterCount) return Text(1, T().characterList[u]);
  if (u >= kFirstPairUnit && u < kUnitCount)
    return Text(T().pairList.substr(2 * static_cast<size_t>(u - kFirstPairUnit), 2));
  return Text();
}

char16_t KeyGlyph(int keyIndex) {
  return keyIndex >= 0 && keyIndex < kKeyCount ? kKeyGlyphs[keyIndex] : u'\0';
}

// The search finds the first entry not below c, which may be a different character, hence the
// second test. Letters are listed full-width: Ａ is unit 0, while an ASCII A is not found.
std::optional<int> UnitOfCharacter(char16_t c) {
  const auto& v = T().unitOfChar;
  auto it = std::lower_bound(v.begin(), v.end(), std::make_pair(c, std::uint8_t{0}));
  if (it == v.end() || it->first != c) return std::nullopt;
  return it->second;
}

std::optional<int> UnitOfPair(char16_t first, char16_t second) {
  const auto& v = T().unitOfPair;
  std::uint32_t key = PairKey(first, second);
  auto it = std::lower_bound(v.begin(), v.end(), std::make_pair(key, std::uint16_t{0}));
  if (it == v.end() || it->first != key) return std::nullopt;
  return it->second;
}

// The length decides the lookup, so an empty text or one of three or more characters has no unit.
std::optional<int> UnitOfText(TextView text) {
  if (text.size() == 1) return UnitOfCharacter(text[0]);
  if (text.size() == 2) return UnitOfPair(text[0], text[1]);
  return std::nullopt;
}

// An invalid unit gets a shared set of empty forms, so the returned reference can be read in
// either case.
const RomajiForms& FormsOf(int u) {
  static const RomajiForms kNone{};
  return ValidUnit(u) ? T().forms[u] : kNone;
}

Text FormText(const RomajiForm& form) {
  Text text;
  for (int i = 0; i < form.length; ++i) text += KeyGlyph(form.keys[i]);
  return text;
}

int MaxFormLength(int u) {
  return ValidUnit(u) ? T().maxFormLength[u] : 0;
}

// Translates a key press to its glyph's index. Shift is ignored for letters and the numeric pad,
// and picks a different glyph on digits and symbols: 7 is 33 and Shift+7 is 49 + 6 = 55, the
// apostrophe. Keys without an entry, the space bar among them, give nullopt.
std::optional<int> KeyIndexOfKey(int virtualKey, bool shift) {
  if (virtualKey >= 'A' && virtualKey <= 'Z') return virtualKey - 'A';
  if (virtualKey >= vk::kNumpad0 && virtualKey <= vk::kNumpad0 + 9)
    return 26 + (virtualKey - vk::kNumpad0);
  // Zero stands apart because its plain index comes before those of 1 to 9, while its shifted one
  // lies outside their run of 49 to 57.
  if (virtualKey == '0') return shift ? unit::kShiftZero : 26;
  if (virtualKey >= '1' && virtualKey <= '9') return (shift ? 49 : 27) + (virtualKey - '1');
  for (int n = 0; n < 12; ++n)
    if (kSymbolKeyCodes[n] == virtualKey) return (shift ? 59 : 36) + n;
  return std::nullopt;
}

// Anything that is not a key is given to finger 7, so a caller that wants no finger for kana must
// test the range itself.
int FingerOfKey(int keyIndex) {
  return keyIndex >= 0 && keyIndex < kKeyCount ? T().finger[keyIndex] : 7;
}

// Maps a drill byte to a key index, upper and lower case to the same letter. The bytes from ! to )
// run in the order of the shifted digits, so they need no list: ' is 49 + 6 = 55. A space has no
// code and gives nullopt.
std::optional<int> DrillCode(std::uint8_t byte) {
  if (byte >= 'A' && byte <= 'Z') return byte - 'A';
  if (byte >= 'a' && byte <= 'z') return byte - 'a';
  if (byte >= '0' && byte <= '9') return 26 + (byte - '0');
  if (byte == kDrillLowerYen) return unit::kYenLower;
  if (byte >= 0x21 && byte <= 0x29) return 49 + (byte - 0x21);
  if (auto i = kDrillSymbols.find(static_cast<char>(byte)); i != std::string_view::npos)
    return 36 + static_cast<int>(i);
  if (auto i = kDrillShiftedSymbols.find(static_cast<char>(byte)); i != std::string_view::npos)
    return 59 + static_cast<int>(i);
  return std::nullopt;
}

// Bytes without a key are skipped, so the result can be shorter than the input and positions in
// the two need not match.
Text DrillToGlyphs(std::string_view bytes) {
  Text text;
  for (char b : bytes)
    if (auto key = DrillCode(static_cast<std::uint8_t>(b))) text += KeyGlyph(*key);
  return text;
}

Text DrillToGlyphs(TextView decoded) {
  Text text;
  for (char16_t c : decoded) {
    std::optional<int> key;
    // The limit must come before the cast to a byte, which would turn a wide character such as
    // U+3041 into 0x41, the letter A. U+FF74 gives the lower yen key, as kDrillLowerYen does among
    // bytes.
    if (c < 0x80)
      key = DrillCode(static_cast<std::uint8_t>(c));
    else if (c == u'\uFF74')
      key = unit::kYenLower;
    if (key) text += KeyGlyph(*key);
  }
  return text;
}

// Covers digits and shifted glyphs as well as plain symbols. The space bar and Shift+0 lie inside
// the range and are taken out by name.
bool IsSymbolKey(int u) {
  return u >= unit::kFirstDigit && u <= unit::kLastSymbol && u != unit::kSpaceBar &&
         u != unit::kShiftZero;
}

TextView SymbolKeys() {
  return T().symbolKeys;
}

bool IsShortNFollower(char16_t c) {
  return std::binary_search(T().shortNFollowers.begin(), T().shortNFollowers.end(), c);
}

TextView ShortNFollowers() {
  return T().shortNText;
}
// Returns the source list in its written order; IsDoubleFollower searches the sorted copy.
TextView DoubleFollowers() {
  return kDoubleKana;
}

bool IsDoubleFollower(char16_t c) {
  return std::binary_search(T().doubleFollowers.begin(), T().doubleFollowers.end(), c);
}

// Order matters: the first key must be N for a match. The list is short and unsorted, so it is
// scanned from the start.
bool IsInFreeNList(int firstKey, int secondKey) {
  for (const auto& e : T().freeN)
    if (e[0] == firstKey && e[1] == secondKey) return true;
  return false;
}

bool IsInFreeDoubleList(int firstKey, int secondKey) {
  for (const auto& e : T().freeDouble)
    if (e[0] == firstKey && e[1] == secondKey) return true;
  return false;
}

std::span<const std::array<std::uint8_t, 2>> FreeNList() {
  return T().freeN;
}
std::span<const std::array<std::uint8_t, 2>> FreeDoubleList() {
  return T().freeDouble;
}

std::span<const int> LimitList(int level) {
  return T().limit[LimitLevelOrDefault(level)];
}

// A valid unit below the pairs gives false at every level, because the lists contain pair units
// alone.
bool IsInLimitList(int level, int u) {
  return ValidUnit(u) && T().inLimit[LimitLevelOrDefault(level)][u];
}

// Grows with the length of the level's list and stops at 12. The four levels hold 36, 59, 75 and
// 119 pairs, which gives 3, 7, 10 and, from (119 - 13) / 6 = 17, the limit of 12.
int LimitWindowStep(int level) {
  int pairs = static_cast<int>(LimitList(level).size());
  return std::min((pairs - 13) / 6, 12);
}

int StepLimitLevel(int level, int delta) {
  int next = LimitLevelOrDefault(level) + delta;
  // The remainder of a negative number is negative in C++, so the count is added before the second
  // remainder. From level 0 with delta -1 this gives -1 + 4 = 3, and from level 3 with delta 1 it
  // wraps to 0.
  return ((next % kLimitLevelCount) + kLimitLevelCount) % kLimitLevelCount;
}

}  // namespace quill
