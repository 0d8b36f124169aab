"""SE0..SE4: the effect sounds, synthesised from data/ui/effects.json as
22 050 Hz 16-bit mono PCM. Glassy partials with exponential decay, raised-cosine
edges so no sound starts or ends with a click, equal loudness for the four
main effects."""
import json
import struct

import numpy as np

from uiart_common import data_path


def _bandpassed_noise(n, rate, low, high, seed):
    rng = np.random.default_rng(seed)
    white = rng.standard_normal(n)
    spectrum = np.fft.rfft(white)
    freqs = np.fft.rfftfreq(n, 1.0 / rate)
    spectrum[(freqs < low) | (freqs > high)] = 0
    out = np.fft.irfft(spectrum, n)
    peak = np.max(np.abs(out)) or 1.0
    return out / peak


def synthesise(effect, rate):
    n = int(round(rate * effect["ms"] / 1000.0))
    t = np.arange(n) / rate
    out = np.zeros(n)
    partials = effect.get("partials", [[1.0, 1.0]])
    attack = effect.get("attack_ms", 1.0) / 1000.0
    for note in effect.get("notes", []):
        start = note["at_ms"] / 1000.0
        tt = t - start
        on = tt >= 0
        f0 = note["freq"]
        f1 = note.get("glide_to", f0)
        dur = max(t[-1] - start, 1e-3)
        # frequency glides exponentially over the note's life; phase is its integral
        k = np.log(f1 / f0) / dur if f1 != f0 else 0.0
        if k:
            phase_base = f0 * (np.exp(k * np.clip(tt, 0, None)) - 1.0) / k
        else:
            phase_base = f0 * np.clip(tt, 0, None)
        env = np.exp(-np.clip(tt, 0, None) / (note["decay_ms"] / 1000.0))
        env *= np.clip(tt / attack, 0, 1) if attack > 0 else 1.0
        for ratio, amp in partials:
            # higher partials fade faster, as on struck glass
            penv = env ** (1.0 + 0.6 * (ratio - 1.0))
            out += on * note["amp"] * amp * penv * np.sin(2 * np.pi * ratio * phase_base)
    noise = effect.get("noise")
    if noise:
        nz = _bandpassed_noise(n, rate, noise["band_hz"][0], noise["band_hz"][1], noise["seed"])
        out += noise["amp"] * nz * np.exp(-t / (noise["decay_ms"] / 1000.0))
    return out


def loudness(x, rate):
    """RMS of the loudest 50 ms window."""
    win = max(1, int(rate * 0.05))
    if len(x) <= win:
        return float(np.sqrt(np.mean(x ** 2)))
    c = np.concatenate([[0.0], np.cumsum(x ** 2)])
    rms = np.sqrt((c[win:] - c[:-win]) / win)
    return float(rms.max())


def finish(x, rate, level, peak_limit, edge_ms, release_ms):
    cur = loudness(x, rate) or 1.0
    x = x * (level / cur)
    peak = np.max(np.abs(x))
    if peak > peak_limit:
        x *= peak_limit / peak
    edge = min(int(rate * edge_ms / 1000.0), len(x) // 2)
    if edge > 0:
        ramp = 0.5 - 0.5 * np.cos(np.linspace(0, np.pi, edge))
        x[:edge] *= ramp
        x[-edge:] *= ramp[::-1]
    # a gentle release, so a tail cut at the sound's fixed length fades out
    rel = min(int(rate * release_ms / 1000.0), len(x) // 3)
    if rel > edge:
        x[-rel:] *= 0.5 + 0.5 * np.cos(np.linspace(0, np.pi, rel))
    x[0] = 0.0
    x[-1] = 0.0
    return np.round(x * 32767).astype("<i2")


def wav(samples, rate):
    data = samples.tobytes()
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate * 2, 2, 16)
    return (b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(data)) + b"WAVE" +
            b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" +
            struct.pack("<I", len(data)) + data)


def build(source_dir):
    with open(data_path(source_dir, "effects.json"), encoding="utf-8") as f:
        cfg = json.load(f)
    rate = cfg["rate"]
    out = []
    for name in sorted(cfg["effects"]):
        effect = cfg["effects"][name]
        raw = synthesise(effect, rate)
        level = cfg["loudness"] * effect.get("gain", 1.0)
        samples = finish(raw, rate, level, cfg["peak_limit"], cfg["edge_ms"],
                         effect.get("release_ms", cfg["release_ms"]))
        out.append((name, "WAV", wav(samples, rate)))
    return out
