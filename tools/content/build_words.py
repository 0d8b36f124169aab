#!/usr/bin/python3
"""Builds lessons/content/words.txt from the dictionary candidates and the hand lists.

    build_words.py [OUT]

The hand-picked words of words_include.txt come first; the rest of every group is filled
with dictionary candidates (make_word_candidates.py) in order of commonness, minus
words_exclude.txt and minus readings shared by several common words. The per-group sizes
below and the per-length totals are fixed; a max-flow over (group, length) decides how many
words of each length every group takes.
"""
import collections
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import alphabet  # noqa: E402
import make_word_candidates as mwc  # noqa: E402

GROUPS = ("あいうえお かきくけこ さしすせそ たちつてと なにぬねの はひふへほ まみむめも やゆよ "
          "らりるれろ わ がぎぐげご ざじずぜぞ だでど ばびぶべぼ ぱぴぷぺぽ ヴ").replace(" ", "")
assert len(GROUPS) == 68

LENGTH_TOTALS = {3: 851, 4: 2243, 5: 2144, 6: 1558, 7: 844}

# Words per group (multiples of ten). Scarce initials get what the language offers.
GROUP_SIZES = {
    "あ": 140, "い": 140, "う": 140, "え": 140, "お": 140,
    "か": 140, "き": 140, "く": 140, "け": 140, "こ": 140,
    "さ": 140, "し": 140, "す": 140, "せ": 140, "そ": 120,
    "た": 140, "ち": 140, "つ": 140, "て": 140, "と": 140,
    "な": 140, "に": 140, "ぬ": 30, "ね": 140, "の": 110,
    "は": 140, "ひ": 140, "ふ": 140, "へ": 100, "ほ": 140,
    "ま": 140, "み": 140, "む": 80, "め": 140, "も": 140,
    "や": 140, "ゆ": 140, "よ": 140,
    "ら": 100, "り": 140, "る": 30, "れ": 100, "ろ": 100,
    "わ": 140,
    "が": 130, "ぎ": 90, "ぐ": 60, "げ": 100, "ご": 110,
    "ざ": 60, "じ": 140, "ず": 40, "ぜ": 40, "ぞ": 50,
    "だ": 140, "で": 120, "ど": 120,
    "ば": 130, "び": 80, "ぶ": 140, "べ": 60, "ぼ": 100,
    "ぱ": 60, "ぴ": 40, "ぷ": 60, "ぺ": 40, "ぽ": 40,
    "ヴ": 20,
}

# Never offered, whatever the dictionary says.
BLOCKED_FRAGMENTS = ("ちんこ", "まんこ", "うんこ", "せっくす", "えろ", "きちがい", "かたわ", "つんぼ",
                     "めくら", "おし", "びっこ", "ばか", "あほ", "くそ", "しね", "ころす", "はげ", "ぶす",
                     "でぶ", "ちび", "ごうかん", "ばいしゅん", "ばいた", "しょうふ", "ぽるの", "おなに",
                     "へんたい", "ちかん", "らんこう")
BLOCK_ALLOWED = ("おしえ", "おしい", "おしゃ", "おしる", "おしこ", "おしだ", "おしの", "おしば", "おしろ",
                 "おしあ", "おしま", "おしゃべり", "おしょう", "おしお", "おしぼり", "おしつ", "おしゅ",
                 "おしも", "おしん", "おしき", "おしか", "おしなべて", "おしむ", "おしろい", "えろう")


def blocked(word):
    for frag in BLOCKED_FRAGMENTS:
        at = word.find(frag)
        while at >= 0:
            if not any(word.startswith(ok, at) for ok in BLOCK_ALLOWED):
                return True
            at = word.find(frag, at + 1)
    return False


CONCRETE = ("人工物-食べ物", "人工物-衣類", "人工物-乗り物", "動物", "植物", "色", "自然物",
            "場所-施設", "場所-自然", "人", "時間", "動物-部位", "植物-部位", "人工物-その他")
EVERYDAY = ("家庭・暮らし", "料理・食事", "教育・学習", "スポーツ", "交通", "レクリエーション",
            "文化・芸術", "健康・医学")


def rank_of(reading, pos, cat):
    """Order of preference among dictionary words; None leaves the word out."""
    if reading.endswith("たる") and pos == "名詞":
        return None  # classical tari adjectives
    if pos == "動詞":
        return 2 if len(reading) <= 4 else None  # long verbs are compounds: hand-picked only
    if pos == "形容詞":
        return 2 if len(reading) <= 6 else None
    cats = [c.split(":", 1)[1] for c in cat.split() if c.startswith("カテゴリ:")]
    doms = [c.split(":", 1)[1] for c in cat.split() if c.startswith("ドメイン:")]
    cats = ";".join(cats).split(";") if cats else []
    doms = ";".join(doms).split(";") if doms else []
    concrete = any(c in CONCRETE for c in cats)
    everyday = any(d in EVERYDAY for d in doms)
    if concrete and everyday:
        return 0
    if concrete or everyday:
        return 1
    return 3


def read_list(name):
    path = os.path.join(HERE, name)
    words = []
    if os.path.exists(path):
        for line in open(path, encoding="utf-8"):
            line = line.split("#", 1)[0]
            words.extend(line.split())
    return words


def group_of(word):
    return word[0]


def max_flow_allocation(avail, initial=None):
    """avail[(g, L)] -> words available. Returns take[(g, L)] meeting both totals.

    initial: a partial allocation to start from; augmenting paths then change as few
    cells as they must."""
    src, sink = "S", "T"
    cap = collections.defaultdict(int)
    adj = collections.defaultdict(list)  # ordered, so that the result is reproducible

    def edge(a, b, c):
        cap[(a, b)] += c
        for x, y in ((a, b), (b, a)):
            if y not in adj[x]:
                adj[x].append(y)

    for g in GROUPS:
        edge(src, "g" + g, GROUP_SIZES[g])
    for (g, L), n in avail.items():
        edge("g" + g, "l%d" % L, n)
    for L, n in LENGTH_TOTALS.items():
        edge("l%d" % L, sink, n)
    flow = collections.defaultdict(int)
    total = 0
    for (g, L), n in (initial or {}).items():
        n = min(n, avail.get((g, L), 0))
        if n <= 0:
            continue
        for a, b in (("S", "g" + g), ("g" + g, "l%d" % L), ("l%d" % L, "T")):
            flow[(a, b)] += n
            flow[(b, a)] -= n
        total += n
    while True:
        prev = {src: None}
        queue = collections.deque([src])
        while queue and sink not in prev:
            a = queue.popleft()
            for b in adj[a]:
                if b not in prev and cap[(a, b)] - flow[(a, b)] > 0:
                    prev[b] = a
                    queue.append(b)
        if sink not in prev:
            break
        path = []
        b = sink
        while prev[b] is not None:
            path.append((prev[b], b))
            b = prev[b]
        push = min(cap[e] - flow[e] for e in path)
        for a, b in path:
            flow[(a, b)] += push
            flow[(b, a)] -= push
        total += push
    take = {(g, L): flow[("g" + g, "l%d" % L)] for (g, L) in avail}
    return take, total


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        HERE, "..", "..", "lessons", "content", "words.txt")
    assert sum(GROUP_SIZES.values()) == sum(LENGTH_TOTALS.values()) == 7640
    include = read_list("words_include.txt")
    exclude = set(read_list("words_exclude.txt"))
    ranked = collections.defaultdict(list)  # (g, L) -> words best first
    seen = set()
    for w in include:  # the hand list wins over the exclusions
        if w in seen:
            continue
        if not mwc.usable(w) or w[0] not in GROUPS:
            print("include list: unusable word %s" % w, file=sys.stderr)
            continue
        seen.add(w)
        ranked[(group_of(w), len(w))].append(w)
    n_hand = len(seen)
    cands = []
    for line in sys.stdin if not sys.stdin.isatty() else []:
        r, score, pos, surface, homophones, cat = line.rstrip("\n").split("\t")[:6]
        rank = rank_of(r, pos, cat)
        if rank is not None:
            cands.append((rank, int(score), r, pos, int(homophones)))
    cands.sort()
    for rank, score, r, pos, homophones in cands:
        if r in seen or r in exclude or pos == "naist" or homophones > 0 or blocked(r):
            continue
        if r[0] not in GROUPS or len(r) == 7:
            continue  # the dictionary's 7-kana words are mostly idioms: hand-picked only
        seen.add(r)
        ranked[(group_of(r), len(r))].append(r)
    # The words of the previous words.txt stay ahead of other dictionary words, and its
    # per-group, per-length counts are kept while they remain possible, so that editing
    # the lists changes only the words concerned.
    previous = []
    if os.path.exists(out):
        previous = [l.strip() for l in open(out, encoding="utf-8") if l.strip()]
    kept = set(previous)
    for key, words in ranked.items():
        hand = [w for w in words if w in include]
        rest = [w for w in words if w not in include]
        ranked[key] = hand + [w for w in rest if w in kept] + [w for w in rest if w not in kept]
    avail = {k: len(v) for k, v in ranked.items()}
    before = collections.Counter((group_of(w), len(w)) for w in previous)
    start = {}
    group_room = dict(GROUP_SIZES)
    length_room = dict(LENGTH_TOTALS)
    for (g, L), n in sorted(before.items()):
        n = min(n, avail.get((g, L), 0), group_room.get(g, 0), length_room.get(L, 0))
        if n > 0:
            start[(g, L)] = n
            group_room[g] -= n
            length_room[L] -= n
    take, total = max_flow_allocation(avail, start)
    if total != 7640:
        short = {g: GROUP_SIZES[g] - sum(take.get((g, L), 0) for L in LENGTH_TOTALS)
                 for g in GROUPS}
        print("cannot fill: %d of 7640; short groups %s" % (
            total, {g: s for g, s in short.items() if s}), file=sys.stderr)
        for L in LENGTH_TOTALS:
            have = sum(take.get((g, L), 0) for g in GROUPS)
            print("  length %d: %d of %d" % (L, have, LENGTH_TOTALS[L]), file=sys.stderr)
        sys.exit(1)
    words = []
    hand_used = 0
    for g in GROUPS:
        chosen = []
        for L in sorted(LENGTH_TOTALS):
            chosen.extend(ranked.get((g, L), [])[:take.get((g, L), 0)])
        hand_used += sum(1 for w in chosen if w in include)
        words.extend(sorted(chosen))
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        for w in words:
            f.write(w + "\n")
    print("wrote %d words (%d of %d hand-picked words used)" % (len(words), hand_used, n_hand),
          file=sys.stderr)


if __name__ == "__main__":
    main()
