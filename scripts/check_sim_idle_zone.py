#!/usr/bin/env python3
"""zarn-sim idle times the span since the last claim on UTC, as the game does.

usage: check_sim_idle_zone.py ZARN_SIM WORK_DIR

A profile whose last claim was made on a summer day in New York (UTC 12:00, local 08:00, daylight
time) is read in January, in standard time, with TZ=America/New_York: the report's span is the UTC
span plus the hours asked for, not an hour short as a span between the two local times would be.
The same report in UTC must give the same span.
"""

import datetime
import json
import os
import sqlite3
import subprocess
import sys
import time

CLAIM_UTC = "2026-07-01 12:00:00"
CLAIM_LOCAL = "2026-07-01 08:00:00"  # New York, daylight time (UTC-4)
HOURS = 1
SLACK_S = 120  # the report reads today's clock a moment after this script does
APPLICATION_ID = 0x5A41524E  # "ZARN": the mark of a save of this game


def make_profile(path):
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.execute("CREATE TABLE save_values( key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
               "value TEXT NOT NULL) WITHOUT ROWID")
    db.execute("CREATE TABLE kept_aside( key TEXT NOT NULL, type TEXT NOT NULL, value TEXT NOT NULL, "
               "reason TEXT NOT NULL, kept_at TEXT NOT NULL, PRIMARY KEY(key, type, value)) WITHOUT ROWID")
    db.executemany("INSERT INTO save_values VALUES (?, ?, ?)", [
        ("LastReceiveTime", "string", json.dumps(CLAIM_LOCAL)),
        ("LastReceiveUtc", "string", json.dumps(CLAIM_UTC)),
        ("LayRewardNum", "int", "0"),
        ("StageId", "int", "1001"),
    ])
    db.execute("PRAGMA application_id = %d" % APPLICATION_ID)
    db.execute("PRAGMA user_version = 1")
    db.commit()
    db.close()


def report(sim, save, zone):
    env = dict(os.environ, TZ=zone)
    done = subprocess.run([sim, "idle", "--save", save, "--hours", str(HOURS), "--json"], env=env,
                          capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        raise SystemExit("zarn-sim idle exits %d:\n%s%s" % (done.returncode, done.stdout, done.stderr))
    return json.loads(done.stdout.strip().splitlines()[-1])


def main():
    sim, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    save = os.path.join(work, "summer_claim.sqlite")
    make_profile(save)
    claim = datetime.datetime.strptime(CLAIM_UTC, "%Y-%m-%d %H:%M:%S").replace(tzinfo=datetime.timezone.utc)
    faults = []
    for zone in ("America/New_York", "UTC"):
        expected = time.time() - claim.timestamp() + HOURS * 3600
        got = report(sim, save, zone)
        if abs(got["elapsedSeconds"] - expected) > SLACK_S:
            faults.append("TZ=%s: %.0f s since the claim, expected %.0f s (the UTC span): off by %.0f s" %
                          (zone, got["elapsedSeconds"], expected, got["elapsedSeconds"] - expected))
        if got["rolls"] != 144:
            faults.append("TZ=%s: %s rolls for half a year away, expected the cap of 144" % (zone, got["rolls"]))
    with sqlite3.connect(save) as db:
        kept = db.execute("SELECT value FROM save_values WHERE key='LastReceiveUtc'").fetchone()[0]
    if json.loads(kept) != CLAIM_UTC:
        faults.append("the report changed the profile it read: LastReceiveUtc %s" % kept)
    for f in faults:
        print(f, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
