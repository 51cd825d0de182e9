#!/usr/bin/env python3
"""Crash safety of the whole game: `make crash-soak` (not part of make test; a few kills
run as the test crash_soak.small).

Plays a scripted session (the boot, swipes, talks, the story and release a full gauge
leads to, as far as the scenes go) and kills it
with SIGKILL at a random moment, KILLS times. The session dumps the state once a game
second. After each kill the next start must
  - find the database intact (integrity_check, before anything else runs),
  - play: boot to the room, swipe, and pass integrity_check again at its end,
  - have lost at most the play since the game's last save: the player's running totals
    (care count, care points) in the database are those of a dump taken at most the
    save period (5 game seconds) + 1 before the kill.
Prints the figures and exits 1 when a kill broke one of these.

  tools/soak/crash_soak.py [--moravi build/bin/moravi] [--kills 100] [--work DIR]
"""
import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from soak import SETUP  # noqa: E402  the player the soak starts from

# Killed somewhere in here. Every step is optional, so the session runs whichever scenes
# exist. The state is dumped about once a game second, in turn to RING files, so the
# harness sees the last few seconds before the kill.
RING = 12


def session(progress):
    dumps = iter(range(10 ** 9))

    def dump():
        return f"dump {progress}-{next(dumps) % RING}.json"

    lines = [dump(), "while-scene boot", "  wait 0.5", "end", dump(), "repeat 100000"]
    for _ in range(RING):
        lines += ["  swipe-item?", "  wait 0.8", "  tap-node? btn_01", "  tap-node? btn_1",
                  "  " + dump()]
    # A full gauge leads to the story and its release card.
    lines += ["  while-scene story", "    tap-node? btn_answer_01", "    tap-node? btn_01",
              "    tap 480 300", "    wait 1.2", "    " + dump(), "  end"]
    lines += ["  tap-node? btn_close", "  tap-node? btn_talk", "  wait 1", "  " + dump(),
              "  while-scene talk", "    tap-node? btn_start", "    wait 2", "    " + dump(),
              "    repeat 12", "      tap 300 150", "      wait 0.8",
              "      tap-node? btn_answer_01", "      " + dump(), "    end",
              "    tap-node? btn_01", "    wait 1", "    tap-node? btn_cancel", "    wait 1",
              "    " + dump(), "  end", "end"]
    return "\n".join(lines) + "\n"


# The next start: the database is checked before the first frame, then the game plays.
VERIFY = """\
check-database
dump {after}
while-scene boot
  wait 0.5
end
expect-scene room WITHIN 5
repeat 5
  swipe-item?
  wait 1
end
check-database
dump {final}
"""

TOTALS = ("totalCareCount", "totalCarePoint")


def stamp(t):
    return time.strftime("%Y-%m-%dT%H:%M:%S", time.localtime(t))


def command(moravi, script, data, seed, start):
    return [moravi, "--script", script, "--data-dir", data, "--port", "0", "--seed", str(seed),
            "--start-time", stamp(start)]


ENV = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")


def load(path):
    try:
        with open(path) as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def totals(dump, saved=False):
    """The running totals of the player in memory, or (saved) as the database holds them."""
    dump = dump or {}
    p = dump.get("saved", {}).get("player", {}) if saved else dump.get("player", {})
    if isinstance(p, list):
        p = p[0] if p else {}
    return {k: int(p.get(k, 0) or 0) for k in TOTALS}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--moravi", default="build/bin/moravi")
    ap.add_argument("--kills", type=int, default=100)
    ap.add_argument("--work", default="build/crash-soak")
    ap.add_argument("--seed", type=int, default=5)
    ap.add_argument("--longest", type=float, default=1.5,
                    help="latest kill, in real seconds after the start")
    ap.add_argument("--verbose", action="store_true")
    ap.add_argument("--save-period", type=int, default=5,
                    help="game seconds between the game's saves: the most a kill may lose")
    a = ap.parse_args()
    rnd = random.Random(a.seed)
    work = os.path.abspath(a.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    data = os.path.join(work, "data")
    paths = {k: os.path.join(work, k + ".json") for k in ("after", "final")}
    scripts = {}
    ring = os.path.join(work, "progress")
    for name, text in (("setup", SETUP), ("session", session(ring)), ("verify", VERIFY)):
        scripts[name] = os.path.join(work, name + ".txt")
        with open(scripts[name], "w") as f:
            f.write(text.format(**paths))
    start = time.mktime((2024, 4, 1, 8, 0, 0, 0, 0, -1))
    with open(os.path.join(work, "setup.log"), "w") as log:
        if subprocess.run(command(a.moravi, scripts["setup"], data, a.seed, start),
                          stdout=subprocess.DEVNULL, stderr=log, env=ENV).returncode != 0:
            print("crash-soak: the first boot failed (see setup.log)")
            return 1
    reference = {k: 0 for k in TOTALS}
    failures = []
    figures = {"kills": 0, "killedInBoot": 0, "killedInPlay": 0, "intactStarts": 0,
               "lostAny": 0, "maxLostSeconds": 0, "startsWithErrorLines": 0, "maxLost": {k: 0 for k in TOTALS}, "gainedOverKills": {}}
    first_totals = None
    for i in range(a.kills):
        start += 2 * 3600
        for p in list(paths.values()) + [f"{ring}-{n}.json" for n in range(RING)]:
            if os.path.exists(p):
                os.remove(p)
        with open(os.path.join(work, "session.log"), "w") as log:
            proc = subprocess.Popen(command(a.moravi, scripts["session"], data, i + 1, start),
                                    stdout=subprocess.DEVNULL, stderr=log, env=ENV)
            # A third of the kills land early, among the boot's downloads and imports.
            at = rnd.uniform(0.01, 0.25) if rnd.random() < 0.33 else rnd.uniform(0.25, a.longest)
            time.sleep(at)
            ended = proc.poll() is not None
            proc.send_signal(signal.SIGKILL)
            proc.wait()
        if ended:
            failures.append(f"kill {i + 1}: the session ended by itself before the kill")
        figures["kills"] += 1
        # The dumps of the last seconds, oldest first; a dump taken before the boot had
        # loaded the player shows only defaults and says nothing.
        ring_dumps = [d for d in (load(f"{ring}-{n}.json") for n in range(RING))
                      if d and d.get("scene") not in (None, "", "boot")]
        ring_dumps.sort(key=lambda d: d.get("now", 0))
        if ring_dumps:
            figures["killedInPlay"] += 1
            last = totals(ring_dumps[-1])
            reference = {k: max(reference[k], last[k]) for k in TOTALS}
        else:
            figures["killedInBoot"] += 1
        with open(os.path.join(work, f"verify.log"), "w") as log:
            rc = subprocess.run(command(a.moravi, scripts["verify"], data, i + 1, start + 3600),
                                stdout=subprocess.DEVNULL, stderr=log, env=ENV).returncode
        if rc != 0:
            keep = os.path.join(work, f"verify-{i + 1}.log")
            shutil.copy(os.path.join(work, "verify.log"), keep)
            with open(keep, errors="replace") as f:
                verdict = [l.strip() for l in f if l.startswith("moravi:")]
            failures.append(f"kill {i + 1} (at {at:.2f} s): the next start failed: "
                            f"{verdict[-1] if verdict else 'exit %d' % rc}")
            continue
        figures["intactStarts"] += 1
        with open(os.path.join(work, "verify.log"), errors="replace") as f:
            errors = [l.strip() for l in f if l.startswith("E/")]
        if errors:
            figures["startsWithErrorLines"] += 1
            figures.setdefault("firstErrorLine", errors[0])
        # What the database held before the next start ran a frame.
        after = totals(load(paths["after"]), saved=True)
        if first_totals is None:
            first_totals = after
        lost = {k: max(0, reference[k] - after[k]) for k in TOTALS}
        # The game seconds lost: from the newest dump whose totals the database holds to
        # the last dump before the kill (the play since the last save).
        lost_seconds = 0
        if any(lost.values()):
            figures["lostAny"] += 1
            kept = [d for d in ring_dumps if all(totals(d)[k] <= after[k] for k in TOTALS)]
            if kept:
                lost_seconds = ring_dumps[-1]["now"] - kept[-1]["now"]
            else:
                lost_seconds = None  # more than the ring holds
        if a.verbose:
            print(f"kill {i + 1} at {at:.2f} s: last dump {reference}, saved {after}, "
                  f"lost {lost_seconds} s")
            if lost_seconds is None:
                for d in ring_dumps:
                    print("   ", d.get("now"), d.get("scene"), totals(d), totals(d, True),
                          d.get("popups"), d.get("isFever"))
        if lost_seconds is None or lost_seconds > a.save_period + 1:
            shutil.copy(os.path.join(work, "session.log"), os.path.join(work, f"session-{i + 1}.log"))
            failures.append(f"kill {i + 1} (at {at:.2f} s): the next start lost {lost} "
                            f"({'more than %d' % RING if lost_seconds is None else lost_seconds}"
                            " game seconds of play)")
        else:
            figures["maxLostSeconds"] = max(figures["maxLostSeconds"], lost_seconds)
        for k in TOTALS:
            figures["maxLost"][k] = max(figures["maxLost"][k], lost[k])
        reference = totals(load(paths["final"]))
    if first_totals is not None:
        figures["gainedOverKills"] = {k: reference[k] - first_totals[k] for k in TOTALS}
    print("crash-soak: " + json.dumps(figures))
    for f in failures[:20]:
        print("crash-soak: FAILED: " + f)
    if not failures:
        print(f"crash-soak: passed ({figures['kills']} kills, every next start intact and "
              "nothing saved lost)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
