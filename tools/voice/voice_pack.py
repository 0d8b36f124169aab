#!/usr/bin/env python3
"""Makes the heroine's voice pack from the texts of data/voice/voices.tsv.

    voice_pack.py build TEXTS --out DIR [--manifest FILE] [--jobs N]
    voice_pack.py check TEXTS DIR
    voice_pack.py fit TEXTS RECORDING OUT
    voice_pack.py phonemes TEXTS
    voice_pack.py calibrate TEXTS

build: every entry is spoken by espeak-ng, trimmed of leading and trailing
silence, brought to the pack's level and written as DIR/z<digits>.wav (22 050 Hz,
16-bit, mono), then the whole pack is checked as `check` does. The manifest lists
number, file, kind, duration, peak and level of every file.

check: every entry's file decodes as 22 050 Hz 16-bit mono PCM, is not silent,
lies within a decibel of the level with its peaks below the ceiling, and lasts
within the range of its kind.

fit: a recording of one's own made into a pack file as build makes its files.

phonemes: espeak-ng's phoneme transcription of every entry, to find misreadings.

calibrate: speaks the texts with the candidate voices, pitches, amplitudes and
speeds and prints the measures the pack's settings were chosen by: raw peak
(clipping), median pitch and speech rate in morae per second.

The texts file: directives "@name value" (voice, pitch, speed, amplitude, level,
ceiling), '#' comments, and one entry a line, tab-separated:
    number  kind  text  phonetic  note
kind is char, long, short or line; the phonetic spelling is what espeak-ng
speaks when it is not empty (espeak-ng reads kana only); {N} in it is a pause of
N milliseconds.
"""

import argparse
import array
import concurrent.futures
import math
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import wave
from dataclasses import dataclass

RATE = 22050
# Seconds a file of each kind may last once trimmed.
DURATION_RANGE = {"char": (0.08, 1.5), "long": (0.15, 1.0), "short": (0.4, 2.0), "line": (0.3, 3.5)}
# Quieter than this, a file counts as silent.
SILENT_PEAK_DB = -30.0
LEVEL_TOLERANCE_DB = 1.0
# Trimming: sound below this level at either end is cut.
TRIM_THRESHOLD = "-45d"
KANA = re.compile(r"[\u3041-\u3096\u30a1-\u30fa\u30fc]")
SPEAKABLE = re.compile(r"^(?:[\u3041-\u3096\u30a1-\u30fa\u30fc、。？！…　 ]|\{\d+\})+$")
SMALL_KANA = set("ぁぃぅぇぉゃゅょゎァィゥェォャュョヮ")


class PackError(Exception):
    pass


@dataclass
class Entry:
    number: int
    kind: str
    text: str
    phonetic: str
    note: str
    where: str

    @property
    def spoken(self):
        return self.phonetic or self.text


@dataclass
class Table:
    settings: dict
    entries: list


def voice_file_name(v):
    """The program's file-name rule: the digits of v + 1 + 1 000 000 000 from the
    eighth on, three for v >= -1 and two below."""
    digits = str(v + 1 + 1_000_000_000)
    return "z" + digits[7:10] + ".wav"


def read_table(path):
    settings, entries, seen = {}, [], {}
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            where = f"{path}:{n}"
            if not line.strip() or line.startswith("#"):
                continue
            if line.startswith("@"):
                name, _, value = line[1:].partition(" ")
                settings[name] = value.strip()
                continue
            cols = line.split("\t")
            if len(cols) != 5:
                raise PackError(f"{where}: {len(cols)} columns, expected 5")
            number, kind, text, phonetic, note = (c.strip() for c in cols)
            try:
                v = int(number)
            except ValueError:
                raise PackError(f"{where}: '{number}' is no voice number") from None
            if not -100 <= v <= 998:
                raise PackError(f"{where}: voice {v} has no file name")
            if kind not in DURATION_RANGE:
                raise PackError(f"{where}: unknown kind '{kind}'")
            if v in seen:
                raise PackError(f"{where}: voice {v} again (first at {seen[v]})")
            e = Entry(v, kind, text, phonetic, note, where)
            if not SPEAKABLE.match(e.spoken):
                raise PackError(f"{where}: espeak-ng reads kana only; give '{e.text}' a phonetic spelling")
            seen[v] = where
            entries.append(e)
    for name in ("voice", "pitch", "speed", "amplitude", "level", "ceiling"):
        if name not in settings:
            raise PackError(f"{path}: the directive @{name} is missing")
    return Table(settings, entries)


def ssml(spoken):
    body = re.sub(r"\{(\d+)\}", r'<break time="\1ms"/>', spoken)
    return f"<speak>{body}</speak>"


def run(cmd):
    p = subprocess.run(cmd, capture_output=True, text=True)
    if p.returncode != 0:
        raise PackError(f"{' '.join(cmd[:2])} failed: {p.stderr.strip()}")
    return p


def espeak(spoken, out, voice, pitch, speed, amplitude):
    run(["espeak-ng", "-m", "-v", voice, "-p", str(pitch), "-s", str(speed), "-a", str(amplitude),
         "-w", out, ssml(spoken)])


def sox_stats(path):
    """Peak and RMS level (dBFS) and length (s) as sox measures them."""
    err = run(["sox", path, "-n", "stats"]).stderr
    values = {}
    for line in err.splitlines():
        m = re.match(r"^(Pk lev dB|RMS lev dB|Length s)\s+(\S+)", line)
        if m:
            values[m.group(1)] = float(m.group(2))
    return values["Pk lev dB"], values["RMS lev dB"], values["Length s"]


def finish(raw, final, settings, work, what):
    """A recording brought to the pack's form: silence off both ends (sox trims
    the start only, so the sound is turned round for the end), the program's
    format, the pack's level; refused when its peaks would pass the ceiling."""
    trimmed = os.path.join(work, os.path.basename(final) + "-trim.wav")
    run(["sox", "-R", raw, "-r", str(RATE), "-c", "1", "-b", "16", trimmed,
         "silence", "1", "0.005", TRIM_THRESHOLD, "reverse",
         "silence", "1", "0.005", TRIM_THRESHOLD, "reverse"])
    raw_peak, rms, _ = sox_stats(trimmed)
    level, ceiling = float(settings["level"]), float(settings["ceiling"])
    gain = level - rms
    if raw_peak + gain > ceiling:
        raise PackError(f"{what}: at {level} dB its peaks would reach {raw_peak + gain:.1f} dB, "
                        f"above the ceiling {ceiling} dB")
    run(["sox", "-R", trimmed, final, "gain", f"{gain:.3f}"])
    return sox_stats(final)


def make_voice(entry, settings, work, out_dir):
    raw = os.path.join(work, f"{entry.number}-raw.wav")
    espeak(entry.spoken, raw, settings["voice"], settings["pitch"], settings["speed"],
           settings["amplitude"])
    final = os.path.join(out_dir, voice_file_name(entry.number))
    peak, rms, length = finish(raw, final, settings, work, f"{entry.where} '{entry.spoken}'")
    return entry, final, peak, rms, length


def read_wav(path):
    """The samples of a 22 050 Hz 16-bit mono PCM file, as a list of ints."""
    with wave.open(path, "rb") as w:
        if (w.getframerate(), w.getsampwidth(), w.getnchannels(), w.getcomptype()) != \
                (RATE, 2, 1, "NONE"):
            raise PackError(f"{path}: {w.getframerate()} Hz, {8 * w.getsampwidth()}-bit, "
                            f"{w.getnchannels()} channel(s), not {RATE} Hz 16-bit mono PCM")
        frames = w.readframes(w.getnframes())
    samples = array.array("h")
    samples.frombytes(frames)
    if sys.byteorder != "little":
        samples.byteswap()
    return samples


def measure(samples):
    """Peak and RMS level (dBFS) and length (s)."""
    if not samples:
        return float("-inf"), float("-inf"), 0.0
    peak = max(abs(s) for s in samples) / 32768
    rms = math.sqrt(sum(s * s for s in samples) / len(samples)) / 32768
    to_db = lambda x: 20 * math.log10(x) if x > 0 else float("-inf")
    return to_db(peak), to_db(rms), len(samples) / RATE


def check(table, pack_dir):
    """Every entry's file against the rules; returns the list of faults."""
    level, ceiling = float(table.settings["level"]), float(table.settings["ceiling"])
    faults = []
    for e in table.entries:
        path = os.path.join(pack_dir, voice_file_name(e.number))
        try:
            peak, rms, length = measure(read_wav(path))
        except (OSError, EOFError, wave.Error, PackError) as err:
            faults.append(f"voice {e.number}: {err}")
            continue
        lo, hi = DURATION_RANGE[e.kind]
        if peak < SILENT_PEAK_DB:
            faults.append(f"voice {e.number}: silent (peak {peak:.1f} dB)")
        if abs(rms - level) > LEVEL_TOLERANCE_DB:
            faults.append(f"voice {e.number}: level {rms:.2f} dB, target {level} dB")
        if peak > ceiling:
            faults.append(f"voice {e.number}: peak {peak:.2f} dB above the ceiling {ceiling} dB")
        if not lo <= length <= hi:
            faults.append(f"voice {e.number}: lasts {length:.2f} s, {e.kind} voices {lo}..{hi} s")
    return faults


def build(args):
    table = read_table(args.texts)
    for tool in ("espeak-ng", "sox"):
        if shutil.which(tool) is None:
            raise PackError(f"{tool} is not installed (scripts/setup.sh installs it)")
    os.makedirs(args.out, exist_ok=True)
    for name in os.listdir(args.out):
        if re.fullmatch(r"z\d+\.wav", name):
            os.remove(os.path.join(args.out, name))
    rows = []
    with tempfile.TemporaryDirectory(prefix="quill-voice-") as work:
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            futures = [pool.submit(make_voice, e, table.settings, work, args.out)
                       for e in table.entries]
            for f in futures:
                entry, final, peak, rms, length = f.result()
                rows.append((entry, os.path.basename(final), peak, rms, length))
    faults = check(table, args.out)
    if faults:
        raise PackError("the pack failed its check:\n  " + "\n  ".join(faults))
    if args.manifest:
        with open(args.manifest, "w", encoding="utf-8") as m:
            m.write("# number\tfile\tkind\tseconds\tpeak_db\tlevel_db\n")
            for entry, name, peak, rms, length in rows:
                m.write(f"{entry.number}\t{name}\t{entry.kind}\t{length:.3f}\t{peak:.2f}\t{rms:.2f}\n")
    print(f"voice pack: {len(rows)} files in {args.out}")


def phonemes(args):
    """What espeak-ng makes of every entry, in its phoneme mnemonics: the way
    to find a misreading without listening."""
    table = read_table(args.texts)
    v = table.settings["voice"]
    for e in table.entries:
        x = run(["espeak-ng", "-m", "-q", "-x", "-v", v, ssml(e.spoken)]).stdout
        print(f"{e.number}\t{e.text}\t{e.spoken}\t{' '.join(x.split())}")


def morae(spoken):
    text = re.sub(r"\{\d+\}", "", spoken)
    return sum(1 for c in text if KANA.match(c) and c not in SMALL_KANA)


def pause_seconds(samples, below_db=35.0, least=0.1):
    """Time in pauses: runs of at least `least` seconds of 10 ms frames more than
    `below_db` under the loudest frame."""
    import numpy as np
    x = np.asarray(samples, dtype=np.float64) / 32768
    n = RATE // 100
    frames = x[: len(x) // n * n].reshape(-1, n)
    energy = 10 * np.log10(np.mean(frames ** 2, axis=1) + 1e-12)
    quiet = energy < energy.max() - below_db
    total, run_len = 0, 0
    for q in list(quiet) + [False]:
        if q:
            run_len += 1
        else:
            if run_len * 0.01 >= least:
                total += run_len
            run_len = 0
    return total * 0.01


def median_pitch(samples):
    """Median fundamental frequency (Hz) of the voiced 40 ms frames, by
    autocorrelation; a measure for choosing the voice, not part of the pack."""
    import numpy as np
    x = np.asarray(samples, dtype=np.float64) / 32768
    n = int(0.04 * RATE)
    lo, hi = RATE // 500, RATE // 80
    loud = np.sqrt(np.mean(x ** 2)) * 0.5
    found = []
    for start in range(0, len(x) - n, n // 2):
        f = x[start:start + n]
        if np.sqrt(np.mean(f ** 2)) < loud:
            continue
        f = f - f.mean()
        ac = np.correlate(f, f, "full")[n - 1:]
        lag = lo + int(np.argmax(ac[lo:hi]))
        if ac[lag] > 0.4 * ac[0]:
            found.append(RATE / lag)
    return float(np.median(found)) if found else 0.0


def speech_span(samples):
    """The samples from the first to the last that rise above the trim level."""
    import numpy as np
    x = np.abs(np.asarray(samples, dtype=np.float64))
    loud = np.nonzero(x > 32768 * 10 ** (float(TRIM_THRESHOLD[:-1]) / 20))[0]
    return samples[loud[0]:loud[-1] + 1] if len(loud) else samples[:0]


def calibrate(args):
    table = read_table(args.texts)
    spoken = [e for e in table.entries if e.kind in ("line", "short", "char")]
    s = table.settings
    base = (s["voice"], s["pitch"], s["speed"], s["amplitude"])
    candidates = [(v,) + base[1:] for v in ("ja+f1", "ja+f2", "ja+f3", "ja+f4", "ja+f5")]
    candidates += [base[:1] + (p,) + base[2:] for p in ("40", "50", "60", "70", "80")]
    candidates += [base[:2] + (sp,) + base[3:] for sp in ("150", "160", "175", "190", "210")]
    candidates += [base[:3] + (a,) for a in ("80", "100", "120", "150")]
    print("voice    pitch speed ampl | raw peak dB clipped | pitch Hz | morae/s | char s")
    with tempfile.TemporaryDirectory(prefix="quill-voice-cal-") as work:
        for i, c in enumerate(candidates):
            def one(e):
                raw = os.path.join(work, f"{i}-{e.number}.wav")
                espeak(e.spoken, raw, *c)
                return e, read_wav(raw)

            with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
                results = list(pool.map(one, spoken))
            peak, clipped, pitches, mora_count, talk_s, char_s = 0, 0, [], 0, 0.0, []
            for e, samples in results:
                peak = max(peak, max(abs(v) for v in samples))
                clipped += sum(1 for v in samples if abs(v) >= 32767)
                span = speech_span(samples)
                if e.kind == "char":
                    char_s.append(len(span) / RATE)
                    continue
                pitches.append(median_pitch(span))
                mora_count += morae(e.spoken)
                talk_s += len(span) / RATE - pause_seconds(span)
            print(f"{c[0]:8} {c[1]:>5} {c[2]:>5} {c[3]:>4} | {20 * math.log10(peak / 32768):11.2f}"
                  f" {clipped:7d} | {statistics.median(pitches):8.0f} | {mora_count / talk_s:7.2f} |"
                  f" {statistics.median(char_s):6.3f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    sub = parser.add_subparsers(dest="command", required=True)
    b = sub.add_parser("build")
    b.add_argument("texts")
    b.add_argument("--out", required=True)
    b.add_argument("--manifest")
    b.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1))
    c = sub.add_parser("check")
    c.add_argument("texts")
    c.add_argument("dir")
    f = sub.add_parser("fit")
    f.add_argument("texts")
    f.add_argument("recording")
    f.add_argument("out")
    x = sub.add_parser("phonemes")
    x.add_argument("texts")
    k = sub.add_parser("calibrate")
    k.add_argument("texts")
    k.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1))
    args = parser.parse_args()
    try:
        if args.command == "build":
            build(args)
        elif args.command == "check":
            faults = check(read_table(args.texts), args.dir)
            for f in faults:
                print(f, file=sys.stderr)
            print(f"{len(faults)} fault(s)" if faults else "voice pack: every file passed")
            return 1 if faults else 0
        elif args.command == "fit":
            with tempfile.TemporaryDirectory(prefix="quill-voice-") as work:
                peak, rms, length = finish(args.recording, args.out, read_table(args.texts).settings,
                                           work, args.recording)
            print(f"{args.out}: {length:.2f} s, peak {peak:.1f} dB, level {rms:.1f} dB")
        elif args.command == "phonemes":
            phonemes(args)
        else:
            calibrate(args)
    except PackError as err:
        print(f"voice_pack.py: {err}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
