"""Layouts of the room's widgets and items: the status bar and its tutorial flash, the
footer, the speech balloon, the points pop-up, the fever effect, the room background, the
listener figure (people.csb) and one layout per chara form (the chara in the dust box).

docs/assets.md lists each layout's children and animations. Timelines run at 60 frames a
second; positions are in points, y up.
"""

import gen_layouts as L

node, key, track, layout, anim = L.node, L.key, L.track, L.layout, L.anim
NAVY, WHITE, CORAL_DARK = L.NAVY, L.WHITE, L.CORAL_DARK
CORAL = [255, 138, 128]
GOLD = [242, 193, 78]
GOLD_DARK = [201, 150, 42]
DESIGN = L.DESIGN

# The forms of the chara: their folders under csb/zuno_UI/res/chara/.
FORMS = ["chara01", "chara02", "chara03", "chara04", "chara05"]

# The gauge: the bar's panel is 671 wide, so the bar's x runs from 27 (empty, hidden under
# the heart) to 671 (full).
GAUGE_X, GAUGE_Y = 60, 98  # the panel's bottom-left corner in the status bar
TRACK_W, TRACK_H = 671, 40


# --- status bar ------------------------------------------------------------------------

def room_bar_help():
    gx, gy = GAUGE_X, GAUGE_Y
    frame_centre = [gx - 44 + 370, gy + TRACK_H / 2]
    root = node("Node", "room_bar_help", size=[960, 240], children=[
        node("Sprite", "bg", image="bar_help_bg.png", position=[480, 130]),
        # the gauge: the bar slides in a clipping panel behind the frame's window
        node("Panel", "panel_bar", position=[gx, gy], size=[TRACK_W, TRACK_H], image="room_gauge_track.png",
             clip=True, children=[
                 node("Sprite", "bar", image="room_gauge_fill.png", anchor=[1, 0.5], position=[27, 20]),
             ]),
        node("Sprite", "gauge_frame", image="room_gauge_frame.png", position=frame_centre, z=1),
        node("Sprite", "gauge_heart", image="icon_heart.png", position=[gx + 6, gy + 20], z=2),
        # level badge and grade
        node("Sprite", "lv_badge", image="room_lv_badge.png", position=[76, 196], scale=[0.76, 0.76], z=1,
             children=[
            node("Text", "label_lv", text="1", fontSize=36, bold=True, color=WHITE, hAlign="center",
                 vAlign="center", size=[80, 44], position=[48, 38]),
        ]),
        node("Text", "label_grade", text="ゴロ寝のハル", fontSize=34, bold=True, color=NAVY, hAlign="left",
             vAlign="center", size=[400, 50], anchor=[0, 0.5], position=[126, 196]),
        # fans
        node("Text", "fan_title", text="ファン", fontSize=26, color=NAVY, hAlign="right", vAlign="center",
             size=[120, 40], anchor=[1, 0.5], position=[548, 196]),
        node("Text", "count", text="0", fontSize=40, bold=True, color=CORAL_DARK, hAlign="right",
             vAlign="center", size=[190, 50], anchor=[1, 0.5], position=[744, 196]),
        node("Text", "fan_unit", text="人", fontSize=26, color=NAVY, hAlign="left", vAlign="center",
             size=[40, 40], anchor=[0, 0.5], position=[748, 194]),
        # ranking
        node("Button", "btn_ranking", normal="btn_ranking.png", pressed="btn_ranking.png", position=[862, 118],
             scale=[0.82, 0.82], children=[
                 node("Text", "text", text="---位", fontSize=36, bold=True, color=WHITE, hAlign="center",
                      vAlign="center", size=[140, 50], position=[132, 48], outline=GOLD_DARK + [4]),
             ]),
    ])
    # count_up: the fan count bumps when it rises
    tracks = [track("count", "scale", key(0, [1, 1], "out"), key(6, [1.25, 1.25], "inout"), key(18, [1, 1]))]
    return layout(root, [anim("count_up", 0, 18)], tracks)


def room_tutorial_flash():
    # The bar puts it at (0, its height - 10): around the gauge.
    root = node("Node", "room_tutorial_flash_01", size=[780, 85], children=[
        node("Sprite", "flash", image="room_tutorial_flash.png", position=[390, 43]),
    ])
    tracks = [
        track("flash", "opacity", key(0, 90, "inout"), key(20, 255, "inout"), key(40, 90)),
        track("flash", "scale", key(0, [1, 1], "inout"), key(20, [1.02, 1.06], "inout"), key(40, [1, 1])),
    ]
    return layout(root, [anim("flash_loop", 0, 40)], tracks)


# --- footer ----------------------------------------------------------------------------

def room_footer():
    root = node("Node", "room_footer", size=[960, 240], children=[
        node("Sprite", "bg", image="footer_bg.png", position=[480, 120]),
        node("Button", "btn_talk", normal="btn_footer_talk.png", pressed="btn_footer_talk.png",
             disabled="btn_footer_talk.png", position=[270, 110], children=[
                 node("Text", "btn_talk_recovery_time", text="0:00:00", fontSize=24, bold=True, color=WHITE,
                      hAlign="center", vAlign="center", size=[200, 32], position=[190, 50]),
                 node("Sprite", "baloon", image="room_talk_badge.png", position=[286, 168], z=2, children=[
                     node("Text", "btn_talk_text", text="5", fontSize=40, bold=True, color=CORAL_DARK,
                          hAlign="center", vAlign="center", size=[80, 56], position=[62, 60]),
                 ]),
             ]),
        node("Button", "btn_album", normal="btn_footer_album.png", pressed="btn_footer_album.png",
             position=[690, 110]),
    ])
    # baloon_loop: the talk count's bubble bobs, then rests (2 s a turn)
    tracks = [
        track("baloon", "position", key(0, [286, 168], "inout"), key(15, [286, 182], "inout"),
              key(30, [286, 168], "inout"), key(42, [286, 174], "inout"), key(54, [286, 168]), key(120, [286, 168])),
        track("baloon", "rotation", key(0, 0, "inout"), key(15, -6, "inout"), key(30, 0), key(120, 0)),
    ]
    return layout(root, [anim("baloon_loop", 0, 120)], tracks)


# --- speech balloon and points ---------------------------------------------------------

def room_speech():
    # The room puts this layout at the bottom centre of the chara figure; the balloon sits
    # left of the chara's head.
    centre = [-245, 470]
    root = node("Node", "room_speech", size=[0, 0], children=[
        node("Sprite", "baloon_room_speech", image="room_speech_balloon.png", position=centre, children=[
            node("Text", "text", text="", fontSize=32, bold=True, color=NAVY, hAlign="center", vAlign="center",
                 size=[380, 130], position=[220, 118]),
        ]),
    ])
    tracks = [
        track("baloon_room_speech", "scale",
              key(0, [0.3, 0.3], "out"), key(9, [1.08, 1.08], "inout"), key(15, [1, 1]),
              key(30, [1, 1], "in"), key(42, [0.6, 0.6])),
        track("baloon_room_speech", "opacity", key(0, 0, "out"), key(6, 255), key(30, 255, "in"), key(42, 0)),
    ]
    return layout(root, [anim("baloonin", 0, 15), anim("baloonout", 30, 42)], tracks)


def room_pt():
    root = node("Node", "room_Pt", size=[0, 0], children=[
        node("Node", "pt_group", children=[
            node("Sprite", "heart", image="icon_heart.png", position=[-62, 0], scale=[0.8, 0.8]),
            node("Text", "Pt", text="+1", fontSize=48, bold=True, color=CORAL_DARK, hAlign="left",
                 vAlign="center", size=[220, 60], anchor=[0, 0.5], position=[-34, 0], outline=WHITE + [6]),
        ]),
    ])
    # rises and fades out in 0.8 s
    tracks = [
        track("pt_group", "position", key(0, [0, 0], "out"), key(48, [0, 110])),
        track("pt_group", "scale", key(0, [0.4, 0.4], "out"), key(8, [1.15, 1.15], "inout"), key(14, [1, 1])),
        track("pt_group", "opacity", key(0, 0, "out"), key(6, 255), key(32, 255, "in"), key(48, 0)),
    ]
    return layout(root, [anim("Pt", 0, 48)], tracks)


# --- fever -----------------------------------------------------------------------------

def room_fever():
    w, h = DESIGN

    def band(i, y, image, flip):
        return node("Panel", "cutin_mask_chara_%d" % i, position=[0, y - 150], size=[960, 300], clip=True,
                    children=[
                        node("Sprite", "band_%d" % i, image=image, position=[480, 150]),
                        node("Sprite", "chara_sample_%d" % i, image="chara/chara01/chara_0.png",
                             position=[700 if not flip else 260, 40], scale=[1.3, 1.3], flipX=flip),
                    ])

    root = node("Node", "room_fever", size=DESIGN, children=[
        node("Panel", "mask", size=DESIGN, bgColor=NAVY, bgOpacity=130),
        node("Sprite", "glow_top", image="room_fever_glow.png", position=[480, h - 350], scale=[1, -1]),
        node("Sprite", "glow_bottom", image="room_fever_glow.png", position=[480, 350]),
        band(0, 1120, "room_fever_band.png", False),
        band(1, 700, "room_fever_band_b.png", True),
        node("Particle", "particle_star", image="particle_star.png", position=[480, 900], rate=40, life=1.2,
             speed=320, color=GOLD, z=3),
        node("Sprite", "fever_title", image="fever_title.png", position=[480, 910], z=4),
    ])
    c_in, c_end, l_start, l_end = 0, 60, 70, 130
    tracks = [
        # cut-in (1 s): the room darkens, two bands with the chara slide across from
        # opposite sides, the title lands with the stars, then everything clears
        track("mask", "opacity", key(c_in, 0, "out"), key(8, 255), key(46, 255, "in"), key(c_end, 0),
              key(l_start, 0)),
        track("cutin_mask_chara_0", "position", key(c_in, [960, 970], "out"), key(14, [0, 970]),
              key(44, [0, 970], "in"), key(c_end, [-960, 970]), key(l_start, [-960, 970])),
        track("cutin_mask_chara_1", "position", key(c_in, [-960, 550], "out"), key(18, [0, 550]),
              key(44, [0, 550], "in"), key(c_end, [960, 550]), key(l_start, [-960, 550])),
        track("fever_title", "position", key(c_in, [480, 910]), key(46, [480, 910], "inout"),
              key(c_end, [480, h - 330]), key(l_start, [480, h - 330])),
        track("fever_title", "scale", key(c_in, [0, 0], "step"), key(24, [2.2, 2.2], "out"), key(34, [1, 1]),
              key(46, [1, 1], "inout"), key(c_end, [0.55, 0.55]),
              key(l_start, [0.55, 0.55], "inout"), key(100, [0.62, 0.62], "inout"), key(l_end, [0.55, 0.55])),
        track("fever_title", "opacity", key(c_in, 0, "step"), key(24, 255)),
        # loop: the gold light breathes at the top and bottom of the room
        track("glow_top", "opacity", key(c_in, 0), key(c_end, 0, "inout"), key(l_start, 120, "inout"),
              key(100, 255, "inout"), key(l_end, 120)),
        track("glow_bottom", "opacity", key(c_in, 0), key(c_end, 0, "inout"), key(l_start, 120, "inout"),
              key(100, 255, "inout"), key(l_end, 120)),
    ]
    return layout(root, [anim("fever_cutin", c_in, c_end), anim("fever_loop", l_start, l_end)], tracks)


# --- room background -------------------------------------------------------------------

def room_bg():
    root = node("Node", "room_bg", size=DESIGN, children=[
        # hung from the top: the game anchors the layout at the screen's top-left and gives
        # "bg_room" the chara's room picture
        node("Sprite", "bg_room", image="bg_room_01.jpg", anchor=[0.5, 1], position=[480, DESIGN[1]]),
    ])
    return layout(root)


# --- listener --------------------------------------------------------------------------

def people():
    # 160 x 160, anchored at the bottom centre: the item's position is where it stands.
    root = node("Node", "people", size=[160, 160], anchor=[0.5, 0], children=[
        node("Sprite", "shadow", image="people_shadow.png", position=[80, 10]),
        node("Sprite", "body_0", image="images/people_body_0.png", anchor=[0.5, 0], position=[80, 0]),
        node("Sprite", "body_1", image="images/people_body_1.png", anchor=[0.5, 0], position=[80, 0],
             visible=False),
        node("Panel", "collision", size=[130, 140], position=[15, 0], touchEnabled=True),
    ])
    bodies = ("body_0", "body_1")
    tracks = []
    for b in bodies:
        tracks += [
            track(b, "scale",
                  # people_show: pops up out of the floor
                  key(0, [0, 0], "out"), key(10, [1.15, 1.15], "inout"), key(18, [1, 1]),
                  # people_wait: a little hop, squashed on landing (1 s a turn)
                  key(20, [1, 1], "out"), key(32, [0.95, 1.05], "in"), key(44, [1, 1]),
                  key(48, [1.1, 0.88], "out"), key(56, [1, 1]), key(80, [1, 1]),
                  # people_push: pressed flat
                  key(90, [1, 1], "out"), key(96, [1.14, 0.84]),
                  # people_release: springs back
                  key(100, [1.14, 0.84], "out"), key(106, [0.94, 1.08], "inout"), key(112, [1, 1]),
                  # people_jump: stretched in flight
                  key(120, [1, 1], "out"), key(128, [0.86, 1.16], "inout"), key(150, [1, 1]),
                  # people_action: a squash in the box, then gone
                  key(160, [1, 1], "out"), key(166, [1.2, 0.8], "inout"), key(180, [0.1, 0.1])),
            track(b, "position",
                  key(0, [80, 0]), key(20, [80, 0], "out"), key(32, [80, 18], "in"), key(44, [80, 0]),
                  key(80, [80, 0]), key(120, [80, 0]), key(160, [80, 0], "out"), key(166, [80, -4], "inout"),
                  key(180, [80, 40])),
            track(b, "opacity", key(0, 0, "out"), key(6, 255), key(160, 255), key(170, 255, "in"), key(180, 0)),
            track(b, "rotation", key(0, 0), key(120, 0, "inout"), key(135, -14, "inout"), key(150, 0)),
        ]
    tracks += [
        # the squashed, eyes-closed body shows while pressed
        track("body_0", "visible", key(0, True), key(90, False), key(106, True), key(160, True)),
        track("body_1", "visible", key(0, False), key(90, True), key(106, False), key(160, False)),
        track("shadow", "scale",
              key(0, [0, 0], "out"), key(10, [1, 1]), key(20, [1, 1], "out"), key(32, [0.8, 0.8], "in"),
              key(44, [1, 1]), key(120, [1, 1], "out"), key(128, [0, 0]), key(144, [0, 0], "out"),
              key(150, [1, 1]), key(160, [1, 1], "in"), key(180, [0, 0])),
    ]
    animations = [anim("people_show", 0, 18), anim("people_wait", 20, 80), anim("people_push", 90, 96),
                  anim("people_release", 100, 112), anim("people_jump", 120, 150),
                  anim("people_action", 160, 180)]
    return layout(root, animations, tracks)


# --- the chara in the dust box ---------------------------------------------------------

def chara(folder):
    """The chara of one form standing in the dust box. The figure is drawn centred on x 0
    with its feet at y 40 inside the box; the game sizes the layout to "chara_0"."""
    frame = lambda k: "chara/%s/chara_%d.png" % (folder, k)
    base = [0, 40]
    root = node("Node", "chara", size=[400, 520], children=[
        node("Sprite", "chara_0", image=frame(0), anchor=[0.5, 0], position=base),
        node("Sprite", "dust_box", image="dust_box.png", position=[0, 100], z=2),
        node("Particle", "particle", image="particle_heart.png", position=[0, 190], rate=1.2, life=1.6, speed=70,
             color=[255, 176, 163], z=3),
        node("Panel", "collision", size=[300, 480], position=[-150, 0], touchEnabled=True, z=4),
    ])
    w0, w1 = 0, 120          # chara_wait
    t0, t1 = 130, 160        # chara_tap
    a0, a1 = 170, 215        # chara_action
    d0, d1 = 230, 300        # chara_ad
    on0, on1 = 310, 311      # on (album cells)
    off0, off1 = 320, 321    # off
    tracks = [
        track("chara_0", "image",
              key(w0, frame(0), "step"), key(96, frame(1), "step"), key(104, frame(0), "step"),
              key(t0, frame(2), "step"), key(a0, frame(3), "step"), key(d0, frame(4), "step"),
              key(on0, frame(0), "step")),
        track("chara_0", "position",
              # breathing while idle, a hop when tapped, a bob when catching
              key(w0, base, "inout"), key(60, [0, 46], "inout"), key(w1, base),
              key(t0, base, "out"), key(t0 + 10, [0, 90], "in"), key(t0 + 20, base), key(t1, base),
              key(a0, base, "out"), key(a0 + 8, [0, 24], "in"), key(a0 + 16, base), key(a1, base),
              key(d0, base), key(d1, base)),
        track("chara_0", "scale",
              key(w0, [1, 1], "inout"), key(60, [1.01, 1.015], "inout"), key(w1, [1, 1]),
              key(t0, [1.06, 0.94], "out"), key(t0 + 10, [0.96, 1.05], "inout"), key(t0 + 20, [1.05, 0.95], "inout"),
              key(t1, [1, 1]),
              key(a0, [1.08, 0.92], "out"), key(a0 + 10, [0.98, 1.03], "inout"), key(a0 + 20, [1, 1]),
              key(a1, [1, 1]), key(d0, [1, 1]), key(d1, [1, 1])),
        track("chara_0", "rotation",
              key(w0, 0), key(w1, 0), key(d0, 0, "inout"), key(d0 + 15, -4, "inout"), key(d0 + 30, 4, "inout"),
              key(d0 + 45, -4, "inout"), key(d0 + 60, 0), key(d1, 0)),
        track("dust_box", "scale",
              key(w0, [1, 1]), key(a0, [1, 1], "out"), key(a0 + 6, [1.1, 0.9], "inout"), key(a0 + 14, [0.96, 1.04], "inout"),
              key(a0 + 22, [1, 1]), key(a1, [1, 1])),
    ]
    # "on" and "off" are played on an album cell's own layout, whose timeline draws the lock
    # state; here they only mark the frames, so the file animates nothing in a cell.
    animations = [anim("chara_wait", w0, w1), anim("chara_tap", t0, t1), anim("chara_action", a0, a1),
                  anim("chara_ad", d0, d1), anim("on", on0, on1), anim("off", off0, off1)]
    return layout(root, animations, tracks)


LAYOUTS = {
    "room_bar_help.csb": room_bar_help,
    "room_tutorial_flash_01.csb": room_tutorial_flash,
    "room_footer.csb": room_footer,
    "room_speech.csb": room_speech,
    "room_Pt.csb": room_pt,
    "room_fever.csb": room_fever,
    "room_bg.csb": room_bg,
    "people.csb": people,
}
for _folder in FORMS:
    LAYOUTS["csb/zuno_UI/res/chara/%s/sd_%s.csb" % (_folder, _folder)] = (lambda f: lambda: chara(f))(_folder)
