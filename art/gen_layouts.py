#!/usr/bin/env python3
"""Writes the shared room layouts (JSON ".csb" files, docs/layout-format.md) into
Resources/csb/zuno_UI/res/.

The room's buttons, badges, arrow, popups and loading overlay share sizes, colours and
motion, so they are described here once. The written files are committed; docs/assets.md
lists each layout's children and animations.

Usage: gen_layouts.py [RESOURCES_DIR]   (default: Resources/ at the repository root)
Needs only the Python 3 standard library. Output is deterministic.
"""

import importlib
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FPS = 60

NAVY = [58, 58, 92]
CORAL_DARK = [232, 102, 92]
GREY_DARK = [154, 154, 176]
WHITE = [255, 255, 255]

DESIGN = [960, 1704]
CENTRE = [480, 852]


def node(type_, name, **keys):
    n = {"type": type_, "name": name}
    children = keys.pop("children", None)
    n.update(keys)
    if children:
        n["children"] = children
    return n


def key(frame, value, ease=None):
    k = {"frame": frame, "value": value}
    if ease:
        k["ease"] = ease
    return k


def track(node_name, prop, *keys):
    return {"node": node_name, "property": prop, "keys": list(keys)}


def layout(root, animations=None, tracks=None, duration=None):
    d = {"format": "moravi-layout", "version": 1, "root": root}
    if animations:
        d["timeline"] = {
            "fps": FPS,
            "duration": duration if duration is not None else max(a["end"] for a in animations),
            "animations": animations,
            "tracks": tracks or [],
        }
    return d


def anim(name, start, end):
    return {"name": name, "start": start, "end": end}


# --- room buttons ------------------------------------------------------------------------

def room_button(button, image, label, disabled=None, tracks=None, animations=None):
    """A round button with a caption and a "noti" holder for its badge at the top right."""
    btn = {"normal": image, "pressed": image}
    if disabled:
        btn["disabled"] = disabled
    root = node("Node", "root", size=[128, 156], children=[
        node("Button", button, position=[64, 88], **btn),
        node("Text", "label", text=label, fontSize=26, bold=True, color=NAVY, hAlign="center",
             vAlign="center", size=[150, 36], position=[64, 16], outline=WHITE + [4]),
        node("Node", "noti", position=[84, 110], z=2),
    ])
    return layout(root, animations, tracks)


def btn_tv():
    animations = [anim("tv_on_loop", 0, 90), anim("tv_off", 100, 101)]
    tracks = [
        track("btn_tv", "rotation",
              key(0, 0, "inout"), key(8, -8, "inout"), key(16, 8, "inout"), key(24, -5, "inout"),
              key(30, 0), key(100, 0)),
        track("btn_tv", "scale",
              key(0, [1, 1], "out"), key(8, [1.08, 1.08], "inout"), key(30, [1, 1]), key(100, [1, 1])),
    ]
    return room_button("btn_tv", "btn_tv.png", "TV", disabled="btn_tv_off.png",
                       animations=animations, tracks=tracks)


# --- badge and arrow ---------------------------------------------------------------------

def icon_noti():
    root = node("Node", "root", size=[64, 64], children=[
        node("Sprite", "icon_noti", image="icon_noti.png", position=[32, 32], children=[
            node("Text", "dejital", text="1", fontSize=30, bold=True, color=WHITE, hAlign="center",
                 vAlign="center", size=[64, 64], position=[32, 33]),
        ]),
    ])
    # a quick bounce, then a rest: one turn every 1.5 s while looping
    tracks = [track("icon_noti", "scale",
                    key(0, [1, 1], "out"), key(6, [1.22, 1.22], "inout"), key(12, [0.94, 0.94], "inout"),
                    key(18, [1, 1]), key(90, [1, 1]))]
    return layout(root, [anim("noti_loop", 0, 90)], tracks)


def icon_arrow():
    root = node("Node", "root", size=[100, 124], children=[
        node("Particle", "particle", image="particle_star.png", position=[50, 8], rate=5, life=0.8, speed=40,
             color=[242, 193, 78]),
        node("Sprite", "arrow", image="icon_arrow.png", position=[50, 62]),
    ])
    animations = [anim("arrow_loop", 0, 40), anim("arrow_swipe", 50, 110)]
    tracks = [
        # arrow_loop: pointing down, bobbing; arrow_swipe: pointing up, sliding up and fading
        track("arrow", "position",
              key(0, [50, 62], "inout"), key(20, [50, 84], "inout"), key(40, [50, 62], "step"),
              key(50, [50, 10], "out"), key(95, [50, 150]), key(110, [50, 170])),
        track("arrow", "rotation", key(0, 0, "step"), key(50, 180, "step")),
        track("arrow", "opacity",
              key(0, 255, "step"), key(50, 0), key(58, 255), key(95, 255), key(110, 0)),
    ]
    return layout(root, animations, tracks)


# --- popups ------------------------------------------------------------------------------

def popup_timeline(deco):
    animations = [anim("popup_in", 0, 20), anim("popup_loop", 30, 90), anim("popup_out", 100, 112)]
    tracks = [
        # in: 0.33 s, up from 60 % with a small overshoot; out: 0.2 s
        track("popup_base", "scale",
              key(0, [0.6, 0.6], "out"), key(13, [1.06, 1.06], "inout"), key(20, [1, 1]),
              key(100, [1, 1], "in"), key(112, [0.85, 0.85])),
        track("popup_base", "opacity", key(0, 0, "out"), key(8, 255), key(100, 255, "in"), key(112, 0)),
        track("mask", "opacity", key(0, 0, "out"), key(12, 255), key(100, 255), key(112, 0)),
        # loop: the picture on the popup floats gently
        track(deco[0], "position",
              key(30, deco[1], "inout"), key(60, [deco[1][0], deco[1][1] + 10], "inout"), key(90, deco[1])),
    ]
    return animations, tracks


def pill_button(name, text, kind, y, scale=None):
    images = {
        "coral": ("btn_pill_coral.png", "btn_pill_coral_pressed.png", WHITE),
        "white": ("btn_pill_white.png", "btn_pill_white_pressed.png", CORAL_DARK),
        "quiet": ("btn_pill_white.png", "btn_pill_white_pressed.png", GREY_DARK),
    }[kind]
    keys = dict(normal=images[0], pressed=images[1], disabled="btn_pill_disabled.png", text=text,
                fontSize=34 if kind != "quiet" else 30, textColor=images[2], position=[0, y])
    if scale:
        keys["scale"] = scale
    return node("Button", name, **keys)


def popup(root_name, title, deco_image, deco_y, body_text, body_y, buttons):
    deco = ("deco", [0, deco_y])
    base = node("Node", "popup_base", position=CENTRE, children=[
        node("ImageView", "frame", image="popup_frame.png", position=[0, 0]),
        node("Text", "title", text=title, fontSize=40, bold=True, color=WHITE, hAlign="center", vAlign="center",
             size=[640, 64], position=[0, 344]),
        node("Sprite", "deco", image=deco_image, position=deco[1]),
        node("Text", "text", text=body_text, fontSize=32, color=NAVY, hAlign="center", vAlign="center",
             size=[640, 170], position=[0, body_y]),
    ] + buttons)
    root = node("Node", root_name, size=DESIGN, children=[
        node("Panel", "mask", size=DESIGN, bgColor=NAVY, bgOpacity=150, touchEnabled=True),
        base,
    ])
    animations, tracks = popup_timeline(deco)
    return layout(root, animations, tracks)


def popup_rev():
    return popup("popup_rev", "レビューのお願い", "stars_rating.png", 210,
                 "いつも遊んでくれてありがとう！\nよかったらレビューで応援してね。", 60, [
                     pill_button("btn_0", "レビューする", "coral", -100),
                     pill_button("btn_1", "あとで", "white", -212),
                     pill_button("btn_2", "今後は表示しない", "quiet", -318, [0.85, 0.85]),
                 ])


def popup_tv():
    return popup("popup_tv", "TVを見る", "icon_tv_big.png", 170,
                 "動画を見ると\nトーク回数が回復します", -30, [
                     pill_button("btn_01", "見る", "coral", -190),
                     pill_button("btn_02", "やめる", "white", -305),
                 ])


# --- loading overlay ---------------------------------------------------------------------

def loading_light():
    root = node("Node", "loading_light", size=DESIGN, children=[
        node("Panel", "mask", size=DESIGN, bgColor=NAVY, bgOpacity=110, touchEnabled=True),
        node("Node", "center", position=CENTRE, children=[
            node("Sprite", "light", image="loading_light.png", opacity=200),
            node("Sprite", "spinner", image="loading_spinner.png"),
            node("Text", "text", text="ロード中…", fontSize=32, bold=True, color=WHITE, hAlign="center",
                 vAlign="center", size=[400, 50], position=[0, -140], outline=list(CORAL_DARK) + [4]),
        ]),
    ])
    # Played once when the overlay is shown: a quick fade in, then ten seconds of turning
    # (one turn of the spinner a second), longer than any wait it covers.
    end = 600
    tracks = [
        track("mask", "opacity", key(0, 0, "out"), key(9, 255)),
        track("center", "scale", key(0, [0.7, 0.7], "out"), key(12, [1, 1])),
        track("spinner", "rotation", key(0, 0), key(end, 3600)),
        track("light", "rotation", key(0, 0), key(end, 360)),
        track("text", "opacity", key(0, 255, "inout"), key(30, 140, "inout"), key(60, 255, "inout"),
              key(90, 140, "inout"), key(120, 255)),
    ]
    return layout(root, [anim("loading", 0, end)], tracks)


LAYOUTS = {
    "btn_setting.csb": lambda: room_button("btn_setting", "btn_setting.png", "設定"),
    "btn_share.csb": lambda: room_button("btn_share", "btn_share.png", "シェア"),
    "btn_tv.csb": btn_tv,
    "icon_noti.csb": icon_noti,
    "icon_arrow.csb": icon_arrow,
    "popup_rev.csb": popup_rev,
    "popup_tv.csb": popup_tv,
    "loading_light.csb": loading_light,
}


def dump(v, indent=0):
    """JSON text with short objects and arrays kept on one line, for readable diffs."""
    flat = json.dumps(v, ensure_ascii=False, separators=(", ", ": "))
    if len(flat) + indent <= 96 and not (isinstance(v, dict) and "children" in v):
        return flat
    pad = " " * (indent + 2)
    if isinstance(v, dict):
        items = ["%s%s: %s" % (pad, json.dumps(k, ensure_ascii=False), dump(x, indent + 2)) for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    if isinstance(v, list):
        return "[\n" + ",\n".join(pad + dump(x, indent + 2) for x in v) + "\n" + " " * indent + "]"
    return flat


def all_layouts():
    """LAYOUTS above plus those of every module in art/layouts/ (one module per group of
    screens, each with a LAYOUTS dict of its own). A bare name lands in csb/zuno_UI/res/;
    a name with a folder ("csb/houseWall/wall_scene.csb") is relative to Resources/."""
    found = dict(LAYOUTS)
    folder = os.path.join(HERE, "layouts")
    if os.path.isdir(folder):
        sys.path.insert(0, HERE)
        for file in sorted(os.listdir(folder)):
            if not file.endswith(".py") or file.startswith("_"):
                continue
            module = importlib.import_module("layouts." + file[:-3])
            for name, make in module.LAYOUTS.items():
                if name in found:
                    sys.exit("gen_layouts.py: %s is made twice (art/layouts/%s)" % (name, file))
                found[name] = make
    return found


def main():
    res = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(HERE), "Resources")
    layouts = all_layouts()
    for name, make in sorted(layouts.items()):
        path = os.path.join(res, name) if "/" in name else os.path.join(res, "csb", "zuno_UI", "res", name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as fh:
            fh.write(dump(make()) + "\n")
    print("%d layouts in %s" % (len(layouts), res))


if __name__ == "__main__":
    main()
