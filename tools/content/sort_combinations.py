#!/usr/bin/python3
"""Sorts a combination list (subjects, places, endings) by first kana, plain before voiced.

    sort_combinations.py FILE...   (rewrites each file in place)
"""
import sys

PLAIN = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわ"
VOICED = "がぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽヴ"


def rank(c):
    if c in PLAIN:
        return PLAIN.index(c)
    if c in VOICED:
        return 100 + VOICED.index(c)
    return 1000


def main():
    for path in sys.argv[1:]:
        with open(path, encoding="utf-8") as f:
            lines = [l.rstrip("\n") for l in f if l.strip()]
        lines.sort(key=lambda s: rank(s[0]))  # stable: keeps the written order within a kana
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
