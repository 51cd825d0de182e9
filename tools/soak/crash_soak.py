#!/usr/bin/env python3
"""Crash safety of the whole game: `make crash-soak` (not part of make test; a few kills
run as the test crash_soak.small).

Plays a scripted session (the boot, swipes, talks as far as the scenes go) and kills it
with SIGKILL at a random moment, KILLS times. The session dumps the state once a game
second. After each kill the next start must
  - find the database intact (integrity_check, before anything else runs),
  - play: boot to the room, swipe, and pass integrity_check again at its end,
  - have lost at most the last unsaved second: the player's running totals (care count,
    care points) are at least those of the last dump before the kill.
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

SETUP = """\
while-scene boot
  wait 0.5
end
set player.stageId 3
set player.tutorialPhase 5
"""

# Killed somewhere in here. Every step is optional, so the session runs whichever scenes
# exist; the state is dumped once a game second.
SESSION = """\
dump {progress}
while-scene boot
  wait 0.5
end
repeat 100000
  repeat 20
    swipe-item?
    wait 0.8
    dump {progress}
  end
  tap-node? btn_close
  tap-node? btn_talk
  wait 1
  dump {progress}
  while-scene talk
    tap-node? btn_start
    wait 2
    dump {progress}
    repeat 12
      tap 300 150
      wait 0.8
      tap-node? btn_answer_01
      dump {progress}
    end
    tap-node? btn_01
    wait 1
    tap-node? btn_cancel
    wait 1
    dump {progress}
  end
end
"""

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


def totals(dump):
    p = (dump or {}).get("player", {})
    return {k: p.get(k, 0) or 0 for k in TOTALS}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--moravi", default="build/bin/moravi")
    ap.add_argument("--kills", type=int, default=100)
    ap.add_argument("--work", default="build/crash-soak")
    ap.add_argument("--seed", type=int, default=5)
    ap.add_argument("--longest", type=float, default=1.5,
                    help="latest kill, in real seconds after the start")
    a = ap.parse_args()
    rnd = random.Random(a.seed)
    work = os.path.abspath(a.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    data = os.path.join(work, "data")
    paths = {k: os.path.join(work, k + ".json") for k in ("progress", "after", "final")}
    scripts = {}
    for name, text in (("setup", SETUP), ("session", SESSION), ("verify", VERIFY)):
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
               "lostAny": 0, "startsWithErrorLines": 0, "maxLost": {k: 0 for k in TOTALS}, "gainedOverKills": {}}
    first_totals = None
    for i in range(a.kills):
        start += 2 * 3600
        for p in paths.values():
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
        progress = load(paths["progress"])
        if progress and progress.get("scene") not in (None, "", "boot"):
            figures["killedInPlay"] += 1
        else:
            figures["killedInBoot"] += 1
        if progress:
            seen = totals(progress)
            reference = {k: max(reference[k], seen[k]) for k in TOTALS}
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
        after = totals(load(paths["after"]))
        if first_totals is None:
            first_totals = after
        lost = {k: reference[k] - after[k] for k in TOTALS}
        if any(v > 0 for v in lost.values()):
            figures["lostAny"] += 1
            failures.append(f"kill {i + 1} (at {at:.2f} s): the next start lost {lost}")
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
