"""Layouts of the album: the three cells (chara, talk, item), the detail popups (chara,
item, talk), the story's result card after a release, and the fever balloon they show."""

import gen_layouts as L

node, key, track, anim, layout = L.node, L.key, L.track, L.anim, L.layout
NAVY, WHITE, CORAL_DARK, GREY_DARK = L.NAVY, L.WHITE, L.CORAL_DARK, L.GREY_DARK
DESIGN, CENTRE = L.DESIGN, L.CENTRE
GOLD_DARK = [201, 150, 42]
MINT_DARK = [111, 191, 156]

# Root tags of their own, so that other actions run on a root are never taken for its timeline.
TAGS = {"album_btn_chara": 8301, "album_btn_item": 8302, "album_btn_story": 8303,
        "album_popup_mahoto": 8311, "album_popup_listener": 8312, "album_popup_chara": 8313,
        "lvup_popup": 8314, "fever_balloon": 8315}


def text(name, s, pos, size=30, color=NAVY, w=400, h=46, bold=False, align="center", **keys):
    return node("Text", name, text=s, fontSize=size, bold=bold, color=color, hAlign=align, vAlign="center",
                size=[w, h], position=pos, **keys)


# --- cells ------------------------------------------------------------------------------

def cell(root_name, size, frame, panel_pos, panel_size, panel_children, extra, on_tracks, off_tracks):
    holder = node("Node", "btn_album_item", size=size, children=[
        node("ImageView", "frame", image=frame, position=[size[0] / 2, size[1] / 2]),
        node("Panel", "Panel", size=panel_size, position=panel_pos, children=panel_children),
        text("name", "", [size[0] / 2, 40], size=26, w=size[0] - 20, bold=True),
        text("name_off", "？？？", [size[0] / 2, 40], size=26, w=size[0] - 20, bold=True, color=GREY_DARK,
             visible=False),
    ] + extra)
    root = node("Node", root_name, tag=TAGS[root_name], size=size, children=[holder])
    # "on" 0-90 loops a gentle bob of the picture; "off" 100-101 holds the locked look.
    tracks = [track("name", "visible", key(0, True), key(100, False)),
              track("name_off", "visible", key(0, False), key(100, True))] + on_tracks + off_tracks
    return layout(root, [anim("on", 0, 90), anim("off", 100, 101)], tracks, duration=101)


def bob(name, pos, lift=5):
    return track(name, "position", key(0, pos, "inout"), key(45, [pos[0], pos[1] + lift], "inout"),
                 key(90, pos), key(100, pos))


def album_btn_chara():
    w, h = 290, 380
    sample = [125, 140]
    panel = [
        node("Sprite", "chara_sample", image="chara/chara01/chara_0.png", position=sample, scale=0.5),
        node("Sprite", "chara_off_sample", image="chara_lock_01.png", position=sample, scale=0.5,
             visible=False),
    ]
    tracks = [track("chara_sample", "visible", key(0, True), key(100, False)),
              track("chara_off_sample", "visible", key(0, False), key(100, True)),
              bob("chara_sample", sample)]
    return cell("album_btn_chara", [w, h], "album_cell_chara.png", [20, 76], [250, 280], panel, [], tracks, [])


def album_btn_item():
    w, h = 440, 330
    sample = [200, 125]
    panel = [
        node("Sprite", "item_sample", image="album_talk_lock.png", position=sample, scale=0.95),
        node("Sprite", "item_off_sample", image="album_talk_lock.png", position=sample, scale=0.95,
             visible=False),
    ]
    tracks = [track("item_off_sample", "visible", key(0, False), key(100, True)),
              track("item_sample", "opacity", key(0, 255, "step"), key(100, 90))]
    return cell("album_btn_item", [w, h], "album_cell_talk.png", [20, 66], [400, 250], panel, [], tracks, [])


def album_btn_story():
    w, h = 290, 330
    pos = [145, 192]
    people = node("Sprite", "people_sample", image="images/people_body_0.png", position=pos, scale=1.1)
    tracks = [track("people_sample", "color", key(0, [255, 255, 255], "step"), key(100, [84, 84, 120])),
              bob("people_sample", pos, 6)]
    return cell("album_btn_story", [w, h], "album_cell_item.png", [20, 76], [250, 230], [], [people],
                tracks, [])


# --- popups -----------------------------------------------------------------------------

def popup_timeline(base, extra_animations=(), extra_tracks=(), start=0):
    """popup_in (start..+20) and popup_out (+30..+42) on the base and the mask."""
    a, b = start, start + 30
    animations = [anim("popup_in", a, a + 20), anim("popup_out", b, b + 12)] + list(extra_animations)
    tracks = [
        track(base, "scale", key(a, [0.6, 0.6], "out"), key(a + 13, [1.05, 1.05], "inout"), key(a + 20, [1, 1]),
              key(b, [1, 1], "in"), key(b + 12, [0.85, 0.85])),
        track(base, "opacity", key(a, 0, "out"), key(a + 8, 255), key(b, 255, "in"), key(b + 12, 0)),
        track("mask", "opacity", key(a, 0, "out"), key(a + 12, 255), key(b, 255), key(b + 12, 0)),
    ]
    # One track per node and property: a second track of the same property would hold its
    # first value outside its own animation and undo popup_in.
    for extra in extra_tracks:
        same = [t for t in tracks if t["node"] == extra["node"] and t["property"] == extra["property"]]
        if same:
            same[0]["keys"] = sorted(same[0]["keys"] + extra["keys"], key=lambda k: k["frame"])
        else:
            tracks.append(extra)
    return animations, tracks


def row(caption, value_name, y, icon=None):
    """A caption on the left (after its icon, when it has one) and its value on the right,
    on a light band."""
    caption_x = -100 if icon else -150
    out = [node("ImageView", "row_" + value_name, image="share_message_box.png", scale9=True,
                capInsets=[24, 24, 352, 432], size=[660, 62], position=[0, y]),
           text("caption_" + value_name, caption, [caption_x, y], size=28, w=300, align="left", color=GREY_DARK),
           text(value_name, "", [130, y], size=32, w=360, align="right", bold=True)]
    if icon:
        out.append(node("Sprite", "icon_" + value_name, image=icon, position=[-290, y]))
    return out


def popup_common(share_y=-492):
    return [
        L.pill_button("btn_00", "シェア", "coral", share_y, [0.82, 0.82]),
        dict(L.pill_button("btn_01", "とじる", "white", share_y, [0.82, 0.82])),
        # Hidden until the owner says there is a page to either side (setScrollIcon).
        node("Sprite", "icon_scroll_left", image="album_icon_scroll.png", position=[-432, 60], flipX=True,
             visible=False),
        node("Sprite", "icon_scroll_right", image="album_icon_scroll.png", position=[432, 60], visible=False),
        node("Embed", "balloon", file="csb/zuno_UI/res/fever_balloon.csb", position=[-170, share_y + 120],
             visible=False, z=5),
    ]


def place_buttons(children, share_y=-492):
    for c in children:
        if c.get("name") == "btn_00":
            c["position"] = [-170, share_y]
        elif c.get("name") == "btn_01":
            c["position"] = [170, share_y]
    return children


def popup_root(root_name, base_children, base_name="popup_base", root_extra=()):
    return node("Node", root_name, tag=TAGS[root_name], size=DESIGN, children=[
        node("Panel", "mask", size=DESIGN, bgColor=NAVY, bgOpacity=150, touchEnabled=True),
        node("Node", base_name, position=CENTRE, children=place_buttons(base_children)),
    ] + list(root_extra))


def album_popup_mahoto():
    """The chara page: the chara in its dust box where "mahoto" stands (the figure's feet,
    x centred; it is put at z -1, so the frame lies below it)."""
    children = [
        node("ImageView", "frame", image="album_popup_frame.png", z=-2),
        node("Node", "title_bg", position=[0, 514], children=[
            node("Sprite", "badge", image="album_badge.png", position=[-300, 0]),
            text("label_lv", "1", [-300, 2], size=38, color=WHITE, w=90, bold=True),
            text("label_grade", "", [40, 0], size=40, color=WHITE, w=560, bold=True),
        ]),
        node("Node", "mahoto", position=[0, -36], scale=0.84),
        node("Button", "btn_action", normal="album_btn_action.png", pressed="album_btn_action.png",
             position=[290, 40]),
        text("description_02", "", [0, -132], size=28, w=660, h=120),
        node("Node", "lvup_popup_info", children=row("出会うまで", "caption_03", -322, "sprite_01/icon_clock.png")
             + row("トーク回数", "caption_04", -392, "sprite_01/icon_talk.png")),
    ] + row("ファン数", "description_01", -252, "sprite_01/icon_fan.png") + [
        text("description_03", "", [130, -322], size=32, w=360, align="right", bold=True),
        text("description_04", "", [130, -392], size=32, w=360, align="right", bold=True),
    ] + popup_common()
    # The info band holds only the captions: its values are the popup's own labels.
    info = children[5]
    info["children"] = [c for c in info["children"] if c["name"] not in ("caption_03", "caption_04")]
    animations, tracks = popup_timeline("popup_base")
    return layout(popup_root("album_popup_mahoto", children), animations, tracks)


def album_popup_listener():
    children = [
        node("ImageView", "frame", image="album_popup_frame.png"),
        text("title", "リスナー", [0, 514], size=40, color=WHITE, w=560, bold=True),
        node("Sprite", "new_title", image="album_new.png", position=[-272, 420], visible=False, z=3),
        node("Sprite", "thumb", image="images/people_body_0.png", position=[0, 300], scale=1.6),
        node("Sprite", "listener_rare", image="album_rare.png", position=[180, 408], visible=False),
        text("description_01", "", [0, 128], size=42, w=660, h=60, bold=True),
    ] + row("ケアポイント", "description_02", 36) + row("出会った回数", "description_03", -36) + [
        text("description_04", "", [0, -118], size=34, color=GOLD_DARK, w=660, bold=True),
        text("description_05", "", [0, -250], size=28, w=660, h=150),
    ] + popup_common()
    new = [anim("popup_new", 50, 90)]
    new_tracks = [
        track("popup_base", "scale", key(50, [0.3, 0.3], "out"), key(66, [1.1, 1.1], "inout"), key(76, [0.97, 0.97]),
              key(84, [1, 1])),
        track("popup_base", "opacity", key(50, 0, "out"), key(58, 255)),
        track("mask", "opacity", key(50, 0, "out"), key(60, 255)),
        track("new_title", "visible", key(0, False), key(50, False), key(70, True)),
        track("new_title", "scale", key(70, [2, 2], "out"), key(80, [1, 1])),
        track("thumb", "position", key(66, [0, 300], "out"), key(74, [0, 336], "in"), key(82, [0, 300])),
    ]
    animations, tracks = popup_timeline("popup_base", new, new_tracks)
    return layout(popup_root("album_popup_listener", children), animations, tracks)


def album_popup_chara():
    """The talk page and the talk's result card."""
    thumb = node("Sprite", "thumb", image="album_talk_lock.png", position=[0, 282], scale=1.15, children=[
        node("Sprite", "node_frame_nomal", image="album_thumb_frame.png", position=[120, 120]),
        node("Sprite", "node_frame_rare", image="album_thumb_frame_rare.png", position=[120, 120], visible=False),
    ])
    children = [
        node("ImageView", "frame", image="album_popup_frame.png"),
        text("title", "トーク", [0, 514], size=40, color=WHITE, w=560, bold=True),
        thumb,
        node("Particle", "particle_star", image="particle_star.png", position=[0, 282], rate=40, life=0.9,
             speed=260, color=[242, 193, 78], z=4),
        node("Sprite", "talk_new_title", image="album_new.png", position=[-272, 420], visible=False, z=3),
        text("description_01", "", [0, 104], size=40, w=660, h=60, bold=True),
    ] + row("ポイント", "description_02", 16) + row("見た回数", "description_03", -56) + [
        text("description_05", "", [0, -136], size=34, color=GOLD_DARK, w=660, bold=True),
        text("description_04", "", [0, -262], size=28, w=660, h=150),
    ] + popup_common()
    pt = text("Pt", "", [CENTRE[0], CENTRE[1] + 300], size=64, color=[242, 193, 78], w=400, h=90, bold=True,
              opacity=0, outline=WHITE + [6], z=6)
    talk = [anim("popup_talk", 60, 120)]
    talk_tracks = [
        track("popup_base", "scale", key(60, [0.4, 0.4], "out"), key(74, [1.08, 1.08], "inout"), key(82, [1, 1])),
        track("popup_base", "opacity", key(60, 0, "out"), key(68, 255)),
        track("mask", "opacity", key(60, 0, "out"), key(70, 255)),
        track("Pt", "opacity", key(0, 0, "step"), key(77, 0, "out"), key(84, 255), key(108, 255, "in"), key(120, 0)),
        track("Pt", "position", key(77, [CENTRE[0], CENTRE[1] + 300], "out"), key(120, [CENTRE[0], CENTRE[1] + 420])),
    ]
    animations, tracks = popup_timeline("popup_base", talk, talk_tracks)
    return layout(popup_root("album_popup_chara", children, root_extra=[pt]), animations, tracks)


def lvup_popup():
    """The result card of a release story: the new form, with what it took to meet it."""
    children = [
        node("Sprite", "glow", image="lvup_glow.png", position=[0, 360], scale=1.4, opacity=200),
        node("ImageView", "frame", image="album_popup_frame.png"),
        text("header", "あたらしいハルに出会った！", [0, 514], size=38, color=WHITE, w=680, bold=True),
        node("Node", "title_bg", position=[0, 392], children=[
            node("Sprite", "badge", image="album_badge.png", position=[-290, 0]),
            text("label_lv", "1", [-290, 2], size=38, color=WHITE, w=90, bold=True),
            text("label_grade", "", [40, 0], size=44, w=520, h=60, bold=True),
        ]),
        node("Sprite", "talk_new_title", image="album_new.png", position=[-272, 300], visible=False, z=3),
        node("Node", "thumb", position=[0, 230], children=[
            node("Sprite", "node_frame_nomal", image="album_medal.png"),
            node("Sprite", "node_frame_rare", image="album_medal_rare.png", visible=False),
        ]),
        text("description_02", "", [0, 70], size=28, w=660, h=120),
    ] + row("ファン数", "description_01", -52) + row("出会うまで", "description_03", -124) \
      + row("トーク回数", "description_04", -196) + popup_common(-470)
    place_buttons(children, -470)
    for c in children:
        if c.get("name") == "balloon":
            c["position"] = [-170, -350]
    animations, tracks = popup_timeline("node_popup", extra_tracks=[
        track("glow", "rotation", key(0, 0), key(20, 40)),
        track("glow", "scale", key(0, [0.6, 0.6], "out"), key(20, [1.4, 1.4])),
    ])
    root = node("Node", "lvup_popup", tag=TAGS["lvup_popup"], size=DESIGN, children=[
        node("Panel", "mask", size=DESIGN, bgColor=NAVY, bgOpacity=150, touchEnabled=True),
        node("Node", "node_popup", position=CENTRE, children=children),
    ])
    return layout(root, animations, tracks)


def fever_balloon():
    root = node("Node", "fever_balloon", tag=TAGS["fever_balloon"], size=[420, 170], anchor=[0.5, 0.5], children=[
        node("Sprite", "balloon_img", image="share_balloon.png", position=[210, 85]),
    ])
    tracks = [track("balloon_img", "scale", key(0, [1, 1], "inout"), key(15, [1.06, 1.06], "inout"),
                    key(30, [1, 1]), key(60, [1, 1])),
              track("balloon_img", "position", key(0, [210, 85], "inout"), key(30, [210, 95], "inout"),
                    key(60, [210, 85]))]
    return layout(root, [anim("balloon_loop", 0, 60)], tracks)


LAYOUTS = {
    "album_btn_chara.csb": album_btn_chara,
    "album_btn_item.csb": album_btn_item,
    "album_btn_story.csb": album_btn_story,
    "album_popup_mahoto.csb": album_popup_mahoto,
    "album_popup_listener.csb": album_popup_listener,
    "album_popup_chara.csb": album_popup_chara,
    "lvup_popup.csb": lvup_popup,
    "fever_balloon.csb": fever_balloon,
}
