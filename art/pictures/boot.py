"""Pictures of the boot: the loading screen's background and title, the three listeners
that hop on it. Drawn with gen_svg's helpers; rendered by art/render.sh."""

import gen_svg as g

P = g.P
BASE = "csb/zuno_UI/res/images/"


def loading_bg():
    w, h = 960, 1704
    defs = ('<linearGradient id="wall" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="%s"/><stop offset="0.62" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient>' % (
                P["cream"], g.mix(P["cream"], P["peach"], 0.35), P["peach"]))
    body = '<rect x="0" y="0" width="%d" height="%d" fill="url(#wall)"/>' % (w, h)
    # soft bubbles drifting over the wall, fixed places so the picture never changes
    bubbles = [(130, 260, 120, "peach", 0.35), (820, 180, 90, "mint", 0.35),
               (760, 620, 150, "peach", 0.25), (160, 900, 80, "mint", 0.3),
               (860, 1050, 70, "gold", 0.22), (90, 1300, 130, "coral", 0.12),
               (600, 1420, 60, "mint", 0.3), (380, 140, 50, "gold", 0.25)]
    for x, y, r, c, o in bubbles:
        body += g.circle(x, y, r, P[c], 'opacity="%s"' % g.f(o))
        body += g.circle(x - r * 0.35, y - r * 0.35, r * 0.25, "#FFFFFF", 'opacity="%s"' % g.f(o))
    # a floor band with a rug for the listeners to hop on
    body += g.rrect(-40, 1010, w + 80, 720, 0, g.mix(P["peach"], P["coral"], 0.18))
    body += g.rrect(-40, 1010, w + 80, 14, 0, g.mix(P["peach"], P["coral"], 0.35))
    body += g.ellipse(480, 1150, 400, 90, g.lighter(P["mint"], 0.2), 'opacity="0.9"')
    body += g.ellipse(480, 1150, 350, 68, "none",
                      'stroke="#FFFFFF" stroke-width="6" stroke-dasharray="18 14" opacity="0.7"')
    # small hearts and stars scattered high on the wall
    for x, y, s in ((250, 520, 16), (700, 420, 12), (560, 260, 10), (820, 1400, 12)):
        body += '<path d="%s" fill="%s" opacity="0.55"/>' % (g.heart_path(x, y, s), P["coral"])
    for x, y, r in ((840, 820, 16), (120, 600, 12), (140, 1480, 10)):
        body += '<path d="%s" fill="%s" opacity="0.7"/>' % (g.star_path(x, y, r, r * 0.45), P["gold"])
    return g.doc(w, h, body, defs)


def loading_logo():
    w, h = 760, 330
    title = "moravi"
    outline = ('stroke="#FFFFFF" stroke-width="26" stroke-linejoin="round" '
               'paint-order="stroke"')
    body = '<g opacity="0.22" filter="url(#soft)" transform="translate(0 10)">%s</g>' % g.text(
        380, 190, title, 176, P["navy"], extra=outline)
    body += g.text(380, 190, title, 176, P["coral"], extra=outline)
    body += g.text(380, 190, title, 176, P["coral"])
    body += '<path d="%s" fill="%s" stroke="#FFFFFF" stroke-width="6"/>' % (
        g.heart_path(722, 46, 22), P["coral"])
    body += '<path d="%s" fill="%s"/>' % (g.star_path(70, 70, 26, 11), P["gold"])
    body += g.rrect(170, 236, 420, 64, 32, P["navy"], 'opacity="0.85"')
    body += g.text(380, 280, "おへやで いっしょ", 34, "#FFFFFF")
    return g.doc(w, h, body)


# The listeners of the loading screen: the first three of the room's own.
FRIENDS = (1, 5, 9)


def files():
    out = {
        BASE + "loading_bg.jpg": loading_bg(),
        BASE + "loading_logo.png": loading_logo(),
    }
    for k, i in enumerate(FRIENDS):
        out[BASE + "loading_friend_%d.png" % k] = g.listener_frame(i, 0)
    return out
