"""Pictures of the room's widgets: the status bar's gauge and level badge, the footer's
talk badge, the speech balloon, the tutorial flash, the fever cut-in, and the listeners'
shadow. The rest of what the room shows (panels, buttons, the dust box, the charas and
the listeners) is in the UI kit and the families of gen_svg.py.

All of them go into the UI kit folder, csb/zuno_UI/res/images/, named room_*.png (and
people_shadow.png beside the listener sheet).
"""

import gen_svg as g

P = g.P
BASE = "csb/zuno_UI/res/images/"

# The gauge's track: the bar slides in a panel of this size behind the frame's window.
TRACK_W, TRACK_H = 671, 40
FRAME_W, FRAME_H = 740, 76
TRACK_X, TRACK_Y = 44, 18  # the track's place in the frame picture (top-left, y down)


def rrect_path(x, y, w, h, r):
    return ("M %s %s H %s A %s %s 0 0 1 %s %s V %s A %s %s 0 0 1 %s %s H %s A %s %s 0 0 1 %s %s V %s "
            "A %s %s 0 0 1 %s %s Z" % tuple(g.f(v) for v in (
                x + r, y, x + w - r, r, r, x + w, y + r, y + h - r, r, r, x + w - r, y + h, x + r, r, r, x,
                y + h - r, y + r, r, r, x + r, y)))


def gauge_frame():
    # A white ring: the bar's panel shows through the window in the middle.
    outer = rrect_path(6, 4, FRAME_W - 12, FRAME_H - 10, 33)
    window = rrect_path(TRACK_X, TRACK_Y, TRACK_W, TRACK_H, 20)
    body = g.shadow_of('<path d="%s %s" fill-rule="evenodd" fill="X"/>' % (outer, window))
    body += '<path d="%s %s" fill-rule="evenodd" fill="%s"/>' % (outer, window, P["white"])
    body += g.rrect(TRACK_X - 2, TRACK_Y - 2, TRACK_W + 4, TRACK_H + 4, 22, "none",
                    'stroke="%s" stroke-width="4"' % g.mix(P["peach"], P["coral"], 0.25))
    return g.doc(FRAME_W, FRAME_H, body)


def gauge_track():
    body = g.rrect(0, 0, TRACK_W, TRACK_H, 20, g.mix(P["cream"], P["peach"], 0.4))
    for i in range(11):
        body += g.circle(40 + i * 60, 20, 4, P["white"], 'opacity="0.7"')
    return g.doc(TRACK_W, TRACK_H, body)


def gauge_fill():
    # Flat on the left (always clipped), round where it leads.
    w, h = 680, TRACK_H
    grad = ('<linearGradient id="rf" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient>' % (P["peach"], P["coral"]))
    path = "M 0 0 H %s A 20 20 0 0 1 %s 40 H 0 Z" % (g.f(w - 20), g.f(w - 20))
    body = '<path d="%s" fill="url(#rf)"/>' % path
    body += g.rrect(12, 6, w - 44, 10, 5, "#FFFFFF", 'opacity="0.45"')
    for i in range(11):
        body += '<path d="%s" fill="#FFFFFF" opacity="0.35"/>' % g.heart_path(30 + i * 62, 27, 6)
    return g.doc(w, h, body, grad)


def lv_badge():
    body = g.shadow_of(g.circle(48, 48, 40, "X"))
    body += g.circle(48, 48, 42, P["white"]) + g.circle(48, 48, 35, P["coral"])
    body += g.ellipse(40, 30, 16, 8, "#FFFFFF", 'opacity="0.3"')
    body += g.text(48, 36, "Lv", 20, "#FFFFFF")
    return g.doc(96, 96, body)


def talk_badge():
    # a round white bubble with a tail down to the left, for the talks left
    bub = ("M 40 6 H 80 A 34 34 0 0 1 80 74 H 44 L 18 92 L 26 68 A 34 34 0 0 1 40 6 Z")
    body = g.shadow_of('<path d="%s" fill="X"/>' % bub)
    body += '<path d="%s" fill="#FFFFFF" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (
        bub, P["coral_dark"])
    return g.doc(120, 100, body)


def speech_balloon():
    # the room's balloon sits left of the chara's head: the tail points down to the right
    w, h = 440, 210
    bal = ("M 50 14 H 390 A 36 36 0 0 1 426 50 V 130 A 36 36 0 0 1 390 166 H 380 L 420 200 "
           "L 320 166 H 50 A 36 36 0 0 1 14 130 V 50 A 36 36 0 0 1 50 14 Z")
    body = g.shadow_of('<path d="%s" fill="X"/>' % bal)
    body += '<path d="%s" fill="#FFFFFF" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (
        bal, P["peach"])
    body += '<path d="%s" fill="%s" opacity="0.8"/>' % (g.heart_path(396, 42, 9), P["coral"])
    return g.doc(w, h, body)


def tutorial_flash():
    # a glowing ring around the gauge
    w, h = 780, 110
    ring = g.rrect(10, 10, w - 20, h - 20, 45, "none", 'stroke="%s" stroke-width="10"' % P["gold"])
    body = '<g filter="url(#softs)" opacity="0.9">%s</g>' % ring
    body += g.rrect(10, 10, w - 20, h - 20, 45, "none", 'stroke="#FFFFFF" stroke-width="4"')
    for (x, y, r) in ((30, 20, 14), (750, 24, 12), (740, 90, 9), (40, 92, 8)):
        body += '<path d="%s" fill="%s" stroke="#FFFFFF" stroke-width="2"/>' % (
            g.star_path(x, y, r, r * 0.45), P["gold"])
    return g.doc(w, h, body)


def fever_band(flip):
    # a coral band with light stripes and gold edges; the chara's face looks out of it
    w, h = 960, 300
    body = g.rrect(0, 20, w, h - 40, 0, P["coral"])
    for i in range(-2, 20):
        x = i * 64
        d = "M %d 20 L %d 20 L %d 280 L %d 280 Z" % ((x, x + 26, x - 60, x - 86) if not flip else
                                                    (x, x + 26, x + 112, x + 86))
        body += '<path d="%s" fill="#FFFFFF" opacity="0.14"/>' % d
    body += g.rrect(0, 12, w, 14, 0, P["gold"]) + g.rrect(0, h - 26, w, 14, 0, P["gold"])
    body += g.rrect(0, 26, w, 4, 0, "#FFFFFF", 'opacity="0.6"')
    return g.doc(w, h, body)


def fever_glow():
    # gold light that rises from the edge of the screen
    w, h = 960, 220
    grad = ('<linearGradient id="fg" x1="0" y1="1" x2="0" y2="0"><stop offset="0" stop-color="%s" '
            'stop-opacity="0.85"/><stop offset="1" stop-color="%s" stop-opacity="0"/></linearGradient>' % (
                P["gold"], P["gold"]))
    body = g.rrect(0, 0, w, h, 0, "url(#fg)")
    for k in range(14):
        x = 30 + (k * 149) % 900
        y = 60 + (k * 67) % 140
        body += '<path d="%s" fill="#FFFFFF" opacity="%s"/>' % (g.star_path(x, y, 10 + k % 3 * 4, 4),
                                                              g.f(0.5 + (k % 3) * 0.2))
    return g.doc(w, h, body, grad)


def people_shadow():
    return g.doc(120, 28, g.ellipse(60, 14, 54, 11, P["navy"], 'opacity="0.18"'))


def files():
    return {
        BASE + "room_gauge_frame.png": gauge_frame(),
        BASE + "room_gauge_track.png": gauge_track(),
        BASE + "room_gauge_fill.png": gauge_fill(),
        BASE + "room_lv_badge.png": lv_badge(),
        BASE + "room_talk_badge.png": talk_badge(),
        BASE + "room_speech_balloon.png": speech_balloon(),
        BASE + "room_tutorial_flash.png": tutorial_flash(),
        BASE + "room_fever_band.png": fever_band(False),
        BASE + "room_fever_band_b.png": fever_band(True),
        BASE + "room_fever_glow.png": fever_glow(),
        BASE + "people_shadow.png": people_shadow(),
    }
