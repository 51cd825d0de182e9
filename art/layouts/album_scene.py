"""Layouts of the album screen: the screen itself (album_scene.csb) with its header, ranking
panel, tabs and the list's placeholder, the footer band under the list (footer.csb) and
the glow turning behind the trophy (trophy_light.csb)."""

import gen_layouts as L

node, key, track, anim, layout = L.node, L.key, L.track, L.anim, L.layout
NAVY, WHITE, GREY_DARK, CORAL_DARK = L.NAVY, L.WHITE, L.GREY_DARK, L.CORAL_DARK
DESIGN = L.DESIGN
CREAM = [255, 244, 230]

# Root tags of their own, so that other actions run on a root are never taken for its timeline.
FOOTER_TAG = 8401
LIGHT_TAG = 8402

# The scene puts its list view 508 points below the top and 150 above the bottom.
LIST_TOP = 508
FOOTER_H = 150


def text(name, s, pos, size=30, color=NAVY, w=400, h=46, bold=False, align="center", **keys):
    return node("Text", name, text=s, fontSize=size, bold=bold, color=color, hAlign=align, vAlign="center",
                size=[w, h], position=pos, **keys)


def tab(name, caption, x, y):
    return node("Button", name, normal="album_tab.png", pressed="album_tab_selected.png",
                disabled="album_tab_selected.png", text=caption, fontSize=34, textColor=NAVY, position=[x, y])


def album_scene():
    top = DESIGN[1]
    header = node("Node", "header", position=[0, top - 150], size=[960, 150], children=[
        node("Sprite", "header_bg", image="album_header.png", position=[480, 75]),
        text("title", "アルバム", [480, 84], size=48, color=WHITE, w=500, h=70, bold=True),
        node("Node", "back", position=[76, 82], children=[
            node("Button", "btn_back", normal="album_btn_back.png", pressed="album_btn_back.png"),
        ]),
        node("Button", "btn_brisvane", normal="album_btn_wall.png", pressed="album_btn_wall.png",
             position=[884, 82]),
    ])
    panel = node("Node", "panel_ranking", position=[480, top - 278], children=[
        node("Sprite", "frame", image="album_ranking_panel.png"),
        node("Embed", "light", file="csb/zuno_UI/res/trophy_light.csb", position=[-310, 8], scale=0.6),
        node("Sprite", "trophy", image="csb/material/trophy/trophy_01.png", position=[-310, 8], scale=0.66),
        node("Sprite", "ranking_icon", image="album_rank_up.png", position=[-222, 70], scale=0.7),
        text("text_trophy", "", [120, 76], size=38, w=580, h=56, bold=True),
        text("text_next", "ロード中", [120, 22], size=24, color=GREY_DARK, w=580, h=60),
        text("caption_ranking", "ランキング", [-90, -52], size=26, color=GREY_DARK, w=170),
        text("text_ranking", "---", [86, -52], size=40, w=200, h=56, bold=True, align="right"),
        text("caption_rank", "位", [210, -52], size=26, color=GREY_DARK, w=50),
        node("Button", "btn_ranking", normal="btn_ranking.png", pressed="btn_ranking.png",
             position=[338, -52], scale=0.72),
    ])
    tabs_y = top - LIST_TOP + 62
    root = node("Node", "album_scene", size=DESIGN, children=[
        node("Panel", "bg", size=DESIGN, bgColor=CREAM, bgOpacity=255),
        header,
        panel,
        tab("btn_01", "キャラ", 170, tabs_y),
        tab("btn_02", "トーク", 480, tabs_y),
        tab("btn_03", "リスナー", 790, tabs_y),
        # where the list goes; the scene builds its own list view in its place
        node("ListView", "ListView", size=[960, top - LIST_TOP - FOOTER_H], position=[0, FOOTER_H]),
    ])
    return layout(root)


def footer():
    root = node("Node", "footer", tag=FOOTER_TAG, size=[960, FOOTER_H], children=[
        node("Sprite", "footer_bg", image="album_footer.png", position=[480, 75]),
        node("Sprite", "friend_0", image="loading_friend_0.png", position=[130, 86], scale=0.5),
        node("Sprite", "friend_1", image="loading_friend_1.png", position=[830, 86], scale=0.5, flipX=True),
    ])
    tracks = [
        track("friend_0", "position", key(0, [130, 86], "inout"), key(30, [130, 100], "inout"), key(60, [130, 86])),
        track("friend_1", "position", key(0, [830, 100], "inout"), key(30, [830, 86], "inout"), key(60, [830, 100])),
    ]
    return layout(root, [anim("footer_loop", 0, 60)], tracks)


def trophy_light():
    root = node("Node", "light", tag=LIGHT_TAG, children=[
        node("Sprite", "trophy_light", image="csb/material/trophy/trophy_light_01.png"),
    ])
    # a slow turn (one turn in 8 s) with a gentle pulse
    tracks = [
        track("trophy_light", "rotation", key(0, 0), key(480, 360)),
        track("trophy_light", "scale", key(0, [0.92, 0.92], "inout"), key(120, [1.05, 1.05], "inout"),
              key(240, [0.92, 0.92], "inout"), key(360, [1.05, 1.05], "inout"), key(480, [0.92, 0.92])),
        track("trophy_light", "opacity", key(0, 200, "inout"), key(120, 255, "inout"), key(240, 200, "inout"),
              key(360, 255, "inout"), key(480, 200)),
    ]
    return layout(root, [anim("light_loop", 0, 480)], tracks)


LAYOUTS = {
    "album_scene.csb": album_scene,
    "footer.csb": footer,
    "trophy_light.csb": trophy_light,
}
