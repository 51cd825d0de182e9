#!/usr/bin/env python3
"""Writes the SVG sources of the asset package's pictures into art/svg/.

The pictures come in families (rooms, charas, listeners, trophies, the UI kit) that share
shapes and differ in colours and a few details, so they are described here once and
written out as one plain SVG file per picture. The SVG files are committed: they are what
art/render.sh turns into the PNG and JPEG files under Resources/.

art/svg/ mirrors Resources/: "art/svg/csb/material/bg_room/bg_room_01.jpg.svg" renders to
"Resources/csb/material/bg_room/bg_room_01.jpg". Frames that only go into a sprite-sheet
texture live under art/svg/_frames/ (see art/sheets.txt).

Usage: gen_svg.py [OUTPUT_DIR]   (default: the folder of this script; writes OUTPUT_DIR/svg/
and OUTPUT_DIR/sheets.txt)
Needs only the Python 3 standard library. Output is deterministic.
"""

import importlib
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FONT = "Noto Sans CJK JP"


def load_palette():
    pal = {}
    with open(os.path.join(HERE, "palette.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            parts = line.split()
            pal[parts[0]] = parts[1]
    return pal


P = load_palette()


# --- colour helpers -------------------------------------------------------------------

def _rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def _hex(rgb):
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(round(c)))) for c in rgb)


def mix(a, b, t):
    """Colour a moved towards b by t (0..1)."""
    ra, rb = _rgb(a), _rgb(b)
    return _hex(tuple(ra[i] + (rb[i] - ra[i]) * t for i in range(3)))


def darker(c, t=0.28):
    return mix(c, "#3A2A3A", t)


def lighter(c, t=0.45):
    return mix(c, "#FFFFFF", t)


def f(x):
    """Number text without needless decimals."""
    s = ("%.2f" % x).rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


# --- SVG document helpers -------------------------------------------------------------

SHADOW_DEFS = (
    '<filter id="soft" x="-20%" y="-20%" width="140%" height="140%">'
    '<feGaussianBlur stdDeviation="10"/></filter>'
    '<filter id="softs" x="-30%" y="-30%" width="160%" height="160%">'
    '<feGaussianBlur stdDeviation="4"/></filter>'
    '<filter id="blur24" x="-50%" y="-50%" width="200%" height="200%">'
    '<feGaussianBlur stdDeviation="24"/></filter>'
)


def doc(w, h, body, defs="", vw=None, vh=None):
    vw = w if vw is None else vw
    vh = h if vh is None else vh
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %s %s">\n'
        "<defs>%s%s</defs>\n%s\n</svg>\n" % (w, h, f(vw), f(vh), SHADOW_DEFS, defs, body)
    )


def rrect(x, y, w, h, r, fill, extra=""):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" %s/>' % (
        f(x), f(y), f(w), f(h), f(r), fill, extra)


def circle(cx, cy, r, fill, extra=""):
    return '<circle cx="%s" cy="%s" r="%s" fill="%s" %s/>' % (f(cx), f(cy), f(r), fill, extra)


def ellipse(cx, cy, rx, ry, fill, extra=""):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" %s/>' % (
        f(cx), f(cy), f(rx), f(ry), fill, extra)


def text(x, y, s, size, fill, weight="bold", anchor="middle", extra=""):
    return ('<text x="%s" y="%s" font-family="%s" font-size="%s" font-weight="%s" '
            'text-anchor="%s" fill="%s" %s>%s</text>' % (
                f(x), f(y), FONT, f(size), weight, anchor, fill, extra, s))


def shadow_of(shape):
    """A soft navy shadow under a shape drawn with fill="X"."""
    return '<g opacity="0.22" filter="url(#soft)" transform="translate(0 8)">%s</g>' % (
        shape.replace('fill="X"', 'fill="%s"' % P["navy"]))


def star_path(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append("%s,%s" % (f(cx + r * math.cos(a)), f(cy + r * math.sin(a))))
    return "M" + " L".join(pts) + " Z"


def heart_path(cx, cy, s):
    """A heart of width about 2s centred on (cx, cy)."""
    return ("M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z" % (
        f(cx), f(cy + s * 0.9),
        f(cx - s * 1.3), f(cy + s * 0.1), f(cx - s * 0.9), f(cy - s * 1.0), f(cx), f(cy - s * 0.4),
        f(cx + s * 0.9), f(cy - s * 1.0), f(cx + s * 1.3), f(cy + s * 0.1), f(cx), f(cy + s * 0.9)))


# --- UI kit ---------------------------------------------------------------------------

def pill(w, h, fill, edge, label_color=None, border=None, pressed=False):
    pad = 14
    bw, bh = w - 2 * pad, h - 2 * pad - 6
    y0 = pad + (4 if pressed else 0)
    r = bh / 2
    body = ""
    if not pressed:
        body += shadow_of(rrect(pad, pad + 4, bw, bh, r, "X"))
    body += rrect(pad, y0 + 6, bw, bh, r, edge)
    body += rrect(pad, y0, bw, bh, r, fill)
    if border:
        body += rrect(pad + 2, y0 + 2, bw - 4, bh - 4, r - 2, "none",
                      'stroke="%s" stroke-width="4"' % border)
    body += rrect(pad + r * 0.6, y0 + 8, bw - r * 1.2, bh * 0.32, bh * 0.16, "#FFFFFF",
                  'opacity="0.28"')
    return doc(w, h, body)


def popup_frame(w, h):
    pad = 30
    fw, fh = w - 2 * pad, h - 2 * pad
    r = 28
    band = 112
    clip = '<clipPath id="frame"><rect x="%d" y="%d" width="%d" height="%d" rx="%d"/></clipPath>' % (
        pad, pad, fw, fh, r)
    body = shadow_of(rrect(pad, pad, fw, fh, r, "X"))
    body += rrect(pad, pad, fw, fh, r, P["white"])
    band_g = rrect(pad, pad, fw, band - 10, 0, P["coral"])
    # a scalloped lower edge
    n = int(fw / 40)
    step = fw / float(n)
    for i in range(n + 1):
        band_g += circle(pad + i * step, pad + band - 12, step / 2.0 + 1, P["coral"])
    band_g += rrect(pad + 40, pad + 18, fw - 80, 10, 5, "#FFFFFF", 'opacity="0.25"')
    body += '<g clip-path="url(#frame)">%s</g>' % band_g
    body += rrect(pad + 24, pad + band + 20, fw - 48, fh - band - 44, 20, P["cream"], 'opacity="0.55"')
    return doc(w, h, body, clip)


def round_button(icon, ring=None, face=None, size=128):
    ring = ring or P["coral"]
    face = face or P["white"]
    c = size / 2.0
    body = shadow_of(circle(c, c, c - 12, "X"))
    body += circle(c, c, c - 12, ring)
    body += circle(c, c - 2, c - 20, face)
    body += '<g transform="translate(%s %s)">%s</g>' % (f(c - 40), f(c - 42), icon)
    return doc(size, size, body)


def gear_icon(color):
    # 80x80 box
    teeth = ""
    for i in range(8):
        teeth += '<rect x="34" y="4" width="12" height="18" rx="4" fill="%s" transform="rotate(%d 40 40)"/>' % (
            color, i * 45)
    return teeth + circle(40, 40, 25, color) + circle(40, 40, 10, P["white"])


def share_icon(color):
    s = 'stroke="%s" stroke-width="7" stroke-linecap="round"' % color
    return ('<line x1="24" y1="40" x2="56" y2="22" %s/><line x1="24" y1="40" x2="56" y2="60" %s/>' % (s, s)
            + circle(22, 40, 12, color) + circle(58, 20, 12, color) + circle(58, 60, 12, color))


def tv_icon(color, screen):
    s = 'stroke="%s" stroke-width="6" stroke-linecap="round"' % color
    return ('<line x1="28" y1="6" x2="40" y2="20" %s/><line x1="54" y1="6" x2="40" y2="20" %s/>' % (s, s)
            + rrect(6, 20, 68, 50, 12, color) + rrect(14, 27, 52, 36, 8, screen)
            + '<path d="M 34 35 L 50 45 L 34 55 Z" fill="%s"/>' % color
            + rrect(18, 70, 10, 6, 3, color) + rrect(52, 70, 10, 6, 3, color))


def ui_kit():
    out = {}
    base = "csb/zuno_UI/res/images/"
    out[base + "btn_pill_coral.png"] = pill(380, 136, P["coral"], P["coral_dark"])
    out[base + "btn_pill_coral_pressed.png"] = pill(380, 136, darker(P["coral"], 0.12), P["coral_dark"], pressed=True)
    out[base + "btn_pill_disabled.png"] = pill(380, 136, P["grey"], P["grey_dark"])
    out[base + "btn_pill_white.png"] = pill(380, 136, P["white"], mix(P["peach"], P["coral"], 0.3), border=P["peach"])
    out[base + "btn_pill_white_pressed.png"] = pill(380, 136, P["cream"], mix(P["peach"], P["coral"], 0.3),
                                                    border=P["peach"], pressed=True)
    out[base + "btn_pill_mint.png"] = pill(380, 136, P["mint"], P["mint_dark"])
    out[base + "popup_frame.png"] = popup_frame(800, 860)
    out[base + "popup_frame_s.png"] = popup_frame(800, 600)

    # close button
    c = 50
    x = 'stroke="%s" stroke-width="9" stroke-linecap="round"' % P["coral"]
    body = shadow_of(circle(c, c, 38, "X")) + circle(c, c, 38, P["white"])
    body += circle(c, c, 38, "none", 'stroke="%s" stroke-width="5"' % P["peach"])
    body += '<line x1="36" y1="36" x2="64" y2="64" %s/><line x1="64" y1="36" x2="36" y2="64" %s/>' % (x, x)
    out[base + "btn_close.png"] = doc(100, 100, body)

    out[base + "btn_setting.png"] = round_button(gear_icon(P["navy"]))
    out[base + "btn_share.png"] = round_button(share_icon(P["navy"]), ring=P["mint_dark"])
    out[base + "btn_tv.png"] = round_button(tv_icon(P["coral"], P["cream"]), ring=P["gold"])
    out[base + "btn_tv_off.png"] = round_button(tv_icon(P["grey_dark"], P["white"]), ring=P["grey"], face="#F0F0F4")

    # notification badge
    body = shadow_of(circle(32, 32, 24, "X")) + circle(32, 32, 26, P["white"]) + circle(32, 32, 21, "#FF6F61")
    body += ellipse(26, 22, 9, 5, "#FFFFFF", 'opacity="0.35"')
    out[base + "icon_noti.png"] = doc(64, 64, body)

    # pointing arrow (points down)
    arrow = "M 30 8 L 70 8 L 70 58 L 92 58 L 50 112 L 8 58 L 30 58 Z"
    body = '<path d="%s" fill="%s" stroke="#FFFFFF" stroke-width="8" stroke-linejoin="round"/>' % (arrow, P["coral"])
    body = shadow_of('<path d="%s" fill="X"/>' % arrow) + body
    body += '<path d="M 38 16 L 48 16 L 48 56 L 38 56 Z" fill="#FFFFFF" opacity="0.35"/>'
    out[base + "icon_arrow.png"] = doc(100, 124, body)

    # loading glow and spinner
    grad = ('<radialGradient id="g"><stop offset="0" stop-color="%s" stop-opacity="0.95"/>'
            '<stop offset="0.45" stop-color="%s" stop-opacity="0.5"/>'
            '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>' % (
                P["white"], P["peach"], P["peach"]))
    body = circle(240, 240, 240, "url(#g)")
    for i in range(12):
        body += ('<path d="M 240 240 L 232 20 L 248 20 Z" fill="#FFFFFF" opacity="0.25" '
                 'transform="rotate(%d 240 240)"/>' % (i * 30))
    out[base + "loading_light.png"] = doc(480, 480, body, grad)
    body = ""
    for i in range(8):
        a = math.radians(-90 + i * 45)
        body += circle(80 + 56 * math.cos(a), 80 + 56 * math.sin(a), 9 + i * 1.2, P["coral"],
                       'opacity="%s"' % f(0.25 + i * 0.1))
    out[base + "loading_spinner.png"] = doc(160, 160, body)

    # gauge
    body = shadow_of(rrect(8, 8, 704, 60, 30, "X"))
    body += rrect(8, 8, 704, 60, 30, P["white"])
    body += rrect(20, 18, 680, 40, 20, mix(P["cream"], P["peach"], 0.35))
    body += rrect(20, 18, 680, 40, 20, "none", 'stroke="%s" stroke-width="3" opacity="0.6"' % P["peach"])
    out[base + "gauge_frame.png"] = doc(720, 80, body)
    grad = ('<linearGradient id="gf" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient>' % (P["peach"], P["coral"]))
    body = rrect(0, 0, 660, 40, 20, "url(#gf)")
    body += rrect(16, 6, 628, 10, 5, "#FFFFFF", 'opacity="0.45"')
    for i in range(10):
        body += circle(40 + i * 64, 28, 4, "#FFFFFF", 'opacity="0.3"')
    out[base + "gauge_fill.png"] = doc(660, 40, body, grad)

    # status bar background (top of the room)
    body = shadow_of(rrect(16, -40, 928, 230, 36, "X"))
    body += rrect(16, -40, 928, 230, 36, P["white"], 'opacity="0.94"')
    body += rrect(16, 170, 928, 20, 0, P["peach"], 'opacity="0"')
    body += '<path d="M 52 186 L 908 186" stroke="%s" stroke-width="6" stroke-linecap="round" opacity="0.6"/>' % P["peach"]
    out[base + "bar_help_bg.png"] = doc(960, 220, body)

    # ranking button (gold pill with a crown)
    crown = "M 30 58 L 24 26 L 40 40 L 50 20 L 60 40 L 76 26 L 70 58 Z"
    body = shadow_of(rrect(10, 10, 200, 64, 32, "X"))
    body += rrect(10, 16, 200, 64, 32, P["gold_dark"]) + rrect(10, 10, 200, 64, 32, P["gold"])
    body += '<g transform="translate(18 0) scale(0.8)"><path d="%s" fill="#FFFFFF"/></g>' % crown
    body += rrect(40, 18, 150, 14, 7, "#FFFFFF", 'opacity="0.3"')
    out[base + "btn_ranking.png"] = doc(220, 92, body)

    # footer panel and buttons
    body = shadow_of(rrect(0, 30, 960, 260, 48, "X"))
    body += rrect(0, 30, 960, 260, 48, P["white"], 'opacity="0.95"')
    body += '<path d="M 80 60 L 880 60" stroke="%s" stroke-width="6" stroke-linecap="round" opacity="0.7"/>' % P["peach"]
    out[base + "footer_bg.png"] = doc(960, 240, body)

    def footer_btn(fill, edge, icon, label):
        b = shadow_of(rrect(14, 14, 292, 150, 40, "X"))
        b += rrect(14, 22, 292, 150, 40, edge) + rrect(14, 14, 292, 150, 40, fill)
        b += rrect(44, 24, 232, 26, 13, "#FFFFFF", 'opacity="0.25"')
        b += '<g transform="translate(30 58) scale(0.8)">%s</g>' % icon
        b += text(190, 108, label, 38 if len(label) < 4 else 34, "#FFFFFF")
        return doc(320, 190, b)

    talk_icon = ('<path d="M 6 6 H 74 A 10 10 0 0 1 84 16 V 54 A 10 10 0 0 1 74 64 H 34 L 16 80 V 64 H 16 '
                 'A 10 10 0 0 1 6 54 Z" fill="#FFFFFF" transform="scale(0.9)"/>'
                 + circle(24, 32, 5, P["coral"]) + circle(40, 32, 5, P["coral"]) + circle(56, 32, 5, P["coral"]))
    book = ('<path d="M 4 12 Q 22 2 40 12 L 40 74 Q 22 64 4 74 Z" fill="#FFFFFF"/>'
            '<path d="M 44 12 Q 62 2 80 12 L 80 74 Q 62 64 44 74 Z" fill="#FFFFFF" opacity="0.85"/>')
    out[base + "btn_footer_talk.png"] = footer_btn(P["coral"], P["coral_dark"], talk_icon, "トーク")
    out[base + "btn_footer_album.png"] = footer_btn(mix(P["mint"], P["mint_dark"], 0.45), darker(P["mint_dark"], 0.15),
                                                    book, "アルバム")

    # speech balloon (tail at the bottom middle)
    bal = ("M 60 20 H 480 A 40 40 0 0 1 520 60 V 140 A 40 40 0 0 1 480 180 H 300 L 270 214 L 246 180 H 60 "
           "A 40 40 0 0 1 20 140 V 60 A 40 40 0 0 1 60 20 Z")
    body = shadow_of('<path d="%s" fill="X"/>' % bal)
    body += '<path d="%s" fill="#FFFFFF" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (bal, P["peach"])
    out[base + "balloon_speech.png"] = doc(540, 230, body)

    # dust box: a round basket with a heart
    body = ellipse(140, 204, 110, 14, P["navy"], 'opacity="0.15"')
    basket = "M 36 70 L 244 70 L 222 196 Q 218 206 206 206 L 74 206 Q 62 206 58 196 Z"
    body += '<path d="%s" fill="%s"/>' % (basket, P["coral"])
    for i in range(5):
        x = 70 + i * 35
        body += '<path d="M %d 88 L %d 190" stroke="%s" stroke-width="6" stroke-linecap="round" opacity="0.5"/>' % (
            x, x + (i - 2) * 4, P["coral_dark"])
    body += rrect(24, 52, 232, 34, 17, P["coral_dark"]) + rrect(24, 46, 232, 34, 17, lighter(P["coral"], 0.2))
    body += '<path d="%s" fill="#FFFFFF"/>' % heart_path(140, 140, 26)
    out[base + "dust_box.png"] = doc(280, 220, body)

    # particles
    out[base + "particle_star.png"] = doc(48, 48, '<path d="%s" fill="%s" stroke="#FFFFFF" stroke-width="3" '
                                          'stroke-linejoin="round"/>' % (star_path(24, 25, 21, 9), P["gold"]))
    out[base + "particle_heart.png"] = doc(48, 48, '<path d="%s" fill="%s"/>' % (heart_path(24, 26, 16), P["coral"]))
    grad = ('<radialGradient id="pl"><stop offset="0" stop-color="#FFFFFF"/>'
            '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient>')
    out[base + "particle_light.png"] = doc(64, 64, circle(32, 32, 32, "url(#pl)"), grad)
    out[base + "icon_heart.png"] = doc(56, 56, '<path d="%s" fill="%s" stroke="#FFFFFF" stroke-width="4"/>' % (
        heart_path(28, 30, 18), P["coral"]))

    # talk window: white panel with a coral name plate notch
    body = shadow_of(rrect(20, 40, 880, 300, 36, "X"))
    body += rrect(20, 40, 880, 300, 36, P["white"])
    body += rrect(32, 52, 856, 276, 28, "none", 'stroke="%s" stroke-width="5"' % P["peach"])
    body += rrect(50, 14, 260, 60, 30, P["coral"])
    body += '<path d="M 836 292 L 868 292 L 852 312 Z" fill="%s"/>' % P["coral"]
    out[base + "talk_window.png"] = doc(920, 360, body)

    # fever title
    t = ('<text x="340" y="150" font-family="%s" font-size="136" font-weight="bold" text-anchor="middle" '
         'fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round" %s>FEVER!</text>')
    body = t % (FONT, P["coral_dark"], P["coral_dark"], 28, 'transform="translate(0 8)"')
    body += t % (FONT, P["gold"], "#FFFFFF", 20, "")
    body += t % (FONT, P["gold"], P["gold"], 0, "")
    for (x, y, r) in ((40, 50, 22), (640, 40, 18), (610, 190, 14), (70, 190, 12)):
        body += '<path d="%s" fill="%s"/>' % (star_path(x, y, r, r * 0.45), P["gold"])
    out[base + "fever_title.png"] = doc(680, 220, body)

    # TV popup illustration and review stars
    out[base + "icon_tv_big.png"] = doc(240, 220, shadow_of(circle(120, 110, 96, "X")) + circle(120, 110, 96, P["cream"])
                                        + '<g transform="translate(40 34) scale(2)">%s</g>' % tv_icon(P["coral"], P["white"]))
    body = ""
    for i in range(5):
        body += '<path d="%s" fill="%s" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (
            star_path(50 + i * 84, 48, 38, 17), P["gold"], P["gold_dark"])
    out[base + "stars_rating.png"] = doc(440, 96, body)
    return out


# --- charas ---------------------------------------------------------------------------

CHARAS = [
    # folder, hair, outfit, accent, style
    ("chara01", "#8A5A44", P["coral"], P["gold"], "tuft"),
    ("chara02", "#4FA888", P["mint"], P["coral"], "swept"),
    ("chara03", "#8E79C4", "#C9B8F0", P["gold"], "beanie"),
    ("chara04", "#4E8CC8", "#A8D4F2", P["coral"], "phones"),
    ("chara05", "#E0A820", P["navy"], P["gold"], "crown"),
]

POSES = ["stand", "idle", "tap", "action", "ad"]


def arm(sx, sy, hx, hy, sleeve, skin, line):
    s = '<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="44" stroke-linecap="round"/>' % (
        f(sx), f(sy), f(hx), f(hy), line)
    s += '<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="34" stroke-linecap="round"/>' % (
        f(sx), f(sy), f(hx), f(hy), sleeve)
    s += circle(hx, hy, 20, skin, 'stroke="%s" stroke-width="5"' % line)
    return s


def chara_body(ch, pose, silhouette=False):
    folder, hair, outfit, accent, style = ch
    skin = P["skin"]
    navy = P["navy"]
    if silhouette:
        hair = outfit = accent = skin = P["grey_dark"]
    hl = darker(hair, 0.25)
    ol = darker(outfit, 0.3)
    sl = darker(skin, 0.2)
    if silhouette:
        hl = ol = sl = P["grey_dark"]
    dy = 6 if pose == "idle" else 0
    g = []
    g.append(ellipse(200, 502, 112, 15, navy, 'opacity="0.15"'))
    # legs and shoes
    pants = darker(outfit, 0.45) if not silhouette else P["grey_dark"]
    shoe = P["white"] if not silhouette else P["grey_dark"]
    for x in (158, 242):
        g.append(rrect(x - 20, 440, 40, 54, 16, pants))
        g.append(ellipse(x, 494, 30, 14, shoe, 'stroke="%s" stroke-width="4"' % (
            P["peach"] if not silhouette else P["grey_dark"])))
    body = ("M 136 %d Q 200 %d 264 %d Q 300 410 296 448 Q 294 468 272 468 L 128 468 Q 106 468 104 448 "
            "Q 100 410 136 %d Z" % (318 + dy, 302 + dy, 318 + dy, 318 + dy))
    # arms
    arms = {
        "stand": ((140, 350, 110, 432), (260, 350, 290, 432)),
        "idle": ((140, 356, 112, 438), (260, 356, 288, 438)),
        "tap": ((140, 350, 80, 268), (260, 350, 320, 268)),
        "action": ((142, 356, 176, 420), (258, 356, 224, 420)),
        "ad": ((140, 350, 110, 432), (260, 350, 334, 246)),
    }[pose]
    back_arms = "".join(arm(a[0], a[1], a[2], a[3], outfit, skin, ol) for a in arms)
    if pose not in ("action",):
        g.append(back_arms)
    g.append('<path d="%s" fill="%s" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' % (body, outfit, ol))
    if not silhouette:
        # collar and emblem
        g.append('<path d="M 168 %d Q 200 %d 232 %d" fill="none" stroke="%s" stroke-width="10" stroke-linecap="round"/>'
                 % (322 + dy, 350 + dy, 322 + dy, lighter(outfit, 0.6)))
        if style == "crown":
            g.append('<path d="%s" fill="%s"/>' % (star_path(200, 400 + dy, 26, 11), accent))
        else:
            g.append('<path d="%s" fill="%s"/>' % (heart_path(200, 398 + dy, 20), accent))
    if pose == "action":
        g.append(back_arms)
        if not silhouette:
            g.append('<path d="%s" fill="%s" stroke="#FFFFFF" stroke-width="5" stroke-linejoin="round"/>' % (
                star_path(200, 410, 30, 13), P["gold"]))
    # head group (tilted for some poses)
    tilt = {"stand": 0, "idle": 3, "tap": -4, "action": -7, "ad": 5}[pose]
    h = []
    h.append(circle(74, 222, 20, skin, 'stroke="%s" stroke-width="5"' % sl))
    h.append(circle(326, 222, 20, skin, 'stroke="%s" stroke-width="5"' % sl))
    # back hair
    h.append('<path d="M 70 236 C 56 120 130 60 200 60 C 270 60 344 120 330 236 L 330 270 Q 200 250 70 270 Z" '
             'fill="%s" stroke="%s" stroke-width="6"/>' % (hair, hl))
    h.append(circle(200, 206, 128, skin, 'stroke="%s" stroke-width="6"' % sl))
    # front hair with bangs
    bangs = {
        "tuft": "M 72 222 C 62 108 140 64 200 64 C 262 64 340 106 328 222 C 316 186 298 166 278 158 "
                "C 254 184 222 190 192 174 C 172 194 128 196 104 184 C 92 196 80 208 72 222 Z",
        "swept": "M 72 226 C 62 106 140 64 206 64 C 270 64 344 116 328 230 C 318 196 306 176 290 166 "
                 "C 250 200 180 206 130 170 C 112 186 90 204 72 226 Z",
        "beanie": "M 72 226 C 64 150 110 140 150 150 C 170 178 230 178 252 150 C 292 140 336 150 328 226 "
                  "C 316 196 300 182 284 178 C 256 196 150 198 116 180 C 96 194 80 210 72 226 Z",
        "phones": "M 72 222 C 62 108 140 64 200 64 C 262 64 340 106 328 222 C 312 190 290 172 268 166 "
                  "C 246 188 210 184 200 166 C 184 190 138 192 118 176 C 98 190 82 206 72 222 Z",
        "crown": "M 72 222 C 62 108 140 64 200 64 C 262 64 340 106 328 222 C 316 186 298 166 278 158 "
                 "C 254 184 222 190 192 174 C 172 194 128 196 104 184 C 92 196 80 208 72 222 Z",
    }[style]
    h.append('<path d="%s" fill="%s" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' % (bangs, hair, hl))
    if not silhouette:
        h.append('<path d="M 120 110 Q 160 84 204 86" fill="none" stroke="#FFFFFF" stroke-width="10" '
                 'stroke-linecap="round" opacity="0.35"/>')
    # style extras
    if style == "tuft":
        h.append('<path d="M 196 68 C 188 28 224 14 240 32 C 220 32 210 44 208 68 Z" fill="%s" stroke="%s" '
                 'stroke-width="5" stroke-linejoin="round"/>' % (hair, hl))
    elif style == "beanie":
        cap = P["coral"] if not silhouette else P["grey_dark"]
        h.append('<path d="M 70 168 C 70 60 330 60 330 168 Z" fill="%s" stroke="%s" stroke-width="6"/>' % (
            cap, darker(cap, 0.3) if not silhouette else cap))
        h.append(rrect(62, 150, 276, 40, 20, lighter(cap, 0.3) if not silhouette else cap))
        h.append(circle(200, 62, 22, lighter(cap, 0.5) if not silhouette else cap))
    elif style == "phones":
        band = P["navy"] if not silhouette else P["grey_dark"]
        cup = P["coral"] if not silhouette else P["grey_dark"]
        h.append('<path d="M 76 200 C 70 70 330 70 324 200" fill="none" stroke="%s" stroke-width="16" '
                 'stroke-linecap="round"/>' % band)
        h.append(rrect(52, 186, 40, 74, 18, cup) + rrect(308, 186, 40, 74, 18, cup))
    elif style == "crown":
        gold = P["gold"] if not silhouette else P["grey_dark"]
        h.append('<path d="M 150 84 L 142 34 L 172 58 L 200 24 L 228 58 L 258 34 L 250 84 Z" fill="%s" '
                 'stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (
                     gold, P["gold_dark"] if not silhouette else gold))
        if not silhouette:
            h.append(circle(200, 62, 7, P["coral"]))
            h.append('<path d="%s" fill="%s"/>' % (star_path(290, 150, 20, 9), P["gold"]))
    # face
    if silhouette:
        h.append(text(200, 262, "?", 120, lighter(P["grey_dark"], 0.5)))
    else:
        ey = 226
        eyes = ""
        if pose == "idle":
            for x in (150, 250):
                eyes += '<path d="M %d %d Q %d %d %d %d" fill="none" stroke="%s" stroke-width="7" stroke-linecap="round"/>' % (
                    x - 16, ey, x, ey + 10, x + 16, ey, navy)
        elif pose == "tap":
            for x in (150, 250):
                eyes += '<path d="M %d %d Q %d %d %d %d" fill="none" stroke="%s" stroke-width="7" stroke-linecap="round"/>' % (
                    x - 16, ey + 6, x, ey - 12, x + 16, ey + 6, navy)
        elif pose == "action":
            eyes += circle(150, ey, 14, navy) + circle(145, ey - 5, 5, "#FFFFFF")
            eyes += '<path d="M 234 %d Q 250 %d 266 %d" fill="none" stroke="%s" stroke-width="7" stroke-linecap="round"/>' % (
                ey + 2, ey - 10, ey + 2, navy)
        else:
            for x in (150, 250):
                eyes += ellipse(x, ey, 14, 17, navy) + circle(x - 5, ey - 6, 6, "#FFFFFF") + circle(x + 5, ey + 6, 2.5, "#FFFFFF")
        h.append(eyes)
        h.append(ellipse(124, 266, 22, 12, P["blush"], 'opacity="0.8"'))
        h.append(ellipse(276, 266, 22, 12, P["blush"], 'opacity="0.8"'))
        if pose in ("tap", "ad"):
            h.append('<path d="M 180 262 Q 200 296 220 262 Z" fill="%s" stroke="%s" stroke-width="5" '
                     'stroke-linejoin="round"/>' % (P["coral_dark"], navy))
        elif pose == "action":
            h.append(ellipse(200, 272, 10, 12, P["coral_dark"], 'stroke="%s" stroke-width="5"' % navy))
        else:
            h.append('<path d="M 184 264 Q 200 278 216 264" fill="none" stroke="%s" stroke-width="6" '
                     'stroke-linecap="round"/>' % navy)
    g.append('<g transform="translate(0 %d) rotate(%d 200 300)">%s</g>' % (dy, tilt, "".join(h)))
    if pose == "tap" and not silhouette:
        for (x, y, r) in ((58, 150, 16), (346, 130, 20), (336, 190, 10)):
            g.append('<path d="%s" fill="%s"/>' % (star_path(x, y, r, r * 0.42), P["gold"]))
    if pose == "ad" and not silhouette:
        g.append('<path d="M 356 206 Q 372 196 372 180 M 364 230 Q 386 226 392 206" fill="none" stroke="%s" '
                 'stroke-width="6" stroke-linecap="round"/>' % P["gold"])
    return "".join(g)


def charas():
    out = {}
    for ch in CHARAS:
        folder = ch[0]
        base = "csb/zuno_UI/res/chara/%s/" % folder
        for i, pose in enumerate(POSES):
            out[base + "chara_%d.png" % i] = doc(400, 520, chara_body(ch, pose))
        out[base + "sd_%s.png" % folder] = doc(200, 260, chara_body(ch, "stand"), vw=400, vh=520)
        n = folder[-2:]
        out["csb/material/chara_lock/chara_lock_%s.png" % n] = doc(400, 520, chara_body(ch, "stand", True))
    return out


# --- listeners ------------------------------------------------------------------------

LISTENER_COLORS = [
    "#FFB3A7", "#A8D8F0", "#C8E6A0", "#FFD98C", "#D7C3F0", "#FFC4DD", "#9EDFCB", "#FFCF9E",
    "#B9C6F5", "#F7E08A", "#F2A7B8", "#A9E4E8", "#D5E8A4", "#F5B8E8", "#C2B3E6", "#FFBE8C",
    "#A6CFE8", "#E6C9A8", None, None, "#F4F4F8", "#E8443A", "#FFE08A", "#B8E6D0",
    "#C9B8F0", "#BDE3A6", "#5A5A8C",
]
EYES = ["dot", "happy", "big", "sleepy", "sparkle", "wink"]
MOUTHS = ["smile", "cat", "o", "tongue", "grin"]
EARS = [None, "cat", "bunny", "bear", "antenna", "sprout", "horns", "fin"]


def listener_traits(i):
    """Traits of listener number i (1-based)."""
    color = LISTENER_COLORS[i - 1]
    t = {
        "color": color,
        "eyes": EYES[(i * 5) % len(EYES)],
        "mouth": MOUTHS[(i * 3 + 1) % len(MOUTHS)],
        "ears": EARS[(i * 3) % len(EARS)],
        "hat": None,
        "sparkle": False,
    }
    special = {
        19: {"color": P["gold"], "ears": "antenna", "eyes": "sparkle", "sparkle": True},
        20: {"color": "#F6D36B", "ears": None, "hat": "crown", "eyes": "big", "sparkle": True},
        21: {"hat": "santa", "ears": None, "eyes": "happy"},
        22: {"hat": "knot", "ears": "bunny", "eyes": "sparkle", "sparkle": True},
        23: {"hat": "shades", "ears": "bear", "mouth": "grin"},
        25: {"hat": "phones", "ears": None, "eyes": "happy"},
        26: {"ears": "sprout", "eyes": "big"},
        27: {"hat": "nightcap", "ears": None, "eyes": "sleepy", "mouth": "o"},
    }
    t.update(special.get(i, {}))
    return t


def listener_frame(i, frame):
    t = listener_traits(i)
    c = t["color"]
    line = darker(c, 0.35)
    navy = P["navy"]
    squash = frame == 1
    cx, cy = 80, 94
    rx, ry = (62, 48) if squash else (55, 55)
    if squash:
        cy = 104
    top = cy - ry
    g = [ellipse(80, 150, 50 if squash else 42, 7, navy, 'opacity="0.16"')]
    # ears behind the body
    e = t["ears"]
    if e == "cat":
        for s in (-1, 1):
            g.append('<path d="M %s %s L %s %s L %s %s Z" fill="%s" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (
                f(cx + s * 20), f(top + 14), f(cx + s * 44), f(top - 18), f(cx + s * 50), f(top + 30), c, line))
    elif e == "bunny":
        for s in (-1, 1):
            g.append(ellipse(cx + s * 20, top - 14, 12, 30, c, 'stroke="%s" stroke-width="5" transform="rotate(%d %s %s)"' % (
                line, s * 12, f(cx + s * 20), f(top - 14))))
            g.append(ellipse(cx + s * 20, top - 12, 5, 18, P["blush"], 'transform="rotate(%d %s %s)"' % (
                s * 12, f(cx + s * 20), f(top - 12))))
    elif e == "bear":
        for s in (-1, 1):
            g.append(circle(cx + s * 38, top + 10, 15, c, 'stroke="%s" stroke-width="5"' % line))
    elif e == "horns":
        for s in (-1, 1):
            g.append('<path d="M %s %s Q %s %s %s %s Q %s %s %s %s Z" fill="%s" stroke="%s" stroke-width="4"/>' % (
                f(cx + s * 18), f(top + 10), f(cx + s * 30), f(top - 6), f(cx + s * 24), f(top - 20),
                f(cx + s * 40), f(top - 4), f(cx + s * 34), f(top + 16), P["cream"], P["grey_dark"]))
    elif e == "fin":
        g.append('<path d="M %s %s Q %s %s %s %s Z" fill="%s" stroke="%s" stroke-width="5"/>' % (
            f(cx - 16), f(top + 8), f(cx + 6), f(top - 30), f(cx + 22), f(top + 6), darker(c, 0.1), line))
    # body
    g.append(ellipse(cx, cy, rx, ry, c, 'stroke="%s" stroke-width="5"' % line))
    g.append(ellipse(cx - 20, cy - ry * 0.5, 16, 9, "#FFFFFF", 'opacity="0.45" transform="rotate(-25 %s %s)"' % (
        f(cx - 20), f(cy - ry * 0.5))))
    # feet
    for s in (-1, 1):
        g.append(ellipse(cx + s * 22, cy + ry - 2, 14, 8, darker(c, 0.12), 'stroke="%s" stroke-width="4"' % line))
    if e == "antenna":
        g.append('<path d="M %s %s Q %s %s %s %s" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % (
            f(cx), f(top + 2), f(cx + 4), f(top - 16), f(cx + 14), f(top - 24), line))
        g.append('<path d="%s" fill="%s" stroke="%s" stroke-width="3"/>' % (
            star_path(cx + 16, top - 28, 12, 5), P["gold"], P["gold_dark"]))
    elif e == "sprout":
        g.append('<path d="M %s %s L %s %s" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % (
            f(cx), f(top + 2), f(cx), f(top - 14), P["mint_dark"]))
        g.append('<path d="M %s %s Q %s %s %s %s Q %s %s %s %s Z" fill="%s" stroke="%s" stroke-width="3"/>' % (
            f(cx), f(top - 14), f(cx - 26), f(top - 30), f(cx - 28), f(top - 12), f(cx - 14), f(top - 6),
            f(cx), f(top - 14), P["mint"], P["mint_dark"]))
        g.append('<path d="M %s %s Q %s %s %s %s Q %s %s %s %s Z" fill="%s" stroke="%s" stroke-width="3"/>' % (
            f(cx), f(top - 14), f(cx + 24), f(top - 34), f(cx + 28), f(top - 16), f(cx + 14), f(top - 6),
            f(cx), f(top - 14), P["mint"], P["mint_dark"]))
    # face
    ey = cy - (2 if squash else 6)
    dx = 20
    eyes = t["eyes"] if not squash else ("happy" if t["eyes"] not in ("sleepy",) else "sleepy")
    face = []
    for s in (-1, 1):
        x = cx + s * dx
        if eyes == "dot":
            face.append(circle(x, ey, 7, navy) + circle(x - 2, ey - 3, 2.5, "#FFFFFF"))
        elif eyes == "big":
            face.append(ellipse(x, ey, 10, 12, navy) + circle(x - 3, ey - 5, 4.5, "#FFFFFF") + circle(x + 3, ey + 4, 2, "#FFFFFF"))
        elif eyes == "happy":
            face.append('<path d="M %s %s Q %s %s %s %s" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % (
                f(x - 9), f(ey + 4), f(x), f(ey - 8), f(x + 9), f(ey + 4), navy))
        elif eyes == "sleepy":
            face.append('<path d="M %s %s Q %s %s %s %s" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % (
                f(x - 9), f(ey), f(x), f(ey + 7), f(x + 9), f(ey), navy))
        elif eyes == "sparkle":
            face.append('<path d="%s" fill="%s"/>' % (star_path(x, ey, 11, 5, 4, -90), navy))
            face.append(circle(x - 2, ey - 2, 2.5, "#FFFFFF"))
        elif eyes == "wink":
            if s < 0:
                face.append(circle(x, ey, 7, navy) + circle(x - 2, ey - 3, 2.5, "#FFFFFF"))
            else:
                face.append('<path d="M %s %s L %s %s L %s %s" fill="none" stroke="%s" stroke-width="5" '
                            'stroke-linecap="round" stroke-linejoin="round"/>' % (
                                f(x - 8), f(ey - 6), f(x + 6), f(ey), f(x - 8), f(ey + 6), navy))
    if t["color"] in ("#5A5A8C", "#E8443A"):
        face = [s.replace(navy, "#FFFFFF") for s in face]
    g.extend(face)
    blush = P["blush"] if t["color"] not in ("#FFB3A7", "#F2A7B8", "#FFC4DD", "#E8443A") else "#FF8FA0"
    g.append(ellipse(cx - 34, ey + 14, 9, 5, blush, 'opacity="0.85"'))
    g.append(ellipse(cx + 34, ey + 14, 9, 5, blush, 'opacity="0.85"'))
    my = ey + 16
    mouth = t["mouth"] if not squash else ("grin" if t["mouth"] != "o" else "o")
    mc = navy if t["color"] not in ("#5A5A8C", "#E8443A") else "#FFFFFF"
    if mouth == "smile":
        g.append('<path d="M %s %s Q %s %s %s %s" fill="none" stroke="%s" stroke-width="4.5" stroke-linecap="round"/>' % (
            f(cx - 8), f(my), f(cx), f(my + 8), f(cx + 8), f(my), mc))
    elif mouth == "cat":
        g.append('<path d="M %s %s Q %s %s %s %s Q %s %s %s %s" fill="none" stroke="%s" stroke-width="4.5" '
                 'stroke-linecap="round"/>' % (f(cx - 12), f(my), f(cx - 6), f(my + 7), f(cx), f(my),
                                               f(cx + 6), f(my + 7), f(cx + 12), f(my), mc))
    elif mouth == "o":
        g.append(ellipse(cx, my + 3, 5, 6, P["coral_dark"], 'stroke="%s" stroke-width="3.5"' % mc))
    elif mouth == "tongue":
        g.append('<path d="M %s %s Q %s %s %s %s" fill="none" stroke="%s" stroke-width="4.5" stroke-linecap="round"/>' % (
            f(cx - 9), f(my), f(cx), f(my + 7), f(cx + 9), f(my), mc))
        g.append('<path d="M %s %s Q %s %s %s %s Z" fill="%s"/>' % (
            f(cx - 4), f(my + 4), f(cx), f(my + 14), f(cx + 5), f(my + 4), P["coral"]))
    elif mouth == "grin":
        g.append('<path d="M %s %s Q %s %s %s %s Z" fill="%s" stroke="%s" stroke-width="3.5" stroke-linejoin="round"/>' % (
            f(cx - 10), f(my - 1), f(cx), f(my + 14), f(cx + 10), f(my - 1), P["coral_dark"], mc))
    # hats and extras in front
    hat = t["hat"]
    if hat == "santa":
        g.append('<path d="M %s %s Q %s %s %s %s Q %s %s %s %s Z" fill="#E8443A" stroke="#B8302A" stroke-width="4"/>' % (
            f(cx - 40), f(top + 18), f(cx - 10), f(top - 40), f(cx + 44), f(top - 22), f(cx + 20), f(top - 6),
            f(cx + 40), f(top + 18)))
        g.append(rrect(cx - 46, top + 8, 92, 20, 10, "#FFFFFF", 'stroke="%s" stroke-width="3"' % P["grey"]))
        g.append(circle(cx + 46, top - 22, 10, "#FFFFFF", 'stroke="%s" stroke-width="3"' % P["grey"]))
    elif hat == "crown":
        g.append('<path d="M %s %s L %s %s L %s %s L %s %s L %s %s L %s %s L %s %s Z" fill="%s" stroke="%s" '
                 'stroke-width="4" stroke-linejoin="round"/>' % (
                     f(cx - 26), f(top + 10), f(cx - 30), f(top - 18), f(cx - 13), f(top - 4), f(cx), f(top - 26),
                     f(cx + 13), f(top - 4), f(cx + 30), f(top - 18), f(cx + 26), f(top + 10), P["gold"], P["gold_dark"]))
        g.append(circle(cx, top - 6, 5, P["coral"]))
    elif hat == "knot":
        g.append('<path d="M %s %s L %s %s L %s %s Z M %s %s L %s %s L %s %s Z" fill="#E8443A" stroke="#B8302A" '
                 'stroke-width="3" stroke-linejoin="round"/>' % (
                     f(cx + 26), f(top + 8), f(cx + 6), f(top - 8), f(cx + 8), f(top + 20),
                     f(cx + 26), f(top + 8), f(cx + 46), f(top - 6), f(cx + 44), f(top + 22)))
        g.append(circle(cx + 26, top + 8, 6, P["gold"]))
    elif hat == "shades":
        g.append(rrect(cx - 34, ey - 10, 28, 18, 8, navy) + rrect(cx + 6, ey - 10, 28, 18, 8, navy))
        g.append('<path d="M %s %s L %s %s" stroke="%s" stroke-width="4"/>' % (f(cx - 6), f(ey - 4), f(cx + 6), f(ey - 4), navy))
        g.append(rrect(cx - 30, ey - 7, 8, 5, 2, "#FFFFFF", 'opacity="0.6"'))
    elif hat == "phones":
        g.append('<path d="M %s %s Q %s %s %s %s" fill="none" stroke="%s" stroke-width="7" stroke-linecap="round"/>' % (
            f(cx - 50), f(cy - 4), f(cx), f(top - 34), f(cx + 50), f(cy - 4), navy))
        g.append(rrect(cx - 62, cy - 20, 20, 34, 9, P["coral"]) + rrect(cx + 42, cy - 20, 20, 34, 9, P["coral"]))
    elif hat == "nightcap":
        g.append('<path d="M %s %s Q %s %s %s %s Q %s %s %s %s Z" fill="%s" stroke="%s" stroke-width="4"/>' % (
            f(cx - 42), f(top + 20), f(cx - 30), f(top - 30), f(cx + 50), f(top - 10), f(cx + 20), f(top - 4),
            f(cx + 42), f(top + 20), "#C9B8F0", "#8E79C4"))
        g.append(circle(cx + 52, top - 10, 9, P["gold"]))
        g.append('<path d="M %s %s l 10 -4 M %s %s l 8 -6" stroke="#FFFFFF" stroke-width="3" stroke-linecap="round"/>' % (
            f(cx + 40), f(cy - 40), f(cx + 46), f(cy - 28)))
    if t["sparkle"]:
        for (x, y, r) in ((20, 36, 10), (142, 52, 8), (136, 128, 6)):
            g.append('<path d="%s" fill="%s"/>' % (star_path(x, y, r, r * 0.4, 4, -90), P["gold"] if c != P["gold"] else "#FFFFFF"))
    # drawn a little smaller than the frame so ears, hats and sparkles keep inside it
    return doc(160, 160, '<g transform="translate(80 156) scale(0.88) translate(-80 -156)">%s</g>' % "".join(g))


LISTENER_COUNT = 27


def listeners():
    out = {}
    for i in range(1, LISTENER_COUNT + 1):
        if LISTENER_COLORS[i - 1] is None and i not in (19, 20):
            raise SystemExit("listener %d has no colour" % i)
        for fr in (0, 1):
            out["_frames/listener/listener_%03d_body_%d.svg" % (i, fr)] = listener_frame(i, fr)
    return out


# --- trophies -------------------------------------------------------------------------

TROPHY_TIERS = [
    # body, edge, gem
    ("#E0A878", "#B87C4C", None),
    ("#D6DBE4", "#9EA6B4", None),
    (P["gold"], P["gold_dark"], None),
    (P["gold"], P["gold_dark"], P["coral"]),
    (P["gold"], P["gold_dark"], P["mint_dark"]),
    ("#FFD866", P["gold_dark"], "#FF6F61"),
]


def trophy(i):
    body_c, edge, gem = TROPHY_TIERS[i - 1]
    g = [ellipse(120, 262, 80, 10, P["navy"], 'opacity="0.15"')]
    s = 'stroke="%s" stroke-width="6" stroke-linejoin="round"' % edge
    # handles
    g.append('<path d="M 62 70 Q 14 70 22 112 Q 30 148 78 150" fill="none" stroke="%s" stroke-width="16" stroke-linecap="round"/>' % edge)
    g.append('<path d="M 178 70 Q 226 70 218 112 Q 210 148 162 150" fill="none" stroke="%s" stroke-width="16" stroke-linecap="round"/>' % edge)
    g.append('<path d="M 62 70 Q 14 70 22 112 Q 30 148 78 150" fill="none" stroke="%s" stroke-width="8" stroke-linecap="round"/>' % body_c)
    g.append('<path d="M 178 70 Q 226 70 218 112 Q 210 148 162 150" fill="none" stroke="%s" stroke-width="8" stroke-linecap="round"/>' % body_c)
    # cup
    g.append('<path d="M 50 40 L 190 40 Q 190 150 132 176 L 108 176 Q 50 150 50 40 Z" fill="%s" %s/>' % (body_c, s))
    g.append(rrect(42, 30, 156, 22, 11, lighter(body_c, 0.2), s))
    g.append('<path d="M 70 58 Q 72 128 104 156" fill="none" stroke="#FFFFFF" stroke-width="10" stroke-linecap="round" opacity="0.45"/>')
    # stem and base
    g.append(rrect(104, 172, 32, 34, 6, body_c, s))
    g.append(rrect(66, 204, 108, 22, 8, body_c, s))
    g.append(rrect(52, 224, 136, 32, 10, P["navy"], ""))
    g.append(rrect(64, 232, 112, 8, 4, "#FFFFFF", 'opacity="0.25"'))
    # emblem
    g.append('<path d="%s" fill="%s" stroke="#FFFFFF" stroke-width="4" stroke-linejoin="round"/>' % (
        star_path(120, 98, 30, 13), lighter(body_c, 0.55)))
    for k in range(i):
        x = 120 + (k - (i - 1) / 2.0) * 18
        g.append(circle(x, 241, 5, P["gold"] if body_c != P["gold"] else "#FFFFFF"))
    if gem:
        g.append(circle(120, 98, 10, gem, 'stroke="#FFFFFF" stroke-width="3"'))
    if i == 6:
        g.append('<path d="M 84 30 L 78 4 L 100 18 L 120 -2 L 140 18 L 162 4 L 156 30 Z" fill="%s" %s transform="translate(0 4)"/>' % (
            P["gold"], s))
    return doc(240, 280, '<g transform="translate(0 10)">%s</g>' % "".join(g), vw=240, vh=290)


def trophy_light(i):
    color = [P["peach"], "#E6EEF8", P["gold"], P["gold"], lighter(P["gold"], 0.3), "#FFE27A"][i - 1]
    grad = ('<radialGradient id="tl"><stop offset="0" stop-color="%s" stop-opacity="0.95"/>'
            '<stop offset="0.6" stop-color="%s" stop-opacity="0.35"/>'
            '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>' % (color, color, color))
    rays = ""
    n = 8 + 2 * i
    for k in range(n):
        rays += '<path d="M 200 200 L 186 0 L 214 0 Z" transform="rotate(%s 200 200)"/>' % f(k * 360.0 / n)
    body = '<g fill="url(#tl)">%s</g>' % rays + circle(200, 200, 110, "url(#tl)")
    return doc(400, 400, body, grad)


def trophies():
    out = {}
    for i in range(1, 7):
        out["csb/material/trophy/trophy_%02d.png" % i] = trophy(i)
        out["csb/material/trophy/trophy_light_%02d.png" % i] = trophy_light(i)
    return out


# --- rooms and talk backgrounds --------------------------------------------------------

ROOM_THEMES = {
    # wall, wall pattern, floor, curtain, rug, accent, night
    1: ("#FFF4E6", "#FFE6CC", "#E8BE96", P["coral"], "#FFD8B8", P["gold"], False),
    2: ("#EAF7F0", "#D6EFE2", "#D9B58E", P["mint_dark"], P["mint"], P["coral"], False),
    3: ("#F3EEFB", "#E6DDF6", "#D2AE94", "#A893D6", "#D9CCF2", P["gold"], False),
    4: ("#EAF4FB", "#D8EAF6", "#DDB891", "#6FA6D8", "#BFDDF2", P["coral"], False),
    5: ("#FFE9D6", "#FFDCC0", "#B98A66", P["navy"], P["gold"], P["gold"], True),
}


def window(x, y, w, h, curtain, night, stars_seed=0):
    g = []
    sky = ('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
           '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>' % (
               ("#2E3560", "#6A5A8C") if night else ("#9FD3F0", "#FFF1DC")))
    g.append(shadow_of(rrect(x - 18, y - 18, w + 36, h + 36, 30, "X")))
    g.append(rrect(x - 18, y - 18, w + 36, h + 36, 30, "#FFFFFF"))
    g.append(rrect(x, y, w, h, 18, "url(#sky)"))
    if night:
        g.append(circle(x + w * 0.72, y + h * 0.25, 44, "#FFF3C4"))
        g.append(circle(x + w * 0.72 + 18, y + h * 0.25 - 12, 40, "#3E4270"))
        for k in range(14):
            sx = x + 30 + ((k * 97) % int(w - 60))
            sy = y + 30 + ((k * 53) % int(h * 0.7))
            g.append('<path d="%s" fill="#FFF3C4" opacity="0.9"/>' % star_path(sx, sy, 7, 3, 4, -90))
    else:
        for (cx, cy, s) in ((0.3, 0.3, 1.0), (0.72, 0.5, 0.75)):
            px, py = x + w * cx, y + h * cy
            g.append('<g fill="#FFFFFF" opacity="0.9">%s%s%s</g>' % (
                ellipse(px, py, 60 * s, 26 * s, "#FFFFFF"), circle(px - 20 * s, py - 16 * s, 28 * s, "#FFFFFF"),
                circle(px + 18 * s, py - 22 * s, 34 * s, "#FFFFFF")))
        # distant hills
        g.append('<path d="M %s %s Q %s %s %s %s Q %s %s %s %s L %s %s L %s %s Z" fill="%s" opacity="0.8"/>' % (
            f(x), f(y + h * 0.82), f(x + w * 0.25), f(y + h * 0.66), f(x + w * 0.5), f(y + h * 0.8),
            f(x + w * 0.75), f(y + h * 0.68), f(x + w), f(y + h * 0.78), f(x + w), f(y + h), f(x), f(y + h), P["mint"]))
    g.append('<g clip-path="url(#win)"></g>')
    # frame bars
    g.append(rrect(x + w / 2 - 6, y, 12, h, 0, "#FFFFFF"))
    g.append(rrect(x, y + h * 0.45 - 6, w, 12, 0, "#FFFFFF"))
    # curtains
    cl = darker(curtain, 0.2)
    for side in (-1, 1):
        cx0 = x - 40 if side < 0 else x + w + 40
        inner = x + w * 0.18 if side < 0 else x + w * 0.82
        g.append('<path d="M %s %s L %s %s Q %s %s %s %s Q %s %s %s %s Z" fill="%s" stroke="%s" stroke-width="5"/>' % (
            f(cx0), f(y - 40), f(inner), f(y - 40), f(inner - side * 10), f(y + h * 0.4), f(cx0 + side * -10), f(y + h * 0.62),
            f(cx0 + side * 30), f(y + h * 0.8), f(cx0), f(y + h + 40), curtain, cl))
        g.append(rrect(min(cx0, cx0 + side * -60) - 4, y + h * 0.58, 64, 16, 8, P["gold"]))
    # rod
    g.append(rrect(x - 80, y - 56, w + 160, 18, 9, darker(curtain, 0.35)))
    g.append(circle(x - 80, y - 47, 14, P["gold"]) + circle(x + w + 80, y - 47, 14, P["gold"]))
    # sill
    g.append(rrect(x - 36, y + h + 10, w + 72, 26, 10, "#FFFFFF"))
    return "".join(g), sky


def bunting(y, colors, width=960):
    g = ['<path d="M 0 %d Q %d %d %d %d" fill="none" stroke="%s" stroke-width="4" opacity="0.6"/>' % (
        y, width / 2, y + 70, width, y, P["navy"])]
    n = 11
    for k in range(n):
        t = (k + 0.5) / n
        x = t * width
        yy = y + 4 * 70 * t * (1 - t) * 0.5 * 2 / 2 + 2
        c = colors[k % len(colors)]
        g.append('<path d="M %s %s L %s %s L %s %s Z" fill="%s"/>' % (
            f(x - 26), f(yy), f(x + 26), f(yy), f(x), f(yy + 52), c))
    return "".join(g)


def plant(x, y, s=1.0):
    g = [ellipse(x, y + 8 * s, 64 * s, 12 * s, P["navy"], 'opacity="0.12"')]
    for (dx, dy, r) in ((-30, -150, 44), (26, -170, 48), (0, -210, 46), (-8, -130, 40), (34, -126, 36)):
        g.append(circle(x + dx * s, y + dy * s, r * s, "#8FCFAE" if dx % 2 == 0 else "#79C09C"))
    g.append('<path d="M %s %s L %s %s L %s %s L %s %s Z" fill="%s"/>' % (
        f(x - 48 * s), f(y - 100 * s), f(x + 48 * s), f(y - 100 * s), f(x + 36 * s), f(y), f(x - 36 * s), f(y), P["coral"]))
    g.append(rrect(x - 54 * s, y - 110 * s, 108 * s, 22 * s, 8 * s, darker(P["coral"], 0.15)))
    return "".join(g)


def lamp_table(x, y, accent):
    g = [ellipse(x, y + 6, 90, 14, P["navy"], 'opacity="0.12"')]
    g.append(rrect(x - 80, y - 150, 160, 24, 10, "#C99A74"))
    g.append(rrect(x - 70, y - 130, 14, 130, 6, "#B08060") + rrect(x + 56, y - 130, 14, 130, 6, "#B08060"))
    g.append(rrect(x - 6, y - 250, 12, 100, 6, "#FFFFFF"))
    g.append('<path d="M %s %s L %s %s L %s %s L %s %s Z" fill="%s"/>' % (
        f(x - 60), f(y - 240), f(x + 60), f(y - 240), f(x + 40), f(y - 320), f(x - 40), f(y - 320), accent))
    g.append(ellipse(x - 40, y - 166, 24, 10, P["mint"]) + rrect(x + 10, y - 190, 30, 40, 6, P["peach"]))
    return "".join(g)


def picture_frame(x, y, w, h, accent):
    g = [shadow_of(rrect(x, y, w, h, 10, "X"))]
    g.append(rrect(x, y, w, h, 10, "#FFFFFF"))
    g.append(rrect(x + 14, y + 14, w - 28, h - 28, 6, lighter(accent, 0.6)))
    g.append('<path d="%s" fill="%s"/>' % (heart_path(x + w / 2, y + h / 2, w * 0.2), accent))
    return "".join(g)


def shelf(x, y, colors):
    g = [rrect(x, y, 200, 18, 6, "#C99A74")]
    bx = x + 14
    for k, c in enumerate(colors):
        bw = 26 + (k % 2) * 8
        bh = 70 + (k * 13) % 30
        g.append(rrect(bx, y - bh, bw, bh, 4, c))
        bx += bw + 4
    g.append(circle(x + 164, y - 28, 28, "#8FCFAE") + rrect(x + 144, y - 20, 40, 22, 6, P["peach"]))
    return "".join(g)


def room(n, closeup=False):
    wall, pattern, floor, curtain, rug, accent, night = ROOM_THEMES[n]
    W, H = 960, 1704
    g = []
    split = 1210 if not closeup else 1500
    g.append(rrect(0, 0, W, split, 0, wall))
    # wallpaper: soft dots or stripes by theme
    if n in (1, 3, 5):
        for row in range(0, split // 90 + 1):
            for col in range(0, 12):
                x = col * 90 + (45 if row % 2 else 0)
                g.append(circle(x, row * 90 + 40, 8, pattern))
    else:
        for col in range(0, 17):
            g.append(rrect(col * 60, 0, 26, split, 0, pattern))
    if closeup:
        w_svg, sky = window(190, 420, 580, 680, curtain, night)
        g.append(w_svg)
        g.append(bunting(210, [P["coral"], P["gold"], P["mint"], P["peach"], curtain]))
        g.append(shelf(40, 1360, [P["coral"], P["mint_dark"], P["gold"], "#A893D6"]))
        g.append(plant(840, 1480, 1.0))
    else:
        w_svg, sky = window(300, 360, 360, 420, curtain, night)
        g.append(w_svg)
        g.append(bunting(236, [P["coral"], P["gold"], P["mint"], P["peach"], curtain]))
        g.append(picture_frame(80, 520, 150, 180, accent))
        g.append(shelf(720, 640, [P["coral"], P["mint_dark"], P["gold"], "#A893D6", P["peach"]]))
    # skirting and floor
    g.append(rrect(0, split, W, H - split, 0, floor))
    for k in range(0, 8):
        yy = split + 40 + k * 70
        g.append(rrect(0, yy, W, 4, 0, darker(floor, 0.12), 'opacity="0.5"'))
        for j in range(0, 4):
            xx = ((k * 211 + j * 263) % W)
            g.append(rrect(xx, yy - 66, 4, 66, 0, darker(floor, 0.12), 'opacity="0.35"'))
    g.append(rrect(0, split - 14, W, 34, 0, "#FFFFFF"))
    g.append(rrect(0, split + 20, W, 8, 0, darker(floor, 0.2), 'opacity="0.35"'))
    if not closeup:
        g.append(ellipse(480, 1470, 400, 130, darker(rug, 0.08)))
        g.append(ellipse(480, 1462, 400, 130, rug))
        g.append(ellipse(480, 1462, 340, 100, "none", 'stroke="#FFFFFF" stroke-width="8" stroke-dasharray="22 16" opacity="0.7"'))
        g.append(plant(120, 1260, 1.0))
        g.append(lamp_table(830, 1270, accent))
    if night:
        glow = ('<radialGradient id="lampglow"><stop offset="0" stop-color="#FFE7A0" stop-opacity="0.55"/>'
                '<stop offset="1" stop-color="#FFE7A0" stop-opacity="0"/></radialGradient>')
        sky += glow
        g.append(circle(830 if not closeup else 480, 960 if not closeup else 800, 320, "url(#lampglow)"))
    # soft vignette so the UI reads on top
    vg = ('<linearGradient id="vig" x1="0" y1="0" x2="0" y2="1">'
          '<stop offset="0" stop-color="%s" stop-opacity="0.10"/><stop offset="0.25" stop-color="%s" stop-opacity="0"/>'
          '<stop offset="0.8" stop-color="%s" stop-opacity="0"/><stop offset="1" stop-color="%s" stop-opacity="0.14"/>'
          '</linearGradient>' % (P["navy"], P["navy"], P["navy"], P["navy"]))
    g.append(rrect(0, 0, W, H, 0, "url(#vig)"))
    return doc(W, H, "".join(g), sky + vg)


def scene_plain():
    grad = ('<linearGradient id="bg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient>' % (P["cream"], P["peach"]))
    g = [rrect(0, 0, 960, 1704, 0, "url(#bg)")]
    for k in range(14):
        x = (k * 389 + 120) % 960
        y = (k * 263 + 80) % 1704
        r = 60 + (k * 37) % 110
        g.append(circle(x, y, r, "#FFFFFF", 'opacity="%s"' % f(0.18 + (k % 3) * 0.08)))
    for k in range(10):
        x = (k * 211 + 90) % 960
        y = (k * 379 + 140) % 1704
        g.append('<path d="%s" fill="#FFFFFF" opacity="0.6"/>' % heart_path(x, y, 18 + (k % 3) * 6))
    return doc(960, 1704, "".join(g), grad)


def sky_grad(top, bottom, gid="sky"):
    return ('<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient>' % (gid, top, bottom))


def stars(n, w, h, color="#FFF3C4", seed=1):
    out = ""
    for k in range(n):
        x = (k * 173 * seed + 37) % w
        y = (k * 97 * seed + 53) % h
        r = 4 + (k % 4) * 2
        out += '<path d="%s" fill="%s" opacity="%s"/>' % (star_path(x, y, r, r * 0.4, 4, -90), color, f(0.5 + (k % 3) * 0.2))
    return out


def scene_night_street():
    g = [rrect(0, 0, 960, 1704, 0, "url(#sky)"), stars(40, 960, 800)]
    g.append(circle(760, 260, 70, "#FFF3C4") + circle(790, 240, 62, "#353B6A"))
    for k, (x, w, h) in enumerate(((0, 200, 560), (190, 170, 700), (350, 220, 480), (560, 180, 640), (730, 230, 540))):
        top = 1300 - h
        g.append(rrect(x, top, w, h + 10, 12, "#2B2F52"))
        for row in range(int(h / 80)):
            for col in range(int(w / 60)):
                if (row * 7 + col * 3 + k) % 4 != 0:
                    g.append(rrect(x + 20 + col * 60, top + 30 + row * 80, 30, 40, 6, "#F7D98B", 'opacity="0.85"'))
    # convenience store front
    g.append(rrect(140, 1000, 680, 360, 20, "#FFFFFF"))
    g.append(rrect(140, 1000, 680, 70, 20, P["mint_dark"]) + rrect(140, 1050, 680, 24, 0, P["coral"]))
    g.append(rrect(180, 1110, 270, 230, 10, "#FFF6D6") + rrect(510, 1110, 270, 230, 10, "#FFF6D6"))
    for k in range(3):
        g.append(rrect(200, 1150 + k * 60, 230, 10, 4, P["peach"]) + rrect(530, 1150 + k * 60, 230, 10, 4, P["mint"]))
    g.append(text(480, 1048, "24H", 44, "#FFFFFF"))
    g.append(rrect(0, 1360, 960, 344, 0, "#4A4E72"))
    g.append(rrect(0, 1360, 960, 20, 0, "#6A6E92"))
    for k in range(6):
        g.append(rrect(40 + k * 170, 1530, 100, 16, 8, "#F7D98B", 'opacity="0.6"'))
    glow = ('<radialGradient id="glow"><stop offset="0" stop-color="#FFF6D6" stop-opacity="0.5"/>'
            '<stop offset="1" stop-color="#FFF6D6" stop-opacity="0"/></radialGradient>')
    g.append(ellipse(480, 1380, 520, 200, "url(#glow)"))
    return doc(960, 1704, "".join(g), sky_grad("#262B52", "#6A5A8C") + glow)


def tree(x, y, s=1.0, color="#8FCFAE"):
    return (rrect(x - 14 * s, y - 120 * s, 28 * s, 130 * s, 10 * s, "#B08060")
            + circle(x, y - 190 * s, 90 * s, color) + circle(x - 60 * s, y - 140 * s, 60 * s, darker(color, 0.08))
            + circle(x + 62 * s, y - 150 * s, 64 * s, lighter(color, 0.1)))


def scene_park():
    g = [rrect(0, 0, 960, 1704, 0, "url(#sky)")]
    for (px, py, s) in ((220, 300, 1.2), (700, 420, 0.9)):
        g.append('<g fill="#FFFFFF" opacity="0.9">%s%s%s</g>' % (
            ellipse(px, py, 90 * s, 36 * s, "#FFFFFF"), circle(px - 30 * s, py - 24 * s, 44 * s, "#FFFFFF"),
            circle(px + 30 * s, py - 34 * s, 52 * s, "#FFFFFF")))
    g.append('<path d="M 0 980 Q 240 860 520 960 Q 760 1040 960 930 L 960 1704 L 0 1704 Z" fill="#A8DCC0"/>')
    g.append('<path d="M 0 1120 Q 300 1040 600 1110 Q 800 1160 960 1100 L 960 1704 L 0 1704 Z" fill="%s"/>' % P["mint"])
    g.append('<path d="M 380 1704 Q 460 1300 520 1110 L 600 1110 Q 620 1300 760 1704 Z" fill="#F4E2C8"/>')
    g.append(tree(140, 1150, 1.2) + tree(830, 1100, 1.0, "#79C09C") + tree(640, 1010, 0.6))
    # bench
    g.append(rrect(120, 1330, 280, 24, 10, "#C99A74") + rrect(120, 1290, 280, 20, 10, "#C99A74"))
    g.append(rrect(140, 1350, 16, 70, 6, "#8A6A50") + rrect(364, 1350, 16, 70, 6, "#8A6A50"))
    for k in range(16):
        x = (k * 137) % 960
        y = 1180 + (k * 89) % 500
        g.append(circle(x, y, 8, [P["coral"], "#FFFFFF", P["gold"]][k % 3]))
    return doc(960, 1704, "".join(g), sky_grad("#9FD3F0", "#FFF1DC"))


def scene_beach():
    g = [rrect(0, 0, 960, 1704, 0, "url(#sky)")]
    g.append(circle(720, 360, 110, "#FFE9A0") + circle(720, 360, 80, P["gold"]))
    g.append(rrect(0, 820, 960, 360, 0, "url(#sea)"))
    for k in range(8):
        g.append(rrect(60 + (k * 157) % 840, 870 + k * 38, 120, 8, 4, "#FFFFFF", 'opacity="0.55"'))
    g.append('<path d="M 0 1160 Q 240 1110 480 1150 Q 720 1190 960 1140 L 960 1704 L 0 1704 Z" fill="#FBE3C0"/>')
    g.append('<path d="M 0 1160 Q 240 1110 480 1150 Q 720 1190 960 1140" fill="none" stroke="#FFFFFF" stroke-width="14" opacity="0.8"/>')
    # parasol
    g.append(rrect(246, 1060, 14, 420, 6, "#FFFFFF"))
    g.append('<path d="M 60 1110 Q 250 880 450 1110 Z" fill="%s"/>' % P["coral"])
    for k in range(3):
        g.append('<path d="M %d 1110 Q %d 960 253 900 Q %d 960 %d 1110 Z" fill="#FFFFFF" opacity="0.9"/>' % (
            100 + k * 110, 120 + k * 110, 160 + k * 110, 150 + k * 110))
    g.append(ellipse(700, 1500, 120, 40, P["mint_dark"], 'opacity="0.4"'))
    g.append(circle(700, 1440, 60, "#FFFFFF") + '<path d="M 640 1440 A 60 60 0 0 1 700 1380 L 700 1440 Z" fill="%s"/>' % P["coral"]
             + '<path d="M 760 1440 A 60 60 0 0 1 700 1500 L 700 1440 Z" fill="%s"/>' % P["gold"])
    for (x, y) in ((160, 1580), (820, 1300), (480, 1650)):
        g.append('<path d="%s" fill="%s"/>' % (star_path(x, y, 26, 12), P["coral"]))
    sea = ('<linearGradient id="sea" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#6FB8E0"/>'
           '<stop offset="1" stop-color="#A9E4E8"/></linearGradient>')
    return doc(960, 1704, "".join(g), sky_grad("#7EC4EC", "#E6F6FB") + sea)


def scene_night_room():
    g = [rrect(0, 0, 960, 1704, 0, "#4A4670")]
    for col in range(0, 17):
        g.append(rrect(col * 60, 0, 26, 1300, 0, "#524E7A"))
    w_svg, sky = window(200, 380, 560, 620, "#6A5A9C", True)
    g.append(w_svg)
    g.append(rrect(0, 1300, 960, 404, 0, "#7A5E6A"))
    g.append(rrect(0, 1286, 960, 30, 0, "#8E86B0"))
    # desk with lamp and letters
    g.append(rrect(80, 1220, 520, 30, 10, "#A07A60") + rrect(100, 1250, 24, 250, 8, "#8A6450") + rrect(556, 1250, 24, 250, 8, "#8A6450"))
    g.append(rrect(480, 1110, 12, 110, 6, "#FFFFFF"))
    g.append('<path d="M 430 1120 L 540 1120 L 514 1050 L 456 1050 Z" fill="%s"/>' % P["gold"])
    for k in range(3):
        g.append(rrect(160 + k * 70, 1180 - k * 10, 110, 70, 8, "#FFFFFF", 'transform="rotate(%d %d 1200)"' % (k * 8 - 8, 200 + k * 70)))
        g.append('<path d="%s" fill="%s"/>' % (heart_path(215 + k * 70, 1210 - k * 10, 10), P["coral"]))
    glow = ('<radialGradient id="glow"><stop offset="0" stop-color="#FFE7A0" stop-opacity="0.6"/>'
            '<stop offset="1" stop-color="#FFE7A0" stop-opacity="0"/></radialGradient>')
    g.append(circle(486, 1150, 380, "url(#glow)"))
    return doc(960, 1704, "".join(g), sky + glow)


def scene_stage():
    g = [rrect(0, 0, 960, 1704, 0, "url(#sky)")]
    g.append(stars(30, 960, 900, "#FFFFFF", 3))
    for (x, a) in ((160, 18), (480, 0), (800, -18)):
        g.append('<path d="M %d 0 L %d 1300 L %d 1300 Z" fill="#FFF3C4" opacity="0.18" transform="rotate(%d %d 0)"/>' % (
            x, x - 220, x + 220, a, x))
    g.append(rrect(0, 1240, 960, 464, 0, "#5A3E5A"))
    g.append(rrect(0, 1240, 960, 30, 0, P["gold"]))
    g.append(ellipse(480, 1420, 420, 90, "#FFF3C4", 'opacity="0.25"'))
    for side in (0, 1):
        x0 = 0 if side == 0 else 960
        d = 1 if side == 0 else -1
        g.append('<path d="M %d 0 L %d 0 Q %d 600 %d 1250 L %d 1250 Z" fill="%s"/>' % (
            x0, x0 + d * 220, x0 + d * 140, x0 + d * 200, x0, P["coral"]))
        for k in range(3):
            g.append('<path d="M %d 0 Q %d 600 %d 1250" fill="none" stroke="%s" stroke-width="8" opacity="0.6"/>' % (
                x0 + d * (50 + k * 50), x0 + d * (40 + k * 36), x0 + d * (50 + k * 50), P["coral_dark"]))
    g.append('<path d="M 0 0 L 960 0 L 960 120 Q 720 200 480 130 Q 240 200 0 120 Z" fill="%s"/>' % P["coral_dark"])
    for k in range(9):
        g.append(circle(60 + k * 105, 1236, 12, "#FFF3C4"))
    for (x, y, r) in ((300, 500, 40), (660, 420, 50), (480, 300, 30)):
        g.append('<path d="%s" fill="%s"/>' % (star_path(x, y, r, r * 0.45), P["gold"]))
    return doc(960, 1704, "".join(g), sky_grad("#2A2A50", "#6A4A7A"))


def scene_snow():
    g = [rrect(0, 0, 960, 1704, 0, "url(#sky)")]
    g.append('<path d="M 0 1100 Q 300 1020 560 1080 Q 800 1130 960 1060 L 960 1704 L 0 1704 Z" fill="#FFFFFF"/>')
    for (x, w, c) in ((90, 260, P["coral"]), (560, 300, "#8EB8E0")):
        g.append(rrect(x, 900, w, 240, 10, c))
        g.append('<path d="M %d 910 L %d 760 L %d 910 Z" fill="#FFFFFF"/>' % (x - 30, x + w / 2, x + w + 30))
        g.append(rrect(x + w / 2 - 40, 980, 80, 100, 10, "#FFF3C4"))
    g.append(tree(800, 1250, 0.7, "#79C09C") + '<path d="M 730 1080 Q 800 1020 870 1080 Z" fill="#FFFFFF"/>')
    # snowman
    g.append(circle(320, 1440, 120, "#FFFFFF", 'stroke="#D6E4F0" stroke-width="6"'))
    g.append(circle(320, 1270, 80, "#FFFFFF", 'stroke="#D6E4F0" stroke-width="6"'))
    g.append(circle(292, 1256, 9, P["navy"]) + circle(348, 1256, 9, P["navy"]))
    g.append('<path d="M 316 1278 L 360 1290 L 316 1296 Z" fill="#FFA860"/>')
    g.append(rrect(240, 1330, 160, 30, 15, P["coral"]) + rrect(360, 1340, 30, 80, 12, P["coral"]))
    for k in range(70):
        x = (k * 139) % 960
        y = (k * 233) % 1704
        g.append(circle(x, y, 5 + (k % 4) * 3, "#FFFFFF", 'opacity="%s"' % f(0.6 + (k % 3) * 0.15)))
    return doc(960, 1704, "".join(g), sky_grad("#B8C8E6", "#EEF2FA"))


def scene_xmas():
    g = [rrect(0, 0, 960, 1704, 0, "#F7E2D2")]
    for col in range(0, 17):
        g.append(rrect(col * 60, 0, 26, 1300, 0, "#F2D6C2"))
    w_svg, sky = window(560, 380, 300, 420, P["coral"], True)
    g.append(w_svg)
    for k in range(20):
        g.append(circle(580 + (k * 53) % 260, 400 + (k * 71) % 380, 6, "#FFFFFF"))
    g.append(rrect(0, 1300, 960, 404, 0, "#C99A74"))
    g.append(rrect(0, 1286, 960, 30, 0, "#FFFFFF"))
    # tree
    for k, (w, y) in enumerate(((380, 1300), (300, 1120), (220, 950))):
        g.append('<path d="M %d %d L %d %d L %d %d Z" fill="%s"/>' % (
            260 - w / 2, y, 260 + w / 2, y, 260, y - 260, "#4FA888" if k % 2 == 0 else "#5FB898"))
    g.append('<path d="%s" fill="%s"/>' % (star_path(260, 690, 50, 22), P["gold"]))
    for k in range(16):
        x = 150 + (k * 73) % 220
        y = 800 + (k * 131) % 480
        g.append(circle(x, y, 11, [P["coral"], P["gold"], "#FFFFFF", "#8EB8E0"][k % 4]))
    for (x, w, h, c) in ((120, 130, 110, P["coral"]), (280, 160, 90, P["mint_dark"]), (640, 150, 130, P["gold"])):
        g.append(rrect(x, 1420 - h, w, h, 10, c) + rrect(x + w / 2 - 10, 1420 - h, 20, h, 0, "#FFFFFF", 'opacity="0.8"'))
    g.append(bunting(200, [P["coral"], "#4FA888", P["gold"]]))
    return doc(960, 1704, "".join(g), sky)


def talk_backgrounds():
    out = {}
    scenes = {0: scene_plain(), 6: scene_night_street(), 7: scene_park(), 8: scene_beach(), 9: scene_night_room(),
              10: scene_stage(), 11: scene_snow(), 12: scene_xmas()}
    for n in range(1, 6):
        scenes[n] = room(n, closeup=True)
    for n, svg in sorted(scenes.items()):
        out["csb/material/bg_talk/bg_talk_%02d.jpg" % n] = svg
    for n in range(1, 6):
        out["csb/material/bg_room/bg_room_%02d.jpg" % n] = room(n)
    return out


# --- main -----------------------------------------------------------------------------

def sheets():
    """Lines of sheets.txt: texture, property list (or "-"), then name=source frames."""
    lines = []
    for ch in CHARAS:
        folder = ch[0]
        base = "csb/zuno_UI/res/chara/%s/" % folder
        frames = " ".join("chara/%s/chara_%d.png=%schara_%d.png" % (folder, i, base, i) for i in range(len(POSES)))
        lines.append("%s%s.png %s%s.plist %s" % (base, folder, base, folder, frames))
    body = lambda i: " ".join("images/people_body_%d.png=_frames/listener/listener_%03d_body_%d.png" % (k, i, k)
                              for k in (0, 1))
    lines.append("csb/zuno_UI/res/images/people_sprite.png csb/zuno_UI/res/images/people_sprite.plist %s" % body(1))
    for i in range(1, LISTENER_COUNT + 1):
        lines.append("csb/material/listener/listener_%03d.png - %s" % (i, body(i)))
        lines.append("csb/material/listener/listener_%03d_s.png - %s" % (i, body(i)))
    return lines


def plugin_parts():
    """Modules of art/pictures/ (one per group of screens): each has files() returning
    {path: svg} like the parts above, and may have sheets() returning sheets.txt lines.
    They build on this module's helpers with `import gen_svg as g`."""
    folder = os.path.join(HERE, "pictures")
    if not os.path.isdir(folder):
        return []
    if HERE not in sys.path:
        sys.path.insert(0, HERE)
    sys.modules.setdefault("gen_svg", sys.modules[__name__])
    return [importlib.import_module("pictures." + f[:-3])
            for f in sorted(os.listdir(folder)) if f.endswith(".py") and not f.startswith("_")]


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else HERE
    files = {}
    for part in (ui_kit, charas, listeners, trophies, talk_backgrounds):
        files.update(part())
    plugins = plugin_parts()
    for module in plugins:
        for rel, svg in module.files().items():
            if rel in files:
                sys.exit("gen_svg.py: %s is drawn twice (%s)" % (rel, module.__name__))
            files[rel] = svg
    for rel, svg in sorted(files.items()):
        path = os.path.join(out_dir, "svg", rel if rel.endswith(".svg") else rel + ".svg")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as fh:
            fh.write(svg)
    with open(os.path.join(out_dir, "sheets.txt"), "w", encoding="utf-8", newline="\n") as fh:
        fh.write("# Sprite sheets written by art/render.sh (written by art/gen_svg.py).\n"
                 "# texture  property-list-or-\"-\"  frame-name=rendered-frame ...\n"
                 "# Frames are laid out left to right in the order given; all frames of a sheet\n"
                 "# have the same size. Sources are renders of art/svg/<source>.svg.\n")
        for line in sheets():
            fh.write(line + "\n")
        for module in plugins:
            for line in getattr(module, "sheets", lambda: [])():
                fh.write(line + "\n")
    print("%d SVG files and sheets.txt in %s" % (len(files), out_dir))


if __name__ == "__main__":
    main()
