#!/usr/bin/python3
"""Checks the generated assets: every path in tools/asset_paths.txt exists and decodes.

    /usr/bin/python3 tools/check_assets.py

- PNG pictures open and decode; GIFs have more than one frame and loop forever.
- MP3 sounds are decoded by ffprobe as MP3 with a duration above zero.
- Fonts start with a TrueType/OpenType signature and name a family.
- fonts/fonts.json maps every family the client uses to a bundled file.
- The wheel pictures put the expected pocket colour at each pocket's angle
  (tools/asset_layouts.json, written by the generator), which pins their order and direction.
- No file under assets/ is missing from the listing (a stale file would ship unnoticed).

Prints one line per failure and a closing "N passed, N failed" line; exits 1 on any failure.
"""

import json
import math
import os
import subprocess
import sys

from PIL import Image, ImageSequence

TOOLS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(TOOLS)

FONT_FAMILIES = [
    "roboto", "roboto_light", "lora_semi_bold", "lora_bold", "lora_variable", "lato_bold",
    "garamond", "digital", "japanese", "medium", "Aclonica", "Poppins",
]
FONT_SIGNATURES = (b"\x00\x01\x00\x00", b"OTTO", b"true")


class Checker:
    def __init__(self):
        self.passed = 0
        self.failures = []

    def check(self, ok, what):
        if ok:
            self.passed += 1
        else:
            self.failures.append(what)
        return ok


def check_png(path):
    with Image.open(path) as im:
        if im.format != "PNG":
            return f"not a PNG ({im.format})"
        im.load()
        if im.width < 2 or im.height < 2:
            return f"too small: {im.size}"
    return None


def check_gif(path):
    with Image.open(path) as im:
        if im.format != "GIF":
            return f"not a GIF ({im.format})"
        frames = 0
        for frame in ImageSequence.Iterator(im):
            frame.load()
            frames += 1
        if frames < 2:
            return f"{frames} frame(s); an animation needs more than one"
        if im.info.get("loop") != 0:
            return f"does not loop forever (loop={im.info.get('loop')})"
    return None


def check_mp3(path):
    r = subprocess.run(
        ["ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries", "stream=codec_name:format=duration",
         "-of", "json", path],
        capture_output=True,
        text=True,
    )
    if r.returncode != 0:
        return f"ffprobe failed: {r.stderr.strip()}"
    info = json.loads(r.stdout or "{}")
    streams = info.get("streams") or []
    if not streams or streams[0].get("codec_name") != "mp3":
        return f"no MP3 audio stream: {streams}"
    duration = float((info.get("format") or {}).get("duration") or 0)
    if duration <= 0:
        return "duration is zero"
    # decode it fully: a broken frame shows up here, not in the header
    r = subprocess.run(["ffmpeg", "-v", "error", "-nostdin", "-i", path, "-f", "null", "-"], capture_output=True, text=True)
    if r.returncode != 0 or r.stderr.strip():
        return f"does not decode cleanly: {r.stderr.strip()[:200]}"
    return None


def check_font(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] not in FONT_SIGNATURES:
        return f"no TrueType/OpenType signature ({data[:4]!r})"
    if b"name" not in data[12: 12 + 16 * 64]:
        return "no name table"
    return None


def check_text(path):
    return None if os.path.getsize(path) > 0 else "empty file"


def check_json(path):
    with open(path, encoding="utf-8") as f:
        json.load(f)
    return None


CHECKS = {".png": check_png, ".gif": check_gif, ".mp3": check_mp3, ".ttf": check_font, ".otf": check_font,
          ".json": check_json, ".txt": check_text, ".copyright": check_text}


def check_fonts_json(c):
    path = os.path.join(ROOT, "assets/fonts/fonts.json")
    if not c.check(os.path.exists(path), "assets/fonts/fonts.json: missing"):
        return
    with open(path, encoding="utf-8") as f:
        mapping = json.load(f)
    for family in FONT_FAMILIES:
        rel = mapping.get(family)
        ok = isinstance(rel, str) and os.path.isfile(os.path.join(ROOT, "assets", rel))
        c.check(ok, f"assets/fonts/fonts.json: family {family!r} has no bundled file ({rel!r})")


def check_wheels(c):
    path = os.path.join(TOOLS, "asset_layouts.json")
    if not c.check(os.path.exists(path), "tools/asset_layouts.json: missing"):
        return
    with open(path, encoding="utf-8") as f:
        layouts = json.load(f)
    for rel, wheel in layouts.get("wheels", {}).items():
        with Image.open(os.path.join(ROOT, rel)) as im:
            im = im.convert("RGBA").convert("RGB")
        cx, cy = im.width / 2, im.height / 2
        radius = wheel["sample_radius"] * im.width / 2
        wrong = []
        for k, pocket in enumerate(wheel["pockets"]):
            a = math.radians(pocket["angle"])
            x, y = cx + radius * math.sin(a), cy - radius * math.cos(a)
            got = im.getpixel((int(round(x)), int(round(y))))
            want = pocket["rgb"]
            if math.dist(got, want) > 45:
                wrong.append(f"pocket {k}: {got} instead of {tuple(want)}")
        c.check(not wrong, f"{rel}: pocket colours out of order: " + "; ".join(wrong[:4]))


def main():
    c = Checker()
    listing = os.path.join(TOOLS, "asset_paths.txt")
    with open(listing, encoding="utf-8") as f:
        paths = [line.strip() for line in f if line.strip()]
    c.check(paths == sorted(paths), "tools/asset_paths.txt: not sorted")
    for rel in paths:
        path = os.path.join(ROOT, rel)
        if not c.check(os.path.isfile(path), f"{rel}: missing"):
            continue
        ext = os.path.splitext(rel)[1].lower()
        fn = CHECKS.get(ext)
        if not c.check(fn is not None, f"{rel}: no check for {ext} files"):
            continue
        try:
            problem = fn(path)
        except Exception as e:  # a file that makes a decoder throw is broken
            problem = f"{type(e).__name__}: {e}"
        c.check(problem is None, f"{rel}: {problem}")

    listed = set(paths)
    for dirpath, _, files in os.walk(os.path.join(ROOT, "assets")):
        for name in files:
            rel = os.path.relpath(os.path.join(dirpath, name), ROOT).replace(os.sep, "/")
            c.check(rel in listed, f"{rel}: not in tools/asset_paths.txt (stale or hand-made file)")

    check_fonts_json(c)
    check_wheels(c)

    for failure in c.failures:
        print("FAIL", failure)
    print(f"{c.passed} passed, {len(c.failures)} failed")
    return 1 if c.failures else 0


if __name__ == "__main__":
    sys.exit(main())
