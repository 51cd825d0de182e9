"""Pictures of the settings screen, the prologue and the tutorial popup. Everything lands
in csb/zuno_UI/res/images/; art/layouts/scenes.py places them. The prologue also uses the talk backgrounds of the night street and the night room, which
are drawn elsewhere."""

import gen_svg as g

P = g.P
BASE = "csb/zuno_UI/res/images/"


# --- settings ----------------------------------------------------------------------------

def setting_header():
    """The coral band across the top, with a scalloped lower edge."""
    w, h = 960, 200
    body = g.shadow_of(g.rrect(0, 0, w, h - 30, 0, "X"))
    band = g.rrect(0, 0, w, h - 40, 0, P["coral"])
    n = 24
    step = w / float(n)
    for i in range(n + 1):
        band += g.circle(i * step, h - 42, step / 2.0 + 1, P["coral"])
    band += g.rrect(60, 24, w - 120, 10, 5, "#FFFFFF", 'opacity="0.25"')
    for x, y, s in ((150, 70, 12), (820, 60, 10), (260, 120, 8), (720, 124, 9)):
        band += '<path d="%s" fill="#FFFFFF" opacity="0.35"/>' % g.heart_path(x, y, s)
    return g.doc(w, h, body + band)


def btn_back():
    """A round white button with a navy arrow pointing left."""
    icon = ('<path d="M 52 16 L 24 40 L 52 64" fill="none" stroke="%s" stroke-width="12" '
            'stroke-linecap="round" stroke-linejoin="round"/>' % P["navy"])
    return g.round_button(icon, ring=P["white"], face=P["cream"], size=112)


def btn_brisvane():
    """The promotion button: a gold pill with a present and "おすすめ"."""
    w, h = 240, 100
    body = g.shadow_of(g.rrect(10, 12, w - 20, h - 26, 37, "X"))
    body += g.rrect(10, 16, w - 20, h - 26, 37, P["gold_dark"])
    body += g.rrect(10, 10, w - 20, h - 26, 37, P["gold"])
    body += g.rrect(30, 16, w - 60, 14, 7, "#FFFFFF", 'opacity="0.3"')
    # a small present at the left
    body += g.rrect(32, 34, 44, 34, 6, P["coral"]) + g.rrect(28, 26, 52, 12, 4, P["coral_dark"])
    body += g.rrect(50, 26, 8, 42, 2, "#FFFFFF")
    body += g.circle(48, 24, 7, "none", 'stroke="#FFFFFF" stroke-width="4"')
    body += g.circle(60, 24, 7, "none", 'stroke="#FFFFFF" stroke-width="4"')
    body += g.text(152, 59, "おすすめ", 32, "#FFFFFF", extra='stroke="%s" stroke-width="5" '
                   'paint-order="stroke"' % P["gold_dark"])
    return g.doc(w, h, body)


def setting_card(h):
    """A white rounded card with a peach rule under its title."""
    w = 880
    pad = 16
    body = g.shadow_of(g.rrect(pad, pad, w - 2 * pad, h - 2 * pad, 28, "X"))
    body += g.rrect(pad, pad, w - 2 * pad, h - 2 * pad, 28, P["white"])
    body += g.rrect(pad + 30, pad + 78, w - 2 * pad - 60, 4, 2, P["peach"])
    body += '<path d="%s" fill="%s"/>' % (g.heart_path(pad + 42, pad + 44, 13), P["coral"])
    return g.doc(w, h, body)


def setting_switch(kind):
    """An on/off switch half: "normal" (soft grey, can be pressed), "pressed", or "sel"
    (coral: the state the setting is in)."""
    w, h = 200, 96
    fill, edge = {
        "normal": (P["grey_dark"], g.darker(P["grey_dark"], 0.2)),
        "pressed": (g.darker(P["grey_dark"], 0.15), g.darker(P["grey_dark"], 0.3)),
        "sel": (P["coral"], P["coral_dark"]),
    }[kind]
    y0 = 14 if kind == "pressed" else 10
    body = ""
    if kind != "pressed":
        body += g.shadow_of(g.rrect(10, 12, w - 20, h - 28, 34, "X"))
    body += g.rrect(10, y0 + 6, w - 20, h - 28, 34, edge)
    body += g.rrect(10, y0, w - 20, h - 28, 34, fill)
    body += g.rrect(34, y0 + 8, w - 68, 14, 7, "#FFFFFF", 'opacity="0.25"')
    if kind == "sel":
        body += g.circle(34, y0 + 34, 8, "#FFFFFF", 'opacity="0.85"')
    return g.doc(w, h, body)


def setting_banner_default():
    """The banner shown until an event banner is loaded (same size as the event ones)."""
    w, h = 320, 100
    body = g.rrect(0, 0, w, h, 18, P["mint"])
    body += g.rrect(6, 6, w - 12, h - 12, 14, "none", 'stroke="#FFFFFF" stroke-width="3" '
                    'stroke-dasharray="10 7"')
    body += g.text(160, 60, "イベント情報", 28, P["navy"])
    for x, y, r in ((30, 30, 9), (290, 70, 9), (280, 26, 6)):
        body += '<path d="%s" fill="%s"/>' % (g.star_path(x, y, r, r * 0.45), P["gold"])
    return g.doc(w, h, body)


# --- prologue ----------------------------------------------------------------------------

def prologue_rain():
    """Rain streaks over the prologue, a tile twice as tall as it moves."""
    w, h = 960, 1704
    body = ""
    for k in range(150):
        x = (k * 331 + 47) % (w + 200) - 100
        y = (k * 197 + 13) % h
        length = 40 + (k * 29) % 50
        opacity = 0.25 + (k % 4) * 0.1
        body += ('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="#DDE6FF" stroke-width="%s" '
                 'stroke-linecap="round" opacity="%s"/>' % (g.f(x), g.f(y), g.f(x - length * 0.3),
                                                            g.f(y + length), 2 + k % 2, g.f(opacity)))
    return g.doc(w, h, body)


def prologue_chime():
    """The doorbell's "ピンポーン" in a burst."""
    w, h = 420, 220
    body = '<path d="%s" fill="#FFFFFF" stroke="%s" stroke-width="8" stroke-linejoin="round"/>' % (
        g.star_path(210, 110, 200, 150, 14), P["gold"])
    body += g.ellipse(210, 110, 150, 70, P["gold"], 'opacity="0.25"')
    body += g.text(210, 130, "ピンポーン", 58, P["coral_dark"], extra='stroke="#FFFFFF" stroke-width="6" '
                   'paint-order="stroke"')
    return g.doc(w, h, body)


def prologue_caption():
    """The band behind the narration lines."""
    w, h = 900, 200
    body = g.shadow_of(g.rrect(20, 20, w - 40, h - 40, 40, "X"))
    body += g.rrect(20, 20, w - 40, h - 40, 40, P["navy"], 'opacity="0.82"')
    body += g.rrect(34, 34, w - 68, h - 68, 30, "none", 'stroke="%s" stroke-width="3" opacity="0.6"' % (
        P["peach"]))
    return g.doc(w, h, body)


def prologue_mark():
    """A "!" that pops up over the box when it moves."""
    w, h = 140, 160
    body = '<path d="%s" fill="%s" stroke="#FFFFFF" stroke-width="8" stroke-linejoin="round"/>' % (
        g.star_path(70, 82, 66, 40, 8), P["gold"])
    body += g.text(70, 112, "!", 88, P["navy"])
    return g.doc(w, h, body)


# --- tutorial popup ----------------------------------------------------------------------

def tutorial_frame():
    """The guide's message box: white, a coral edge, a tab at the top left for the name."""
    w, h = 900, 380
    body = g.shadow_of(g.rrect(20, 40, w - 40, h - 60, 34, "X"))
    body += g.rrect(20, 40, w - 40, h - 60, 34, P["white"], 'stroke="%s" stroke-width="6"' % P["coral"])
    body += g.rrect(38, 58, w - 76, h - 96, 24, P["cream"], 'opacity="0.6"')
    # the name tab
    body += g.rrect(60, 6, 250, 64, 32, P["coral"], 'stroke="#FFFFFF" stroke-width="5"')
    body += g.text(185, 50, "ガイド", 32, "#FFFFFF")
    return g.doc(w, h, body)


def files():
    out = {
        BASE + "setting_header.png": setting_header(),
        BASE + "btn_back.png": btn_back(),
        BASE + "btn_brisvane.png": btn_brisvane(),
        BASE + "setting_card.png": setting_card(340),
        BASE + "setting_card_s.png": setting_card(260),
        BASE + "setting_switch.png": setting_switch("normal"),
        BASE + "setting_switch_pressed.png": setting_switch("pressed"),
        BASE + "setting_switch_sel.png": setting_switch("sel"),
        BASE + "setting_banner_default.png": setting_banner_default(),
        BASE + "prologue_rain.png": prologue_rain(),
        BASE + "prologue_chime.png": prologue_chime(),
        BASE + "prologue_caption.png": prologue_caption(),
        BASE + "prologue_mark.png": prologue_mark(),
        BASE + "tutorial_frame.png": tutorial_frame(),
        # the guide's face on the tutorial popup: the first listener, standing
        BASE + "tutorial_guide.png": g.listener_frame(1, 0),
    }
    return out
