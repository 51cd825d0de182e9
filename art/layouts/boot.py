"""Layouts of the boot: the loading screen the boot scene shows while it downloads the
master data, and the message dialog the desktop activity draws over the game."""

import gen_layouts as L

node, key, track, anim, layout = L.node, L.key, L.track, L.anim, L.layout


def loading():
    friends = []
    for k, x in enumerate((-220, 0, 220)):
        friends.append(node("Sprite", "friend_%d" % k, image="images/loading_friend_%d.png" % k,
                            position=[x, 0]))
    root = node("Node", "loading", size=L.DESIGN, children=[
        node("Sprite", "bg", image="images/loading_bg.jpg", position=L.CENTRE),
        node("Sprite", "logo", image="images/loading_logo.png", position=[480, 1160]),
        node("Node", "friends", position=[480, 610], children=friends),
        node("Sprite", "spinner", image="images/loading_spinner.png", position=[480, 340], scale=0.8),
        node("Text", "text", text="ロード中…", fontSize=34, bold=True, color=L.NAVY,
             hAlign="center", vAlign="center", size=[480, 56], position=[480, 230],
             outline=L.WHITE + [4]),
    ])
    # Two seconds a turn, played looping: each listener hops in turn, the spinner turns
    # once a second, the title breathes and the text pulses.
    end = 120
    tracks = []
    for k, x in enumerate((-220, 0, 220)):
        t0 = k * 24
        tracks.append(track("friend_%d" % k, "position",
                            key(0, [x, 0], "step"), key(t0, [x, 0], "out"), key(t0 + 10, [x, 70], "in"),
                            key(t0 + 20, [x, 0]), key(end, [x, 0])))
        tracks.append(track("friend_%d" % k, "scale",
                            key(0, [1, 1], "step"), key(t0, [1.08, 0.9], "out"), key(t0 + 4, [0.94, 1.06]),
                            key(t0 + 20, [1.1, 0.88], "out"), key(t0 + 26, [1, 1]), key(end, [1, 1])))
    tracks += [
        track("spinner", "rotation", key(0, 0), key(end, 720)),
        track("logo", "scale", key(0, [1, 1], "inout"), key(60, [1.03, 1.03], "inout"), key(end, [1, 1])),
        track("text", "opacity", key(0, 255, "inout"), key(60, 140, "inout"), key(end, 255)),
    ]
    return layout(root, [anim("loading", 0, end)], tracks)


def msg_box():
    base = node("Node", "popup_base", position=L.CENTRE, children=[
        node("ImageView", "frame", image="popup_frame_s.png", position=[0, 0]),
        node("Text", "title", text="お知らせ", fontSize=40, bold=True, color=L.WHITE, hAlign="center",
             vAlign="center", size=[640, 64], position=[0, 214]),
        node("Text", "text", text="", fontSize=32, color=L.NAVY, hAlign="center", vAlign="center",
             size=[640, 220], position=[0, 20]),
        L.pill_button("btn_ok", "OK", "coral", -170),
    ])
    root = node("Node", "msg_box", size=L.DESIGN, children=[
        node("Panel", "mask", size=L.DESIGN, bgColor=L.NAVY, bgOpacity=150, touchEnabled=True),
        base,
    ])
    tracks = [
        track("popup_base", "scale", key(0, [0.6, 0.6], "out"), key(13, [1.06, 1.06], "inout"),
              key(20, [1, 1])),
        track("popup_base", "opacity", key(0, 0, "out"), key(8, 255)),
        track("mask", "opacity", key(0, 0, "out"), key(12, 255)),
    ]
    return layout(root, [anim("popup_in", 0, 20)], tracks)


LAYOUTS = {
    "loading.csb": loading,
    "msg_box.csb": msg_box,
}
