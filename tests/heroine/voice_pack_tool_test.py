#!/usr/bin/env python3
"""The voice-pack tool: the texts file's rules, the pack check on small made-up
files, and a small pack spoken for real (trimmed ends, kept pauses, the level).

usage: voice_pack_tool_test.py PATH_TO_VOICE_PACK_PY
"""
import math
import os
import shutil
import sys
import tempfile
import unittest
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(sys.argv[1])))
import voice_pack as vp  # noqa: E402

HEADER = "@voice ja+f4\n@pitch 75\n@speed 190\n@amplitude 60\n@level -20\n@ceiling -1\n"


def write_texts(folder, body, header=HEADER):
    path = os.path.join(folder, "voices.tsv")
    with open(path, "w", encoding="utf-8") as f:
        f.write(header + body)
    return path


def write_wav(path, seconds, amplitude, rate=vp.RATE, channels=1):
    """A 440 Hz tone (amplitude 0 for silence)."""
    n = int(seconds * rate)
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        frames = bytearray()
        for i in range(n):
            v = int(amplitude * 32767 * math.sin(2 * math.pi * 440 * i / rate))
            frames += v.to_bytes(2, "little", signed=True) * channels
        w.writeframes(bytes(frames))


def quiet_runs(samples, threshold_db=-45.0):
    """Seconds quiet at the start, at the end, and the longest quiet run inside."""
    limit = 32768 * 10 ** (threshold_db / 20)
    loud = [i for i, s in enumerate(samples) if abs(s) > limit]
    inside, last = 0, loud[0]
    for i in loud[1:]:
        inside = max(inside, i - last)
        last = i
    return loud[0] / vp.RATE, (len(samples) - 1 - loud[-1]) / vp.RATE, inside / vp.RATE


class TextsTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.dir)

    def test_a_faulty_texts_file_is_refused_with_its_line(self):
        cases = [
            ("0\tchar\t空\t\tkanji, no phonetic spelling\n", "phonetic spelling"),
            ("0\tchar\tＡ\t\tfull-width letter, not kana\n", "phonetic spelling"),
            ("0\tchar\tあ\t\tone\n0\tchar\tい\t\tagain\n", "again"),
            ("0\tword\tあ\t\tno such kind\n", "unknown kind"),
            ("0\tchar\tあ\tnote without phonetic column\n", "columns"),
            ("999\tchar\tあ\t\tbeyond the names\n", "no file name"),
        ]
        for body, message in cases:
            with self.subTest(body=body):
                with self.assertRaisesRegex(vp.PackError, message):
                    vp.read_table(write_texts(self.dir, body))
        with self.assertRaisesRegex(vp.PackError, "@level"):
            vp.read_table(write_texts(self.dir, "0\tchar\tあ\t\tok\n",
                                      HEADER.replace("@level -20\n", "")))

    def test_pauses_become_breaks(self):
        self.assertEqual(vp.ssml("あ{450}い"), '<speak>あ<break time="450ms"/>い</speak>')


class CheckTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.dir)

    def test_each_fault_of_a_file_is_found(self):
        # A tone at amplitude a has an RMS level of 20 log10(a / sqrt 2) dB.
        at_level = 10 ** (-20 / 20) * math.sqrt(2)
        files = {
            0: dict(seconds=0.3, amplitude=at_level),  # good
            1: dict(seconds=0.3, amplitude=0),  # silent
            2: dict(seconds=0.3, amplitude=at_level / 2),  # 6 dB low
            3: dict(seconds=2.5, amplitude=at_level),  # too long for a character
            4: dict(seconds=0.3, amplitude=at_level, rate=44100),  # wrong rate
            5: dict(seconds=0.3, amplitude=at_level, channels=2),  # stereo
        }
        body = "".join(f"{v}\tchar\tあ\t\tcase {v}\n" for v in list(files) + [6])  # 6 is missing
        table = vp.read_table(write_texts(self.dir, body))
        for v, wav in files.items():
            write_wav(os.path.join(self.dir, vp.voice_file_name(v)), **wav)
        faults = vp.check(table, self.dir)
        found = {}
        for f in faults:
            v = int(f.split(":")[0].split()[1])
            found[v] = found.get(v, "") + f + "\n"
        self.assertNotIn(0, found, faults)
        self.assertIn("silent", found[1])
        self.assertIn("level", found[2])
        self.assertIn("lasts", found[3])
        self.assertIn("44100 Hz", found[4])
        self.assertIn("2 channel", found[5])
        self.assertIn(6, found)


@unittest.skipUnless(shutil.which("espeak-ng") and shutil.which("sox"), "espeak-ng and sox")
class BuildTest(unittest.TestCase):
    def test_a_small_pack_is_trimmed_levelled_and_keeps_its_pauses(self):
        work = tempfile.mkdtemp()
        try:
            texts = write_texts(work, "-3\tshort\tはい。{400}どうぞ。\t\ta pause inside\n"
                                      "72\tchar\tあ\t\ta kana\n")
            out = os.path.join(work, "pack")

            class Args:
                pass

            args = Args()
            args.texts, args.out, args.manifest, args.jobs = texts, out, None, 2
            vp.build(args)
            self.assertEqual(sorted(os.listdir(out)), ["z073.wav", "z98.wav"])
            for name in ("z073.wav", "z98.wav"):
                samples = vp.read_wav(os.path.join(out, name))
                peak, level, _ = vp.measure(samples)
                self.assertAlmostEqual(level, -20, delta=0.1, msg=name)
                self.assertLess(peak, -1, name)
                start, end, inside = quiet_runs(samples)
                self.assertLess(start, 0.02, f"{name} starts with {start:.3f} s of silence")
                self.assertLess(end, 0.02, f"{name} ends with {end:.3f} s of silence")
                if name == "z98.wav":
                    self.assertGreater(inside, 0.2, "the pause inside is kept")
        finally:
            shutil.rmtree(work)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
