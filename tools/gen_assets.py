#!/usr/bin/python3
"""Regenerates every asset of the Kavra Games client under assets/.

Run from anywhere with Debian's interpreter (it needs python3-pil):

    /usr/bin/python3 tools/gen_assets.py

Everything is drawn from code with fixed seeds, so two runs give the same files. Sounds are
synthesised here and encoded to MP3 with ffmpeg; fonts are copied from Debian font packages
together with their licences. The output is committed, so building the client never needs this
script. tools/README.md lists the packages it reads from.
"""

import array
import json
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave
import zlib

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

TOOLS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(TOOLS)
ASSETS = os.path.join(ROOT, "assets")

LANCZOS = Image.Resampling.LANCZOS

# --------------------------------------------------------------------------------------------
# Fonts used to draw labels into pictures (not the bundled ones; those are copied further down).
# --------------------------------------------------------------------------------------------
SYSFONTS = "/usr/share/fonts/truetype"
DRAW_FONTS = {
    "bold": f"{SYSFONTS}/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf",
    "black": f"{SYSFONTS}/roboto/unhinted/RobotoTTF/Roboto-Black.ttf",
    "medium": f"{SYSFONTS}/roboto/unhinted/RobotoTTF/Roboto-Medium.ttf",
    "serif": f"{SYSFONTS}/vollkorn/Vollkorn-Black.ttf",
    "display": f"{SYSFONTS}/comfortaa/Comfortaa-Bold.ttf",
    "script": f"{SYSFONTS}/leckerli-one/LeckerliOne-Regular.ttf",
    "lato": f"{SYSFONTS}/lato/Lato-Black.ttf",
    "symbols": f"{SYSFONTS}/dejavu/DejaVuSans-Bold.ttf",
}
_font_cache = {}


def font(key, size):
    size = max(1, int(round(size)))
    k = (key, size)
    if k not in _font_cache:
        _font_cache[k] = ImageFont.truetype(DRAW_FONTS[key], size)
    return _font_cache[k]


def seeded(name):
    """A random generator whose seed depends only on the asset's name."""
    return random.Random(zlib.crc32(name.encode("utf-8")))


# --------------------------------------------------------------------------------------------
# Colours
# --------------------------------------------------------------------------------------------
WHITE = (255, 255, 255)
BLACK = (18, 18, 22)
GOLD = (246, 196, 66)
GOLD_L = (255, 234, 150)
GOLD_D = (160, 110, 20)
RED = (206, 20, 40)
RED_D = (110, 8, 20)
GREEN = (16, 150, 66)
GREEN_D = (6, 78, 34)
NAVY = (14, 26, 70)
BLUE = (30, 90, 200)
PURPLE = (86, 26, 130)
ORANGE = (240, 130, 20)
BROWN = (62, 39, 35)


def rgba(c, a=255):
    return (c[0], c[1], c[2], a) if len(c) == 3 else c


def _opq(*cols):
    cols = [c for c in cols if c is not None]
    return bool(cols) and all(len(c) == 3 or c[3] == 255 for c in cols)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def shade(c, f):
    """f < 1 darkens, f > 1 lightens towards white."""
    if f <= 1:
        return tuple(int(v * f) for v in c[:3])
    return mix(c[:3], WHITE, min(1.0, f - 1))


# --------------------------------------------------------------------------------------------
# A supersampled RGBA canvas. Coordinates are in final pixels; drawing happens at ss times the
# size and is scaled down at the end, which gives smooth edges. Every primitive is drawn on its
# own layer and alpha-composited, so translucent colours blend as expected.
# --------------------------------------------------------------------------------------------
class Pic:
    def __init__(self, w, h, ss=3, bg=(0, 0, 0, 0)):
        self.w, self.h, self.ss = int(w), int(h), ss
        self.im = Image.new("RGBA", (self.w * ss, self.h * ss), rgba(bg))

    # geometry helpers
    def _b(self, box):
        s = self.ss
        return [box[0] * s, box[1] * s, box[2] * s, box[3] * s]

    def _p(self, pts):
        s = self.ss
        return [(x * s, y * s) for x, y in pts]

    def _layer(self, bbox, fn, pad=4, opaque=False):
        """Draws fn(draw, dx, dy) on a layer covering bbox (already scaled) and composites it.
        Opaque shapes need no blending and are drawn straight onto the canvas."""
        if opaque:
            fn(ImageDraw.Draw(self.im), 0, 0)
            return
        W, H = self.im.size
        x0 = max(0, int(math.floor(bbox[0])) - pad)
        y0 = max(0, int(math.floor(bbox[1])) - pad)
        x1 = min(W, int(math.ceil(bbox[2])) + pad)
        y1 = min(H, int(math.ceil(bbox[3])) + pad)
        if x1 <= x0 or y1 <= y0:
            return
        layer = Image.new("RGBA", (x1 - x0, y1 - y0), (0, 0, 0, 0))
        fn(ImageDraw.Draw(layer), -x0, -y0)
        self.im.alpha_composite(layer, (x0, y0))

    @staticmethod
    def _shift_box(b, dx, dy):
        return [b[0] + dx, b[1] + dy, b[2] + dx, b[3] + dy]

    @staticmethod
    def _shift_pts(pts, dx, dy):
        return [(x + dx, y + dy) for x, y in pts]

    # primitives
    def rrect(self, box, r, fill=None, outline=None, width=0):
        b = self._b(box)
        w = int(round(width * self.ss))
        rr = max(0, r * self.ss)
        self._layer(
            b,
            lambda d, dx, dy: d.rounded_rectangle(
                self._shift_box(b, dx, dy),
                radius=rr,
                fill=rgba(fill) if fill else None,
                outline=rgba(outline) if outline else None,
                width=w,
            ),
            opaque=_opq(fill, outline),
        )

    def rect(self, box, fill=None, outline=None, width=0):
        self.rrect(box, 0, fill, outline, width)

    def ellipse(self, box, fill=None, outline=None, width=0):
        b = self._b(box)
        w = int(round(width * self.ss))
        self._layer(
            b,
            lambda d, dx, dy: d.ellipse(
                self._shift_box(b, dx, dy),
                fill=rgba(fill) if fill else None,
                outline=rgba(outline) if outline else None,
                width=w,
            ),
            opaque=_opq(fill, outline),
        )

    def circle(self, c, r, fill=None, outline=None, width=0):
        self.ellipse((c[0] - r, c[1] - r, c[0] + r, c[1] + r), fill, outline, width)

    def polygon(self, pts, fill=None, outline=None, width=0):
        P = self._p(pts)
        xs = [x for x, _ in P]
        ys = [y for _, y in P]
        w = int(round(width * self.ss))
        self._layer(
            [min(xs), min(ys), max(xs), max(ys)],
            lambda d, dx, dy: d.polygon(
                self._shift_pts(P, dx, dy),
                fill=rgba(fill) if fill else None,
                outline=rgba(outline) if outline else None,
                width=max(w, 1) if outline else 0,
            ),
            pad=w + 4,
            opaque=_opq(fill, outline),
        )

    def line(self, pts, fill, width=1, joint="curve"):
        P = self._p(pts)
        xs = [x for x, _ in P]
        ys = [y for _, y in P]
        w = max(1, int(round(width * self.ss)))
        self._layer(
            [min(xs), min(ys), max(xs), max(ys)],
            lambda d, dx, dy: d.line(self._shift_pts(P, dx, dy), fill=rgba(fill), width=w, joint=joint),
            pad=w + 4,
            opaque=_opq(fill),
        )

    def pieslice(self, c, r, start, end, fill=None, outline=None, width=0):
        """start and end in degrees clockwise from straight up."""
        b = self._b((c[0] - r, c[1] - r, c[0] + r, c[1] + r))
        w = int(round(width * self.ss))
        self._layer(
            b,
            lambda d, dx, dy: d.pieslice(
                self._shift_box(b, dx, dy),
                start - 90,
                end - 90,
                fill=rgba(fill) if fill else None,
                outline=rgba(outline) if outline else None,
                width=w,
            ),
            opaque=_opq(fill, outline),
        )

    def arc(self, c, r, start, end, fill, width):
        b = self._b((c[0] - r, c[1] - r, c[0] + r, c[1] + r))
        w = max(1, int(round(width * self.ss)))
        self._layer(
            b,
            lambda d, dx, dy: d.arc(self._shift_box(b, dx, dy), start - 90, end - 90, fill=rgba(fill), width=w),
            opaque=_opq(fill),
        )

    def text(
        self,
        xy,
        txt,
        key="black",
        size=20,
        fill=WHITE,
        anchor="mm",
        stroke=0,
        stroke_fill=BLACK,
        max_w=None,
        max_h=None,
        spacing=0.15,
        shadow=None,
    ):
        """Draws (multi-line) text centred on xy; shrinks it to fit max_w/max_h."""
        size = fit_size(txt, key, size, max_w, max_h, stroke)
        f = font(key, size * self.ss)
        sw = int(round(stroke * self.ss))
        x, y = xy[0] * self.ss, xy[1] * self.ss
        kw = dict(font=f, anchor=anchor, align="center", spacing=int(size * spacing * self.ss))
        bb = ImageDraw.Draw(Image.new("L", (1, 1))).multiline_textbbox((x, y), txt, stroke_width=sw, **kw)
        if shadow:
            ox, oy, col, blur = shadow
            layer = Image.new("RGBA", self.im.size, (0, 0, 0, 0))
            ImageDraw.Draw(layer).multiline_text(
                (x + ox * self.ss, y + oy * self.ss), txt, fill=rgba(col), stroke_width=sw, stroke_fill=rgba(col), **kw
            )
            if blur:
                layer = layer.filter(ImageFilter.GaussianBlur(blur * self.ss))
            self.im.alpha_composite(layer)
        self._layer(
            bb,
            lambda d, dx, dy: d.multiline_text(
                (x + dx, y + dy), txt, fill=rgba(fill), stroke_width=sw, stroke_fill=rgba(stroke_fill), **kw
            ),
            pad=8,
        )
        return size

    # fills
    def gradient(self, box, c1, c2, r=0, vertical=True, mask=None):
        """Fills a (rounded) box with a linear gradient from c1 to c2 (top->bottom or left->right)."""
        b = [int(round(v)) for v in self._b(box)]
        w, h = max(1, b[2] - b[0]), max(1, b[3] - b[1])
        g = Image.linear_gradient("L")
        if not vertical:
            g = g.rotate(90, expand=True).transpose(Image.Transpose.FLIP_LEFT_RIGHT)
        g = g.resize((w, h), LANCZOS)
        a = Image.new("RGBA", (w, h), rgba(c1))
        bimg = Image.new("RGBA", (w, h), rgba(c2))
        grad = Image.composite(bimg, a, g)
        if mask is None:
            mask = Image.new("L", (w, h), 0)
            ImageDraw.Draw(mask).rounded_rectangle([0, 0, w - 1, h - 1], radius=r * self.ss, fill=255)
        alpha = ImageChops.multiply(grad.getchannel("A"), mask)
        grad.putalpha(alpha)
        self._paste_raw(grad, b[0], b[1])

    def radial(self, box, inner, outer, ellipse_mask=False, power=1.0):
        """Radial gradient, inner colour in the centre of box, outer at its edge."""
        b = [int(round(v)) for v in self._b(box)]
        w, h = max(1, b[2] - b[0]), max(1, b[3] - b[1])
        g = Image.radial_gradient("L").resize((w, h), LANCZOS)
        if power != 1.0:
            g = g.point(lambda v: int(255 * min(1.0, (v / 255.0)) ** power))
        a = Image.new("RGBA", (w, h), rgba(inner))
        bimg = Image.new("RGBA", (w, h), rgba(outer))
        grad = Image.composite(bimg, a, g)
        if ellipse_mask:
            m = Image.new("L", (w, h), 0)
            ImageDraw.Draw(m).ellipse([0, 0, w - 1, h - 1], fill=255)
            grad.putalpha(ImageChops.multiply(grad.getchannel("A"), m))
        self._paste_raw(grad, b[0], b[1])

    def _paste_raw(self, img, x, y):
        W, H = self.im.size
        sx0, sy0 = max(0, -x), max(0, -y)
        x0, y0 = max(0, x), max(0, y)
        x1, y1 = min(W, x + img.width), min(H, y + img.height)
        if x1 <= x0 or y1 <= y0:
            return
        crop = img.crop((sx0, sy0, sx0 + (x1 - x0), sy0 + (y1 - y0)))
        self.im.alpha_composite(crop, (x0, y0))

    def paste(self, img, center, size=None, angle=0.0):
        """Pastes an RGBA picture (final-pixel units) centred at center; angle clockwise degrees."""
        if size is not None:
            img = img.resize((max(1, int(size[0] * self.ss)), max(1, int(size[1] * self.ss))), LANCZOS)
        elif self.ss != 1:
            img = img.resize((img.width * self.ss, img.height * self.ss), LANCZOS)
        if angle:
            img = img.rotate(-angle, resample=Image.Resampling.BICUBIC, expand=True)
        x = int(round(center[0] * self.ss - img.width / 2))
        y = int(round(center[1] * self.ss - img.height / 2))
        self._paste_raw(img, x, y)

    def glow(self, draw_fn, blur, strength=1):
        """Runs draw_fn on a scratch canvas, blurs it and composites it under-the-hood (a halo)."""
        scratch = Pic(self.w, self.h, self.ss)
        draw_fn(scratch)
        g = scratch.im.filter(ImageFilter.GaussianBlur(blur * self.ss))
        for _ in range(strength):
            self.im.alpha_composite(g)

    def rot_text(self, center, txt, key, size, angle, fill=WHITE, stroke=0, stroke_fill=BLACK, max_w=None, max_h=None):
        """Text centred on center, turned clockwise by angle degrees (its top facing outwards)."""
        size = fit_size(txt, key, size, max_w, max_h, stroke)
        f = font(key, size * self.ss)
        sw = int(round(stroke * self.ss))
        d = ImageDraw.Draw(Image.new("L", (1, 1)))
        bb = d.textbbox((0, 0), txt, font=f, anchor="mm", stroke_width=sw)
        w, h = bb[2] - bb[0] + 8, bb[3] - bb[1] + 8
        t = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        ImageDraw.Draw(t).text((w / 2, h / 2), txt, font=f, anchor="mm", fill=rgba(fill), stroke_width=sw, stroke_fill=rgba(stroke_fill))
        if angle:
            t = t.rotate(-angle, resample=Image.Resampling.BICUBIC, expand=True)
        self._paste_raw(t, int(round(center[0] * self.ss - t.width / 2)), int(round(center[1] * self.ss - t.height / 2)))

    def final(self):
        if self.ss == 1:
            return self.im.copy()
        return self.im.resize((self.w, self.h), LANCZOS)


def fit_size(txt, key, size, max_w=None, max_h=None, stroke=0):
    """Largest size <= size at which txt fits into max_w x max_h."""
    if not max_w and not max_h:
        return size
    d = ImageDraw.Draw(Image.new("L", (1, 1)))
    s = size
    while s > 4:
        f = font(key, s)
        bb = d.multiline_textbbox((0, 0), txt, font=f, stroke_width=int(stroke), spacing=int(s * 0.15), align="center")
        if (not max_w or bb[2] - bb[0] <= max_w) and (not max_h or bb[3] - bb[1] <= max_h):
            return s
        s -= 1
    return s


def star_points(c, r_out, r_in, n=5, rot=0.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot) + math.pi * i / n
        pts.append((c[0] + r * math.sin(a), c[1] - r * math.cos(a)))
    return pts


def polar(c, r, deg):
    """Point at radius r and angle deg clockwise from straight up."""
    a = math.radians(deg)
    return (c[0] + r * math.sin(a), c[1] - r * math.cos(a))


# --------------------------------------------------------------------------------------------
# Output
# --------------------------------------------------------------------------------------------
GENERATED = []


def out_path(rel):
    assert rel.startswith("assets/"), rel
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    GENERATED.append(rel)
    return path


def save_png(img, rel, palette=True, colors=256):
    """Saves a picture; palette pictures (libimagequant, with alpha) keep the repository small."""
    path = out_path(rel)
    if img.mode != "RGBA":
        img = img.convert("RGBA")
    if palette:
        q = img.quantize(colors=colors, method=Image.Quantize.LIBIMAGEQUANT, dither=Image.Dither.FLOYDSTEINBERG)
        q.save(path, optimize=True)
    else:
        if img.getchannel("A").getextrema() == (255, 255):
            img = img.convert("RGB")
        img.save(path, optimize=True, compress_level=9)


def gif_frame(img, transparent):
    """RGBA -> palette frame; with transparent, index 255 is fully transparent."""
    if not transparent:
        return img.convert("RGB").quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    alpha = img.getchannel("A")
    bg = Image.new("RGBA", img.size, (0, 0, 0, 255))
    flat = Image.alpha_composite(bg, img).convert("RGB")
    p = flat.quantize(colors=255, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    pal = p.getpalette()[: 255 * 3]
    pal += [255, 0, 255]
    p.putpalette(pal)
    hole = alpha.point(lambda v: 255 if v < 110 else 0)
    p.paste(255, (0, 0), hole)
    p.info["transparency"] = 255
    return p


def save_gif(frames, rel, duration=100, transparent=True):
    assert len(frames) > 1
    path = out_path(rel)
    pf = [gif_frame(f, transparent) for f in frames]
    kw = dict(save_all=True, append_images=pf[1:], duration=duration, loop=0, optimize=False)
    if transparent:
        kw.update(transparency=255, disposal=2)
    pf[0].save(path, **kw)


# --------------------------------------------------------------------------------------------
# Reusable pieces
# --------------------------------------------------------------------------------------------
def framed_panel(w, h, top, bottom, border=GOLD, border2=GOLD_D, r=None, bw=None, ss=2, inner_line=True, alpha=255):
    """A rounded panel with a gradient body and a two-tone gold frame; interior left plain for text."""
    r = r if r is not None else min(w, h) * 0.08
    bw = bw if bw is not None else max(3, min(w, h) * 0.03)
    p = Pic(w, h, ss)
    p.rrect((0, 0, w, h), r, fill=rgba(border2, alpha))
    p.gradient((bw * 0.35, bw * 0.35, w - bw * 0.35, h - bw * 0.35), rgba(GOLD_L, alpha), rgba(border, alpha), r=r * 0.95)
    p.gradient((bw, bw, w - bw, h - bw), rgba(top, alpha), rgba(bottom, alpha), r=max(1, r - bw * 0.8))
    if inner_line:
        m = bw * 1.7
        p.rrect((m, m, w - m, h - m), max(1, r - m), outline=rgba(border, 150), width=max(1.0, bw * 0.18))
    return p


def glossy_button(w, h, c_top, c_bot, label=None, key="black", text=WHITE, r=None, border=GOLD, ss=3, size=None, stroke=None):
    r = h / 2 if r is None else r
    p = Pic(w, h, ss)
    bw = max(2, h * 0.06)
    p.rrect((0, 0, w, h), r, fill=shade(border, 0.55))
    p.gradient((bw * 0.4, bw * 0.4, w - bw * 0.4, h - bw * 0.4), GOLD_L, border, r=r)
    p.gradient((bw, bw, w - bw, h - bw), c_top, c_bot, r=max(1, r - bw))
    # top highlight
    p.rrect((bw * 2, bw * 1.5, w - bw * 2, h * 0.48), max(1, r - bw * 2), fill=(255, 255, 255, 55))
    if label:
        size = size or h * 0.5
        p.text(
            (w / 2, h / 2 + h * 0.02),
            label,
            key,
            size,
            fill=text,
            stroke=stroke if stroke is not None else max(1, h * 0.03),
            stroke_fill=shade(c_bot, 0.4),
            max_w=w - r * 0.9 - bw * 4,
            max_h=h * 0.62,
            shadow=(0, h * 0.03, (0, 0, 0, 140), h * 0.02),
        )
    return p


def plain_button_bg(w, h, c_top, c_bot, r=None, border=GOLD, ss=3, corners=None):
    """Button background with no label (the client draws the text on it)."""
    r = h / 2 if r is None else r
    p = glossy_button(w, h, c_top, c_bot, None, r=r, border=border, ss=ss)
    img = p.final()
    if corners:
        # square off the corners that should not be rounded: redraw as a straight-edged box
        q = Pic(w, h, ss)
        bw = max(2, h * 0.06)
        left_round = "left" in corners
        right_round = "right" in corners
        ext = r + 2
        box = (-ext if not left_round else 0, 0, w + ext if not right_round else w, h)
        q.rrect(box, r, fill=shade(border, 0.55))
        q.gradient((box[0] + bw * 0.4, bw * 0.4, box[2] - bw * 0.4, h - bw * 0.4), GOLD_L, border, r=r)
        q.gradient((box[0] + bw, bw, box[2] - bw, h - bw), c_top, c_bot, r=max(1, r - bw))
        q.rrect((box[0] + bw * 2, bw * 1.5, box[2] - bw * 2, h * 0.48), max(1, r - bw * 2), fill=(255, 255, 255, 55))
        # frame the straight ends
        if not left_round:
            q.rect((0, 0, bw, h), fill=border)
        if not right_round:
            q.rect((w - bw, 0, w, h), fill=border)
        img = q.final()
    return img


def chip(size, colour, label=None, glow=None, border=None, ss=4, label_colour=WHITE, inlay=None, key="black"):
    """A casino chip seen from above: rim with edge spots, dashed inner ring, optional value."""
    p = Pic(size, size, ss)
    c = (size / 2, size / 2)
    R = size / 2
    if glow:
        # the selected chip: a bright halo and ring around a slightly smaller chip
        R = size * 0.40
        p.glow(lambda q: q.circle(c, R * 1.16, fill=glow), blur=size * 0.05, strength=3)
        p.circle(c, R * 1.12, fill=(255, 255, 255))
        p.circle(c, R * 1.06, fill=glow)
    if border:
        p.circle(c, R, fill=border)
        R = R * 0.9
    p.circle(c, R, fill=shade(colour, 0.55))
    p.circle(c, R * 0.96, fill=colour)
    # edge spots
    for i in range(8):
        a = i * 45 + 22.5
        pts = [polar(c, R * 0.96, a - 8), polar(c, R * 0.96, a + 8), polar(c, R * 0.74, a + 10), polar(c, R * 0.74, a - 10)]
        p.polygon(pts, fill=(250, 250, 250))
    p.circle(c, R * 0.70, fill=shade(colour, 0.75))
    for i in range(24):
        a = i * 15
        p.arc(c, R * 0.62, a + 2, a + 9, fill=(255, 255, 255, 200), width=max(1, R * 0.035))
    p.circle(c, R * 0.56, fill=inlay or shade(colour, 0.9))
    # shine
    p.ellipse((c[0] - R * 0.7, c[1] - R * 0.9, c[0] + R * 0.5, c[1] - R * 0.15), fill=(255, 255, 255, 40))
    if label:
        p.text(
            (c[0], c[1] + R * 0.02),
            label,
            key,
            R * 0.62,
            fill=label_colour,
            stroke=max(1, R * 0.06),
            stroke_fill=shade(colour, 0.35),
            max_w=R * 1.0,
            max_h=R * 0.62,
        )
    return p.final()


def sparkle(p, c, r, colour=(255, 255, 255), alpha=255):
    pts = star_points(c, r, r * 0.22, n=4)
    p.polygon(pts, fill=rgba(colour, alpha))
    p.circle(c, r * 0.25, fill=(255, 255, 255, alpha))


# --------------------------------------------------------------------------------------------
# Wheels. Angles are measured in degrees clockwise from straight up in the unturned picture.
# --------------------------------------------------------------------------------------------
POCKET_COLOURS = {"red": (200, 22, 36), "black": (24, 24, 28), "green": (10, 140, 62)}

# Double-zero wheel: pocket k of this list is drawn k pockets clockwise from pocket 0, and
# pocket 0 is centred half a pocket left of straight up (under the ball's resting place).
ROULETTE_WHEEL = [
    ("0", "green"), ("28", "black"), ("9", "red"), ("26", "black"), ("30", "red"), ("11", "black"),
    ("7", "red"), ("20", "black"), ("32", "red"), ("17", "black"), ("5", "red"), ("22", "black"),
    ("34", "red"), ("15", "black"), ("3", "red"), ("24", "black"), ("36", "red"), ("13", "black"),
    ("1", "red"), ("00", "green"), ("27", "red"), ("10", "black"), ("25", "red"), ("29", "black"),
    ("12", "red"), ("8", "black"), ("19", "red"), ("31", "black"), ("18", "red"), ("6", "black"),
    ("21", "red"), ("33", "black"), ("16", "red"), ("4", "black"), ("23", "red"), ("35", "black"),
    ("14", "red"), ("2", "black"),
]

# Single-zero wheel of the 37-number games: 0 at the top, the rest counter-clockwise in this
# order; colours alternate black, red after the zero.
TIMER36_ORDER = [0, 26, 3, 35, 12, 28, 7, 29, 18, 22, 9, 31, 14, 20, 1, 33, 16, 24, 5, 10, 23, 8, 30, 11, 36,
                 13, 27, 6, 34, 17, 25, 2, 21, 4, 19, 15, 32]
TIMER36_WHEEL = [(str(n), "green" if i == 0 else ("black" if i % 2 == 1 else "red")) for i, n in enumerate(TIMER36_ORDER)]
RED_NUMBERS = {1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36}

# Ten-number wheel: 20 sectors, sector k lies k twentieths of a turn counter-clockwise from the
# top and shows the number k mod 10 (each number twice, opposite each other).
ZOZ_COLOURS = [
    (230, 40, 40), (245, 130, 20), (240, 200, 20), (60, 180, 60), (20, 160, 170),
    (40, 100, 220), (120, 60, 210), (210, 50, 170), (140, 90, 40), (70, 70, 80),
]

LAYOUTS = {"wheels": {}}


def roulette_centre(k):
    return (k - 0.5) * 360.0 / 38


def timer36_centre(k):
    return -k * 360.0 / 37


def zoz_centre(k):
    return -k * 360.0 / 20


def draw_wheel(size, labels, colours, centre, rim, rim_light, hub, hub_light, bulbs=False, text_key="black",
               band=(0.56, 0.76, 0.925)):
    """Pockets (inner band, darker) with their numbers in the outer band; a gold fret between
    pockets; a turned hub in the middle."""
    n = len(labels)
    delta = 360.0 / n
    p = Pic(size, size, 2)
    c = (size / 2, size / 2)
    R = size / 2
    r_in, r_mid, r_out = (R * f for f in band)
    p.circle(c, R, fill=shade(rim, 0.6))
    p.radial((0, 0, size, size), rim_light, rim, ellipse_mask=True, power=0.7)
    p.circle(c, R * 0.955, fill=GOLD_D)
    p.circle(c, R * 0.945, fill=GOLD)
    if bulbs:
        for i in range(40):
            q = polar(c, R * 0.972, i * 9)
            p.circle(q, R * 0.018, fill=(255, 250, 210) if i % 2 == 0 else (255, 200, 60))
    for k in range(n):
        a = centre(k)
        p.pieslice(c, r_out, a - delta / 2, a + delta / 2, fill=colours[k])
    for k in range(n):
        a = centre(k)
        p.pieslice(c, r_mid, a - delta / 2, a + delta / 2, fill=shade(colours[k], 0.72))
    fret = max(1.5, size * 0.004)
    for k in range(n):
        b = centre(k) + delta / 2
        p.line([polar(c, r_in, b), polar(c, r_out, b)], fill=GOLD, width=fret)
    p.circle(c, r_mid, outline=GOLD, width=fret)
    p.circle(c, r_out, outline=GOLD_D, width=fret * 1.5)
    # hub
    p.circle(c, r_in, fill=GOLD_D)
    p.circle(c, r_in * 0.97, fill=hub)
    p.radial((c[0] - r_in * 0.97, c[1] - r_in * 0.97, c[0] + r_in * 0.97, c[1] + r_in * 0.97), hub_light, hub,
             ellipse_mask=True, power=0.8)
    for i in range(8):
        a = i * 45
        p.line([polar(c, r_in * 0.2, a), polar(c, r_in * 0.9, a)], fill=GOLD_D, width=fret * 2)
    p.circle(c, r_in * 0.26, fill=GOLD_D)
    p.circle(c, r_in * 0.22, fill=GOLD)
    for i in range(4):
        a = i * 90 + 45
        tip = polar(c, r_in * 0.62, a)
        p.line([c, tip], fill=GOLD, width=fret * 3)
        p.circle(tip, r_in * 0.07, fill=GOLD_L)
    p.circle(c, r_in * 0.1, fill=GOLD_L)
    # numbers
    arc = 2 * math.pi * ((r_mid + r_out) / 2) / n
    for k in range(n):
        a = centre(k)
        q = polar(c, (r_mid + r_out) / 2, a)
        p.rot_text(q, labels[k], text_key, (r_out - r_mid) * 0.7, a, fill=WHITE, stroke=max(1, size * 0.002),
                   stroke_fill=(0, 0, 0), max_w=arc * 0.82, max_h=(r_out - r_mid) * 0.78)
    return p.final()


def record_wheel(rel, centres, colours, radius_fraction):
    LAYOUTS["wheels"][rel] = {
        "sample_radius": radius_fraction,
        "pockets": [{"angle": round(a, 4), "rgb": list(col)} for a, col in zip(centres, colours)],
    }


def gen_wheels():
    # roulette
    size = 800
    labels = [n for n, _ in ROULETTE_WHEEL]
    cols = [POCKET_COLOURS[c] for _, c in ROULETTE_WHEEL]
    img = draw_wheel(size, labels, cols, roulette_centre, rim=(40, 26, 18), rim_light=(96, 62, 38), hub=(50, 30, 18),
                     hub_light=(140, 92, 50))
    save_png(img, "assets/wheel_black.png")
    record_wheel("assets/wheel_black.png", [roulette_centre(k) for k in range(38)], [shade(c, 0.72) for c in cols], 0.66)

    # 37-number wheel
    size = 1000
    labels = [n for n, _ in TIMER36_WHEEL]
    cols = [POCKET_COLOURS[c] for _, c in TIMER36_WHEEL]
    img = draw_wheel(size, labels, cols, timer36_centre, rim=(16, 40, 110), rim_light=(60, 110, 210), hub=(20, 40, 90),
                     hub_light=(80, 130, 220))
    save_png(img, "assets/timer_36/wheel.png")
    record_wheel("assets/timer_36/wheel.png", [timer36_centre(k) for k in range(37)], [shade(c, 0.72) for c in cols], 0.66)

    # ten-number wheel (20 sectors); drawn large because the screen shows it W/1.5 across
    size = 1200
    labels = [str(k % 10) for k in range(20)]
    cols = [ZOZ_COLOURS[k % 10] for k in range(20)]
    img = draw_wheel(size, labels, cols, zoz_centre, rim=(120, 20, 20), rim_light=(220, 80, 40), hub=(90, 20, 20),
                     hub_light=(230, 120, 50), bulbs=True, band=(0.42, 0.62, 0.925))
    save_png(img, "assets/zoz_erozid/bada_chakra.png")
    record_wheel("assets/zoz_erozid/bada_chakra.png", [zoz_centre(k) for k in range(20)], [shade(c, 0.72) for c in cols], 0.52)


# --------------------------------------------------------------------------------------------
# Neighbour (race track) pictures. The 37 pocket fields lie at fixed places of the track area
# (W x 0.8 by H x 0.3); the numbers are printed exactly there, measured for a 1920 x 1080 window.
# Clockwise from the lower place of the left end, code 210 + i; 0 sits at the right end.
# --------------------------------------------------------------------------------------------
TRACK_W, TRACK_H = 1536, 324
STANDARD_CLOCKWISE = [TIMER36_ORDER[0]] + TIMER36_ORDER[:0:-1]  # the wheel order run clockwise


def track_centres():
    W, H = 1920.0, 1080.0
    fw, fh = 32, 28
    pos = {}

    def left(code, lx, top=None, bottom=None):
        x = lx * W + fw / 2
        y = top * H + fh / 2 if top is not None else TRACK_H - bottom * H - fh / 2
        pos[code] = (x, y)

    def right(code, rx, top=None, bottom=None):
        x = TRACK_W - rx * W - fw / 2
        y = top * H + fh / 2 if top is not None else TRACK_H - bottom * H - fh / 2
        pos[code] = (x, y)

    left(210, 0.003, bottom=0.155)
    left(211, 0.035, bottom=0.21)
    for i, lx in enumerate([0.08, 0.12, 0.165, 0.205, 0.25, 0.295, 0.338, 0.38, 0.425, 0.465, 0.51, 0.555, 0.598, 0.64]):
        left(212 + i, lx, top=0.01)
    for code, rx, tp in ((226, 0.07, 0.01), (227, 0.025, 0.024), (228, 0.001, 0.095)):
        right(code, rx, top=tp)
    right(229, 0.023, bottom=0.03)
    for i, rx in enumerate([0.075, 0.117, 0.16, 0.205, 0.25, 0.29, 0.335, 0.378, 0.42, 0.465, 0.51, 0.55, 0.595]):
        right(230 + i, rx, bottom=0.012)
    for code, lx in ((243, 0.12), (244, 0.075), (245, 0.034)):
        left(code, lx, bottom=0.012)
    left(246, 0.01, bottom=0.075)
    return pos


def track_number(code):
    return STANDARD_CLOCKWISE[(code - 228) % 37]


TRACK_SECTORS = [
    (206, "TIERS", [27, 13, 36, 11, 30, 8, 23, 10, 5, 24, 16, 33]),
    (207, "ORPHANS", [1, 20, 14, 31, 9, 17, 34, 6]),
    (208, "NEIGHBOURS OF 0", [22, 18, 29, 7, 28, 12, 35, 3, 26, 0, 32, 15, 19, 4, 21, 2, 25]),
    (209, "ZERO", [12, 35, 3, 26, 0, 32, 15]),
]


def gen_tracks():
    pos = track_centres()
    codes = list(range(210, 247))
    for rel, base, light in (
        ("assets/timer_36/blue_neighbour.png", (14, 40, 110), (40, 90, 190)),
        ("assets/timer_36/green_neighbour.png", (8, 80, 40), (30, 140, 70)),
    ):
        p = Pic(TRACK_W, TRACK_H, 2)
        # the pocket band is the outer stadium; the felt inside it holds the sector fields
        p.rrect((0, 0, TRACK_W, TRACK_H), TRACK_H / 2, fill=GOLD_D)
        p.rrect((3, 3, TRACK_W - 3, TRACK_H - 3), TRACK_H / 2 - 3, fill=shade(base, 0.42))
        p.rrect((58, 50, TRACK_W - 64, TRACK_H - 50), 100, fill=GOLD_D)
        p.gradient((62, 54, TRACK_W - 68, TRACK_H - 54), light, base, r=96)
        # inner sector box (W x 0.71 by H x 0.11, centred) with its four fields
        bx0 = (TRACK_W - 0.71 * 1920) / 2
        by0 = (TRACK_H - 0.11 * 1080) / 2
        bx1, by1 = TRACK_W - bx0, TRACK_H - by0
        p.rrect((bx0, by0, bx1, by1), 50, fill=shade(base, 0.8), outline=GOLD, width=4)
        x = bx0
        for i, ((code, name, _), wf) in enumerate(zip(TRACK_SECTORS, (0.2, 0.18, 0.2, None))):
            x_end = x + wf * 1920 if wf else bx1
            if i:
                p.line([(x, by0 + 4), (x, by1 - 4)], fill=GOLD, width=3)
            p.text(((x + x_end) / 2, (by0 + by1) / 2), name, "black", 34, fill=GOLD_L, stroke=2, stroke_fill=(0, 0, 0),
                   max_w=(x_end - x) * 0.85, max_h=(by1 - by0) * 0.6)
            x = x_end
        for code in codes:
            n = track_number(code)
            col = POCKET_COLOURS["green" if n == 0 else ("red" if n in RED_NUMBERS else "black")]
            q = (min(max(pos[code][0], 22), TRACK_W - 22), min(max(pos[code][1], 22), TRACK_H - 22))
            p.circle(q, 21, fill=GOLD)
            p.circle(q, 18.5, fill=col)
            p.text(q, str(n), "black", 20, fill=WHITE, max_w=30, max_h=22)
        save_png(p.final(), rel)
    LAYOUTS["neighbour_track"] = {
        "picture_size": [TRACK_W, TRACK_H],
        "pockets": {str(c): {"number": track_number(c), "centre": [round(pos[c][0], 1), round(pos[c][1], 1)]} for c in codes},
        "sectors": {str(code): {"name": name, "numbers": nums} for code, name, nums in TRACK_SECTORS},
    }


# --------------------------------------------------------------------------------------------
# Chips, coins and table pieces
# --------------------------------------------------------------------------------------------
ROULETTE_CHIPS = [
    # value, picture, selected picture, colour
    ("1", "green_with_number", "green_chip_number_border", (20, 150, 70)),
    ("5", "blue_chip_number", "blueglownumber", (30, 80, 200)),
    ("10", "red_chip_number", "redglownumber", (200, 30, 40)),
    ("50", "yellow_chip_number", "yellowglownumber", (230, 180, 20)),
    ("100", "light_blue_chip_number", "lightblueglownumber", (40, 170, 230)),
    ("500", "voilet_chip_number", "voiletglownumber", (130, 50, 190)),
    ("1000", "orange_chip_number", "orangeglownumber", (240, 120, 20)),
    ("5000", "dark_blue_chip_number", "darkblueglownumner", (20, 30, 110)),
]

# Chips of the 37-number games; the client writes the label ("2", "1k", ...) over the picture.
TIMER36_CHIPS = [
    ("two", (120, 120, 130)), ("five", (200, 30, 40)), ("ten", (30, 80, 200)), ("fifty", (20, 140, 70)),
    ("one_h", (20, 20, 24)), ("five_h", (130, 50, 190)), ("one_k", (240, 120, 20)), ("three_k", (200, 150, 20)),
]

# Coin pictures laid on bet positions, by amount band; the amount is written over them.
TIMER36_COINS = [
    ("2", (110, 115, 130)), ("5", (200, 30, 40)), ("50", (20, 140, 70)), ("100", (30, 80, 200)),
    ("500", (130, 50, 190)), ("1000", (240, 120, 20)), ("3000", (30, 30, 34)),
]

ZOZ_CHIPS = [
    ("1", (20, 150, 70)), ("5", (30, 80, 200)), ("10", (200, 30, 40)), ("50", (230, 170, 20)),
    ("100", (40, 170, 230)), ("500", (130, 50, 190)), ("1000", (240, 120, 20)), ("5000", (20, 20, 24)),
]


def gen_chips():
    for value, pic, sel, col in ROULETTE_CHIPS:
        save_png(chip(96, col, value), f"assets/roulette/{pic}.png")
        if sel == "green_chip_number_border":
            img = chip(96, col, value, border=GOLD, glow=(255, 230, 90))
        else:
            img = chip(96, col, value, glow=(255, 230, 90))
        save_png(img, f"assets/roulette/{sel}.png")
    for name, col in TIMER36_CHIPS:
        save_png(chip(128, col), f"assets/timer_36/{name}.png")
    for name, col in TIMER36_COINS:
        # a light rim, so that a dark coin still shows on the black number cells it lies on
        save_png(chip(128, col, border=(236, 236, 236)), f"assets/timer_36/{name}.png")
    for value, col in ZOZ_CHIPS:
        save_png(chip(128, col, value), f"assets/zoz_erozid/{value}.png")

    # static coin in the middle of the ten-number wheel
    save_png(gold_coin(256, "K"), "assets/static_coin.png")


def gold_coin(size, mark, turn=1.0):
    """A gold coin; turn < 1 squeezes it horizontally (for the spinning animation)."""
    p = Pic(size, size, 3)
    c = (size / 2, size / 2)
    R = size * 0.46
    rx = max(R * abs(turn), R * 0.06)
    p.glow(lambda q: q.ellipse((c[0] - rx, c[1] - R, c[0] + rx, c[1] + R), fill=(255, 220, 90, 200)), blur=size * 0.03)
    p.ellipse((c[0] - rx, c[1] - R, c[0] + rx, c[1] + R), fill=GOLD_D)
    p.radial((c[0] - rx * 0.94, c[1] - R * 0.94, c[0] + rx * 0.94, c[1] + R * 0.94), GOLD_L, GOLD, ellipse_mask=True)
    if abs(turn) > 0.25:
        p.ellipse((c[0] - rx * 0.78, c[1] - R * 0.78, c[0] + rx * 0.78, c[1] + R * 0.78), outline=GOLD_D, width=size * 0.015)
        mark_img = Pic(size, size, 3)
        mark_img.text(c, mark, "serif", R * 1.0, fill=(176, 120, 24), stroke=size * 0.006, stroke_fill=GOLD_L)
        img = mark_img.final().resize((max(1, int(size * abs(turn))), size), LANCZOS)
        p.paste(img, c)
    p.ellipse((c[0] - rx * 0.6, c[1] - R * 0.85, c[0] + rx * 0.3, c[1] - R * 0.35), fill=(255, 255, 255, 70))
    return p.final()


def cell_picture(w, h, colour, r=None, ss=3):
    """Number-cell picture: a bevelled tile of one colour (the number is written over it)."""
    r = min(w, h) * 0.14 if r is None else r
    p = Pic(w, h, ss)
    p.rrect((0, 0, w, h), r, fill=shade(colour, 0.5))
    p.gradient((w * 0.04, h * 0.03, w * 0.96, h * 0.97), shade(colour, 1.25), shade(colour, 0.8), r=r * 0.9)
    p.rrect((w * 0.1, h * 0.08, w * 0.9, h * 0.92), r * 0.7, outline=(255, 255, 255, 70), width=max(1, w * 0.02))
    return p.final()


def diamond_picture(w, h, colour):
    p = Pic(w, h, 3)
    c = (w / 2, h / 2)
    outer = [(w / 2, h * 0.04), (w * 0.98, h / 2), (w / 2, h * 0.96), (w * 0.02, h / 2)]
    p.polygon(outer, fill=GOLD)
    inner = [(w / 2, h * 0.14), (w * 0.9, h / 2), (w / 2, h * 0.86), (w * 0.1, h / 2)]
    p.polygon(inner, fill=colour)
    p.polygon([(w / 2, h * 0.14), (w * 0.9, h / 2), (w / 2, h / 2), (w * 0.1, h / 2)], fill=(255, 255, 255, 45))
    return p.final()


def gen_table_pieces():
    save_png(cell_picture(96, 128, (190, 20, 34)), "assets/roulette/red_button.png")
    save_png(cell_picture(96, 128, (28, 28, 32)), "assets/roulette/black_button.png")
    save_png(cell_picture(96, 136, (12, 140, 60)), "assets/roulette/green_button.png")
    save_png(diamond_picture(240, 100, (200, 20, 34)), "assets/roulette/red_diamond.png")
    save_png(diamond_picture(240, 100, (24, 24, 28)), "assets/roulette/black_diamond.png")
    save_png(cell_picture(96, 150, (190, 20, 34)), "assets/timer_36/red.png")
    save_png(cell_picture(96, 150, (28, 28, 32)), "assets/timer_36/black.png")
    save_png(cell_picture(96, 150, (12, 140, 60)), "assets/timer_36/green.png")
    save_png(cell_picture(170, 120, (30, 160, 70), r=18), "assets/zoz_erozid/green.png")
    save_png(cell_picture(170, 120, (240, 130, 20), r=18), "assets/zoz_erozid/orange.png")

    # the roulette board's felt: a green table with a gold edge; the cells are drawn over it
    w, h = 1400, 340
    p = Pic(w, h, 2)
    p.rrect((0, 0, w, h), 18, fill=GOLD_D)
    p.rrect((4, 4, w - 4, h - 4), 15, fill=GOLD)
    p.rrect((10, 10, w - 10, h - 10), 12, fill=(8, 70, 36))
    p.radial((10, 10, w - 10, h - 10), (24, 120, 60), (8, 70, 36))
    p.rrect((18, 18, w - 18, h - 18), 10, outline=(255, 255, 255, 90), width=2)
    save_png(p.final(), "assets/roulette/grid.png")

    # winning-number marker: a gold star on a short pin, drawn upright over the won cell
    w, h = 180, 240
    p = Pic(w, h, 3)
    c = (w / 2, h * 0.36)
    p.glow(lambda q: q.polygon(star_points(c, w * 0.5, w * 0.22), fill=(255, 240, 120)), blur=8, strength=2)
    p.polygon([(w * 0.44, h * 0.5), (w * 0.56, h * 0.5), (w * 0.52, h * 0.98), (w * 0.48, h * 0.98)], fill=GOLD_D)
    p.polygon(star_points(c, w * 0.46, w * 0.2), fill=GOLD_D)
    p.polygon(star_points(c, w * 0.41, w * 0.17), fill=GOLD)
    p.polygon([c] + star_points(c, w * 0.41, w * 0.17)[:3], fill=GOLD_L)
    p.text((c[0], c[1] + 3), "WIN", "black", 26, fill=(140, 20, 20))
    save_png(p.final(), "assets/timer_36/show_result.png")

    # pointer over the ten-number wheel
    w, h = 120, 128
    p = Pic(w, h, 3)
    p.glow(lambda q: q.polygon([(w * 0.1, h * 0.08), (w * 0.9, h * 0.08), (w / 2, h * 0.95)], fill=(255, 230, 90)), blur=6)
    p.polygon([(w * 0.12, h * 0.1), (w * 0.88, h * 0.1), (w / 2, h * 0.94)], fill=GOLD_D)
    p.polygon([(w * 0.2, h * 0.15), (w * 0.8, h * 0.15), (w / 2, h * 0.84)], fill=(220, 30, 40))
    p.polygon([(w * 0.2, h * 0.15), (w / 2, h * 0.15), (w / 2, h * 0.84)], fill=(255, 90, 90))
    p.circle((w / 2, h * 0.3), w * 0.09, fill=GOLD_L)
    save_png(p.final(), "assets/zoz_erozid/scorpio.png")

    # blinking star
    s = 64
    p = Pic(s, s, 4)
    p.glow(lambda q: q.polygon(star_points((s / 2, s / 2), s * 0.46, s * 0.2), fill=(255, 240, 140)), blur=3)
    p.polygon(star_points((s / 2, s / 2), s * 0.44, s * 0.18), fill=GOLD)
    p.polygon(star_points((s / 2, s / 2), s * 0.28, s * 0.1), fill=GOLD_L)
    save_png(p.final(), "assets/zoz_erozid/twin.png")

    # watch faces of the timer ring: ticks and the seconds scale of each variant
    for rel, full in (("assets/timer_36/watch_40.png", 40), ("assets/timer_36/watch_60.png", 60)):
        s = 256
        p = Pic(s, s, 3)
        c = (s / 2, s / 2)
        p.circle(c, s * 0.5, fill=GOLD_D)
        p.circle(c, s * 0.47, fill=GOLD)
        p.circle(c, s * 0.44, fill=(20, 24, 40))
        p.radial((c[0] - s * 0.44, c[1] - s * 0.44, c[0] + s * 0.44, c[1] + s * 0.44), (50, 60, 96), (14, 16, 30),
                 ellipse_mask=True)
        step = 5
        for v in range(0, full, 1):
            a = -v * 360.0 / full  # the ring sweeps counter-clockwise from the top
            major = v % step == 0
            r0 = s * (0.36 if major else 0.39)
            p.line([polar(c, r0, a), polar(c, s * 0.42, a)], fill=WHITE if major else (170, 170, 190), width=3 if major else 1.5)
        for v in range(0, full, 10):
            a = -v * 360.0 / full
            p.text(polar(c, s * 0.29, a), str(v if v else full), "bold", s * 0.075, fill=(255, 230, 150))
        p.circle(c, s * 0.04, fill=GOLD)
        save_png(p.final(), rel)


# --------------------------------------------------------------------------------------------
# Backgrounds (full window; drawn at 1600 x 900 and stretched by the client)
# --------------------------------------------------------------------------------------------
BG_W, BG_H = 1600, 900
SUITS = ["\u2660", "\u2665", "\u2666", "\u2663"]


def bg_canvas(inner, outer, centre=(0.5, 0.45)):
    p = Pic(BG_W, BG_H, 1)
    p.rect((0, 0, BG_W, BG_H), fill=outer)
    cx, cy = centre[0] * BG_W, centre[1] * BG_H
    p.radial((cx - BG_W * 0.9, cy - BG_H * 1.0, cx + BG_W * 0.9, cy + BG_H * 1.0), inner, outer, power=0.9)
    return p


def rays(p, c, colour, n=24, alpha=14, r=2200):
    for i in range(n):
        if i % 2 == 0:
            a = i * 360.0 / n
            p.pieslice(c, r, a, a + 360.0 / n, fill=rgba(colour, alpha))


def suit_pattern(p, rng, colour, alpha, count, size_range):
    for _ in range(count):
        x, y = rng.uniform(0, p.w), rng.uniform(0, p.h)
        s = rng.uniform(*size_range)
        p.rot_text((x, y), rng.choice(SUITS), "symbols", s, rng.uniform(-30, 30), fill=rgba(colour, alpha))


def bokeh(p, rng, colour, count, rmax, alpha=(10, 40)):
    for _ in range(count):
        x, y = rng.uniform(0, p.w), rng.uniform(0, p.h)
        r = rng.uniform(rmax * 0.2, rmax)
        p.circle((x, y), r, fill=rgba(colour, int(rng.uniform(*alpha))))


def title(p, xy, txt, size, max_w=None, key="serif", fill=GOLD, stroke_fill=(90, 30, 0)):
    p.text(xy, txt, key, size, fill=fill, stroke=max(2, size * 0.05), stroke_fill=stroke_fill, max_w=max_w,
           shadow=(0, size * 0.06, (0, 0, 0, 170), size * 0.06))


def gen_backgrounds(wheel_img, timer_wheel_img):
    # login: title in the upper part; the login panel covers the lowest 27 %
    rng = seeded("login_bg")
    p = bg_canvas((70, 30, 120), (10, 8, 30), centre=(0.5, 0.3))
    rays(p, (BG_W / 2, BG_H * 0.3), (255, 220, 140), n=32, alpha=10)
    suit_pattern(p, rng, WHITE, 18, 40, (30, 90))
    bokeh(p, rng, GOLD, 30, 40)
    p.paste(wheel_img, (240, 400), size=(420, 420), angle=-12)
    p.paste(timer_wheel_img, (1360, 400), size=(420, 420), angle=20)
    title(p, (BG_W / 2, 320), "KAVRA GAMES", 150, max_w=760)
    p.text((BG_W / 2, 460), "PLAY  \u2022  WIN  \u2022  ENJOY", "bold", 40, fill=(255, 240, 200), stroke=2,
           stroke_fill=(40, 10, 60))
    save_png(p.final(), "assets/bg/login_bg.png", palette=False)

    # splash
    rng = seeded("splash_bg")
    p = bg_canvas((40, 60, 140), (4, 6, 20), centre=(0.5, 0.42))
    rays(p, (BG_W / 2, BG_H * 0.4), (150, 190, 255), n=36, alpha=12)
    bokeh(p, rng, (160, 200, 255), 40, 30)
    p.glow(lambda q: q.circle((BG_W / 2, 360), 230, fill=(255, 220, 120, 160)), blur=40)
    p.paste(timer_wheel_img, (BG_W / 2, 360), size=(440, 440))
    title(p, (BG_W / 2, 680), "KAVRA GAMES", 120, max_w=900)
    p.text((BG_W / 2, 780), "STRICTLY FOR AMUSEMENT ONLY", "bold", 30, fill=(220, 230, 255))
    save_png(p.final(), "assets/bg/splash_bg.png", palette=False)

    # lobby: quiet so that the three game cards stand out
    rng = seeded("home_bg")
    p = bg_canvas((60, 20, 100), (8, 10, 36), centre=(0.5, 0.55))
    rays(p, (BG_W / 2, BG_H * 0.55), (255, 200, 255), n=40, alpha=8)
    suit_pattern(p, rng, WHITE, 12, 60, (30, 80))
    bokeh(p, rng, (255, 190, 80), 40, 26)
    p.rect((0, 0, BG_W, 81), fill=(0, 0, 0, 90))
    p.rect((0, 81, BG_W, 84), fill=(246, 196, 66, 160))
    save_png(p.final(), "assets/bg/home_bg.png", palette=False)

    # plain page background for the wallet screens (text sits on it)
    rng = seeded("bg")
    p = bg_canvas((20, 40, 90), (4, 8, 24), centre=(0.5, 0.4))
    for i in range(-20, 40):
        x = i * 60
        p.line([(x, 0), (x + BG_H * 0.6, BG_H)], fill=(255, 255, 255, 8), width=2)
    bokeh(p, rng, (120, 170, 255), 20, 30, alpha=(6, 20))
    save_png(p.final(), "assets/bg/bg.png", palette=False)

    # roulette stage
    rng = seeded("background_first")
    p = bg_canvas((20, 110, 60), (2, 24, 12), centre=(0.5, 0.55))
    suit_pattern(p, rng, WHITE, 10, 50, (30, 80))
    for (x, y) in ((0, 0), (BG_W, 0), (0, BG_H), (BG_W, BG_H)):
        p.circle((x, y), 150, outline=(246, 196, 66, 120), width=6)
        p.circle((x, y), 130, outline=(246, 196, 66, 70), width=3)
    save_png(p.final(), "assets/roulette/background_first.png", palette=False)

    # the 37-number tables, seen from the player's seat
    for rel, inner, outer, accent in (
        ("assets/timer_36/divi_36_bg.png", (30, 90, 180), (4, 14, 50), (120, 180, 255)),
        ("assets/timer_36/zevar_36_bg.png", (20, 130, 90), (4, 36, 24), (255, 120, 100)),
    ):
        rng = seeded(rel)
        p = bg_canvas(inner, outer, centre=(0.5, 0.6))
        for i in range(0, 18):
            y = BG_H * 0.2 + i * 45
            p.line([(0, y), (BG_W, y)], fill=rgba(accent, 10), width=2)
        p.ellipse((-200, BG_H * 0.88, BG_W + 200, BG_H * 1.6), fill=(60, 30, 14))
        p.ellipse((-200, BG_H * 0.9, BG_W + 200, BG_H * 1.6), fill=(110, 60, 26))
        p.ellipse((-200, BG_H * 0.9, BG_W + 200, BG_H * 1.6), outline=GOLD, width=4)
        bokeh(p, rng, accent, 30, 30, alpha=(6, 20))
        save_png(p.final(), rel, palette=False)

    # rules page
    rng = seeded("rules_bg")
    p = bg_canvas((70, 20, 40), (14, 4, 10), centre=(0.6, 0.4))
    suit_pattern(p, rng, WHITE, 10, 50, (30, 80))
    p.rrect((20, 20, BG_W - 20, BG_H - 20), 30, outline=(246, 196, 66, 120), width=4)
    save_png(p.final(), "assets/timer_36/rules_bg.png", palette=False)

    # ten-number game stage: warm, with rays from the wheel at the top
    rng = seeded("home_bg_fun")
    p = bg_canvas((230, 110, 30), (60, 6, 30), centre=(0.5, 0.1))
    rays(p, (BG_W / 2, 0), (255, 240, 160), n=36, alpha=18)
    bokeh(p, rng, (255, 230, 150), 50, 24, alpha=(10, 40))
    p.rect((0, BG_H - 70, BG_W, BG_H), fill=(0, 0, 0, 80))
    save_png(p.final(), "assets/zoz_erozid/home_bg_fun.png", palette=False)


# --------------------------------------------------------------------------------------------
# Panels (the client writes its texts over them)
# --------------------------------------------------------------------------------------------
def gen_panels():
    save_png(framed_panel(960, 640, (26, 34, 70), (8, 10, 28)).final(), "assets/bg/close_bg.png")
    save_png(framed_panel(960, 640, (60, 24, 96), (16, 6, 34)).final(), "assets/timer_36/close_bg.png")
    save_png(framed_panel(960, 640, (120, 30, 24), (40, 6, 10)).final(), "assets/zoz_erozid/close_bg.png")
    save_png(framed_panel(1200, 765, (24, 30, 62), (6, 8, 22), bw=8, r=30).final(), "assets/game_history.png")

    # the roulette wheel's pop-up: a spotlight in the middle where the wheel sits
    p = framed_panel(920, 780, (30, 20, 40), (6, 4, 12), bw=12, r=40)
    p.radial((160, 120, 760, 660), (120, 90, 60), (6, 4, 12), ellipse_mask=True)
    save_png(p.final(), "assets/bg.png")

    # balance and name boxes: a light band for the dark label over a dark band for the value
    w, h = 420, 140
    p = Pic(w, h, 3)
    p.rrect((0, 0, w, h), 22, fill=GOLD_D)
    p.gradient((5, 5, w - 5, h / 2), GOLD_L, GOLD, r=18)
    p.rect((5, h / 2 - 18, w - 5, h / 2), fill=GOLD)
    p.gradient((5, h / 2, w - 5, h - 5), (30, 40, 90), (10, 12, 36), r=18)
    p.rect((5, h / 2, w - 5, h / 2 + 18), fill=(30, 40, 90))
    save_png(p.final(), "assets/timer_36/button_bg.png")

    save_png(framed_panel(400, 100, (30, 30, 40), (6, 6, 10), bw=5, r=24).final(), "assets/roulette/noblink.png")
    save_png(framed_panel(480, 108, (40, 16, 20), (10, 4, 6), bw=5, r=20).final(), "assets/roulette/extra_box_uppre_design.png")
    save_png(framed_panel(400, 75, (20, 30, 50), (6, 8, 16), bw=4, r=18).final(), "assets/roulette/extra_box_left_design.png")
    save_png(framed_panel(1200, 62, (16, 16, 20), (2, 2, 4), bw=4, r=20).final(), "assets/roulette/extra_box_lower_design.png")
    save_png(plain_button_bg(400, 80, (40, 170, 80), (8, 90, 40)), "assets/roulette/extra_box_right_design.png")
    save_png(plain_button_bg(400, 88, (200, 40, 50), (100, 10, 20)), "assets/roulette/no_designe.png")

    # ten-number game controls
    save_png(plain_button_bg(320, 80, (120, 70, 220), (50, 20, 120), r=28, corners=("right",)), "assets/zoz_erozid/left.png")
    save_png(plain_button_bg(320, 80, (120, 70, 220), (50, 20, 120), r=28, corners=("left",)), "assets/zoz_erozid/right.png")
    save_png(plain_button_bg(400, 72, (220, 50, 50), (120, 10, 20), r=28), "assets/zoz_erozid/cancel_bet.png")
    save_png(framed_panel(1200, 72, (255, 246, 214), (240, 214, 150), bw=5, r=30).final(), "assets/zoz_erozid/bottom_big.png")
    s = 128
    p = Pic(s, s, 4)
    p.circle((s / 2, s / 2), s * 0.48, fill=GOLD_D)
    p.radial((s * 0.06, s * 0.06, s * 0.94, s * 0.94), (255, 252, 236), (246, 222, 160), ellipse_mask=True)
    p.circle((s / 2, s / 2), s * 0.4, outline=(200, 150, 60), width=2)
    save_png(p.final(), "assets/zoz_erozid/circle_button2.png")

    for rel, word in (
        ("assets/zoz_erozid/score_word.png", "SCORE"),
        ("assets/zoz_erozid/time_word.png", "TIME"),
        ("assets/zoz_erozid/winner_word.png", "WINNER"),
        ("assets/zoz_erozid/last_data_word.png", "LAST DATA"),
    ):
        w, h = 400, 90
        p = Pic(w, h, 3)
        p.text((w / 2, h / 2), word, "lato", 70, fill=GOLD_L, stroke=4, stroke_fill=(150, 20, 20), max_w=w - 20,
               max_h=h - 14, shadow=(0, 4, (0, 0, 0, 160), 3))
        save_png(p.final(), rel)

    # the stand in front of the turning ball-wheel stage
    w, h = 400, 100
    p = Pic(w, h, 3)
    p.polygon([(w * 0.22, 0), (w * 0.78, 0), (w * 0.98, h * 0.8), (w * 0.02, h * 0.8)], fill=GOLD_D)
    p.gradient((w * 0.02, h * 0.8, w * 0.98, h), GOLD, GOLD_D, r=6)
    p.polygon([(w * 0.25, h * 0.08), (w * 0.75, h * 0.08), (w * 0.92, h * 0.74), (w * 0.08, h * 0.74)], fill=(110, 60, 26))
    p.text((w / 2, h * 0.42), "KAVRA", "serif", 40, fill=GOLD_L, stroke=2, stroke_fill=(60, 20, 0))
    save_png(p.final(), "assets/timer_36/thudi.png")


# --------------------------------------------------------------------------------------------
# Buttons with their labels
# --------------------------------------------------------------------------------------------
GREEN_BTN = ((60, 200, 90), (10, 110, 40))
RED_BTN = ((236, 70, 70), (140, 12, 24))
ORANGE_BTN = ((255, 170, 40), (200, 80, 10))
BLUE_BTN = ((70, 130, 240), (20, 50, 150))
PURPLE_BTN = ((150, 80, 230), (70, 20, 140))


def close_button(size, colour):
    p = Pic(size, size, 4)
    c = (size / 2, size / 2)
    p.circle(c, size * 0.48, fill=GOLD_D)
    p.circle(c, size * 0.45, fill=GOLD)
    p.circle(c, size * 0.40, fill=shade(colour, 0.6))
    p.radial((c[0] - size * 0.39, c[1] - size * 0.39, c[0] + size * 0.39, c[1] + size * 0.39), shade(colour, 1.2), colour,
             ellipse_mask=True)
    d = size * 0.16
    w = size * 0.09
    p.line([(c[0] - d, c[1] - d), (c[0] + d, c[1] + d)], fill=WHITE, width=w)
    p.line([(c[0] - d, c[1] + d), (c[0] + d, c[1] - d)], fill=WHITE, width=w)
    return p.final()


def icon_button(w, h, colours, label, icon_fn=None):
    """A bottom-bar button: an icon on the left, the label on the right."""
    p = glossy_button(w, h, colours[0], colours[1], None, r=h * 0.3)
    if icon_fn:
        icon_fn(p, (h * 0.62, h / 2), h * 0.3)
        tx0 = h * 1.05
    else:
        tx0 = w * 0.1
    if label:
        p.text(((tx0 + w - h * 0.2) / 2, h / 2), label, "black", h * 0.32, fill=WHITE, stroke=2, stroke_fill=shade(colours[1], 0.4),
               max_w=w - tx0 - h * 0.25)
    return p.final()


def icon_clock(p, c, r):
    p.circle(c, r, outline=WHITE, width=r * 0.16)
    p.line([c, (c[0], c[1] - r * 0.6)], fill=WHITE, width=r * 0.16)
    p.line([c, (c[0] + r * 0.45, c[1] + r * 0.15)], fill=WHITE, width=r * 0.16)
    p.polygon([(c[0] - r * 1.25, c[1] - r * 0.1), (c[0] - r * 0.75, c[1] - r * 0.1), (c[0] - r, c[1] + r * 0.35)], fill=WHITE)


def icon_repeat(p, c, r):
    p.arc(c, r, 40, 320, fill=WHITE, width=r * 0.2)
    tip = polar(c, r, 40)
    p.polygon([(tip[0] - r * 0.35, tip[1] - r * 0.35), (tip[0] + r * 0.4, tip[1] - r * 0.3), (tip[0], tip[1] + r * 0.35)], fill=WHITE)


def icon_double(p, c, r):
    p.text(c, "\u00d72", "black", r * 1.6, fill=WHITE)


def icon_remove(p, c, r):
    p.circle(c, r, outline=WHITE, width=r * 0.18)
    p.line([(c[0] - r * 0.5, c[1]), (c[0] + r * 0.5, c[1])], fill=WHITE, width=r * 0.22)


def icon_clear(p, c, r):
    p.rrect((c[0] - r * 0.7, c[1] - r * 0.55, c[0] + r * 0.7, c[1] + r), r * 0.15, outline=WHITE, width=r * 0.18)
    p.line([(c[0] - r, c[1] - r * 0.7), (c[0] + r, c[1] - r * 0.7)], fill=WHITE, width=r * 0.2)
    p.line([(c[0] - r * 0.3, c[1] - r * 0.95), (c[0] + r * 0.3, c[1] - r * 0.95)], fill=WHITE, width=r * 0.2)
    for dx in (-0.3, 0, 0.3):
        p.line([(c[0] + dx * r, c[1] - r * 0.3), (c[0] + dx * r, c[1] + r * 0.7)], fill=WHITE, width=r * 0.12)


def gen_buttons():
    save_png(glossy_button(768, 100, *GREEN_BTN, "YES").final(), "assets/button/yes_btn.png")
    save_png(glossy_button(768, 100, *RED_BTN, "NO").final(), "assets/button/no_btn.png")
    save_png(glossy_button(460, 100, *GREEN_BTN, "YES").final(), "assets/timer_36/yes_btn.png")
    save_png(glossy_button(460, 100, *RED_BTN, "NO").final(), "assets/timer_36/no_btn.png")
    save_png(glossy_button(568, 160, *ORANGE_BTN, "LOGIN", size=78).final(), "assets/button/login_btn.png")
    save_png(close_button(128, (210, 30, 40)), "assets/button/cancel.png")
    save_png(close_button(96, (200, 30, 40)), "assets/timer_36/cancel.png")
    save_png(close_button(96, (230, 110, 20)), "assets/zoz_erozid/cancel_button_fun.png")
    save_png(glossy_button(540, 152, *GREEN_BTN, "BET ACCEPTED", r=40).final(), "assets/bet_acc_btn.png")
    save_png(glossy_button(540, 152, *ORANGE_BTN, "CONFIRM BET", r=40).final(), "assets/bet_con_btn.png")
    save_png(glossy_button(500, 100, *RED_BTN, "LEAVE TABLE").final(), "assets/timer_36/leave_table.png")
    save_png(glossy_button(600, 80, *PURPLE_BTN, "GAME RULES").final(), "assets/timer_36/rules_btn.png")

    def icon_track(p, c, r):
        p.rrect((c[0] - r * 1.3, c[1] - r * 0.75, c[0] + r * 1.3, c[1] + r * 0.75), r * 0.75, outline=WHITE, width=r * 0.2)
        p.rrect((c[0] - r * 0.7, c[1] - r * 0.2, c[0] + r * 0.7, c[1] + r * 0.2), r * 0.2, fill=WHITE)

    w, h = 330, 150
    p = glossy_button(w, h, *BLUE_BTN, None, r=h * 0.3)
    icon_track(p, (w / 2, h * 0.36), h * 0.17)
    p.text((w / 2, h * 0.72), "NEIGHBOURS", "black", h * 0.22, fill=WHITE, stroke=2, stroke_fill=shade(BLUE_BTN[1], 0.4),
           max_w=w * 0.8)
    save_png(p.final(), "assets/timer_36/neighbour.png")
    save_png(icon_button(300, 120, RED_BTN, "REMOVE", icon_remove), "assets/timer_36/remove.png")
    save_png(icon_button(300, 120, PURPLE_BTN, "DOUBLE", icon_double), "assets/timer_36/double.png")
    save_png(icon_button(300, 120, GREEN_BTN, "REPEAT", icon_repeat), "assets/timer_36/repeat.png")
    save_png(icon_button(300, 120, ORANGE_BTN, "CLEAR", icon_clear), "assets/timer_36/clear_bet.png")
    # The roulette screen writes its own icon and "HISTORY" over this picture, so it carries only
    # a clock on its left end; the text area stays free.
    save_png(icon_button(300, 120, BLUE_BTN, None, icon_clock), "assets/timer_36/game_history.png")

    # information button (history of the roulette and ten-number games)
    w, h = 160, 110
    p = glossy_button(w, h, *BLUE_BTN, None, r=26)
    p.circle((w / 2, h / 2), h * 0.32, fill=WHITE)
    p.text((w / 2, h / 2 + 2), "i", "serif", h * 0.5, fill=(20, 50, 150))
    save_png(p.final(), "assets/info.png")

    # app bar emblem: a playing card
    w, h = 120, 160
    p = Pic(w, h, 4)
    p.rrect((4, 4, w - 4, h - 4), 14, fill=(250, 250, 245), outline=GOLD, width=5)
    p.text((w / 2, h * 0.46), "\u2660", "symbols", 78, fill=(20, 20, 24))
    p.text((w / 2, h * 0.82), "K", "serif", 34, fill=(190, 20, 30))
    p.text((26, 30), "K", "serif", 22, fill=(190, 20, 30))
    save_png(p.final(), "assets/card.png")

    # window icon (not used by the screens; the host may set it on the main window)
    save_png(gold_coin(256, "K"), "assets/icon/kavra.png")


# --------------------------------------------------------------------------------------------
# Image notices: 50 % of the window wide and 6 % of its width high (about 8.3 : 1)
# --------------------------------------------------------------------------------------------
NOTICES = [
    ("bet_accepted", "BET ACCEPTED", GREEN_BTN),
    ("pace_your_bets", "PLACE YOUR BETS", BLUE_BTN),
    ("no_more_bets", "NO MORE BETS", RED_BTN),
    ("last_call", "LAST CALL", ORANGE_BTN),
    ("wait_to_complete", "PLEASE WAIT TO COMPLETE LAST GAME", PURPLE_BTN),
    ("please_select_chips", "PLEASE SELECT CHIPS", ORANGE_BTN),
    ("gr_than_10", "BET MUST BE GREATER THAN 10", RED_BTN),
]


def gen_notices():
    for name, text, (c1, c2) in NOTICES:
        w, h = 1000, 120
        p = Pic(w, h, 3)
        p.rrect((0, 0, w, h), 20, fill=GOLD_D)
        p.gradient((3, 3, w - 3, h - 3), GOLD_L, GOLD, r=18)
        p.gradient((9, 9, w - 9, h - 9), shade(c2, 0.7), shade(c2, 0.35), r=14)
        p.rrect((9, 9, w - 9, h * 0.45), 14, fill=(255, 255, 255, 30))
        for x in (60, w - 60):
            p.polygon(star_points((x, h / 2), 26, 11), fill=GOLD)
        p.text((w / 2, h / 2 + 2), text, "black", 64, fill=WHITE, stroke=3, stroke_fill=shade(c2, 0.3), max_w=w - 200,
               max_h=h * 0.6, shadow=(0, 3, (0, 0, 0, 160), 2))
        save_png(p.final(), f"assets/timer_36/{name}.png")


# --------------------------------------------------------------------------------------------
# Game cards of the lobby (27 % of the width by 55 % of the height: about 520 x 600)
# --------------------------------------------------------------------------------------------
def gen_cards(roulette_wheel, timer_wheel, zoz_wheel):
    cards = (
        ("assets/3.png", "ROULETTE", "DOUBLE ZERO", roulette_wheel, ((20, 120, 60), (4, 30, 16))),
        ("assets/4.png", "DIVI 36", "SINGLE ZERO TIMER", timer_wheel, ((40, 90, 200), (8, 16, 60))),
        ("assets/2.png", "ZOZ EROZID", "LUCKY TEN NUMBERS", zoz_wheel, ((230, 110, 30), (90, 10, 30))),
    )
    for rel, name, sub, wheel, (c1, c2) in cards:
        w, h = 520, 600
        rng = seeded(rel)
        p = Pic(w, h, 2)
        p.rect((0, 0, w, h), fill=c2)
        p.radial((-100, -80, w + 100, h * 0.9), c1, c2)
        rays(p, (w / 2, h * 0.4), WHITE, n=28, alpha=14, r=800)
        bokeh(p, rng, GOLD_L, 14, 14)
        p.glow(lambda q: q.circle((w / 2, h * 0.4), 175, fill=(255, 230, 140, 170)), blur=18)
        p.paste(wheel, (w / 2, h * 0.4), size=(340, 340))
        p.rect((0, h * 0.72, w, h), fill=(0, 0, 0, 120))
        title(p, (w / 2, h * 0.8), name, 70, max_w=w - 60, key="lato")
        p.text((w / 2, h * 0.9), sub, "bold", 28, fill=(255, 240, 210), max_w=w - 80)
        # gold frame; the corners match the radius the lobby clips the card to
        p.rrect((0, 0, w, h), 12, outline=GOLD_D, width=12)
        p.rrect((3, 3, w - 3, h - 3), 10, outline=GOLD, width=6)
        p.rrect((12, 12, w - 12, h - 12), 6, outline=(255, 255, 255, 70), width=2)
        img = p.final()
        mask = Image.new("L", (w * 4, h * 4), 0)
        ImageDraw.Draw(mask).rounded_rectangle([0, 0, w * 4 - 1, h * 4 - 1], radius=48, fill=255)
        img.putalpha(mask.resize((w, h), LANCZOS))
        save_png(img, rel)

    # the roulette's middle picture: the wheel on its cabinet, with a number display
    w, h = 500, 432
    p = Pic(w, h, 2)
    p.ellipse((20, 250, w - 20, 420), fill=(40, 24, 14))
    p.rrect((60, 300, w - 60, 420), 20, fill=(80, 44, 20), outline=GOLD, width=4)
    p.text((w / 2, 375), "ROULETTE", "lato", 46, fill=GOLD_L, stroke=2, stroke_fill=(60, 20, 0))
    p.ellipse((30, 40, w - 30, 300), fill=GOLD_D)
    tilted = roulette_wheel.resize((430, 250), LANCZOS)
    p.paste(tilted, (w / 2, 170))
    p.glow(lambda q: q.circle((w / 2, 150), 12, fill=(255, 255, 255)), blur=4)
    p.circle((w / 2 - 8, 62), 10, fill=WHITE)
    save_png(p.final(), "assets/roulette/raulette_machine_num.png")


# --------------------------------------------------------------------------------------------
# Animated GIFs (all loop forever)
# --------------------------------------------------------------------------------------------
def chasing_lights(p, box, n_side, phase, r, on=(255, 240, 160), off=(120, 80, 20)):
    """Bulbs round a rectangle; every third one lit, moving one step per frame."""
    x0, y0, x1, y1 = box
    pts = []
    for i in range(n_side):
        t = (i + 0.5) / n_side
        pts.append((x0 + (x1 - x0) * t, y0))
    k = max(2, int(n_side * (y1 - y0) / (x1 - x0)))
    for i in range(k):
        t = (i + 0.5) / k
        pts.append((x1, y0 + (y1 - y0) * t))
    for i in range(n_side):
        t = (i + 0.5) / n_side
        pts.append((x1 - (x1 - x0) * t, y1))
    for i in range(k):
        t = (i + 0.5) / k
        pts.append((x0, y1 - (y1 - y0) * t))
    for i, q in enumerate(pts):
        lit = (i + phase) % 3 == 0
        p.circle(q, r, fill=on if lit else off)


def gen_gifs(roulette_wheel):
    # the pointer over the roulette wheel: a diamond pointing down that sparkles
    frames = []
    for f in range(8):
        s = 80
        p = Pic(s, s, 4)
        t = 0.5 + 0.5 * math.sin(f * 2 * math.pi / 8)
        col = mix((60, 200, 255), (200, 240, 255), t)
        p.polygon([(s * 0.2, s * 0.3), (s * 0.35, s * 0.12), (s * 0.65, s * 0.12), (s * 0.8, s * 0.3), (s * 0.5, s * 0.92)],
                  fill=shade(col, 0.55))
        p.polygon([(s * 0.26, s * 0.3), (s * 0.38, s * 0.17), (s * 0.62, s * 0.17), (s * 0.74, s * 0.3), (s * 0.5, s * 0.84)],
                  fill=col)
        p.polygon([(s * 0.38, s * 0.17), (s * 0.62, s * 0.17), (s * 0.5, s * 0.3)], fill=WHITE)
        p.polygon([(s * 0.26, s * 0.3), (s * 0.74, s * 0.3), (s * 0.5, s * 0.84)], fill=rgba(shade(col, 0.8)))
        sp = [(0.3, 0.22), (0.7, 0.25), (0.5, 0.5), (0.62, 0.14)][f % 4]
        sparkle(p, (s * sp[0], s * sp[1]), s * 0.12 * (0.6 + 0.4 * t))
        frames.append(p.final())
    save_gif(frames, "assets/diamond.gif", duration=90, transparent=True)

    # roulette title
    frames = []
    for f in range(10):
        w, h = 620, 100
        p = Pic(w, h, 2)
        hue = f / 10.0
        glowc = mix((255, 80, 40), (255, 220, 60), 0.5 + 0.5 * math.sin(hue * 2 * math.pi))
        p.glow(lambda q: q.text((w / 2, h / 2), "FUN ROULETTE", "lato", 70, fill=glowc, max_w=w - 40), blur=4, strength=2)
        p.text((w / 2, h / 2), "FUN ROULETTE", "lato", 70, fill=GOLD_L, stroke=3, stroke_fill=(120, 20, 10), max_w=w - 40)
        x = -80 + f * 80
        p.polygon([(x, 0), (x + 30, 0), (x - 10, h), (x - 40, h)], fill=(255, 255, 255, 90))
        sparkle(p, (60 + f * 50, 20 + 60 * ((f * 3) % 2)), 10)
        frames.append(p.final())
    save_gif(frames, "assets/roulette/fun.gif", duration=110, transparent=True)

    # balance box with chasing lights
    frames = []
    for f in range(6):
        w, h = 430, 100
        p = framed_panel(w, h, (40, 16, 60), (10, 4, 18), bw=5, r=22, inner_line=False)
        chasing_lights(p, (14, 11, w - 14, h - 11), 22, f, 3.2)
        frames.append(p.final())
    save_gif(frames, "assets/score_hd.gif", duration=140)

    # winner box: label on top, sparkles round the amount
    frames = []
    rng = seeded("winner.gif")
    spots = [(rng.uniform(30, 390), rng.uniform(50, 135)) for _ in range(12)]
    for f in range(8):
        w, h = 420, 150
        p = framed_panel(w, h, (20, 60, 30), (4, 20, 8), bw=6, r=24, inner_line=False)
        p.rrect((w * 0.3, -6, w * 0.7, 36), 12, fill=GOLD_D)
        p.rrect((w * 0.3 + 3, -3, w * 0.7 - 3, 33), 10, fill=GOLD)
        p.text((w / 2, 16), "WINNER", "black", 24, fill=(90, 20, 10))
        for i, q in enumerate(spots):
            if (i + f) % 4 == 0:
                sparkle(p, q, 9)
        frames.append(p.final())
    save_gif(frames, "assets/winner.gif", duration=120)

    # the ten-number game's value boxes: light, for brown text, with running bulbs
    frames = []
    for f in range(6):
        w, h = 300, 90
        p = framed_panel(w, h, (255, 248, 224), (246, 222, 160), bw=6, r=18, inner_line=False)
        chasing_lights(p, (9, 9, w - 9, h - 9), 16, f, 3, on=(255, 60, 60), off=(190, 140, 60))
        frames.append(p.final())
    save_gif(frames, "assets/rectangle_fun.gif", duration=140)

    # blinking halo behind the timer box
    frames = []
    for f in range(6):
        w, h = 320, 110
        p = Pic(w, h, 2)
        on = f % 2 == 0
        col = (255, 60, 30) if on else (255, 210, 40)
        p.rrect((0, 0, w, h), 26, fill=col)
        p.rrect((8, 8, w - 8, h - 8), 20, fill=shade(col, 1.4) if on else shade(col, 0.8))
        p.rrect((16, 16, w - 16, h - 16), 14, fill=(40, 10, 10))
        frames.append(p.final())
    save_gif(frames, "assets/blink_gif.gif", duration=160)

    # winning number tile: flashing green and orange
    frames = []
    for f in range(6):
        w, h = 120, 84
        p = Pic(w, h, 3)
        col = (30, 180, 70) if f % 2 == 0 else (250, 140, 20)
        p.rrect((0, 0, w, h), 12, fill=GOLD)
        p.gradient((4, 4, w - 4, h - 4), shade(col, 1.3), shade(col, 0.75), r=10)
        sparkle(p, ((20, 20), (100, 24), (96, 66), (24, 64), (60, 14), (60, 72))[f], 9)
        frames.append(p.final())
    save_gif(frames, "assets/gif_green_orange.gif", duration=180)

    # spinning coin in the middle of the ten-number wheel
    frames = []
    for f in range(12):
        turn = math.cos(f * 2 * math.pi / 12)
        frames.append(gold_coin(200, "K", turn=turn))
    save_gif(frames, "assets/vdo/main.gif", duration=70, transparent=True)

    # treasure chests and twinkles over the ten-number game's middle band; the rest stays clear
    rng = seeded("treasure_box_fun.gif")
    # the twinkles stay round the chests, off the chip trays and the buttons at both ends
    stars = [(rng.uniform(250, 710), rng.uniform(20, 190)) for _ in range(18)]
    frames = []
    for f in range(8):
        w, h = 960, 208
        p = Pic(w, h, 2)
        for cx in (300, 660):
            bx0, by0 = cx - 55, h - 78
            p.rrect((bx0, by0 + 26, bx0 + 110, h - 6), 8, fill=(120, 62, 20), outline=GOLD_D, width=3)
            p.pieslice((cx, by0 + 30), 55, -90, 90, fill=(150, 80, 26))
            p.rect((bx0, by0 + 24, bx0 + 110, by0 + 34), fill=GOLD)
            p.rect((cx - 8, by0 + 30, cx + 8, by0 + 50), fill=GOLD_L)
            glow_a = int(120 + 100 * math.sin(f * math.pi / 4))
            p.ellipse((cx - 48, by0 - 6, cx + 48, by0 + 30), fill=(255, 230, 120, glow_a))
            for j in range(3):
                cy = by0 + 12 - ((f * 6 + j * 16) % 44)
                p.circle((cx - 24 + j * 24, cy), 7, fill=GOLD)
        for i, q in enumerate(stars):
            if (i + f) % 3 == 0:
                sparkle(p, q, 10)
        frames.append(p.final())
    save_gif(frames, "assets/treasure_box_fun.gif", duration=120, transparent=True)

    # amount tiles of the withdrawal and add-balance screens
    for value, label, col in (
        (100, "100", (30, 140, 70)), (200, "200", (30, 110, 190)), (300, "300", (120, 60, 190)),
        (500, "500", (200, 40, 60)), (1000, "1000", (220, 120, 20)), (3000, "3000", (20, 140, 160)),
        (5000, "5000", (160, 30, 140)), (10000, "10k", (40, 40, 50)),
    ):
        frames = []
        for f in range(8):
            w, h = 320, 160
            p = framed_panel(w, h, shade(col, 1.3), shade(col, 0.6), bw=6, r=22, inner_line=False)
            for j in range(4):
                p.ellipse((40, 110 - j * 14, 110, 132 - j * 14), fill=GOLD_D)
                p.ellipse((40, 106 - j * 14, 110, 128 - j * 14), fill=GOLD)
            p.circle((95, 62), 30, fill=GOLD_D)
            p.circle((95, 62), 26, fill=GOLD)
            p.text((95, 63), "\u20b9", "bold", 30, fill=GOLD_D)
            p.text((215, 80), label, "lato", 64, fill=WHITE, stroke=3, stroke_fill=shade(col, 0.35), max_w=170)
            x = -60 + f * 60
            p.polygon([(x, 0), (x + 36, 0), (x - 24, h), (x - 60, h)], fill=(255, 255, 255, 60))
            sparkle(p, ((70, 40), (120, 100), (280, 30), (60, 120))[f % 4], 9)
            frames.append(p.final())
        name = "10k" if value == 10000 else str(value)
        save_gif(frames, f"assets/coin/add_{name}.gif", duration=110)


# --------------------------------------------------------------------------------------------
# Sounds: synthesised as 16-bit mono WAV, encoded to MP3 with ffmpeg (libmp3lame)
# --------------------------------------------------------------------------------------------
RATE = 44100
TWO_PI = 2 * math.pi


class Track:
    def __init__(self, seconds):
        self.buf = array.array("d", bytes(8 * int(seconds * RATE)))

    def tone(self, t0, dur, freq, amp, decay=None, attack=0.002, freq_end=None, partials=((1.0, 1.0),)):
        n0 = int(t0 * RATE)
        n = min(int(dur * RATE), len(self.buf) - n0)
        phase = 0.0
        rel = int(0.004 * RATE)
        buf = self.buf
        for i in range(n):
            t = i / RATE
            f = freq if freq_end is None else freq + (freq_end - freq) * (t / dur)
            phase += TWO_PI * f / RATE
            e = min(1.0, t / attack) if attack else 1.0
            if decay:
                e *= math.exp(-t / decay)
            if i > n - rel:
                e *= (n - i) / rel
            s = 0.0
            for k, a in partials:
                s += a * math.sin(phase * k)
            buf[n0 + i] += amp * e * s

    def noise(self, t0, dur, amp, decay, rng, lowpass=1.0, highpass=0.0, envelope=None):
        """Filtered noise; lowpass/highpass are one-pole coefficients (1.0 = no filtering)."""
        n0 = int(t0 * RATE)
        n = min(int(dur * RATE), len(self.buf) - n0)
        lp = 0.0
        hp_state = 0.0
        buf = self.buf
        for i in range(n):
            t = i / RATE
            x = rng.uniform(-1.0, 1.0)
            lp += lowpass * (x - lp)
            y = lp
            if highpass:
                hp_state += highpass * (y - hp_state)
                y = y - hp_state
            e = math.exp(-t / decay) if decay else 1.0
            if envelope:
                e *= envelope(t)
            buf[n0 + i] += amp * e * y

    def click(self, t0, amp, freq, rng, decay=0.006):
        self.tone(t0, decay * 6, freq, amp, decay=decay, attack=0.0005, partials=((1.0, 1.0), (1.48, 0.5)))
        self.noise(t0, 0.004, amp * 0.6, 0.0015, rng, highpass=0.3)

    def write(self, rel):
        path = out_path(rel)
        peak = max(1e-9, max(abs(v) for v in self.buf))
        gain = 0.89 / peak
        fade = int(0.005 * RATE)
        n = len(self.buf)
        pcm = array.array("h", bytes(2 * n))
        for i, v in enumerate(self.buf):
            e = 1.0
            if i < fade:
                e = i / fade
            elif i > n - fade:
                e = (n - i) / fade
            pcm[i] = int(max(-32767, min(32767, v * gain * e * 32767)))
        if sys.byteorder != "little":
            pcm.byteswap()
        with tempfile.TemporaryDirectory() as tmp:
            wav = os.path.join(tmp, "s.wav")
            with wave.open(wav, "wb") as w:
                w.setnchannels(1)
                w.setsampwidth(2)
                w.setframerate(RATE)
                w.writeframes(pcm.tobytes())
            subprocess.run(
                ["ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-i", wav, "-ac", "1", "-ar", str(RATE),
                 "-c:a", "libmp3lame", "-b:a", "96k", "-map_metadata", "-1", "-fflags", "+bitexact",
                 "-flags:a", "+bitexact", "-id3v2_version", "0", path],
                check=True,
            )


NOTE = {"A2": 110.0, "C3": 130.81, "D3": 146.83, "E3": 164.81, "F3": 174.61, "G3": 196.0, "A3": 220.0,
        "B3": 246.94, "C4": 261.63, "D4": 293.66, "E4": 329.63, "F4": 349.23, "G4": 392.0, "A4": 440.0,
        "B4": 493.88, "C5": 523.25, "D5": 587.33, "E5": 659.25, "F5": 698.46, "G5": 783.99, "A5": 880.0}
BELL = ((1.0, 1.0), (2.0, 0.35), (3.0, 0.15), (4.16, 0.08))


def slowing_clicks(tr, rng, start, end, first_gap, growth, freq, amp):
    t, gap = start, first_gap
    while t < end:
        tr.click(t, amp * (0.6 + 0.4 * rng.random()), freq * rng.uniform(0.9, 1.1), rng)
        t += gap
        gap *= growth


def gen_sounds():
    # countdown tick: a short wood-block knock
    rng = seeded("tick")
    tr = Track(0.12)
    tr.tone(0, 0.1, 1900, 0.8, decay=0.012, attack=0.0005, partials=((1.0, 1.0), (2.31, 0.35)))
    tr.noise(0, 0.01, 0.4, 0.002, rng, highpass=0.2)
    tr.write("assets/sounds/tick.mp3")

    # tap on a game card: a soft, falling "pop"
    rng = seeded("tap")
    tr = Track(0.22)
    tr.tone(0, 0.2, 900, 0.8, decay=0.05, freq_end=480)
    tr.tone(0, 0.08, 1800, 0.25, decay=0.02, freq_end=1200)
    tr.noise(0, 0.01, 0.2, 0.003, rng, highpass=0.3)
    tr.write("assets/sounds/game_tap_sound.mp3")

    # chip put down: two quick clacks of clay chips
    rng = seeded("placechip")
    tr = Track(0.26)
    for t0, a in ((0.0, 1.0), (0.055, 0.55)):
        tr.noise(t0, 0.05, 0.7 * a, 0.008, rng, lowpass=0.6, highpass=0.15)
        tr.tone(t0, 0.12, 2600, 0.35 * a, decay=0.025, attack=0.0005, partials=((1.0, 1.0), (1.5, 0.6), (2.02, 0.3)))
    tr.write("assets/sounds/placechip.mp3")

    # coins landing on the table: a splash of metallic rings
    rng = seeded("coin_splash")
    tr = Track(0.8)
    tr.noise(0, 0.2, 0.35, 0.05, rng, highpass=0.25)
    for _ in range(10):
        t0 = rng.uniform(0, 0.35)
        f = rng.uniform(2800, 5200)
        tr.tone(t0, 0.45, f, rng.uniform(0.2, 0.45), decay=rng.uniform(0.05, 0.16), attack=0.0005,
                partials=((1.0, 1.0), (1.52, 0.6), (2.76, 0.35), (3.9, 0.15)))
    tr.write("assets/sounds/coin_splash.mp3")

    # roulette spin: the ball rolling and clicking over the frets as it slows, over a light tune
    rng = seeded("roulette_wheel_new")
    tr = Track(5.0)
    tr.noise(0, 5.0, 0.5, None, rng, lowpass=0.02, envelope=lambda t: 0.8 * math.exp(-t / 2.5) + 0.05)
    slowing_clicks(tr, rng, 0.15, 4.5, 0.045, 1.045, 3200, 0.35)
    tr.click(4.62, 0.7, 2400, rng, decay=0.01)
    melody = ["A4", "C5", "E5", "A5", "G5", "E5", "C5", "D5", "F4", "A4", "C5", "F5", "E5", "C5", "B4", "G4"]
    for i, nm in enumerate(melody):
        tr.tone(i * 0.25, 0.6, NOTE[nm], 0.12, decay=0.25, attack=0.01, partials=BELL)
    for i, nm in enumerate(["A2", "F3", "C3", "G3"]):
        tr.tone(i * 1.0, 1.0, NOTE[nm], 0.18, decay=0.5, attack=0.02)
    tr.write("assets/sounds/roulette_wheel_new.mp3")

    # Divi 36 spin: a bright bell arpeggio (Am, F, C, G) with slowing ticks
    rng = seeded("blue_wheel")
    tr = Track(6.0)
    chords = [("A3", "C4", "E4", "A4", "E4", "C4"), ("F3", "A3", "C4", "F4", "C4", "A3"),
              ("C4", "E4", "G4", "C5", "G4", "E4"), ("G3", "B3", "D4", "G4", "D4", "B3")]
    bass = ["A2", "F3", "C3", "G3"]
    for ci, chord in enumerate(chords):
        for ni, nm in enumerate(chord):
            t0 = ci * 1.5 + ni * 0.25
            tr.tone(t0, 0.7, NOTE[nm] * 2, 0.16, decay=0.3, attack=0.005, partials=BELL)
        tr.tone(ci * 1.5, 1.5, NOTE[bass[ci]], 0.22, decay=0.7, attack=0.02, partials=((1.0, 1.0), (2.0, 0.3)))
    slowing_clicks(tr, rng, 0.1, 5.6, 0.06, 1.04, 2600, 0.18)
    tr.tone(5.4, 0.6, NOTE["A5"], 0.2, decay=0.25, partials=BELL)
    tr.write("assets/sounds/blue_wheel.mp3")

    # ten-number wheel: a whooshing turn with a wooden ratchet and drum beats, ending on a gong
    rng = seeded("movechakra")
    tr = Track(5.0)
    tr.noise(0, 4.6, 0.5, None, rng, lowpass=0.08, highpass=0.02,
             envelope=lambda t: (0.5 + 0.5 * math.sin(TWO_PI * 1.6 * t)) * max(0.0, 1 - t / 4.6))
    slowing_clicks(tr, rng, 0.05, 4.2, 0.06, 1.035, 1200, 0.3)
    for i in range(8):
        tr.tone(i * 0.5, 0.35, 140, 0.5, decay=0.09, attack=0.002, freq_end=55)
    tr.tone(4.25, 0.75, 196, 0.35, decay=0.35, attack=0.003, partials=((1.0, 1.0), (2.4, 0.5), (3.9, 0.3), (5.2, 0.15)))
    tr.write("assets/sounds/movechakra.mp3")


# --------------------------------------------------------------------------------------------
# Fonts: open-licensed faces from Debian packages, one file per family name that the client
# uses. The client registers each spec family name as a substitute for the file's own family.
# --------------------------------------------------------------------------------------------
ROBOTO = f"{SYSFONTS}/roboto/unhinted/RobotoTTF"
FONTS = [
    # family name used by the client, Debian package, file, why this face
    ("roboto", "fonts-roboto-unhinted", f"{ROBOTO}/Roboto-Regular.ttf", "Roboto Regular"),
    ("roboto_light", "fonts-roboto-unhinted", f"{ROBOTO}/Roboto-Light.ttf", "Roboto Light"),
    ("medium", "fonts-roboto-unhinted", f"{ROBOTO}/Roboto-Medium.ttf", "Roboto Medium"),
    ("lora_semi_bold", "fonts-vollkorn", f"{SYSFONTS}/vollkorn/Vollkorn-SemiBold.ttf", "text serif, semi-bold"),
    ("lora_bold", "fonts-vollkorn", f"{SYSFONTS}/vollkorn/Vollkorn-Bold.ttf", "text serif, bold"),
    ("lora_variable", "fonts-vollkorn", f"{SYSFONTS}/vollkorn/Vollkorn-Black.ttf", "text serif, black (used at weight 900)"),
    ("lato_bold", "fonts-lato", f"{SYSFONTS}/lato/Lato-Bold.ttf", "Lato Bold"),
    ("garamond", "fonts-ebgaramond-extra", f"{SYSFONTS}/ebgaramond/EBGaramond12-Regular.ttf", "EB Garamond"),
    ("digital", "fonts-dseg", f"{SYSFONTS}/dseg/DSEG14Classic-Bold.ttf", "14-segment display face (digits and letters)"),
    ("japanese", "fonts-leckerli-one", f"{SYSFONTS}/leckerli-one/LeckerliOne-Regular.ttf", "brush-like display script"),
    ("Aclonica", "fonts-comfortaa", f"{SYSFONTS}/comfortaa/Comfortaa-Bold.ttf", "rounded display face"),
    ("Poppins", "fonts-quicksand", f"{SYSFONTS}/quicksand/Quicksand-Medium.ttf", "geometric sans"),
]


def font_faces(path):
    """Family, style and weight class read from the font's name and OS/2 tables."""
    with open(path, "rb") as f:
        data = f.read()
    count = struct.unpack(">H", data[4:6])[0]
    tables = {}
    for i in range(count):
        tag, _, off, length = struct.unpack(">4sIII", data[12 + 16 * i: 28 + 16 * i])
        tables[tag.decode("latin-1")] = (off, length)
    off = tables["OS/2"][0]
    weight = struct.unpack(">H", data[off + 4: off + 6])[0]
    off = tables["name"][0]
    _, n, str_off = struct.unpack(">HHH", data[off: off + 6])
    names = {}
    for i in range(n):
        pid, _, lid, nid, length, noff = struct.unpack(">HHHHHH", data[off + 6 + 12 * i: off + 18 + 12 * i])
        if pid == 3 and lid == 0x409:
            raw = data[off + str_off + noff: off + str_off + noff + length]
            names[nid] = raw.decode("utf-16-be")
    return {"family": names.get(16) or names.get(1), "legacy_family": names.get(1),
            "style": names.get(17) or names.get(2), "weight": weight}


def lining_figures(path):
    """Makes a face that draws old-style figures by default draw its lining ones: "10" must
    not read as "IO". The face's own lining figures (its "lnum" feature) take the digits'
    places in the character map; faces without the feature are left as they are."""
    from fontTools.ttLib import TTFont
    font = TTFont(path)
    if "GSUB" not in font or not font["GSUB"].table.FeatureList:
        return
    gsub = font["GSUB"].table
    lining = {}
    for record in gsub.FeatureList.FeatureRecord:
        if record.FeatureTag != "lnum":
            continue
        for index in record.Feature.LookupListIndex:
            lookup = gsub.LookupList.Lookup[index]
            for sub in lookup.SubTable:
                sub = sub.ExtSubTable if lookup.LookupType == 7 else sub
                lining.update(getattr(sub, "mapping", {}) or {})
    best = font.getBestCmap()
    # old-style figures come as a set: all ten have lining forms (a face whose feature only
    # offers a variant of one or two digits draws lining figures already)
    if not all(best.get(c) in lining and lining[best[c]] != best[c] for c in range(ord("0"), ord("9") + 1)):
        return
    changed = False
    for table in font["cmap"].tables:
        for code in range(ord("0"), ord("9") + 1):
            glyph = table.cmap.get(code)
            if glyph in lining and lining[glyph] != glyph:
                table.cmap[code] = lining[glyph]
                changed = True
    if changed:
        # A changed face takes a family name of its own: the fonts licence keeps the original
        # names for the original fonts, and the client's faces must not be mixed up with the
        # same family installed on the machine (whose figures are old-style again).
        for record in font["name"].names:
            if record.nameID in (1, 3, 4, 16):
                record.string = "Kavra " + record.toUnicode()
            elif record.nameID == 6:
                record.string = "Kavra-" + record.toUnicode()
        # the same bytes on every run: no new time stamp
        font["head"].modified = font["head"].created
        font.recalcTimestamp = False
        font.save(path)


def gen_fonts():
    mapping = {}
    faces = {}
    packages = {}
    for family, pkg, src, _why in FONTS:
        rel = f"assets/fonts/{family}.ttf"
        shutil.copyfile(src, out_path(rel))
        lining_figures(out_path(rel))
        mapping[family] = f"fonts/{family}.ttf"
        info = font_faces(out_path(rel))
        info.update({"file": f"fonts/{family}.ttf", "package": pkg, "source": os.path.basename(src)})
        faces[family] = info
        packages.setdefault(pkg, []).append(family)
    for pkg in sorted(packages):
        shutil.copyfile(f"/usr/share/doc/{pkg}/copyright", out_path(f"assets/fonts/LICENSES/{pkg}.copyright"))
    # Roboto's copyright file refers to the Apache licence text instead of quoting it
    shutil.copyfile("/usr/share/common-licenses/Apache-2.0", out_path("assets/fonts/LICENSES/Apache-2.0.txt"))
    with open(out_path("assets/fonts/fonts.json"), "w", encoding="utf-8") as f:
        json.dump(mapping, f, indent=2)
        f.write("\n")
    with open(out_path("assets/fonts/faces.json"), "w", encoding="utf-8") as f:
        json.dump(faces, f, indent=2)
        f.write("\n")


# --------------------------------------------------------------------------------------------
# Main
# --------------------------------------------------------------------------------------------
def clean_previous():
    """Removes the files of the previous run so that renamed assets do not linger."""
    listing = os.path.join(TOOLS, "asset_paths.txt")
    if not os.path.exists(listing):
        return
    with open(listing, encoding="utf-8") as f:
        for line in f:
            rel = line.strip()
            if rel.startswith("assets/") and ".." not in rel:
                path = os.path.join(ROOT, rel)
                if os.path.isfile(path):
                    os.remove(path)


def main():
    for tool in ("ffmpeg",):
        if shutil.which(tool) is None:
            sys.exit(f"{tool} is needed (apt-get install ffmpeg)")
    missing = [p for p in list(DRAW_FONTS.values()) + [src for _, _, src, _ in FONTS] if not os.path.exists(p)]
    if missing:
        sys.exit("missing font files (see tools/README.md for the packages):\n  " + "\n  ".join(missing))
    clean_previous()
    gen_wheels()
    roulette_wheel = Image.open(os.path.join(ROOT, "assets/wheel_black.png")).convert("RGBA")
    timer_wheel = Image.open(os.path.join(ROOT, "assets/timer_36/wheel.png")).convert("RGBA")
    zoz_wheel = Image.open(os.path.join(ROOT, "assets/zoz_erozid/bada_chakra.png")).convert("RGBA")
    gen_tracks()
    gen_chips()
    gen_table_pieces()
    gen_backgrounds(roulette_wheel, timer_wheel)
    gen_panels()
    gen_buttons()
    gen_notices()
    gen_cards(roulette_wheel, timer_wheel, zoz_wheel)
    gen_gifs(roulette_wheel)
    gen_sounds()
    gen_fonts()

    paths = sorted(set(GENERATED))
    with open(os.path.join(TOOLS, "asset_paths.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(paths) + "\n")
    with open(os.path.join(TOOLS, "asset_layouts.json"), "w", encoding="utf-8") as f:
        json.dump(LAYOUTS, f, indent=1)
        f.write("\n")
    total = sum(os.path.getsize(os.path.join(ROOT, p)) for p in paths)
    print(f"{len(paths)} files, {total / 1e6:.2f} MB under assets/")


if __name__ == "__main__":
    main()
