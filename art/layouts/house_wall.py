"""Layouts of the cross-promotion wall: the wall itself (wall_scene.csb) with its backdrop,
loading indicator and load-failure panel, the indicator's own timeline (icon_loading.csb)
and the close button (btn_close.csb)."""

import gen_layouts as L

node, key, track, anim, layout = L.node, L.key, L.track, L.anim, L.layout
NAVY, WHITE, GREY_DARK = L.NAVY, L.WHITE, L.GREY_DARK
DESIGN = L.DESIGN
CREAM = [255, 244, 230]


def icon_loading():
    root = node("Node", "icon_loadhing", children=[
        node("Sprite", "spinner", image="loading_spinner.png"),
        node("Text", "text", text="ロード中…", fontSize=32, bold=True, color=NAVY, hAlign="center",
             vAlign="center", size=[400, 50], position=[0, -130]),
    ])
    # one turn of the spinner a second; the text breathes
    tracks = [
        track("spinner", "rotation", key(0, 0), key(60, 360)),
        track("text", "opacity", key(0, 255, "inout"), key(30, 120, "inout"), key(60, 255)),
    ]
    return layout(root, [anim("loading", 0, 60)], tracks)


def wall_scene():
    failed = node("Node", "failed", position=[480, 852], children=[
        node("ImageView", "frame", image="popup_frame_s.png"),
        node("Text", "title", text="お知らせ", fontSize=40, bold=True, color=WHITE, hAlign="center",
             vAlign="center", size=[640, 64], position=[0, 222]),
        node("Text", "text", text="ページを読み込めませんでした。\n通信のよい所でもう一度お試しください。",
             fontSize=30, color=NAVY, hAlign="center", vAlign="center", size=[660, 160], position=[0, 40]),
        L.pill_button("btn_reload", "再読み込み", "coral", -160),
    ])
    root = node("Node", "wall_scene", size=DESIGN, children=[
        node("Panel", "mask", size=DESIGN, bgColor=CREAM, bgOpacity=255),
        node("Embed", "icon_loadhing", file="csb/houseWall/icon_loading.csb", position=[480, 800]),
        failed,
    ])
    return layout(root)


def btn_close():
    # The wall anchors the button at its top-right corner on the layout's origin.
    root = node("Node", "btn_close", children=[
        node("Button", "Button_1", normal="wall_btn_close.png", pressed="wall_btn_close.png"),
    ])
    return layout(root)


LAYOUTS = {
    "csb/houseWall/wall_scene.csb": wall_scene,
    "csb/houseWall/icon_loading.csb": icon_loading,
    "csb/houseWall/btn_close.csb": btn_close,
}
