#!/usr/bin/python3
"""Draws word candidates for words.txt from the BSD-licensed MeCab dictionaries.

Reads the JUMAN dictionary (mecab-jumandic-utf8) and NAIST-jdic (mecab-naist-jdic-eucjp),
keeps common nouns, verbs and adjectives in their dictionary form whose hiragana reading
is 3..7 characters of the typing alphabet, and writes one candidate per line:

    reading <TAB> score <TAB> part of speech <TAB> written form <TAB> homophones

Lower score = more common (dictionary word costs, JUMAN preferred). "homophones" counts
the other common words with the same reading, which makes a hiragana word ambiguous.
Only the maintainer runs this; neither the build nor the tests need the dictionaries.
"""
import csv
import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import alphabet  # noqa: E402

JUMAN = "/usr/share/mecab/dic/juman"
NAIST = "/usr/share/mecab/dic/naist-jdic-eucjp/naist-jdic.csv"


def to_hiragana(s):
    out = []
    for ch in s:
        o = ord(ch)
        if ch == "ヴ" or ch == "ー":
            out.append(ch)
        elif 0x30A1 <= o <= 0x30F6:
            out.append(chr(o - 0x60))
        else:
            out.append(ch)
    return "".join(out)


def usable(reading):
    if not 3 <= len(reading) <= 7:
        return False
    if any(c not in alphabet.ALLOWED or not ("\u3041" <= c <= "\u3096" or c in "ヴー")
           for c in reading):
        return False
    if reading[0] in alphabet.SMALL or reading[0] in "んーを":
        return False
    if alphabet.stray_small_kana(reading):
        return False
    return True


def juman_entries():
    pos_ok = {("名詞", "普通名詞"), ("名詞", "サ変名詞"), ("名詞", "時相名詞")}
    for path in [os.path.join(JUMAN, "ContentW.csv")]:
        with open(path, encoding="utf-8") as f:
            for row in csv.reader(f):
                if len(row) < 11:
                    continue
                surface, cost, pos, sub, form, reading, feat = (
                    row[0], int(row[3]), row[4], row[5], row[7], row[9], row[10])
                if pos in ("動詞", "形容詞"):
                    if form != "基本形":
                        continue
                elif (pos, sub) not in pos_ok:
                    continue
                if "可能動詞:" in feat or (pos == "形容詞" and reading.endswith("だ")):
                    continue
                rep = ""
                for part in feat.split(" "):
                    if part.startswith("代表表記:"):
                        rep, _, canon = part[5:].partition("/")
                        # Spelling variants (こんぴゅーた for こんぴゅーたー) are left out.
                        if canon and to_hiragana(canon.rstrip("abcdefghijklmnopqrstuvwxyz")) != to_hiragana(reading):
                            rep = None
                if rep is None:
                    continue
                yield to_hiragana(reading), cost, pos, surface, rep or surface, feat


def naist_costs():
    """Lowest NAIST cost per reading of common nouns, verbs and adjectives."""
    costs = {}
    with open(NAIST, encoding="euc-jp", errors="replace") as f:
        for row in csv.reader(f):
            if len(row) < 12:
                continue
            pos, sub = row[4], row[5]
            if pos not in ("名詞", "動詞", "形容詞"):
                continue
            if pos == "名詞" and sub not in ("一般", "サ変接続", "形容動詞語幹", "副詞可能"):
                continue
            if pos != "名詞" and row[9] != "基本形":
                continue
            reading = to_hiragana(row[11])
            c = int(row[3])
            if c < costs.get(reading, (1 << 30, ""))[0]:
                costs[reading] = (c, row[0])
    return costs


def main():
    best = {}   # reading -> (score, pos, surface)
    meanings = {}  # reading -> {representative: best cost}
    for reading, cost, pos, surface, rep, feat in juman_entries():
        if not usable(reading):
            continue
        m = meanings.setdefault(reading, {})
        m[rep] = min(m.get(rep, 1 << 30), cost)
        if reading not in best or cost < best[reading][0]:
            best[reading] = (cost, pos, surface, feat)
    naist = naist_costs()
    # NAIST words the JUMAN basic vocabulary lacks (mostly loanwords and compounds): marked
    # "naist" and ranked after the JUMAN words.
    for reading, (c, surface) in naist.items():
        if reading not in best and usable(reading) and not surface.isascii():
            if any("Ａ" <= ch <= "ｚ" for ch in surface):
                continue
            best[reading] = (c + 3000, "naist", surface, "")
            meanings[reading] = {surface: c}
    out = sys.stdout
    for reading, (cost, pos, surface, feat) in sorted(best.items()):
        n = naist.get(reading)
        score = cost if n is None or pos == "naist" else min(cost, n[0] + 1000)
        others = [c for rep, c in meanings[reading].items() if c < cost + 1500]
        cat = ""
        for part in feat.split(" "):
            if part.startswith("カテゴリ:") or part.startswith("ドメイン:"):
                cat += part + " "
        out.write("%s\t%d\t%s\t%s\t%d\t%s\n" % (reading, score, pos, surface,
                                                len(others) - 1, cat.strip()))


if __name__ == "__main__":
    main()
