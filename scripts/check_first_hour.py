#!/usr/bin/env python3
"""Checks the first hour of the campaign on a seed of the default policy.

    check_first_hour.py ZARN_SIM [SEED]

Plays the campaign (`ZARN_SIM campaign --stages 60 --json`, seed 1 unless given) and fails (exit 1)
unless the player wins at least 20 stages and plays at least 15 minutes before the first forced wait
for idle rewards, and the stage of that first wait is then won within one 12-hour idle cycle (a
challenge, not a wall).
"""

import json
import subprocess
import sys

MIN_STAGES, MIN_MINUTES, IDLE_CYCLE_HOURS = 20, 15.0, 12.0


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    seed = sys.argv[2] if len(sys.argv) == 3 else "1"
    out = subprocess.run([sys.argv[1], "campaign", "--stages", "60", "--seed", seed, "--json"], check=True,
                         capture_output=True, text=True).stdout
    report = json.loads(out)
    wait = report["firstWait"]
    faults = []
    if wait is None:
        print("first hour: no forced wait in the first %d stages" % len(report["stages"]))
        return 0
    if wait["stagesWon"] < MIN_STAGES:
        faults.append("the first forced wait comes after %d stages won, fewer than %d" % (wait["stagesWon"], MIN_STAGES))
    if wait["minutes"] < MIN_MINUTES:
        faults.append("the first forced wait comes after %.1f minutes of play, fewer than %g" % (wait["minutes"], MIN_MINUTES))
    stage = next((s for s in report["stages"] if s["id"] == wait["stage"]), None)
    if stage is None or not stage["won"] or stage["idleHours"] > IDLE_CYCLE_HOURS:
        faults.append("stage %d, the first wait, is not won within one %g-hour idle cycle" % (wait["stage"], IDLE_CYCLE_HOURS))
    for f in faults:
        print("first hour: " + f)
    if not faults:
        print("first hour: %d stages and %.1f minutes before the first wait (stage %d, won after %.0f idle hours)" % (
            wait["stagesWon"], wait["minutes"], wait["stage"], stage["idleHours"]))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
