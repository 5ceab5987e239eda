#!/usr/bin/env python3
"""Seeded random input over the real game, then the way back to the main city.

    check_monkey.py ZARN WORK_DIR [--seeds N] [--events E] [--first S] [--jobs J]

For each seed S, S+1, ... ZARN plays, on a fresh profile, `monkey SEED EVENTS` (taps, drags and
keys over whatever shows and takes input) and then `unwind` (the back, close and start buttons, the
topmost first) until none shows and the main city is active. A seed passes when the run ends with
exit code 0 (no crash, no soft lock) and no sanitizer report, the profile passes its integrity check
and holds no negative count, and the game then loads it, reaches the main city and keeps nothing
aside (--no-way-back leaves out the way back). A failing seed prints the script and the replay
(--record) that reproduce it. --seeds defaults to ZARN_MONKEY_SEEDS
or 20, --events to ZARN_MONKEY_EVENTS or 2000.
"""

import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_game_kills import ENV, LOAD_SCRIPT, SANITIZER_MARKS, game, read_values  # noqa: E402

MAIN_CITY = "UIRoot/Canvas/Common/MainCityPanel"
# The growth popup and its material panel close by their cancel buttons.
WAY_BACK = "btnBack btnClose btnMatCancel btnCancel btnQuitBattle btnStart"
# Saved lists whose -1 means "none" (an empty formation slot, a piece nobody wears).
NONE_MARKED = {"CardGroup", "EquipHolderLst"}


def negatives(key, value, where=""):
    """The negative numbers in a saved value, as paths."""
    found = []
    if isinstance(value, bool):
        return found
    if isinstance(value, (int, float)):
        if value < (-1 if key in NONE_MARKED else 0):
            found.append("%s%s = %s" % (key, where, value))
    elif isinstance(value, list):
        for i, v in enumerate(value):
            found += negatives(key, v, "%s[%d]" % (where, i))
    elif isinstance(value, dict):
        for k, v in value.items():
            found += negatives(key, v, "%s.%s" % (where, k))
    return found


def one_seed(args, seed):
    lane = os.path.join(args.work, "seed-%d" % seed)
    shutil.rmtree(lane, ignore_errors=True)
    os.makedirs(lane)
    save = os.path.join(lane, "profile.sqlite")
    script = os.path.join(lane, "monkey.zscript")
    with open(script, "w") as f:
        f.write("wait 1.5\nmonkey %d %d\n" % (seed, args.events))
        if not args.no_way_back:
            f.write("unwind %s %s\n" % (MAIN_CITY, WAY_BACK))
        f.write("quit\n")
    replay = os.path.join(lane, "monkey.zreplay")
    command = game(args.zarn, save, script)
    command[command.index("--seed") + 1] = str(seed)
    command += ["--record", replay]
    done = subprocess.run(command, env=ENV, capture_output=True, text=True, cwd=lane)
    faults = []
    if done.returncode != 0:
        last = [line for line in done.stderr.splitlines() if line.startswith("zarn:")][-3:]
        faults.append("exit %d: %s" % (done.returncode, " / ".join(last) or done.stderr[-1500:]))
    if any(m in done.stderr for m in SANITIZER_MARKS):
        faults.append("sanitizer report:\n" + done.stderr[-3000:])
    got, error = read_values(save)
    if error:
        faults.append(error)
    else:
        for key, value in got[0].items():
            faults += ["negative count: " + n for n in negatives(key, value)]
        load_script = os.path.join(lane, "load.zscript")
        with open(load_script, "w") as f:
            f.write(LOAD_SCRIPT)
        loaded = subprocess.run(game(args.zarn, save, load_script), env=ENV, capture_output=True, text=True,
                                cwd=lane)
        if loaded.returncode != 0:
            faults.append("the game did not load the profile (exit %d)" % loaded.returncode)
        after, error = read_values(save)
        if error or after[1] != 0:
            faults.append("after loading: %s" % (error or "%d values kept aside" % after[1]))
    if faults:
        faults = ["seed %d: %s\n  reproduce: %s\n  or replay (fresh profile): %s --headless --replay %s" %
                  (seed, f, " ".join(command), args.zarn, replay) for f in faults]
    elif not args.keep:
        shutil.rmtree(lane, ignore_errors=True)
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("zarn")
    parser.add_argument("work")
    parser.add_argument("--seeds", type=int, default=int(os.environ.get("ZARN_MONKEY_SEEDS", "20")))
    parser.add_argument("--events", type=int, default=int(os.environ.get("ZARN_MONKEY_EVENTS", "2000")))
    parser.add_argument("--first", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--no-way-back", action="store_true",
                        help="skip the way back to the main city (the other checks still run)")
    parser.add_argument("--keep", action="store_true", help="keep the profiles of passing seeds")
    args = parser.parse_args()
    args.zarn = os.path.abspath(args.zarn)  # the runs start in their own folders
    args.work = os.path.abspath(args.work)
    if args.seeds <= 0 or args.events < 0 or args.jobs <= 0:
        print("check_monkey: --seeds and --jobs must be 1 or more, --events 0 or more", file=sys.stderr)
        return 2
    os.makedirs(args.work, exist_ok=True)
    seeds = range(args.first, args.first + args.seeds)
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = list(pool.map(lambda s: one_seed(args, s), seeds))
    faults = [f for r in results for f in r]
    failed = sum(1 for r in results if r)
    print("[ monkey ] %d seeds x %d events: %d failed" % (args.seeds, args.events, failed))
    for f in faults:
        print(f, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
