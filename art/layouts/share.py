"""Layouts of the share popup (popup_share.csb) and its alert (common_share_alert.csb)."""

import gen_layouts as L

node, key, track, anim, layout = L.node, L.key, L.track, L.anim, L.layout
NAVY, WHITE = L.NAVY, L.WHITE
DESIGN, CENTRE = L.DESIGN, L.CENTRE

# The layouts' roots carry tags of their own, so that other actions run on a root are
# never taken for its timeline.
SHARE_TAG = 8201
ALERT_TAG = 8202


def fade(name, t_in, t_out):
    """Opacity keys: in from 0 over t_in frames, out to 0 over t_out."""
    return track(name, "opacity", key(t_in[0], 0, "out"), key(t_in[1], 255), key(t_out[0], 255, "in"),
                 key(t_out[1], 0))


def popup_share():
    buttons_y = 522
    services = [("btn_twitter", "btn_share_twitter.png", "Twitter", -230),
                ("btn_facebook", "btn_share_facebook.png", "Facebook", 0),
                ("btn_save", "btn_share_save.png", "保存", 230)]
    children = [
        node("Panel", "mask", size=DESIGN, bgColor=NAVY, bgOpacity=150, touchEnabled=True),
        node("Node", "popup_base", position=CENTRE, children=[
            node("ImageView", "frame", image="share_frame.png"),
            node("Text", "title", text="シェア", fontSize=40, bold=True, color=WHITE, hAlign="center",
                 vAlign="center", size=[640, 64], position=[0, 544]),
            node("Sprite", "capture_sample_1", image="share_capture_sample.png", position=[0, 122]),
            node("Sprite", "baloon_popup_share", image="share_balloon.png", position=[196, 430], visible=False),
        ]),
    ]
    names = []
    for name, image, caption, dx in services:
        label = "label_" + name[4:]
        children.append(node("Button", name, normal=image, pressed=image, position=[480 + dx, buttons_y]))
        children.append(node("Text", label, text=caption, fontSize=28, bold=True, color=NAVY, hAlign="center",
                             vAlign="center", size=[220, 40], position=[480 + dx, buttons_y - 96]))
        names += [name, label]
    children.append(L.pill_button("btn_cancell", "キャンセル", "white", 300))
    children[-1]["position"] = [480, 300]
    names.append("btn_cancell")
    root = node("Node", "popup_share", tag=SHARE_TAG, size=DESIGN, children=children)

    animations = [anim("popup_in", 0, 20), anim("popup_out", 30, 42)]
    tracks = [
        track("popup_base", "scale",
              key(0, [0.6, 0.6], "out"), key(13, [1.04, 1.04], "inout"), key(20, [1, 1]),
              key(30, [1, 1], "in"), key(42, [0.85, 0.85])),
        fade("popup_base", (0, 8), (30, 42)),
        fade("mask", (0, 12), (30, 42)),
    ] + [fade(n, (6, 16), (30, 38)) for n in names]
    return layout(root, animations, tracks)


def common_share_alert():
    # The native text field is placed by the activity from the screen's top-left corner
    # (20, 80, 200 x 150 dp of a screen 360 dp across: design x 53-587, 213-613 below the
    # top), while the alert sits at the middle of the window: on a 9:16 screen the message
    # box lies exactly under the field, the panel above the middle to hold it.
    w, h = 900, 794
    panel = node("Panel", "alert_panel", size=[w, h], anchor=[0.5, 0.5], position=[CENTRE[0], CENTRE[1] + 387],
                 children=[
        node("ImageView", "frame", image="share_alert_frame.png", position=[w / 2, h / 2]),
        node("Text", "alert_title", text="Twitter", fontSize=40, bold=True, color=WHITE, hAlign="center",
             vAlign="center", size=[640, 64], position=[w / 2, h - 56]),
        node("ImageView", "message_box", image="share_message_box.png", scale9=True,
             capInsets=[24, 24, 352, 432], size=[540, 406], position=[290, 450]),
        node("ImageView", "alert_screenshot", image="share_capture_sample.png", size=[225, 400],
             position=[730, 450]),
        node("Text", "alert_text", text="メッセージを入力", fontSize=30, color=L.GREY_DARK, hAlign="center",
             vAlign="center", size=[380, 60], position=[290, 450]),
        dict(L.pill_button("alert_button_cancel", "キャンセル", "white", 0), position=[235, 120],
             scale=[0.92, 0.92]),
        dict(L.pill_button("alert_button_send", "送信", "coral", 0), position=[665, 120],
             scale=[0.92, 0.92]),
    ])
    root = node("Node", "common_share_alert", tag=ALERT_TAG, size=DESIGN, anchor=[0.5, 0.5], children=[
        node("Panel", "mask", size=DESIGN, bgColor=NAVY, bgOpacity=170, touchEnabled=True),
        panel,
    ])
    animations = [anim("alert_show", 0, 18), anim("alert_hide", 30, 42)]
    tracks = [
        track("alert_panel", "scale",
              key(0, [0.7, 0.7], "out"), key(12, [1.03, 1.03], "inout"), key(18, [1, 1]),
              key(30, [1, 1], "in"), key(42, [0.8, 0.8])),
        fade("alert_panel", (0, 8), (30, 42)),
        fade("mask", (0, 10), (30, 42)),
    ]
    return layout(root, animations, tracks)


LAYOUTS = {
    "popup_share.csb": popup_share,
    "csb/android_share/common_share_alert.csb": common_share_alert,
}
