"""The typing alphabet the content must keep to, and the unit cutter used to prove a
record can be typed. Mirrors the program's character list, pair list and romaji table."""

CHARACTER_LIST = (
    "ＡＢＣＤＥＦＧＨＩＪＫＬＭ" "ＮＯＰＱＲＳＴＵＶＷＸＹＺ"
    "０１２３４５６７８９ー＾￥＠「；：」、。・" "円空" "！”＃＄％＆’（）" "　"
    "＝～｜‘｛＋＊｝＜＞？＿" "実"
    "あかさたなはまやらわがざだばぱ" "いきしちにひみりぎじぢびぴ"
    "うくすつぬふむゆるヴぐずづぶぷ" "えけせてねへめれげぜでべぺ"
    "おこそとのほもよろをごぞどぼぽん" "ぁゃぃぅっゅぇぉょ"
)
assert len(CHARACTER_LIST) == 153

PAIRS = (
    "いぇ うぁ うぃ うぇ うぉ ヴぁ ヴぃ ヴぇ ヴぉ "
    "きゃ きぃ きゅ きぇ きょ くぁ くぃ くぅ くぇ くぉ くゃ くゅ くょ "
    "しゃ しぃ しゅ しぇ しょ すぁ すぃ すぅ すぇ すぉ "
    "ちゃ ちぃ ちゅ ちぇ ちょ つぁ つぃ つぇ つぉ てゃ てぃ てゅ てぇ てょ "
    "とぁ とぃ とぅ とぇ とぉ にゃ にぃ にゅ にぇ にょ "
    "ひゃ ひぃ ひゅ ひぇ ひょ ふぁ ふぃ ふぅ ふぇ ふぉ ふゃ ふゅ ふょ "
    "みゃ みぃ みゅ みぇ みょ りゃ りぃ りゅ りぇ りょ "
    "ぎゃ ぎぃ ぎゅ ぎぇ ぎょ ぐぁ ぐぃ ぐぅ ぐぇ ぐぉ "
    "じゃ じぃ じゅ じぇ じょ ぢゃ ぢぃ ぢゅ ぢぇ ぢょ "
    "でゃ でぃ でゅ でぇ でょ どぁ どぃ どぅ どぇ どぉ "
    "びゃ びぃ びゅ びぇ びょ ぴゃ ぴぃ ぴゅ ぴぇ ぴょ"
).split()
assert len(PAIRS) == 119

# Characters that never appear in a problem: the end mark, Shift+0 and Enter.
NEVER_IN_TEXT = "空　実"
ALLOWED = set(CHARACTER_LIST) - set(NEVER_IN_TEXT)

SYMBOL_KEYS = "０１２３４５６７８９ー＾￥＠「；：」、。・円！”＃＄％＆’（）＝～｜‘｛＋＊｝＜＞？＿"
SHORT_N_FOLLOWERS = set(SYMBOL_KEYS) | set(
    "かさたはまらわがざだばぱきしちひみりぎじぢびぴくすつふむるヴぐずづぶぷ"
    "けせてへめれげぜでべぺこそとほもろをごぞどぼぽぁゃぃぅっゅぇぉょ")
DOUBLE_FOLLOWERS = set(
    "かさたなはまやらわがざだばぱきしちにひみりぎじぢびぴくすつぬふむゆるヴぐずづぶぷ"
    "けせてねへめれげぜでべぺこそとのほもよろをごぞどぼぽぁゃぃぅっゅぇぉょ")

SHORT_N = -1
DOUBLE_TSU = -2
SMALL = set("ぁゃぃぅっゅぇぉょ")

# Units whose romaji table has at least one form: every unit but 48 (空), 58 (　) and 71 (実).
UNTYPABLE_UNITS = {48, 58, 71}


def unit_of_char(c):
    i = CHARACTER_LIST.find(c)
    return i if i >= 0 else 0


def cut_units(text):
    """Cuts a text into units the way the matcher does (pairs first, short n, doubling っ)."""
    units = []
    guard = False
    i = 0
    while i < len(text):
        c1 = text[i]
        c2 = text[i + 1] if i + 1 < len(text) else ""
        if c1 + c2 in PAIRS:
            units.append(153 + PAIRS.index(c1 + c2))
            i += 2
            guard = False
        elif c1 == "ん" and c2 in SHORT_N_FOLLOWERS and c2:
            units.append(SHORT_N)
            i += 1
            guard = False
        elif c1 == "っ" and not guard and c2 and c2 in DOUBLE_FOLLOWERS:
            units.append(DOUBLE_TSU)
            i += 1
            guard = True
        else:
            units.append(unit_of_char(c1) if c1 in CHARACTER_LIST else None)
            i += 1
            guard = False
    return units


def typing_problems(text):
    """Returns a list of reasons the text cannot be typed (empty when it can)."""
    problems = []
    for c in text:
        if c not in ALLOWED:
            problems.append("character %r (U+%04X) is not in the alphabet" % (c, ord(c)))
    for u in cut_units(text):
        if u is None:
            continue  # already reported above
        if u == 0 and text and "Ａ" not in text:
            problems.append("a unit 0 was cut")
        if u in UNTYPABLE_UNITS:
            problems.append("unit %d has no romaji form" % u)
    return problems


def stray_small_kana(text):
    """Small kana that do not belong to a pair (or a doubling っ): legal but odd in words."""
    units = cut_units(text)
    pos = 0
    out = []
    for u in units:
        if u is not None and u >= 153:
            pos += 2
            continue
        c = text[pos]
        if c in SMALL and u != DOUBLE_TSU:
            out.append(c)
        pos += 1
    return out
