"""Layouts of the settings screen, the prologue and the tutorial popup (the settings
screen's footer is the album's footer.csb). docs/assets.md lists each layout's children
and animations. Timelines run at 60 frames a second; positions are in points, y up."""

import gen_layouts as L

node, key, track, layout, anim = L.node, L.key, L.track, L.layout, L.anim
NAVY, WHITE, CORAL_DARK, DESIGN, CENTRE = L.NAVY, L.WHITE, L.CORAL_DARK, L.DESIGN, L.CENTRE
CREAM = [255, 244, 230]
CORAL = [255, 138, 128]
# Screens are 1704 high at 16:9 and up to 2240 at 9:21: backdrops reach that far below.
TALL = 2240


# --- settings ----------------------------------------------------------------------------

def switch(n, label_y):
    """The ON and OFF halves of switch n ("btn_0n_on", "btn_0n_off"), each with its label
    ("text_on_0n", "text_off_0n"); the game dims the half that shows the current state."""
    out = []
    for side, x, caption in (("on", 536, "ON"), ("off", 736, "OFF")):
        out.append(node("Button", "btn_0%d_%s" % (n, side), normal="setting_switch.png",
                        pressed="setting_switch_pressed.png", disabled="setting_switch_sel.png",
                        position=[x, label_y], children=[
                            node("Text", "text_%s_0%d" % (side, n), text=caption, fontSize=34, bold=True,
                                 color=WHITE, hAlign="center", vAlign="center", size=[180, 60],
                                 position=[100, 52]),
                        ]))
    return out


def row_label(name, text, y):
    return node("Text", name, text=text, fontSize=34, bold=True, color=NAVY, hAlign="left", vAlign="center",
                size=[420, 60], anchor=[0, 0.5], position=[56, y])


def card(name, title, y, image, height, children):
    return node("Node", name, position=[40, y], size=[880, height], children=[
        node("Sprite", "card", image=image, position=[440, height / 2]),
        node("Text", "title", text=title, fontSize=36, bold=True, color=CORAL_DARK, hAlign="left",
             vAlign="center", size=[600, 56], anchor=[0, 0.5], position=[80, height - 60]),
    ] + children)


def setting_scene():
    header = node("Node", "header", position=[0, 1504], size=[960, 200], children=[
        node("Sprite", "header_bg", image="setting_header.png", position=[480, 100]),
        node("Text", "page_title", text="設定", fontSize=50, bold=True, color=WHITE, hAlign="center",
             vAlign="center", size=[480, 70], position=[480, 104], outline=CORAL_DARK + [4]),
        node("Node", "back", position=[86, 104], children=[
            node("Button", "btn_back", normal="btn_back.png", pressed="btn_back.png"),
        ]),
        node("Button", "btn_brisvane", normal="btn_brisvane.png", pressed="btn_brisvane.png",
             position=[836, 104]),
    ])
    sound = card("sound", "サウンド", 1130, "setting_card.png", 340, [
        row_label("label_01", "BGM", 180),
        row_label("label_02", "効果音", 70),
    ] + switch(1, 180) + switch(2, 70))
    notification = card("notification", "通知", 760, "setting_card.png", 340, [
        row_label("label_04", "トーク回復のお知らせ", 180),
        row_label("label_05", "TV回復のお知らせ", 70),
    ] + switch(4, 180) + switch(5, 70))
    others = card("others", "その他", 470, "setting_card_s.png", 260, [
        L.pill_button("btn_policy", "プライバシーポリシー", "white", 0, [1.02, 0.86]),
        L.pill_button("btn_license", "ライセンス", "white", 0, [1.02, 0.86]),
    ])
    # the pills sit side by side under the title
    others["children"][2]["position"] = [228, 92]
    others["children"][2]["fontSize"] = 28
    others["children"][3]["position"] = [652, 92]
    root = node("Node", "setting_scene", size=DESIGN, children=[
        node("Panel", "bg", position=[0, DESIGN[1] - TALL], size=[960, TALL], bgColor=CREAM, bgOpacity=255),
        node("Sprite", "bg_pattern", image="bg_talk_00.jpg", anchor=[0.5, 1], position=[480, 1704],
             opacity=150),
        header, sound, notification, others,
        # the event banner: its picture (320 x 100) is replaced by the game
        node("Button", "btn_banner", normal="setting_banner_default.png", pressed="setting_banner_default.png",
             position=[480, 296], scale=[2.6, 2.6]),
    ])
    return layout(root)


# --- prologue ----------------------------------------------------------------------------

CAPTIONS = [
    ("caption_1", "雨の夜、コンビニからの帰り道。", 0, 150),
    ("caption_2", "部屋にもどって、\nひと息ついたころ……", 236, 340),
    ("caption_3", "こんな時間に、だれだろう？", 430, None),
]
END = 600  # ten seconds


def prologue():
    captions = [node("Sprite", "caption_bg", image="prologue_caption.png")]
    for name, text, _, _ in CAPTIONS:
        captions.append(node("Text", name, text=text, fontSize=40, bold=True, color=WHITE, hAlign="center",
                             vAlign="center", size=[820, 150], opacity=0))
    root = node("Node", "prologue", size=DESIGN, children=[
        node("Panel", "bg", position=[0, DESIGN[1] - TALL], size=[960, TALL], bgColor=NAVY, bgOpacity=255),
        # home: the night room, then the doorbell
        node("Node", "scene_b", children=[
            node("Sprite", "b_bg", image="bg_room_05.jpg", position=CENTRE),
            node("Sprite", "chime", image="prologue_chime.png", position=[480, 1180], visible=False),
            node("Sprite", "mark", image="prologue_mark.png", position=[730, 1330], visible=False),
        ]),
        # the way home in the rain, fading away to the room
        node("Node", "scene_a", children=[
            node("Sprite", "a_bg", image="bg_talk_06.jpg", position=CENTRE),
            node("Sprite", "rain_0", image="prologue_rain.png", position=CENTRE),
            node("Sprite", "rain_1", image="prologue_rain.png", position=[480, 852 + 1704]),
        ]),
        node("Node", "caption", position=[480, 250], children=captions),
    ])
    tracks = [
        track("scene_a", "opacity", key(0, 255, "step"), key(170, 255, "inout"), key(200, 0)),
        track("a_bg", "scale", key(0, [1, 1]), key(200, [1.06, 1.06])),
        # the rain falls: two tiles one above the other, a screen's height a second
        track("rain_0", "position", key(0, [480, 852]), key(60, [380, -852], "step"), key(61, [480, 852]),
              key(120, [380, -852], "step"), key(121, [480, 852]), key(180, [380, -852]), key(200, [380, -852])),
        track("rain_1", "position", key(0, [580, 852 + 1704]), key(60, [480, 852], "step"),
              key(61, [580, 852 + 1704]), key(120, [480, 852], "step"), key(121, [580, 852 + 1704]),
              key(180, [480, 852])),
        # the doorbell rings twice
        track("chime", "visible", key(0, False), key(380, True)),
        track("chime", "scale", key(0, [0.2, 0.2], "step"), key(380, [0.2, 0.2], "out"), key(392, [1.12, 1.12], "inout"),
              key(400, [1, 1], "inout"), key(420, [1, 1], "out"), key(428, [1.1, 1.1], "inout"), key(436, [1, 1])),
        track("chime", "rotation", key(0, 0, "step"), key(380, -8, "inout"), key(400, 4, "inout"), key(436, -2)),
        track("mark", "visible", key(0, False), key(420, True)),
        track("mark", "scale", key(0, [0.2, 0.2], "step"), key(420, [0.2, 0.2], "out"), key(430, [1.1, 1.1]),
              key(438, [1, 1])),
        track("caption_bg", "opacity", key(0, 0, "out"), key(24, 255)),
    ]
    for name, _, start, stop in CAPTIONS:
        keys = [key(0, 0, "step"), key(start, 0, "out"), key(start + 24, 255)]
        if stop is not None:
            keys += [key(stop, 255, "in"), key(stop + 20, 0)]
        tracks.append(track(name, "opacity", *keys))
    return layout(root, [anim("prologue", 0, END)], tracks)


# --- tutorial popup ----------------------------------------------------------------------

def popup_tutorial():
    lines = []
    for i, y in enumerate((236, 176, 116)):
        lines.append(node("Text", "text_0%d" % (i + 1), text="", fontSize=30, bold=True, color=NAVY,
                          hAlign="left", vAlign="center", size=[700, 56], anchor=[0, 0.5], position=[160, y]))
    base = node("Panel", "popup_base", anchor=[0.5, 0.5], position=[480, 236], size=[900, 380],
                image="tutorial_frame.png", children=[
                    node("Sprite", "guide", image="tutorial_guide.png", position=[96, 170], scale=[0.62, 0.62]),
                ] + lines)
    root = node("Node", "popup_tutorial", size=DESIGN, children=[
        # takes the touches meant for the room behind while the guide speaks
        node("Panel", "mask", position=[0, DESIGN[1] - TALL], size=[960, TALL], bgColor=NAVY, bgOpacity=70,
             touchEnabled=True),
        base,
    ])
    tracks = [
        track("popup_base", "scale", key(0, [0.6, 0.6], "out"), key(13, [1.05, 1.05], "inout"), key(20, [1, 1]),
              key(30, [1, 1], "in"), key(42, [0.85, 0.85])),
        track("popup_base", "opacity", key(0, 0, "out"), key(8, 255), key(30, 255, "in"), key(42, 0)),
        track("mask", "opacity", key(0, 0, "out"), key(12, 255), key(30, 255), key(42, 0)),
        track("guide", "position", key(0, [96, 170], "inout"), key(10, [96, 186], "inout"), key(20, [96, 170])),
    ]
    return layout(root, [anim("popup_in", 0, 20), anim("popup_out", 30, 42)], tracks)


LAYOUTS = {
    "setting_scene.csb": setting_scene,
    "prologue.csb": prologue,
    "popup_tutorial.csb": popup_tutorial,
}
