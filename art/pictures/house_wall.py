"""Pictures of the cross-promotion wall: the header across its top and its close button."""

import gen_svg as g

P = g.P
WALL = "csb/houseWall/"


def wall_header():
    """A coral band with the publisher's name between small stars, scalloped below."""
    w, h = 960, 150
    body = g.rrect(0, 0, w, h, 0, P["cream"])
    band = g.rrect(0, 0, w, h - 22, 0, P["coral"])
    n = 24
    step = w / float(n)
    for i in range(n + 1):
        band += g.circle(i * step, h - 24, step / 2.0 + 1, P["coral"])
    body += band
    body += g.rrect(60, 16, w - 200, 10, 5, "#FFFFFF", 'opacity="0.25"')
    body += g.text(440, 84, "Brisvane", 54, P["white"])
    for x, y, r in ((270, 62, 16), (610, 62, 16), (650, 94, 9)):
        body += '<path d="%s" fill="%s"/>' % (g.star_path(x, y, r, r * 0.45), P["gold"])
    return g.doc(w, h, body)


def close_icon(color):
    s = 'stroke="%s" stroke-width="12" stroke-linecap="round"' % color
    return '<path d="M 22 24 L 58 60 M 58 24 L 22 60" %s/>' % s


def files():
    return {
        WALL + "wall_header.jpg": wall_header(),
        WALL + "images/wall_btn_close.png": g.round_button(close_icon(P["coral_dark"]), ring=P["coral_dark"],
                                                          size=110),
    }
