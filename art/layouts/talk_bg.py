"""The talk scene's background: one picture over the whole screen that gives a small
bounce on every line (bg_tap) and settles in after a curtain has shown a new picture
(bg_in). The game sets the picture; the layout names the talk scene's plain cream one.

Timelines run at 60 frames per second; the resting look (scale 1) is frame 0's.
"""

import gen_layouts as L

node, key, track, anim, layout = L.node, L.key, L.track, L.anim, L.layout
TOP = [480, L.DESIGN[1]]


def talk_bg():
    root = node("Node", "talk_bg", size=L.DESIGN, children=[
        node("Sprite", "bg_talk_02", image="bg_talk_00.jpg", anchor=[0.5, 1], position=TOP),
    ])
    tracks = [
        # bg_tap: a 2 % breath in 0.2 s; bg_in: from 6 % closer to rest in 0.5 s
        track("bg_talk_02", "scale", key(0, [1, 1], "out"), key(6, [1.02, 1.02], "in"), key(12, [1, 1]),
              key(20, [1.06, 1.06], "out"), key(50, [1, 1])),
    ]
    return layout(root, [anim("bg_tap", 0, 12), anim("bg_in", 20, 50)], tracks, duration=50)


LAYOUTS = {
    "talk_bg.csb": talk_bg,
}
