"""Layout of the tutorial popup: a message box of up to six lines that the player taps
through page by page (popup_tutorial.csb). The room shows its notices with it too.

docs/assets.md lists the layout's children and animations. Timelines run at 60 frames a
second; positions are in points, y up.
"""

import gen_layouts as L

node, key, track, layout, anim = L.node, L.key, L.track, L.layout, L.anim

BASE_W, BASE_H = 800, 600
LINES = 6
LINE_H = 58


def popup_tutorial():
    lines = []
    top = 430
    for i in range(LINES):
        lines.append(node("Text", "text_0%d" % (i + 1), text="", fontSize=34, color=L.NAVY, hAlign="center",
                          vAlign="center", size=[700, LINE_H], position=[BASE_W / 2, top - i * LINE_H]))
    base = node("Panel", "popup_base", size=[BASE_W, BASE_H], anchor=[0.5, 0.5], position=L.CENTRE,
                touchEnabled=True, children=[
                    node("ImageView", "frame", image="popup_frame_s.png", position=[BASE_W / 2, BASE_H / 2]),
                    node("Text", "title", text="おしらせ", fontSize=40, bold=True, color=L.WHITE, hAlign="center",
                         vAlign="center", size=[640, 64], position=[BASE_W / 2, BASE_H / 2 + 214]),
                ] + lines)
    root = node("Node", "popup_tutorial", size=L.DESIGN, children=[
        node("Panel", "mask", size=L.DESIGN, bgColor=L.NAVY, bgOpacity=120, touchEnabled=True),
        base,
    ])
    animations = [anim("popup_in", 0, 20), anim("popup_out", 30, 42)]
    tracks = [
        # in: 0.33 s, up from 60 % with a small overshoot; out: 0.2 s
        track("popup_base", "scale",
              key(0, [0.6, 0.6], "out"), key(13, [1.06, 1.06], "inout"), key(20, [1, 1]),
              key(30, [1, 1], "in"), key(42, [0.85, 0.85])),
        track("popup_base", "opacity", key(0, 0, "out"), key(8, 255), key(30, 255, "in"), key(42, 0)),
        track("mask", "opacity", key(0, 0, "out"), key(12, 255), key(30, 255), key(42, 0)),
    ]
    return layout(root, animations, tracks)


LAYOUTS = {
    "popup_tutorial.csb": popup_tutorial,
}
