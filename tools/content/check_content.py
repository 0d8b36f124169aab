#!/usr/bin/python3
"""Validates the practice content in lessons/content/.

    check_content.py [CONTENT_DIR]

Checks record counts, lengths (characters and Shift_JIS bytes), the typing alphabet, that
every record cuts into typable units, the word groups and the fixed records. Prints every
problem and exits 1 when there is any.
"""
import collections
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import alphabet  # noqa: E402

GROUPS = ("あいうえお かきくけこ さしすせそ たちつてと なにぬねの はひふへほ まみむめも やゆよ "
          "らりるれろ わ がぎぐげご ざじずぜぞ だでど ばびぶべぼ ぱぴぷぺぽ ヴ").replace(" ", "")
WORD_LENGTHS = {3: 851, 4: 2243, 5: 2144, 6: 1558, 7: 844}
KANA_ORDER = {c: i for i, c in enumerate(GROUPS)}

# file: (records, min chars, max chars)
TABLES = {
    "words.txt": (7640, 3, 7),
    "subjects.txt": (100, 4, 13),
    "places.txt": (70, 5, 14),
    "endings.txt": (116, 16, 40),
    "short.txt": (501, 5, 40),
    "long.txt": (745, 10, 43),
    "credits.txt": (74, 3, 40),
    "keysentences0.txt": (7, 1, 31),
    "keysentences1.txt": (8, 1, 31),
    "keysentences2.txt": (5, 1, 31),
    "keysentences3.txt": (6, 1, 31),
}
CAPACITY = {"words.txt": 16, "subjects.txt": 26, "places.txt": 30, "endings.txt": 90,
            "short.txt": 80, "long.txt": 90, "credits.txt": 90}


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    text = data.decode("utf-8")
    if text.startswith("\ufeff"):
        raise ValueError("byte-order mark")
    if not text.endswith("\n"):
        raise ValueError("no final line end")
    return text[:-1].split("\n")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "lessons", "content")
    errors = []

    def err(name, i, msg):
        errors.append("%s:%d: %s" % (name, i + 1, msg))

    tables = {}
    for name, (count, lo, hi) in TABLES.items():
        try:
            lines = read(os.path.join(root, name))
        except (OSError, ValueError) as e:
            errors.append("%s: %s" % (name, e))
            continue
        tables[name] = lines
        if len(lines) != count:
            errors.append("%s: %d records, expected %d" % (name, len(lines), count))
        for i, r in enumerate(lines):
            if not lo <= len(r) <= hi:
                err(name, i, "length %d outside %d..%d: %s" % (len(r), lo, hi, r))
            sjis = len(r.encode("cp932", errors="replace"))
            if sjis != 2 * len(r):
                err(name, i, "Shift_JIS length %d is not two bytes a character" % sjis)
            if name in CAPACITY and sjis > CAPACITY[name]:
                err(name, i, "%d bytes exceed the record capacity %d" % (sjis, CAPACITY[name]))
            for p in alphabet.typing_problems(r):
                err(name, i, p + ": " + r)

    words = tables.get("words.txt", [])
    if words:
        dup = [w for w, n in collections.Counter(words).items() if n > 1]
        if dup:
            errors.append("words.txt: duplicates %s" % " ".join(dup))
        lengths = collections.Counter(len(w) for w in words)
        if dict(lengths) != WORD_LENGTHS:
            errors.append("words.txt: lengths %s, expected %s" % (dict(lengths), WORD_LENGTHS))
        last = -1
        sizes = collections.Counter()
        for i, w in enumerate(words):
            g = KANA_ORDER.get(w[0])
            if g is None:
                err("words.txt", i, "starts outside the groups: " + w)
                continue
            if g < last:
                err("words.txt", i, "out of group order: " + w)
            last = g
            sizes[w[0]] += 1
            for c in w:
                if c not in alphabet.ALLOWED or not ("\u3041" <= c <= "\u3093" or c in "ヴー"):
                    err("words.txt", i, "not a hiragana word: " + w)
                    break
        for g in GROUPS:
            n = sizes[g]
            if n % 10 or not 20 <= n <= 140:
                errors.append("words.txt: group %s holds %d words" % (g, n))
        if sizes["ヴ"] != 20:
            errors.append("words.txt: group ヴ holds %d words, expected 20" % sizes["ヴ"])

    for name in ("subjects.txt", "places.txt", "endings.txt"):
        lines = tables.get(name, [])
        keys = [voiced_rank(r[0]) for r in lines]
        if keys != sorted(keys):
            errors.append("%s: not ordered by first kana (plain before voiced)" % name)
    for i, r in enumerate(tables.get("endings.txt", [])):
        if not r.endswith("。"):
            err("endings.txt", i, "does not end with 。")
    short = tables.get("short.txt", [])
    if short and short[0] != "「はお！」":
        errors.append("short.txt: record 0 must be the stage title")
    long_ = tables.get("long.txt", [])
    if long_ and long_[0] != "たいぴんぐのれんしゅうは、１にち２０～３０ぷんていどがさいてきです。":
        errors.append("long.txt: record 0 is not the opening advice")
    for i, r in enumerate(tables.get("credits.txt", [])):
        if r.startswith("｛"):
            if not r.endswith("｝") or len(r) < 3:
                err("credits.txt", i, "heading without closing brace")
        elif set(r) == {"・"}:
            pass
        elif "、" in r:
            role, _, name = r.partition("、")
            if not role or not name:
                err("credits.txt", i, "role line needs role and name")
        elif not r.endswith(("。", "！", "？")):
            err("credits.txt", i, "neither heading, role, pause nor sentence: " + r)
    for k in range(4):
        for i, r in enumerate(tables.get("keysentences%d.txt" % k, [])):
            if len(r.encode("cp932", errors="replace")) > 62:
                err("keysentences%d.txt" % k, i, "longer than the typed-text budget")

    for e in errors:
        print(e)
    if not errors:
        print("content ok")
    return 1 if errors else 0


def voiced_rank(c):
    """Sort key for the combination lists: plain kana in gojuon order, then voiced."""
    plain = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわ"
    voiced = "がぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽヴ"
    if c in plain:
        return plain.index(c)
    if c in voiced:
        return 100 + voiced.index(c)
    return 1000


if __name__ == "__main__":
    sys.exit(main())
