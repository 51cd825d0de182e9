"""Pictures of the album's cells and detail popups, the icons of sprite_01.plist, and the
two listeners the album has to leave out (28: the Halloween listener of an event that has
ended; 29: a dust bunny that visits the room but is not collected)."""

import gen_svg as g

P = g.P
IMAGES = "csb/zuno_UI/res/images/"
EXTRA_LISTENERS = {28: "#B79BE0", 29: "#C9C9D6"}


def card(w, h, inner_h, accent):
    """A white card with a soft shadow, a coloured edge and a cream picture area on top."""
    body = g.shadow_of(g.rrect(8, 6, w - 16, h - 18, 22, "X"))
    body += g.rrect(8, 6, w - 16, h - 18, 22, P["white"], 'stroke="%s" stroke-width="5"' % accent)
    body += g.rrect(20, 18, w - 40, inner_h, 16, P["cream"])
    return g.doc(w, h, body)


def talk_lock():
    body = g.rrect(0, 0, 240, 240, 18, P["grey"])
    body += g.rrect(8, 8, 224, 224, 14, g.lighter(P["grey"], 0.4))
    s = 'stroke="%s" stroke-width="14" fill="none" stroke-linecap="round"' % P["grey_dark"]
    body += '<path d="M 92 118 V 92 Q 92 62 120 62 Q 148 62 148 92 V 118" %s/>' % s
    body += g.rrect(78, 112, 84, 70, 14, P["grey_dark"])
    body += g.circle(120, 140, 10, g.lighter(P["grey"], 0.4))
    return g.doc(240, 240, body)


def badge(w, h, fill, edge, label, size, color):
    body = g.shadow_of(g.rrect(4, 4, w - 8, h - 10, (h - 10) / 2, "X"))
    body += g.rrect(4, 4, w - 8, h - 10, (h - 10) / 2, fill, 'stroke="%s" stroke-width="4"' % edge)
    body += g.text(w / 2, h / 2 + size * 0.34, label, size, color)
    return g.doc(w, h, body)


def number_badge():
    body = g.shadow_of(g.circle(48, 48, 40, "X"))
    body += g.circle(48, 48, 40, P["gold"], 'stroke="%s" stroke-width="5"' % P["gold_dark"])
    body += g.circle(48, 48, 31, "none", 'stroke="#FFFFFF" stroke-width="3" opacity="0.5"')
    return g.doc(96, 96, body)


def scroll_icon():
    s = 'stroke="%s" stroke-width="14" fill="none" stroke-linecap="round" stroke-linejoin="round"' % P["white"]
    body = '<path d="M 20 16 L 44 50 L 20 84" %s opacity="0.95"/>' % s
    return g.doc(64, 100, body)


def thumb_frame(rare):
    edge = P["gold"] if rare else P["white"]
    line = P["gold_dark"] if rare else P["peach"]
    body = '<rect x="6" y="6" width="260" height="260" rx="18" fill="none" stroke="%s" stroke-width="14"/>' % edge
    body += '<rect x="6" y="6" width="260" height="260" rx="18" fill="none" stroke="%s" stroke-width="3"/>' % line
    if rare:
        for x, y in ((22, 22), (250, 22), (22, 250), (250, 250)):
            body += '<path d="%s" fill="%s" stroke="%s" stroke-width="2"/>' % (
                g.star_path(x, y, 16, 7), P["gold"], P["gold_dark"])
    return g.doc(272, 272, body)


def medal(rare):
    ribbon = P["coral"] if not rare else P["gold_dark"]
    body = '<path d="M 40 70 L 26 130 L 50 118 L 62 138 L 72 80 Z" fill="%s"/>' % ribbon
    body += '<path d="M 100 70 L 114 130 L 90 118 L 78 138 L 68 80 Z" fill="%s"/>' % ribbon
    body += g.shadow_of(g.circle(70, 58, 48, "X"))
    body += g.circle(70, 58, 48, P["gold"] if rare else P["peach"], 'stroke="%s" stroke-width="5"' % (
        P["gold_dark"] if rare else P["coral"]))
    body += '<path d="%s" fill="%s"/>' % (g.star_path(70, 60, 30, 13), "#FFFFFF")
    return g.doc(140, 140, body)


def action_button():
    note = ('<path d="M 30 58 V 18 L 58 12 V 50" stroke="%s" stroke-width="7" fill="none" '
            'stroke-linejoin="round"/>' % P["coral"])
    note += g.ellipse(24, 60, 10, 8, P["coral"]) + g.ellipse(52, 52, 10, 8, P["coral"])
    return g.round_button('<g transform="translate(6 6)">%s</g>' % note, ring=P["gold"], size=120)


# --- icons of sprite_01.plist (56 x 56 frames) ------------------------------------------

def icon(body):
    return g.doc(56, 56, body)


def icon_fan():
    return icon('<path d="%s" fill="%s"/>' % (g.heart_path(28, 28, 20), P["coral"]))


def icon_clock():
    s = 'stroke="%s" stroke-width="5" stroke-linecap="round"' % P["navy"]
    return icon(g.circle(28, 28, 22, P["white"], 'stroke="%s" stroke-width="5"' % P["mint_dark"])
                + '<line x1="28" y1="28" x2="28" y2="14" %s/><line x1="28" y1="28" x2="38" y2="33" %s/>' % (s, s))


def icon_talk():
    shape = '<path d="M 10 12 H 46 Q 52 12 52 18 V 36 Q 52 42 46 42 H 24 L 14 50 L 16 42 H 10 Q 4 42 4 36 V 18 Q 4 12 10 12 Z"'
    return icon(shape + ' fill="%s"/>' % P["mint_dark"]
                + g.circle(18, 27, 3.5, "#FFFFFF") + g.circle(28, 27, 3.5, "#FFFFFF") + g.circle(38, 27, 3.5, "#FFFFFF"))


ICONS = {"icon_fan": icon_fan, "icon_clock": icon_clock, "icon_talk": icon_talk}


# --- the two extra listeners --------------------------------------------------------------

def witch_hat():
    return ('<path d="M 46 44 Q 80 36 114 44 Q 100 50 80 50 Q 60 50 46 44 Z" fill="#4A3A6A"/>'
            '<path d="M 58 44 Q 72 8 96 -2 Q 90 20 102 44 Z" fill="#4A3A6A"/>'
            '<rect x="60" y="36" width="40" height="8" rx="3" fill="%s"/>' % P["gold"])


def extra_listener(i, frame):
    saved = g.LISTENER_COLORS
    colors = list(saved) + [None] * (i - len(saved))
    colors[i - 1] = EXTRA_LISTENERS[i]
    g.LISTENER_COLORS = colors
    try:
        svg = g.listener_frame(i, frame)
    finally:
        g.LISTENER_COLORS = saved
    if i == 28:
        shift = 10 if frame == 1 else 0
        svg = svg.replace("\n</svg>", '\n<g transform="translate(0 %d)">%s</g>\n</svg>' % (shift, witch_hat()))
    return svg


def files():
    out = {}
    out[IMAGES + "album_cell_chara.png"] = card(290, 380, 280, P["peach"])
    out[IMAGES + "album_cell_item.png"] = card(290, 330, 230, P["mint"])
    out[IMAGES + "album_cell_talk.png"] = card(440, 330, 250, P["peach"])
    out[IMAGES + "album_talk_lock.png"] = talk_lock()
    out[IMAGES + "album_popup_frame.png"] = g.popup_frame(800, 1200)
    out[IMAGES + "album_badge.png"] = number_badge()
    out[IMAGES + "album_icon_scroll.png"] = scroll_icon()
    out[IMAGES + "album_thumb_frame.png"] = thumb_frame(False)
    out[IMAGES + "album_thumb_frame_rare.png"] = thumb_frame(True)
    out[IMAGES + "album_medal.png"] = medal(False)
    out[IMAGES + "album_medal_rare.png"] = medal(True)
    out[IMAGES + "album_rare.png"] = badge(150, 70, P["gold"], P["gold_dark"], "RARE", 30, P["white"])
    out[IMAGES + "album_new.png"] = badge(150, 70, P["coral"], P["coral_dark"], "NEW!", 32, P["white"])
    out[IMAGES + "album_btn_action.png"] = action_button()
    for name, make in ICONS.items():
        out["_frames/album/%s.svg" % name] = make()
    for i in EXTRA_LISTENERS:
        for fr in (0, 1):
            out["_frames/listener/listener_%03d_body_%d.svg" % (i, fr)] = extra_listener(i, fr)
    return out


def sheets():
    lines = ["csb/zuno_UI/res/images/sprite_01.png csb/zuno_UI/res/images/sprite_01.plist "
             + " ".join("sprite_01/%s.png=_frames/album/%s.png" % (n, n) for n in ICONS)]
    for i in EXTRA_LISTENERS:
        body = " ".join("images/people_body_%d.png=_frames/listener/listener_%03d_body_%d.png" % (k, i, k)
                        for k in (0, 1))
        lines.append("csb/material/listener/listener_%03d.png - %s" % (i, body))
        lines.append("csb/material/listener/listener_%03d_s.png - %s" % (i, body))
    return lines
