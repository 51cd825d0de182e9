#!/usr/bin/env python3
"""A long day of play, headless: `make soak` (not part of make test).

Plays HOURS hours of game time (the clock runs frame by frame, as fast as the machine
goes) with a swipe every 3 seconds (and the story a full gauge leads to), a talk every
10 minutes, the album and the settings
opened every hour and the app sent to the background and back every 30 minutes. Then
checks that
  - resident memory stays flat: its level after the first hour never rises more than 5 %
    above its level at the end of the first hour. Each scene has its own working set (a
    talk holds 15-30 MB more than the room, and talks differ among themselves), so single
    samples compare whichever scenes two moments happened to show; the level is the
    median of the samples of the last half hour of game time, in which the room dominates
    and neither a talk's minute or two nor a stretch of five to ten minutes in which the
    room holds 7 MB more than usual (malloc's bytes in use with it, then back) moves it,
    while anything kept for good does. Each hour's median and peak are printed beside it,
  - every frame's main-thread time (the main thread's CPU time, which other work on a
    busy machine does not stretch; the real time is reported beside it) stays under 33 ms,
  - the database passes integrity_check at the end,
  - no log line is an error (E/).
Prints the figures and exits 1 when a check fails.

  tools/soak/soak.py [--moravi build/bin/moravi] [--hours 8] [--work build/soak]
  tools/soak/soak.py --report-only [--hours 8] [--work build/soak]   (a finished run again)
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import time

SETUP = """\
# A player past the tutorial, on a device that has played before.
while-scene boot
  wait 0.5
end
set player.stageId 3
set player.tutorialPhase 5
"""

# A talk from the room, as far as the talk scene takes it: the footer's talk button, the
# stand-by panel's start, the lines (the first answer whenever answers are up), the result
# card's close and the panel's back button. Every step is optional, so the block also runs
# while a scene is not there (no talk left, a popup in the way).
TALK = """\
  tap-node? btn_talk
  wait 2
  while-scene talk
    tap-node? btn_start
    wait 4
    repeat 25
      tap 300 150
      wait 0.8
      tap-node? btn_answer_01
      wait 0.8
    end
    tap-node? btn_01
    wait 3
    tap-node? btn_cancel
    wait 3
  end
"""

# A full gauge leads to the story: its lines are tapped, its answers and release card
# taken, until it hands back to the room.
STORY = """\
   while-scene story
     tap-node? btn_answer_01
     tap-node? btn_01
     tap 480 300
     wait 1.2
   end
"""

# A popup left open (a new listener, the review, the TV notice, a notice) is closed.
CLOSE_POPUPS = """\
  tap-node? btn_01
  tap-node? btn_1
  tap-node? btn_02
  tap-node? popup_base
"""

# The footer hides during a fever and behind a popup: both are waited out (a fever lasts
# 20 s) before its button is tapped. A dump inside tells that the visit happened.
SCENE_VISIT = """\
{close}  wait 25
{close}  tap-node? {button}
  wait 3
  while-scene {scene}
    dump {dumps}/visit-{scene}-{hour}.json
    wait 2
    tap-node? btn_back
    wait 2
  end
"""


def session(hours, stats, dumps):
    lines = ["expect-scene room WITHIN 5", "wait 2"]
    for hour in range(hours):
        lines.append(f"# hour {hour + 1}")
        lines.append("repeat 2")  # half hours
        lines.append(" repeat 3")  # ten minutes
        # 200 swipes, each 0.2 s of finger and a frame, 3 s apart
        lines.append("  repeat 200")
        lines.append("   swipe-item?")
        lines.append("   wait 2.17")
        # a new listener's card, or the review popup (not now), shown after a swipe
        lines.append("   tap-node? btn_01")
        lines.append("   tap-node? btn_1")
        lines.append("   wait 0.6")
        lines.append(STORY.rstrip("\n"))
        lines.append("  end")
        lines.append(CLOSE_POPUPS.rstrip("\n"))
        lines.append(TALK.rstrip("\n"))
        lines.append(" end")
        lines.append(" background")
        lines.append(" clock +60")
        lines.append(" foreground")
        lines.append(" wait 1")
        lines.append("end")
        for button, scene in (("btn_album", "album"), ("btn_setting", "settings")):
            lines.append(SCENE_VISIT.format(close=CLOSE_POPUPS, button=button, scene=scene,
                                            dumps=dumps, hour=hour + 1).rstrip("\n"))
        lines.append(f"dump {dumps}/hour-{hour + 1}.json")
        lines.append(f"frame-stats {stats}")  # so far: a run cut short still tells
    lines.append(f"frame-stats {stats}")
    lines.append("check-database")
    return "\n".join(lines) + "\n"


def run(moravi, script, data, log, seed, start):
    cmd = [moravi, "--script", script, "--draw", "--data-dir", data, "--port", "0", "--seed", str(seed),
           "--start-time", start]
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    with open(log, "w") as err:
        return subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=err, env=env).returncode


LEVEL_SAMPLES = 30  # a sample a game minute: the level is the median of half an hour


def memory_figures(samples):
    """The resident-memory figures of a run and, when it grew, the failure to report."""
    first = [x for x in samples if x["t"] < 3600]
    if len(first) < LEVEL_SAMPLES or not any(x["t"] >= 3600 for x in samples):
        return {}, None
    def level(i):  # median of the LEVEL_SAMPLES samples up to and including sample i
        return statistics.median(x["rssKb"] for x in samples[max(0, i - LEVEL_SAMPLES + 1):i + 1])
    start = len(first) - 1
    base = level(start)
    later = [level(i) for i in range(start + 1, len(samples))]
    hourly = {}
    for x in samples:
        hourly.setdefault(int(x["t"] // 3600) + 1, []).append(x["rssKb"])
    figures = {
        "rssFirstKb": samples[0]["rssKb"],
        "rssLevelAfterHour1Kb": round(base),
        "rssLevelHighestLaterKb": round(max(later)),
        "rssLevelEndKb": round(later[-1]),
        "rssMedianByHourKb": [round(statistics.median(v)) for _, v in sorted(hourly.items())],
        "rssPeakByHourKb": [max(v) for _, v in sorted(hourly.items())],
        "rssGrowthPercent": round(100.0 * (max(later) - base) / base, 2) if base else 0,
    }
    # What malloc says beside it (where the C library tells): a resident set that grows
    # while these stay flat is held outside malloc's blocks.
    for key in ("heapInUseKb", "heapHeldKb"):
        by_hour = {}
        for x in samples:
            if x.get(key, -1) >= 0:
                by_hour.setdefault(int(x["t"] // 3600) + 1, []).append(x[key])
        if by_hour:
            figures[key[:-2] + "MedianByHourKb"] = [round(statistics.median(v))
                                                    for _, v in sorted(by_hour.items())]
    failure = None
    if base and max(later) > base * 1.05:
        failure = (f"resident memory grew {figures['rssGrowthPercent']} % above its level at "
                   "the end of the first hour")
    return figures, failure


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--moravi", default="build/bin/moravi")
    ap.add_argument("--hours", type=int, default=8)
    ap.add_argument("--work", default="build/soak")
    ap.add_argument("--seed", type=int, default=11)
    ap.add_argument("--report-only", action="store_true",
                    help="check and print the figures of the run already in --work")
    a = ap.parse_args()
    work = os.path.abspath(a.work)
    if a.report_only:
        return report(a, work, 0, 0.0)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    data = os.path.join(work, "data")
    setup = os.path.join(work, "setup.txt")
    with open(setup, "w") as f:
        f.write(SETUP)
    if run(a.moravi, setup, data, os.path.join(work, "setup.log"), a.seed,
           "2024-04-01T08:00:00") != 0:
        print("soak: the first boot failed (see setup.log)")
        return 1
    stats = os.path.join(work, "frames.json")
    script = os.path.join(work, "soak.txt")
    with open(script, "w") as f:
        f.write(session(a.hours, stats, work))
    log = os.path.join(work, "soak.log")
    began = time.time()
    rc = run(a.moravi, script, data, log, a.seed, "2024-04-01T09:00:00")
    took = time.time() - began
    return report(a, work, rc, took)


def report(a, work, rc, took):
    stats = os.path.join(work, "frames.json")
    log = os.path.join(work, "soak.log")
    failures = []
    if rc != 0:
        with open(log, errors="replace") as f:
            verdict = [l.strip() for l in f if l.startswith("moravi:")]
        failures.append(f"the run failed (exit {rc}): {verdict[-1:] or ''}")
    with open(log, errors="replace") as f:
        errors = [l.rstrip("\n") for l in f if l.startswith("E/")]
    if errors:
        failures.append(f"{len(errors)} error lines, the first: {errors[0]}")
    figures = {"hours": a.hours, "realSeconds": round(took, 1), "errorLines": len(errors)}
    if os.path.exists(stats):
        with open(stats) as f:
            s = json.load(f)
        figures.update({k: s[k] for k in ("frames", "slowFrames", "maxMs", "maxAt", "meanMs",
                                          "p99Ms", "slowAt", "wallSlowFrames", "wallMaxMs",
                                          "wallMaxAt", "wallMeanMs") if k in s})
        memory, failure = memory_figures(s["samples"])
        figures.update(memory)
        if failure:
            failures.append(failure)
        if s["slowFrames"]:
            failures.append(f"{s['slowFrames']} frames over 33 ms of main-thread time (the "
                            f"longest {s['maxMs']} ms)")
    else:
        failures.append("no frame statistics were written")
    last = os.path.join(work, f"hour-{a.hours}.json")
    if os.path.exists(last):
        with open(last) as f:
            d = json.load(f)
        p = d.get("player", {})
        figures["end"] = {k: p.get(k) for k in ("carePoint", "totalCarePoint", "totalCareCount")}
        figures["end"]["talkRemain"] = d.get("talkRemain")
        figures["end"]["roomItems"] = len(d.get("roomItems", []))
    for scene in ("album", "settings"):
        visits = sum(os.path.exists(os.path.join(work, f"visit-{scene}-{h + 1}.json"))
                     for h in range(a.hours))
        figures[scene + "Visits"] = visits
        if visits < a.hours:
            failures.append(f"the {scene} was opened {visits} times in {a.hours} hours")
    print("soak: " + json.dumps(figures))
    for f in failures:
        print("soak: FAILED: " + f)
    if not failures:
        print("soak: passed (memory flat, every frame in budget, the database intact, no error)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
