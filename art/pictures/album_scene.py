"""Pictures of the album screen: its header band, the tabs, the ranking panel and its
rank-up mark, the back and promotion buttons and the footer band."""

import gen_svg as g

P = g.P
IMAGES = "csb/zuno_UI/res/images/"


def header():
    w, h = 960, 150
    body = g.rrect(0, 0, w, h - 20, 0, P["coral"])
    n = 24
    step = w / float(n)
    for i in range(n + 1):
        body += g.circle(i * step, h - 22, step / 2.0 + 1, P["coral"])
    body += g.rrect(180, 16, w - 360, 10, 5, "#FFFFFF", 'opacity="0.25"')
    return g.doc(w, h, body)


def back_icon(color):
    s = 'stroke="%s" stroke-width="12" stroke-linecap="round" stroke-linejoin="round" fill="none"' % color
    return '<path d="M 46 16 L 22 42 L 46 68" %s/>' % s


def wall_icon(color):
    body = ""
    for x, y in ((14, 14), (44, 14), (14, 44), (44, 44)):
        body += g.rrect(x, y, 24, 24, 7, color)
    return body


def tab(selected):
    """A tab of the list: white when it can be chosen, coral while it is the one shown."""
    w, h = 300, 100
    fill = P["coral"] if selected else P["white"]
    edge = P["coral_dark"] if selected else P["peach"]
    shape = g.rrect(8, 8, w - 16, h - 22, 36, "X")
    body = g.shadow_of(shape)
    body += g.rrect(8, 14, w - 16, h - 22, 36, edge)
    body += g.rrect(8, 8, w - 16, h - 22, 36, fill, 'stroke="%s" stroke-width="4"' % edge)
    body += g.rrect(40, 16, w - 80, 14, 7, "#FFFFFF", 'opacity="0.3"')
    return g.doc(w, h, body)


def ranking_panel():
    """White card: a gold box on the left for the trophy, a cream band for the rank."""
    w, h = 900, 240
    shape = g.rrect(10, 10, w - 20, h - 24, 28, "X")
    body = g.shadow_of(shape)
    body += g.rrect(10, 10, w - 20, h - 24, 28, P["white"], 'stroke="%s" stroke-width="5"' % P["peach"])
    body += g.rrect(30, 26, 220, h - 56, 22, g.lighter(P["gold"], 0.75))
    body += g.rrect(270, 140, 600, 66, 20, P["cream"])
    return g.doc(w, h, body)


def rank_up():
    """The rank-up mark: a mint arrow with "UP"."""
    w, h = 110, 110
    shape = '<path d="M 55 6 L 102 52 L 74 52 L 74 100 L 36 100 L 36 52 L 8 52 Z" fill="X"/>'
    body = g.shadow_of(shape)
    body += shape.replace('fill="X"', 'fill="%s" stroke="%s" stroke-width="5" stroke-linejoin="round"' % (
        P["mint"], P["mint_dark"]))
    body += g.text(55, 84, "UP", 28, P["white"], extra='stroke="%s" stroke-width="1.5"' % P["mint_dark"])
    return g.doc(w, h, body)


def footer():
    w, h = 960, 150
    body = g.rrect(0, 30, w, h - 30, 0, P["peach"])
    body += g.rrect(0, 30, w, 12, 0, g.mix(P["peach"], P["coral"], 0.35))
    for x in range(40, w, 120):
        body += '<path d="%s" fill="%s" opacity="0.45"/>' % (g.heart_path(x, 100, 12), P["white"])
    return g.doc(w, h, body)


def files():
    return {
        IMAGES + "album_header.png": header(),
        IMAGES + "album_btn_back.png": g.round_button(back_icon(P["coral_dark"]), ring=P["white"], size=110),
        IMAGES + "album_btn_wall.png": g.round_button(wall_icon(P["coral"]), ring=P["white"], size=110),
        IMAGES + "album_tab.png": tab(False),
        IMAGES + "album_tab_selected.png": tab(True),
        IMAGES + "album_ranking_panel.png": ranking_panel(),
        IMAGES + "album_rank_up.png": rank_up(),
        IMAGES + "album_footer.png": footer(),
    }
