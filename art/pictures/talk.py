"""Pictures of the talk screens: the message window in its three looks, the answer
buttons, the stand-by panel, the title card, the event banner, the talk frame, the two
curtains and the transformation light of stories.

Everything lands in csb/zuno_UI/res/images/ (a search path), named talk_*.png or
lvup_*.png; art/layouts/talk.py places them.
"""

import gen_svg as g

P = g.P
BASE = "csb/zuno_UI/res/images/"

# The talk window sits 20 points in from each side; the picture adds a shadow margin.
WINDOW_W, WINDOW_H = 940, 340

def _window(fill, fill_opacity, edge, inner, ornament):
    """A message window: rounded panel, inner line, and an ornament drawn by `ornament`."""
    x, y, w, h, r = 20, 14, WINDOW_W - 40, WINDOW_H - 40, 40
    body = g.shadow_of(g.rrect(x, y, w, h, r, "X"))
    body += g.rrect(x, y, w, h, r, fill, 'opacity="%s"' % g.f(fill_opacity))
    body += g.rrect(x, y, w, h, r, "none", 'stroke="%s" stroke-width="6"' % edge)
    body += g.rrect(x + 14, y + 14, w - 28, h - 28, r - 12, "none",
                    'stroke="%s" stroke-width="3" opacity="0.8"' % inner)
    body += ornament(x, y, w, h)
    return g.doc(WINDOW_W, WINDOW_H, body)

def window_talk():
    """The chara's lines: a deep navy panel for white text, with small coral hearts."""

    def hearts(x, y, w, h):
        out = ""
        for (cx, cy, s) in ((x + 44, y + 40, 9), (x + 70, y + 30, 6), (x + 44, y + h - 40, 9)):
            out += '<path d="%s" fill="%s"/>' % (g.heart_path(cx, cy, s), P["coral"])
        return out

    return _window(P["navy"], 0.9, g.lighter(P["peach"], 0.2), P["coral"], hearts)

def window_guide():
    """Narration: a cream panel with a peach edge; its text is a warm brown-orange."""

    def dots(x, y, w, h):
        out = ""
        for i in range(6):
            out += g.circle(x + 60 + i * 22, y + 34, 4, P["peach"])
            out += g.circle(x + w - 60 - i * 22, y + 34, 4, P["peach"])
        return out

    return _window(P["cream"], 0.96, g.mix(P["peach"], P["coral"], 0.35), P["peach"], dots)

def window_guide_final():
    """Closing narration: the guide panel with a gold double edge and stars at the corners."""

    def stars(x, y, w, h):
        out = g.rrect(x + 7, y + 7, w - 14, h - 14, 34, "none", 'stroke="%s" stroke-width="3"' % P["gold"])
        for (cx, cy, s) in ((x + 36, y + 36, 20), (x + w - 36, y + 36, 20), (x + 36, y + h - 36, 14),
                            (x + w - 36, y + h - 36, 14)):
            out += '<path d="%s" fill="%s" stroke="#FFFFFF" stroke-width="3" stroke-linejoin="round"/>' % (
                g.star_path(cx, cy, s, s * 0.45), P["gold"])
        return out

    return _window(g.lighter(P["cream"], 0.3), 0.97, P["gold"], g.lighter(P["gold"], 0.3), stars)

def next_marker():
    """The next-line marker, drawn white: the window tints it in the text's colour."""
    body = '<path d="M 6 8 L 42 8 L 24 34 Z" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="6" stroke-linejoin="round"/>'
    return g.doc(48, 42, body)

def skip_button(pressed=False):
    """A small translucent pill for the skip button (its title is the button's text)."""
    w, h = 200, 84
    y = 10 if not pressed else 14
    body = ""
    if not pressed:
        body += g.shadow_of(g.rrect(8, 12, w - 16, h - 24, 30, "X"))
    body += g.rrect(8, y, w - 16, h - 24, 30, P["navy"], 'opacity="%s"' % ("0.78" if not pressed else "0.92"))
    body += g.rrect(8, y, w - 16, h - 24, 30, "none", 'stroke="#FFFFFF" stroke-width="4" opacity="0.85"')
    return g.doc(w, h, body)

def answer_button(kind):
    """An answer: a navy pill with white text (chosen answers of a story turn light gold)."""
    w, h = 780, 132
    fill = {"normal": P["navy"], "pressed": P["coral_dark"], "disabled": P["grey_dark"]}[kind]
    y = 14 if kind != "pressed" else 18
    bw, bh = w - 28, h - 34
    body = ""
    if kind != "pressed":
        body += g.shadow_of(g.rrect(14, 18, bw, bh, bh / 2, "X"))
    body += g.rrect(14, y, bw, bh, bh / 2, fill, 'opacity="0.94"')
    body += g.rrect(14, y, bw, bh, bh / 2, "none", 'stroke="%s" stroke-width="5"' % (
        g.lighter(P["peach"], 0.3) if kind != "disabled" else P["grey"]))
    body += g.rrect(14 + bh * 0.8, y + 9, bw - bh * 1.6, 8, 4, "#FFFFFF", 'opacity="0.14"')
    if kind != "disabled":
        body += '<path d="%s" fill="%s"/>' % (g.heart_path(64, y + bh / 2, 12), P["coral"])
    return g.doc(w, h, body)

def standby_panel():
    """The panel between talks: white card, coral band with a scalloped edge."""
    w, h = 920, 470
    pad, band, r = 20, 96, 32
    fw, fh = w - 2 * pad, h - 2 * pad
    clip = '<clipPath id="sb"><rect x="%d" y="%d" width="%d" height="%d" rx="%d"/></clipPath>' % (pad, pad, fw, fh, r)
    body = g.shadow_of(g.rrect(pad, pad, fw, fh, r, "X"))
    body += g.rrect(pad, pad, fw, fh, r, P["white"])
    band_g = g.rrect(pad, pad, fw, band - 10, 0, P["coral"])
    n = int(fw / 40)
    step = fw / float(n)
    for i in range(n + 1):
        band_g += g.circle(pad + i * step, pad + band - 12, step / 2.0 + 1, P["coral"])
    band_g += g.rrect(pad + 40, pad + 16, fw - 80, 10, 5, "#FFFFFF", 'opacity="0.25"')
    body += '<g clip-path="url(#sb)">%s</g>' % band_g
    body += g.rrect(pad + 24, pad + band + 14, fw - 48, 92, 46, P["cream"])
    body += '<path d="%s" fill="%s"/>' % (g.heart_path(pad + 84, pad + band + 60, 20), P["coral"])
    return g.doc(w, h, body, clip)

def title_card():
    """The title card of a starting talk: cream card, coral ribbon, little stars."""
    w, h = 780, 330
    body = g.shadow_of(g.rrect(30, 40, w - 60, h - 70, 34, "X"))
    body += g.rrect(30, 40, w - 60, h - 70, 34, P["white"])
    body += g.rrect(46, 56, w - 92, h - 102, 24, P["cream"])
    body += g.rrect(46, 56, w - 92, h - 102, 24, "none", 'stroke="%s" stroke-width="4" stroke-dasharray="14 10"' % P["peach"])
    for (cx, cy, s) in ((92, 110, 14), (w - 92, 110, 14), (110, h - 80, 10), (w - 110, h - 80, 10)):
        body += '<path d="%s" fill="%s"/>' % (g.star_path(cx, cy, s, s * 0.45), P["gold"])
    return g.doc(w, h, body)

def title_ribbon():
    """The ribbon across the top of the title card (over the rare frame too)."""
    body = '<path d="M 10 14 L 390 14 L 370 44 L 390 74 L 10 74 L 30 44 Z" fill="%s"/>' % P["coral_dark"]
    body += '<path d="M 20 8 L 380 8 L 380 68 L 20 68 Z" fill="%s"/>' % P["coral"]
    body += g.rrect(40, 16, 320, 8, 4, "#FFFFFF", 'opacity="0.3"')
    body += g.text(200, 52, "TALK", 36, "#FFFFFF")
    return g.doc(400, 84, body)


def title_rare():
    """Laid over the title card of a rare talk: a gold frame with sparkles and a mark."""
    w, h = 780, 330
    body = g.rrect(34, 44, w - 68, h - 78, 32, "none", 'stroke="%s" stroke-width="10"' % P["gold"])
    body += g.rrect(34, 44, w - 68, h - 78, 32, "none", 'stroke="#FFFFFF" stroke-width="3" opacity="0.7"')
    for (cx, cy, s) in ((44, 54, 26), (w - 44, 54, 26), (44, h - 44, 20), (w - 44, h - 44, 20), (140, 40, 12),
                        (w - 140, 40, 12)):
        body += '<path d="%s" fill="%s" stroke="#FFFFFF" stroke-width="3" stroke-linejoin="round"/>' % (
            g.star_path(cx, cy, s, s * 0.42), P["gold"])
    body += g.rrect(w - 230, h - 72, 170, 52, 26, P["gold_dark"]) + g.rrect(w - 230, h - 78, 170, 52, 26, P["gold"])
    body += g.text(w - 145, h - 40, "RARE", 30, "#FFFFFF")
    return g.doc(w, h, body)

def new_badge():
    """The NEW mark: a coral burst with white letters."""
    body = '<path d="%s" fill="%s"/>' % (g.star_path(80, 48, 76, 56, n=12), P["coral_dark"])
    body += '<path d="%s" fill="%s"/>' % (g.star_path(80, 44, 76, 56, n=12), P["coral"])
    body += g.text(80, 58, "NEW!", 34, "#FFFFFF")
    return g.doc(160, 100, body)

def event_banner():
    """The limited-time event banner: a white ribbon card with a gold corner tag."""
    w, h = 640, 230
    body = g.shadow_of(g.rrect(20, 20, w - 40, h - 40, 30, "X"))
    body += g.rrect(20, 20, w - 40, h - 40, 30, P["white"])
    body += g.rrect(20, 20, w - 40, h - 40, 30, "none", 'stroke="%s" stroke-width="5"' % P["gold"])
    body += g.rrect(34, 34, w - 68, 58, 20, g.lighter(P["gold"], 0.55))
    # tag at the right: "期間限定"
    body += '<path d="M %d 16 L %d 16 L %d 120 L %d 100 L %d 120 Z" fill="%s"/>' % (
        w - 150, w - 60, w - 60, w - 105, w - 150, P["coral"])
    body += g.text(w - 105, 56, "期間", 26, "#FFFFFF") + g.text(w - 105, 88, "限定", 26, "#FFFFFF")
    for (cx, cy, s) in ((46, 46, 12),):
        body += '<path d="%s" fill="%s"/>' % (g.star_path(cx, cy, s, s * 0.45), P["gold"])
    return g.doc(w, h, body)

def frame_side(rare):
    """One side strip of the talk frame (the layout stretches it to the screen's height)."""
    w, h = 40, 400
    if rare:
        grad = ('<linearGradient id="fs" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="%s"/>'
                '<stop offset="0.6" stop-color="%s"/><stop offset="1" stop-color="%s" stop-opacity="0"/>'
                '</linearGradient>' % (P["gold_dark"], P["gold"], P["gold"]))
        body = g.rrect(0, 0, 28, h, 0, "url(#fs)") + g.rrect(24, 0, 4, h, 0, "#FFFFFF", 'opacity="0.8"')
    else:
        grad = ('<linearGradient id="fs" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="%s"/>'
                '<stop offset="1" stop-color="%s" stop-opacity="0"/></linearGradient>' % (P["peach"], P["peach"]))
        body = g.rrect(0, 0, 22, h, 0, "url(#fs)") + g.rrect(18, 0, 3, h, 0, "#FFFFFF", 'opacity="0.8"')
    return g.doc(w, h, body, grad)

def frame_corner(rare):
    """A corner ornament of the talk frame: a star (rare) or a heart (normal) on a ribbon."""
    body = g.circle(60, 60, 44, P["white"], 'opacity="0.9"')
    if rare:
        body += g.circle(60, 60, 44, "none", 'stroke="%s" stroke-width="6"' % P["gold"])
        body += '<path d="%s" fill="%s" stroke="#FFFFFF" stroke-width="3" stroke-linejoin="round"/>' % (
            g.star_path(60, 62, 30, 13), P["gold"])
    else:
        body += g.circle(60, 60, 44, "none", 'stroke="%s" stroke-width="5"' % P["peach"])
        body += '<path d="%s" fill="%s"/>' % (g.heart_path(60, 62, 22), P["coral"])
    return g.doc(120, 120, body)

def rare_ribbon():
    """The "RARE TALK" ribbon of a rare talk's frame."""
    w, h = 360, 110
    body = g.shadow_of('<path d="M 20 20 L 340 20 L 320 55 L 340 90 L 20 90 L 40 55 Z" fill="X"/>')
    body += '<path d="M 20 24 L 340 24 L 320 59 L 340 94 L 20 94 L 40 59 Z" fill="%s"/>' % P["gold_dark"]
    body += '<path d="M 20 16 L 340 16 L 320 51 L 340 86 L 20 86 L 40 51 Z" fill="%s"/>' % P["gold"]
    body += g.text(180, 66, "RARE TALK", 38, "#FFFFFF", extra='stroke="%s" stroke-width="1"' % P["gold_dark"])
    return g.doc(w, h, body)

def curtain_half():
    """A half of the theatre curtain: coral velvet folds with a gold fringe at the inner
    edge (the right one is the left one mirrored)."""
    w, h = 520, 600
    stops = []
    folds = 6
    for i in range(folds * 2 + 1):
        c = g.mix(P["coral"], "#B94A4A", 0.55) if i % 2 == 0 else g.mix(P["coral"], "#B94A4A", 0.12)
        stops.append('<stop offset="%s" stop-color="%s"/>' % (g.f(i / float(folds * 2)), c))
    grad = '<linearGradient id="cv" x1="0" y1="0" x2="1" y2="0">%s</linearGradient>' % "".join(stops)
    body = g.rrect(0, 0, w - 24, h, 0, "url(#cv)")
    body += g.rrect(w - 24, 0, 16, h, 0, P["gold"]) + g.rrect(w - 10, 0, 10, h, 0, P["gold_dark"])
    for i in range(0, h, 30):
        body += g.circle(w - 16, i + 15, 5, g.lighter(P["gold"], 0.4))
    return g.doc(w, h, body, grad)

def lvup_rays():
    """Rays of the transformation light (turned slowly by lvup_light.csb)."""
    body = ""
    for i in range(16):
        body += ('<path d="M 400 400 L 384 0 L 416 0 Z" fill="#FFFFFF" opacity="%s" transform="rotate(%s 400 400)"/>'
                 % (g.f(0.35 if i % 2 == 0 else 0.2), g.f(i * 22.5)))
    grad = ('<radialGradient id="rm"><stop offset="0.1" stop-color="#FFFFFF" stop-opacity="1"/>'
            '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient>'
            '<mask id="m"><circle cx="400" cy="400" r="400" fill="url(#rm)"/></mask>')
    return g.doc(800, 800, '<g mask="url(#m)">%s</g>' % body, grad)

def lvup_glow():
    """The warm glow behind the chara during the transformation."""
    grad = ('<radialGradient id="gl"><stop offset="0" stop-color="#FFFFFF" stop-opacity="1"/>'
            '<stop offset="0.35" stop-color="%s" stop-opacity="0.85"/>'
            '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>' % (
                g.lighter(P["gold"], 0.5), P["peach"]))
    return g.doc(600, 600, g.circle(300, 300, 300, "url(#gl)"), grad)

def lvup_ring():
    """A thin ring that spreads out when the new chara appears."""
    return g.doc(400, 400, g.circle(200, 200, 180, "none", 'stroke="#FFFFFF" stroke-width="14" opacity="0.9"')
                 + g.circle(200, 200, 160, "none", 'stroke="%s" stroke-width="6" opacity="0.8"' % P["gold"]))

def files():
    out = {
        BASE + "talk_window_talk.png": window_talk(),
        BASE + "talk_window_guide.png": window_guide(),
        BASE + "talk_window_guide_final.png": window_guide_final(),
        BASE + "talk_next.png": next_marker(),
        BASE + "talk_btn_skip.png": skip_button(),
        BASE + "talk_btn_skip_pressed.png": skip_button(pressed=True),
        BASE + "talk_answer_btn.png": answer_button("normal"),
        BASE + "talk_answer_btn_pressed.png": answer_button("pressed"),
        BASE + "talk_answer_btn_disabled.png": answer_button("disabled"),
        BASE + "talk_standby_panel.png": standby_panel(),
        BASE + "talk_title_card.png": title_card(),
        BASE + "talk_title_rare.png": title_rare(),
        BASE + "talk_title_ribbon.png": title_ribbon(),
        BASE + "talk_new.png": new_badge(),
        BASE + "talk_event_bg.png": event_banner(),
        BASE + "talk_frame_side_rare.png": frame_side(True),
        BASE + "talk_frame_side_nomal.png": frame_side(False),
        BASE + "talk_frame_corner_rare.png": frame_corner(True),
        BASE + "talk_frame_corner_nomal.png": frame_corner(False),
        BASE + "talk_rare_ribbon.png": rare_ribbon(),
        BASE + "talk_curtain.png": curtain_half(),
        BASE + "lvup_rays.png": lvup_rays(),
        BASE + "lvup_glow.png": lvup_glow(),
        BASE + "lvup_ring.png": lvup_ring(),
    }
    return out
