"""Layouts of the talk and story screens: the message window, the answers, the curtains,
the title card, the event banner, the talk frame, the stand-by panel, the
transformation effect and its light, and the story still.

Timelines run at 60 frames per second. A track keeps its first key's value before that
key and its last key's value after it, so every track below holds the resting look of
its node across the other animations of the same file (docs/layout-format.md).
docs/assets.md lists the children and animations the game uses.
"""

import gen_layouts as L

node, key, track, anim, layout = L.node, L.key, L.track, L.anim, L.layout
NAVY, WHITE, CORAL_DARK = L.NAVY, L.WHITE, L.CORAL_DARK
GUIDE = [200, 80, 0]  # the guide windows' text colour (set by the game as well)
GOLD_DARK = [201, 150, 42]
LIGHT_GOLD = [255, 218, 154]

# Taller than any phone screen at 960 points across (9:21 is 2240), so that a curtain or
# a dimmer anchored at the top or at the bottom covers the whole screen.
COVER = [960, 2240]


# --- message window ---------------------------------------------------------------------

WINDOW_SIZE = [960, 420]
LINE_X = 92
LINE_Y = [292, 240, 188, 136]  # four lines, 52 points apart, inside the window's panel
LINE_FONT = 36
MARKER = [860, 88]


def talk_window():
    windows = [node("ImageView", name, image=image, position=[480, 190], visible=(name == "window_talk"))
               for name, image in (("window_talk", "talk_window_talk.png"),
                                   ("window_talk_guide", "talk_window_guide.png"),
                                   ("window_talk_guide_final", "talk_window_guide_final.png"))]
    lines = [node("Text", "text_0%d" % (i + 1), text="", fontSize=LINE_FONT, color=WHITE, anchor=[0, 0.5],
                  hAlign="left", vAlign="center", position=[LINE_X, y]) for i, y in enumerate(LINE_Y)]
    root = node("Node", "talk_window", size=WINDOW_SIZE, children=[
        node("Panel", "window_touch", size=WINDOW_SIZE, children=windows + lines + [
            node("Sprite", "icon_talk_next", image="talk_next.png", position=MARKER, z=2),
        ]),
        # The skip button's holder follows the window in and out; the game shows or hides
        # the button itself by window type.
        node("Node", "node_skip", children=[
            node("Button", "btnskip", normal="talk_btn_skip.png", pressed="talk_btn_skip_pressed.png",
                 text="スキップ", fontSize=28, textColor=WHITE, position=[858, 398]),
        ]),
    ])
    animations = [anim("nowindow", 0, 10), anim("window_in", 20, 34), anim("text_next", 40, 76),
                  anim("window_out", 80, 92)]
    tracks = []
    for target in ("window_touch", "node_skip"):
        tracks += [
            track(target, "visible", key(0, False, "step"), key(20, True, "step")),
            track(target, "opacity", key(0, 0, "step"), key(20, 0, "out"), key(30, 255), key(80, 255, "in"),
                  key(92, 0)),
        ]
    tracks += [
        # in: up from 60 points lower in 0.23 s; out: back down in 0.2 s
        track("window_touch", "position", key(20, [0, -60], "out"), key(34, [0, 0]), key(80, [0, 0], "in"),
              key(92, [0, -60])),
        track("icon_talk_next", "position", key(40, MARKER, "inout"), key(58, [MARKER[0], MARKER[1] - 8], "inout"),
              key(76, MARKER)),
    ]
    return layout(root, animations, tracks, duration=92)


# --- answers ----------------------------------------------------------------------------

ANSWER_GAP = 156


def answers(count):
    height = 132 + ANSWER_GAP * (count - 1) + 40
    buttons = []
    tracks = []
    for i in range(count):
        name = "btn_answer_0%d" % (i + 1)
        y = height - 86 - i * ANSWER_GAP
        buttons.append(node("Button", name, normal="talk_answer_btn.png", pressed="talk_answer_btn_pressed.png",
                            disabled="talk_answer_btn_disabled.png", position=[480, y], children=[
                                node("Text", "Text_0%d" % (i + 1), text="", fontSize=36, bold=True, color=WHITE,
                                     hAlign="center", vAlign="center", size=[620, 60], position=[404, 70]),
                            ]))
        d = 3 * i  # one after the other, 1/20 s apart
        tracks += [
            # in: from the right with a small overshoot; out: shrinking a little while fading
            track(name, "position", key(d, [560, y], "out"), key(14 + d, [472, y], "inout"), key(20 + d, [480, y])),
            track(name, "opacity", key(d, 0, "out"), key(12 + d, 255), key(30, 255), key(50, 0)),
            track(name, "scale", key(30, [1, 1], "in"), key(50, [0.92, 0.92])),
        ]
    root = node("Node", "talk_answer", size=[960, height], children=buttons)
    return layout(root, [anim("answer_in", 0, 26), anim("answer_out", 30, 50)], tracks, duration=50)


# --- curtains ---------------------------------------------------------------------------

def curtain_white():
    root = node("Node", "talk_curtain", size=COVER, children=[
        node("Panel", "white", size=COVER, bgColor=WHITE, bgOpacity=255),
    ])
    # in: to white in 0.3 s; out: from white in 0.4 s
    tracks = [track("white", "opacity", key(0, 0, "out"), key(18, 255), key(30, 255, "in"), key(54, 0))]
    return layout(root, [anim("in", 0, 18), anim("out", 30, 54)], tracks, duration=54)


CURTAIN_SCALE = [1, 3.8]  # 520 x 600 picture stretched over the whole height
LEFT_CLOSED, LEFT_OPEN = [-40, 0], [-560, 0]
RIGHT_CLOSED, RIGHT_OPEN = [480, 0], [1000, 0]


def curtain_theatre():
    root = node("Node", "talk_curtain", size=COVER, children=[
        node("Sprite", "curtain_left", image="talk_curtain.png", anchor=[0, 0], scale=CURTAIN_SCALE,
             position=LEFT_OPEN),
        node("Sprite", "curtain_right", image="talk_curtain.png", anchor=[0, 0], scale=CURTAIN_SCALE, flipX=True,
             position=RIGHT_OPEN),
    ])
    # in: the halves meet in the middle in 0.4 s; out: they open again in 0.4 s
    tracks = [
        track("curtain_left", "position", key(0, LEFT_OPEN, "out"), key(24, LEFT_CLOSED), key(36, LEFT_CLOSED, "in"),
              key(60, LEFT_OPEN)),
        track("curtain_right", "position", key(0, RIGHT_OPEN, "out"), key(24, RIGHT_CLOSED),
              key(36, RIGHT_CLOSED, "in"), key(60, RIGHT_OPEN)),
    ]
    return layout(root, [anim("in", 0, 24), anim("out", 36, 60)], tracks, duration=60)


# --- title card -------------------------------------------------------------------------

CARD = [780, 330]
CARD_REST = [0, 470]  # where the card waits during the talk: up, under the status bar


def talk_effect():
    display = node("Panel", "panel_frame_display", size=CARD, anchor=[0.5, 0.5], children=[
        node("ImageView", "card", image="talk_title_card.png", position=[390, 165]),
        node("Text", "title", text="", fontSize=46, bold=True, color=NAVY, hAlign="center", vAlign="center",
             size=[640, 72], position=[390, 148]),
        node("ImageView", "panel_rare", image="talk_title_rare.png", position=[390, 165], visible=False),
        node("Sprite", "ribbon", image="talk_title_ribbon.png", position=[390, 288]),
    ])
    root = node("Node", "talk_effect", children=[
        node("Panel", "panel_bg", size=COVER, position=[-480, -1120], bgColor=NAVY, bgOpacity=150),
        node("Node", "node_frame", children=[
            display,
            node("Sprite", "new_text", image="talk_new.png", position=[-330, 140], rotation=-12, visible=False),
        ]),
    ])
    # 2.2 s: the card pops in over a dimmed screen, holds, then moves up and stays there
    tracks = [
        track("panel_frame_display", "visible", key(0, True, "step")),
        track("panel_bg", "opacity", key(0, 0, "out"), key(10, 255), key(96, 255, "in"), key(116, 0)),
        track("node_frame", "opacity", key(0, 0, "out"), key(8, 255)),
        track("node_frame", "scale", key(0, [0.4, 0.4], "out"), key(14, [1.08, 1.08], "inout"), key(20, [1, 1]),
              key(96, [1, 1], "inout"), key(124, [0.62, 0.62])),
        track("node_frame", "position", key(0, [0, 0], "step"), key(96, [0, 0], "inout"), key(124, CARD_REST)),
        track("new_text", "scale", key(14, [0.2, 0.2], "out"), key(24, [1.2, 1.2], "inout"), key(30, [1, 1])),
    ]
    return layout(root, [anim("effect_in", 0, 132)], tracks, duration=132)


# --- event banner -----------------------------------------------------------------------

EVENT_SIZE = [960, 440]
EVENT_AT = [340, 95]  # just under the status bar, on the left


def talk_event():
    root = node("Node", "talk_event", size=EVENT_SIZE, children=[
        node("Node", "talk_event_bg", position=EVENT_AT, children=[
            node("ImageView", "bg", image="talk_event_bg.png"),
            node("Text", "text_title", text="", fontSize=32, bold=True, color=NAVY, hAlign="center",
                 vAlign="center", size=[440, 50], position=[-64, 52]),
            node("Text", "text_description", text="", fontSize=24, color=NAVY, hAlign="left", vAlign="top",
                 size=[520, 66], position=[-20, -36]),
            node("Text", "text_date", text="", fontSize=30, bold=True, color=CORAL_DARK, hAlign="right",
                 vAlign="center", size=[300, 44], position=[120, -76]),
        ]),
    ])
    x, y = EVENT_AT
    tracks = [
        track("talk_event_bg", "position", key(0, [-x, y], "out"), key(18, [x + 8, y], "inout"), key(24, [x, y]),
              key(30, [x, y], "inout"), key(90, [x, y + 6], "inout"), key(150, [x, y]), key(160, [x, y], "in"),
              key(176, [-x, y])),
        track("talk_event_bg", "opacity", key(0, 0, "out"), key(12, 255), key(160, 255, "in"), key(176, 0)),
        track("text_date", "scale", key(30, [1, 1], "inout"), key(45, [1.08, 1.08], "inout"), key(60, [1, 1])),
    ]
    return layout(root, [anim("talk_event_in", 0, 24), anim("talk_event_loop", 30, 150),
                         anim("talk_event_out", 160, 176)], tracks, duration=176)


# --- talk frame -------------------------------------------------------------------------

SIDE_SCALE = [1, 5.6]  # 40 x 400 strips over the whole height
ORNAMENT_Y = 480       # just above the window


def frame_set(name, kind, extra):
    return node("Node", name, children=[
        node("Sprite", "side_l_" + kind, image="talk_frame_side_%s.png" % kind, anchor=[0, 0], scale=SIDE_SCALE),
        node("Sprite", "side_r_" + kind, image="talk_frame_side_%s.png" % kind, anchor=[0, 0], scale=SIDE_SCALE,
             flipX=True, position=[920, 0]),
        node("Sprite", "corner_l_" + kind, image="talk_frame_corner_%s.png" % kind, position=[66, ORNAMENT_Y],
             scale=0.8),
        node("Sprite", "corner_r_" + kind, image="talk_frame_corner_%s.png" % kind, position=[894, ORNAMENT_Y],
             scale=0.8),
    ] + extra)


def talk_frame():
    rare_extra = [
        node("Sprite", "rare_ribbon", image="talk_rare_ribbon.png", position=[300, ORNAMENT_Y + 10]),
        node("Particle", "sparkle_l", image="particle_star.png", position=[40, 900], rate=3, life=1.6, speed=50,
             color=[242, 193, 78]),
        node("Particle", "sparkle_r", image="particle_star.png", position=[920, 900], rate=3, life=1.6, speed=50,
             color=[242, 193, 78]),
    ]
    root = node("Node", "talk_frame", size=COVER, children=[
        frame_set("frame_nomal", "nomal", []),
        frame_set("frame_rare", "rare", rare_extra),
    ])
    tracks = [
        track("frame_nomal", "visible", key(0, True, "step"), key(50, False, "step")),
        track("frame_rare", "visible", key(0, False, "step"), key(50, True, "step")),
        track("frame_nomal", "opacity", key(0, 0, "out"), key(20, 255), key(30, 255, "in"), key(44, 0)),
        track("frame_rare", "opacity", key(50, 0, "out"), key(64, 255), key(90, 255, "in"), key(104, 0)),
        track("rare_ribbon", "scale", key(50, [0.2, 0.2], "out"), key(64, [1.12, 1.12], "inout"), key(72, [1, 1])),
    ]
    return layout(root, [anim("nomal_in", 0, 20), anim("nomal_out", 30, 44), anim("rare_in", 50, 72),
                         anim("rare_out", 90, 104)], tracks, duration=104)


# --- stand-by panel ---------------------------------------------------------------------

STANDBY_SIZE = [960, 500]
BODY_AT, BODY_OUT = [0, 0], [0, -500]


def pill(name, text, kind, x, y):
    images = {"coral": ("btn_pill_coral.png", "btn_pill_coral_pressed.png", WHITE),
              "white": ("btn_pill_white.png", "btn_pill_white_pressed.png", CORAL_DARK)}[kind]
    return node("Button", name, normal=images[0], pressed=images[1], disabled="btn_pill_disabled.png", text=text,
                fontSize=34, textColor=images[2], position=[x, y], scale=0.96)


def talk_standby():
    body = node("Node", "standby_body", children=[
        node("ImageView", "panel", image="talk_standby_panel.png", position=[0, 250]),
        node("Text", "title", text="トーク", fontSize=40, bold=True, color=WHITE, hAlign="center", vAlign="center",
             size=[400, 60], position=[0, 426]),
        node("Text", "label_count_title", text="のこりトーク", fontSize=32, bold=True, color=NAVY, hAlign="right",
             vAlign="center", size=[300, 50], position=[-110, 309]),
        node("Text", "label_count", text="0", fontSize=60, bold=True, color=CORAL_DARK, hAlign="center",
             vAlign="center", size=[160, 80], position=[110, 312]),
        node("Text", "label_count_unit", text="回", fontSize=32, bold=True, color=NAVY, hAlign="left",
             vAlign="center", size=[80, 50], position=[222, 305]),
        pill("btn_cancel", "もどる", "white", -200, 138),
        pill("btn_start", "トークする", "coral", 200, 138),
    ])
    root = node("Node", "talk_standby", size=STANDBY_SIZE, children=[
        node("Node", "node_popup", position=[480, 0], children=[body]),
    ])
    tracks = [
        # in: up from below the screen in 0.33 s; out: down again in 0.23 s
        track("standby_body", "position", key(0, BODY_OUT, "out"), key(16, [0, 12], "inout"), key(20, BODY_AT),
              key(30, BODY_AT, "in"), key(44, BODY_OUT)),
        track("standby_body", "opacity", key(0, 0, "out"), key(10, 255), key(30, 255, "in"), key(44, 0)),
        # popup_out: the story's result popup (lvup_popup.csb) closes with this animation of
        # this file, so it moves nothing but "node_popup", which both layouts have.
        track("node_popup", "scale", key(60, [1, 1], "in"), key(72, [0.85, 0.85])),
        track("node_popup", "opacity", key(60, 255, "in"), key(72, 0)),
    ]
    return layout(root, [anim("window_in", 0, 20), anim("window_out", 30, 44), anim("popup_out", 60, 72)],
                  tracks, duration=72)


# --- transformation of stories ----------------------------------------------------------

def lvup_light():
    root = node("Node", "lvup_light", children=[
        node("Sprite", "rays", image="lvup_rays.png", opacity=220),
        node("Sprite", "glow", image="lvup_glow.png"),
    ])
    # one turn of the rays in 6 s, the glow breathing twice meanwhile
    tracks = [
        track("rays", "rotation", key(0, 0), key(360, 360)),
        track("glow", "scale", key(0, [1, 1], "inout"), key(90, [1.1, 1.1], "inout"), key(180, [1, 1], "inout"),
              key(270, [1.1, 1.1], "inout"), key(360, [1, 1])),
    ]
    return layout(root, [anim("light_loop", 0, 360)], tracks, duration=360)


CHARA_AT = [0, 60]


def lvup():
    root = node("Node", "lvup", children=[
        node("Panel", "bg_dim", size=[960, 2440], position=[-480, -1120], bgColor=NAVY, bgOpacity=170),
        node("Embed", "light_effect", file="csb/zuno_UI/res/lvup_light.csb", position=[0, 80]),
        node("Sprite", "ring", image="lvup_ring.png", position=[0, 80], opacity=0),
        node("Particle", "sparkle", image="particle_star.png", position=[0, 120], rate=8, life=1.4, speed=220,
             color=[242, 193, 78], visible=False),
        node("Sprite", "chara_before", position=CHARA_AT),
        node("Sprite", "chara_after", position=CHARA_AT, opacity=0),
        node("Panel", "flash", size=[960, 2440], position=[-480, -1120], bgColor=WHITE, bgOpacity=255, opacity=0),
    ])
    animations = [anim("lvup_start", 0, 90), anim("lvup_loop", 100, 160), anim("lvup_end", 170, 260),
                  anim("lvup_end_loop", 270, 390)]
    tracks = [
        track("bg_dim", "opacity", key(0, 0, "out"), key(20, 255)),
        # start: the chara shines, the light swells, a flash takes the chara away
        track("chara_before", "opacity", key(0, 0, "out"), key(10, 255), key(78, 255, "step"), key(80, 0)),
        track("chara_before", "scale", key(0, [1, 1], "inout"), key(30, [1.04, 1.04], "inout"), key(50, [1, 1], "inout"),
              key(66, [1.06, 1.06], "inout"), key(80, [1, 1])),
        track("light_effect", "opacity", key(0, 0, "out"), key(40, 255), key(230, 255, "inout"), key(260, 150)),
        track("light_effect", "scale", key(0, [0.3, 0.3], "out"), key(60, [1.1, 1.1], "inout"), key(90, [1.2, 1.2]),
              # loop: the light breathes
              key(100, [1.1, 1.1], "inout"), key(130, [1.25, 1.25], "inout"), key(160, [1.1, 1.1], "inout"),
              # end: one last swell
              key(170, [1.1, 1.1], "out"), key(200, [1.6, 1.6], "inout"), key(240, [1.2, 1.2])),
        track("flash", "opacity", key(0, 0, "step"), key(66, 0, "in"), key(78, 255, "out"), key(92, 0, "step"),
              key(190, 0, "in"), key(204, 255, "out"), key(230, 0)),
        # end: the new chara drops in with a ring spreading out behind it
        track("chara_after", "opacity", key(0, 0, "step"), key(204, 255, "step")),
        track("chara_after", "scale", key(204, [1.3, 1.3], "out"), key(220, [0.96, 0.96], "inout"), key(228, [1, 1])),
        track("chara_after", "position", key(270, CHARA_AT, "inout"), key(330, [0, 72], "inout"), key(390, CHARA_AT)),
        track("ring", "opacity", key(0, 0, "step"), key(204, 255, "out"), key(240, 0)),
        track("ring", "scale", key(204, [0.3, 0.3], "out"), key(240, [2.4, 2.4])),
        track("sparkle", "visible", key(0, False, "step"), key(204, True, "step")),
    ]
    return layout(root, animations, tracks, duration=390)


# --- story still ------------------------------------------------------------------------

def story_still():
    root = node("Node", "story_still", size=L.DESIGN, children=[
        node("Sprite", "still", image="bg_talk_10.jpg", position=L.CENTRE),
        node("Panel", "veil", size=L.DESIGN, bgColor=NAVY, bgOpacity=40),
    ])
    # a slow push in over 4 s
    tracks = [
        track("still", "scale", key(0, [1, 1], "inout"), key(240, [1.06, 1.06])),
        track("still", "position", key(0, L.CENTRE, "inout"), key(240, [L.CENTRE[0], L.CENTRE[1] + 20])),
        track("veil", "opacity", key(0, 255, "out"), key(60, 0)),
    ]
    return layout(root, [anim("still_move", 0, 240)], tracks, duration=240)


LAYOUTS = {
    "talk_window.csb": talk_window,
    "story_answer.csb": lambda: answers(2),
    "talk_answer.csb": lambda: answers(3),
    "talk_curtain_01.csb": curtain_white,
    "talk_curtain_02.csb": curtain_theatre,
    "talk_effect.csb": talk_effect,
    "talk_event.csb": talk_event,
    "talk_frame.csb": talk_frame,
    "talk_standby.csb": talk_standby,
    "lvup.csb": lvup,
    "lvup_light.csb": lvup_light,
    "story_still.csb": story_still,
}
