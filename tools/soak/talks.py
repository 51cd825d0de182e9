#!/usr/bin/env python3
"""A short run of the soak's pattern, for memory profilers: a few cycles of swipes, a talk,
background and foreground, the album and the settings (about 12 s a cycle here), from a
fresh player set up as the soak does.

  tools/soak/talks.py [--moravi build/bin/moravi] [--cycles 3] [--swipes 20]
                      [--work build/talks] [--wrap "heaptrack -o build/talks/ht"] [--kill]

--wrap runs the game under another program (heaptrack, valgrind --tool=massif, ...).
--kill ends the run the way a killed process ends, with no destructors, so that what the
game holds after the last cycle is still held at exit: heaptrack then lists it as leaked,
and two runs of different lengths compared (heaptrack_print --diff) show what grows.
Prints the frame figures and the resident memory samples (MB, one a minute of game time).
"""
import argparse
import json
import os
import shlex
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import soak  # noqa: E402


def script(cycles, swipes, work, stats, kill=False):
    lines = ["expect-scene room WITHIN 5", "wait 2", f"repeat {cycles}", f"  repeat {swipes}",
             "   swipe-item?", "   wait 2.17", "   tap-node? btn_01", "   tap-node? btn_1",
             "   wait 0.6", soak.STORY.rstrip("\n"), "  end", soak.CLOSE_POPUPS.rstrip("\n"),
             soak.TALK.rstrip("\n"), " background", " clock +60", " foreground", " wait 1"]
    for button, scene in (("btn_album", "album"), ("btn_setting", "settings")):
        lines.append(soak.SCENE_VISIT.format(close=soak.CLOSE_POPUPS, button=button,
                                             scene=scene, dumps=work, hour=0).rstrip("\n"))
    lines += ["end", f"frame-stats {stats}"] + (["kill"] if kill else [])
    return "\n".join(lines) + "\n"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--moravi", default="build/bin/moravi")
    ap.add_argument("--cycles", type=int, default=3)
    ap.add_argument("--swipes", type=int, default=20)
    ap.add_argument("--work", default="build/talks")
    ap.add_argument("--wrap", default="")
    ap.add_argument("--kill", action="store_true")
    a = ap.parse_args()
    work = os.path.abspath(a.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    data = os.path.join(work, "data")
    setup = os.path.join(work, "setup.txt")
    with open(setup, "w") as f:
        f.write(soak.SETUP)
    if soak.run(a.moravi, setup, data, os.path.join(work, "setup.log"), 11,
                "2024-04-01T08:00:00") != 0:
        print("talks: the first boot failed (see setup.log)")
        return 1
    stats = os.path.join(work, "frames.json")
    path = os.path.join(work, "talks.txt")
    with open(path, "w") as f:
        f.write(script(a.cycles, a.swipes, work, stats, a.kill))
    cmd = shlex.split(a.wrap) + [a.moravi, "--script", path, "--draw", "--data-dir", data,
                                 "--port", "0", "--seed", "11", "--start-time",
                                 "2024-04-01T09:00:00"]
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    with open(os.path.join(work, "talks.log"), "w") as err:
        rc = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=err, env=env).returncode
    if os.path.exists(stats):
        with open(stats) as f:
            s = json.load(f)
        print("talks: " + json.dumps({k: s[k] for k in ("frames", "p99Ms", "maxMs") if k in s}))
        print("talks: resident MB " + " ".join(str(round(x["rssKb"] / 1024))
                                               for x in s["samples"]))
    return rc


if __name__ == "__main__":
    sys.exit(main())
