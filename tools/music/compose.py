#!/usr/bin/env python3
"""Turns a piece written in the score text of data/music/ into a standard MIDI file.

The score text, one statement a line, '#' starts a comment:

    piece  Quillm1                 name of the piece (the MIDI file's name)
    tempo  104                     quarter notes per minute
    meter  4/4                     beats per bar (as quarter notes) for the bar check
    track  NAME ch=0 prog=11 vol=90 pan=64 rev=40 cho=0 vel=72 legato=0.9
                                   a part: MIDI channel (9 = drums), General MIDI
                                   program, controllers and its note velocity
    phrase NAME: TOKENS            a named run of music (lines with the same name join)
    NAME:  TOKENS                  music appended to a track

Tokens: a note is a pitch with an optional duration, `c5`, `f#4:2`, `bb3:1/2`
(c4 is middle C; a duration counts quarter notes and stays until the next one
on the line; each line starts with 1). `c4+e4+g4:4` is a chord, `r:2` a rest,
`n42` a MIDI key number (drums). A trailing `!` accents a note, `?` softens it.
`@NAME` plays a phrase, `@NAME*3` three times. `|` is a bar line: the music
since the last one must fill a whole bar, which catches mistakes in the score.
Every track must last as long as the others, so the piece loops on a bar line.
"""

import argparse
import re
import sys
from fractions import Fraction

import mido

TICKS = 480
FADE_STEPS = 12  # volume steps over the last beat
NOTE_RE = re.compile(r"^([a-g])([#b]?)(-?\d)$")
SEMITONES = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}


class ScoreError(Exception):
    pass


def pitch_of(text, where):
    if re.fullmatch(r"n\d{1,3}", text):
        key = int(text[1:])
    else:
        m = NOTE_RE.match(text)
        if not m:
            raise ScoreError(f"{where}: '{text}' is no pitch")
        name, accidental, octave = m.groups()
        key = 12 * (int(octave) + 1) + SEMITONES[name] + {"#": 1, "b": -1, "": 0}[accidental]
    if not 0 <= key <= 127:
        raise ScoreError(f"{where}: '{text}' is outside the MIDI range")
    return key


def duration_of(text, where):
    try:
        d = Fraction(text)
    except (ValueError, ZeroDivisionError):
        raise ScoreError(f"{where}: '{text}' is no duration") from None
    if d <= 0 or (d * TICKS).denominator != 1:
        raise ScoreError(f"{where}: duration {text} does not fit the tick grid")
    return d


class Track:
    def __init__(self, name, options, where):
        self.name = name
        self.channel = int(options.pop("ch", 0))
        self.program = int(options.pop("prog", 0))
        self.volume = int(options.pop("vol", 100))
        self.pan = int(options.pop("pan", 64))
        self.reverb = int(options.pop("rev", 40))
        self.chorus = int(options.pop("cho", 0))
        self.velocity = int(options.pop("vel", 80))
        self.legato = float(options.pop("legato", 0.92))
        if options:
            raise ScoreError(f"{where}: unknown track options {sorted(options)}")
        for label, v, top in (("ch", self.channel, 15), ("prog", self.program, 127),
                              ("vol", self.volume, 127), ("pan", self.pan, 127),
                              ("rev", self.reverb, 127), ("cho", self.chorus, 127),
                              ("vel", self.velocity, 127)):
            if not 0 <= v <= top:
                raise ScoreError(f"{where}: {label}={v} is out of range")
        if not 0.1 <= self.legato <= 1.0:
            raise ScoreError(f"{where}: legato={self.legato} is out of range")
        self.lines = []  # (tokens, where)


class Score:
    def __init__(self):
        self.piece = None
        self.tempo = 100
        self.bar = Fraction(4)
        self.tracks = {}
        self.phrases = {}

    def parse(self, text, source):
        for number, raw in enumerate(text.splitlines(), 1):
            where = f"{source}:{number}"
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            word, _, rest = line.partition(" ")
            rest = rest.strip()
            if word == "piece":
                self.piece = rest
            elif word == "tempo":
                self.tempo = int(rest)
                if not 20 <= self.tempo <= 300:
                    raise ScoreError(f"{where}: tempo {self.tempo} is out of range")
            elif word == "meter":
                top, _, bottom = rest.partition("/")
                self.bar = Fraction(int(top) * 4, int(bottom))
            elif word == "track":
                parts = rest.split()
                if not parts:
                    raise ScoreError(f"{where}: a track needs a name")
                options = dict(p.split("=", 1) for p in parts[1:])
                self.tracks[parts[0]] = Track(parts[0], options, where)
            elif word == "phrase":
                name, colon, body = rest.partition(":")
                if not colon:
                    raise ScoreError(f"{where}: a phrase needs 'NAME: music'")
                self.phrases.setdefault(name.strip(), []).append((body.split(), where))
            elif word.endswith(":") and word[:-1] in self.tracks:
                self.tracks[word[:-1]].lines.append((rest.split(), where))
            else:
                raise ScoreError(f"{where}: cannot read '{raw.strip()}'")
        if not self.piece:
            raise ScoreError(f"{source}: no piece name")
        if not self.tracks:
            raise ScoreError(f"{source}: no tracks")

    def events(self, track):
        """Note events (start, length, key, velocity) in quarter notes, and the track length."""
        notes = []
        state = {"time": Fraction(0), "bar_start": Fraction(0)}

        def play(tokens, where, depth):
            if depth > 8:
                raise ScoreError(f"{where}: phrases nest too deep")
            duration = Fraction(1)
            for token in tokens:
                if token == "|":
                    length = state["time"] - state["bar_start"]
                    if length != self.bar:
                        raise ScoreError(
                            f"{where}: a bar of {track.name} lasts {length} beats, not {self.bar}")
                    state["bar_start"] = state["time"]
                    continue
                if token.startswith("@"):
                    name, _, times = token[1:].partition("*")
                    if name not in self.phrases:
                        raise ScoreError(f"{where}: no phrase '{name}'")
                    for _ in range(int(times) if times else 1):
                        for body, pwhere in self.phrases[name]:
                            play(body, pwhere, depth + 1)
                    continue
                accent = 0
                while token and token[-1] in "!?":
                    accent += 14 if token[-1] == "!" else -16
                    token = token[:-1]
                head, colon, dur = token.partition(":")
                if colon:
                    duration = duration_of(dur, where)
                if head != "r":
                    for p in head.split("+"):
                        key = pitch_of(p, where)
                        velocity = max(1, min(127, track.velocity + accent + self.stress(state["time"])))
                        notes.append((state["time"], duration, key, velocity))
                state["time"] += duration

        for tokens, where in track.lines:
            play(tokens, where, 0)
        if state["time"] != state["bar_start"]:
            raise ScoreError(f"{track.name}: the last bar is not closed with '|'")
        return notes, state["time"]

    def stress(self, time):
        # A little weight on the first beat of a bar and less off the beat.
        position = time % self.bar
        if position == 0:
            return 6
        if position.denominator != 1:
            return -4
        return 0

    def midi(self):
        lengths = {}
        built = []
        for track in self.tracks.values():
            notes, length = self.events(track)
            lengths[track.name] = length
            built.append((track, notes))
        if len(set(lengths.values())) != 1:
            raise ScoreError(f"tracks differ in length (beats): {lengths}")
        total = next(iter(lengths.values()))
        if total == 0:
            raise ScoreError("the piece is empty")

        mid = mido.MidiFile(type=1, ticks_per_beat=TICKS)
        conductor = mido.MidiTrack()
        conductor.append(mido.MetaMessage("track_name", name=self.piece, time=0))
        conductor.append(mido.MetaMessage("set_tempo", tempo=mido.bpm2tempo(self.tempo), time=0))
        numerator = int(self.bar) if self.bar.denominator == 1 else int(self.bar * 2)
        denominator = 4 if self.bar.denominator == 1 else 8
        conductor.append(mido.MetaMessage("time_signature", numerator=numerator,
                                          denominator=denominator, time=0))
        conductor.append(mido.MetaMessage("end_of_track", time=int(total * TICKS)))
        mid.tracks.append(conductor)

        for track, notes in built:
            t = mido.MidiTrack()
            t.append(mido.MetaMessage("track_name", name=track.name, time=0))
            ch = track.channel
            if ch != 9:
                t.append(mido.Message("program_change", channel=ch, program=track.program, time=0))
            for control, value in ((7, track.volume), (10, track.pan), (91, track.reverb),
                                   (93, track.chorus)):
                t.append(mido.Message("control_change", channel=ch, control=control, value=value,
                                      time=0))
            timed = []
            for start, length, key, velocity in notes:
                on = int(start * TICKS)
                off = on + max(1, int(length * TICKS * Fraction(track.legato).limit_denominator(100)))
                timed.append((on, 1, key, velocity))
                timed.append((off, 0, key, 0))
            # At one tick, note-offs go first so a repeated key sounds again.
            timed.sort(key=lambda e: (e[0], e[1]))
            now = 0
            for tick, is_on, key, velocity in timed:
                kind = "note_on" if is_on else "note_off"
                t.append(mido.Message(kind, channel=ch, note=key, velocity=velocity,
                                      time=tick - now))
                now = tick
            # The last beat fades what still rings and then silences the part, so
            # the synthesiser has nothing left to let ring and the piece ends on
            # its bar line, ready to start again.
            end = int(total * TICKS)
            for step in range(1, FADE_STEPS + 1):
                tick = end - TICKS + step * TICKS // FADE_STEPS
                value = track.volume * (FADE_STEPS - step) // FADE_STEPS
                t.append(mido.Message("control_change", channel=ch, control=7, value=value,
                                      time=max(0, tick - now)))
                now = max(now, tick)
            for control in (123, 120):  # all notes off, all sound off
                t.append(mido.Message("control_change", channel=ch, control=control, value=0,
                                      time=0))
            t.append(mido.MetaMessage("end_of_track", time=0))
            mid.tracks.append(t)
        return mid, total


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="folder for the MIDI files")
    parser.add_argument("scores", nargs="+", help="score texts")
    args = parser.parse_args(argv)
    for path in args.scores:
        score = Score()
        try:
            with open(path, encoding="utf-8") as f:
                score.parse(f.read(), path)
            mid, total = score.midi()
        except ScoreError as e:
            print(f"compose: {e}", file=sys.stderr)
            return 1
        out = f"{args.out}/{score.piece}.mid"
        mid.save(out)
        seconds = float(total) * 60 / score.tempo
        print(f"{out}: {len(score.tracks)} tracks, {total / score.bar} bars, {seconds:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
