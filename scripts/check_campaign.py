#!/usr/bin/env python3
"""Checks the rules of the difficulty curve on a campaign report.

    check_campaign.py ZARN_SIM [STAGES]

Runs `ZARN_SIM campaign --stages STAGES --json` (the default policy, seed 1) and fails (exit 1)
unless every stage played is won, none took more than one idle cycle (12 hours of idle rewards,
the most the idle clock banks), and every stage's enemy power is above the stage before it.
"""

import json
import subprocess
import sys

IDLE_CYCLE_HOURS = 12.0


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    stages = sys.argv[2] if len(sys.argv) == 3 else "10"
    out = subprocess.run([sys.argv[1], "campaign", "--stages", stages, "--json"], check=True,
                         capture_output=True, text=True).stdout
    report = json.loads(out)
    rows = report["stages"]
    faults = []
    if len(rows) != int(stages):
        faults.append("%d stages played, %s expected" % (len(rows), stages))
    previous = None
    for r in rows:
        if not r["won"]:
            faults.append("stage %d is not won after %.1f idle hours (%s)" % (r["id"], r["idleHours"], r["lastLoss"]))
        if r["idleHours"] > IDLE_CYCLE_HOURS:
            faults.append("stage %d needs %.1f idle hours, more than one %g-hour cycle" %
                          (r["id"], r["idleHours"], IDLE_CYCLE_HOURS))
        if previous is not None and not r["enemyPower"] > previous["enemyPower"]:
            faults.append("stage %d (power %.1f) is not stronger than stage %d (%.1f)" %
                          (r["id"], r["enemyPower"], previous["id"], previous["enemyPower"]))
        previous = r
    for f in faults:
        print("campaign: " + f)
    if not faults:
        print("campaign: %d stages, every one won within an idle cycle and stronger than the one before" % len(rows))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
