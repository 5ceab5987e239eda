#!/usr/bin/env python3
"""Kills the real game at random moments of its journeys and checks the profile it leaves.

    check_game_kills.py ZARN JOURNEY_DIR WORK_DIR [--kills N] [--jobs J] [--seed S]

Each journey of JOURNEY_DIR (the *.zscript files; those that end in a failure on purpose are left
out) first runs once to its end: that gives its length and the profile that journeys made for a
prepared profile start from. Then ZARN plays a journey chosen at random (seeded) on a fresh or
prepared profile and is killed with SIGKILL after a random time. After every kill the profile

  - passes `PRAGMA integrity_check` (an empty file, made just before the kill, is a first run's),
  - holds no mix of two saves: the first-run grant only with its "FirstRun" mark and the mark
    only with the grant; an idle claim's payment (account experience, items) only with the idle
    clock it restarted, and the restarted clock only with the payment; a stage battle's trophy
    (account experience, coins and items) only with the stage it advanced to, and the old stage
    only without it; a formation only of heroes the bag holds;
  - loads: the game starts on it, reaches the main city and quits with exit code 0, without
    renaming the file as damaged and without keeping a value aside; and the checks above hold
    again after that run.

A killed run's output must hold no sanitizer report. The number of kills is --kills, or
ZARN_GAME_CRASH_KILLS, or 200. Exit code 0 when every kill passes, 1 otherwise.
"""

import argparse
import concurrent.futures
import datetime
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import time

# Journeys that start from the profile another journey leaves; every other one starts fresh.
PREPARED = {
    "guide_done.zscript": "guide.zscript",
    "language_button.zscript": "stage_page.zscript",
    "formation_restart.zscript": "formation.zscript",
    "summon_kept.zscript": "summon.zscript",
    "summon_formation.zscript": "summon.zscript",
    "battle_restart.zscript": "battle_win.zscript",
}
# Journeys that fail on purpose (the runner's own tests), and the bag's and the growth's, whose
# profiles (and the growth's package) scripts of their own prepare.
LEFT_OUT = {"failing_expect.zscript", "unknown_command.zscript", "bag.zscript", "collection_restart.zscript",
            "growth_star_up.zscript", "growth_evolve.zscript", "equipment.zscript", "growth_restart.zscript"}
# The journey whose only payment is an idle claim; elsewhere summons and battles pay and spend too.
IDLE_CLAIM = "idle_claim.zscript"
# The journeys whose only payment is a won stage battle's trophy.
BATTLES = {"battle_win.zscript", "battle_lose.zscript", "battle_restart.zscript"}
# The journey that ends with the first stage won, whose profile holds the first trophy.
FIRST_WIN = "battle_win.zscript"
# The first-run heroes.
GRANT_CARDS = {1001, 1002, 1005, 1006, 1008}
# The idle claim moves the wall clock by ten minutes; a clock this far past the run's start is the
# claim's.
CLAIM_SHIFT_S = 300
LOAD_SCRIPT = """wait 1.5
tap UIRoot/Canvas/Common/StartPanel/btnStart
frames 2
expect UIRoot/Canvas/Common/MainCityPanel active
quit
"""
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "WARNING: ThreadSanitizer")
ENV = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")


def game(zarn, save, script, dt="0.016"):
    # One seed, as the journeys' own tests use (the summons' expectations hold for it).
    return [zarn, "--headless", "--fixed-dt", dt, "--seed", "1", "--save", save, "--script", script]


def profile_files(path):
    return [path + s for s in ("", "-wal", "-shm", "-journal") if os.path.exists(path + s)]


def copy_profile(source, target):
    for f in profile_files(source):
        shutil.copyfile(f, target + f[len(source):])


def read_values(path):
    """The profile's values by key (decoded JSON), or an error text."""
    try:
        db = sqlite3.connect("file:%s?mode=rw" % path, uri=True, timeout=10)
        try:
            check = db.execute("PRAGMA integrity_check").fetchall()
            if check != [("ok",)]:
                return None, "integrity check: %s" % check[:3]
            values = {}
            # No table yet: the file was made and the kill came before its first write.
            if db.execute("SELECT name FROM sqlite_master WHERE name='save_values'").fetchone():
                for key, _type, text in db.execute("SELECT key, type, value FROM save_values"):
                    values[key] = json.loads(text)
            kept = db.execute("SELECT count(*) FROM kept_aside").fetchone()[0] \
                if db.execute("SELECT name FROM sqlite_master WHERE name='kept_aside'").fetchone() else 0
            return (values, kept), None
        finally:
            db.close()
    except (sqlite3.Error, ValueError) as e:
        return None, "cannot read: %s" % e


def utc(text):
    return datetime.datetime.strptime(text, "%Y-%m-%d %H:%M:%S").replace(tzinfo=datetime.timezone.utc)


def items_total(values):
    return sum(stack["Number"] for stack in values.get("Item", []))


def trophy(values):
    """What a stage win pays, as the profile holds it."""
    items = sorted((stack["ItemId"], stack["Number"]) for stack in values.get("Item", []))
    return {"Exp": values.get("Exp", 0), "Level": values.get("Level", 1), "Item": items,
            "Equip": values.get("Equip")}


def mixes(values, reference, started, journey):
    """The ways the values mix two saves (empty when they do not)."""
    idle_only = journey == IDLE_CLAIM
    faults = []
    cards = [c["CardId"] for c in values.get("CardPackage", [])]
    marked = values.get("FirstRun") is True
    granted = GRANT_CARDS.issubset(cards)
    if marked != granted:
        faults.append("FirstRun mark %s but the first-run heroes %s" %
                      ("set" if marked else "missing", "there" if granted else "missing"))
    if not marked and (values.get("Item") or values.get("Equip")):
        faults.append("items or equipment without the FirstRun mark")
    for index in values.get("CardGroup", []):
        if index != -1 and not 0 <= index < len(cards):  # -1: an empty slot
            faults.append("formation index %d outside a bag of %d heroes" % (index, len(cards)))
    if idle_only and marked and "LastReceiveUtc" in values:
        claimed = utc(values["LastReceiveUtc"]) > started + datetime.timedelta(seconds=CLAIM_SHIFT_S)
        paid = (values.get("Exp", 0) > 0 or items_total(values) != reference["items"] or
                values.get("Equip") != reference["Equip"])
        if claimed != paid:
            faults.append("idle clock %s (%s) but the payment %s (exp %s, items %d, a grant %d)" %
                          ("restarted" if claimed else "not restarted", values["LastReceiveUtc"],
                           "landed" if paid else "missing", values.get("Exp"), items_total(values),
                           reference["items"]))
        if claimed and values.get("LayRewardNum") != 0:
            faults.append("paid, yet %s rolls still banked" % values.get("LayRewardNum"))
    if journey in BATTLES and marked:
        # Before the first save of the stage the game stands on the first one.
        stage = values.get("StageId", reference["first_stage"])
        expected = reference["trophies"].get(stage)
        held = trophy(values)
        if expected is None:
            faults.append("stage %s, which these journeys do not reach" % stage)
        elif held != expected:
            faults.append("stage %s with the trophies of another: exp %s, level %s, %d items, where that "
                          "stage holds exp %s, level %s, %d items" %
                          (stage, held["Exp"], held["Level"], items_total(values), expected["Exp"],
                           expected["Level"], sum(n for _, n in expected["Item"])))
    return faults


def run_to_end(zarn, save, script):
    start = time.monotonic()
    done = subprocess.run(game(zarn, save, script), env=ENV, capture_output=True, text=True,
                          cwd=os.path.dirname(save))
    return done, time.monotonic() - start


def one_kill(args, plan, index, journeys, reference):
    name, delay = plan
    script, base, _length = journeys[name]
    lane = os.path.join(args.work, "kill-%05d" % index)
    shutil.rmtree(lane, ignore_errors=True)
    os.makedirs(lane)
    save = os.path.join(lane, "profile.sqlite")
    if base is not None:
        copy_profile(base, save)
    where = "kill %d (%s after %.2f s)" % (index, name, delay)
    started = datetime.datetime.now(datetime.timezone.utc) - datetime.timedelta(seconds=2)
    proc = subprocess.Popen(game(args.zarn, save, script), env=ENV, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True, cwd=lane)
    try:
        proc.wait(timeout=delay)
        ended_alone = True
    except subprocess.TimeoutExpired:
        proc.send_signal(signal.SIGKILL)
        ended_alone = False
    err = proc.communicate()[1]
    faults = ["%s: sanitizer report:\n%s" % (where, err[-3000:])] if any(m in err for m in SANITIZER_MARKS) else []
    if not os.path.exists(save):
        if base is not None:
            faults.append("%s: the prepared profile went missing" % where)
        if not faults and not args.keep:
            shutil.rmtree(lane, ignore_errors=True)
        return faults, ended_alone, False
    got, error = read_values(save)
    if error:
        return faults + ["%s: %s" % (where, error)], ended_alone, True
    if base is not None and not got[0]:
        faults.append("%s: the prepared profile lost its values" % where)
    faults += ["%s: %s" % (where, f) for f in mixes(got[0], reference, started, name)]
    # The game loads what the kill left.
    load_script = os.path.join(lane, "load.zscript")
    with open(load_script, "w") as f:
        f.write(LOAD_SCRIPT)
    loaded = subprocess.run(game(args.zarn, save, load_script), env=ENV, capture_output=True,
                            text=True, cwd=lane)
    if loaded.returncode != 0:
        faults.append("%s: the game did not load the profile (exit %d): %s" %
                      (where, loaded.returncode, loaded.stderr[-2000:]))
    if any(m in loaded.stderr for m in SANITIZER_MARKS):
        faults.append("%s: sanitizer report while loading:\n%s" % (where, loaded.stderr[-3000:]))
    aside = [f for f in os.listdir(lane) if ".corrupt-" in f]
    if aside:
        faults.append("%s: the game moved the profile aside as damaged: %s" % (where, aside))
    after, error = read_values(save)
    if error:
        faults.append("%s: after loading: %s" % (where, error))
    else:
        if after[1] != 0:
            faults.append("%s: the game kept %d values aside" % (where, after[1]))
        faults += ["%s: after loading: %s" % (where, f)
                   for f in mixes(after[0], reference, started, name)]
    if not faults and not args.keep:
        shutil.rmtree(lane, ignore_errors=True)
    return faults, ended_alone, True


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("zarn")
    parser.add_argument("journeys")
    parser.add_argument("work")
    parser.add_argument("--kills", type=int, default=int(os.environ.get("ZARN_GAME_CRASH_KILLS", "200")))
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--seed", type=int, default=0x2A4E)
    parser.add_argument("--keep", action="store_true", help="keep the profiles of passing kills")
    args = parser.parse_args()
    # The runs start in their own folders.
    args.zarn = os.path.abspath(args.zarn)
    args.journeys = os.path.abspath(args.journeys)
    args.work = os.path.abspath(args.work)
    if args.kills <= 0 or args.jobs <= 0:
        print("check_game_kills: --kills and --jobs must be 1 or more", file=sys.stderr)
        return 2
    os.makedirs(args.work, exist_ok=True)

    # Every journey once to its end, the fresh ones first.
    names = sorted(n for n in os.listdir(args.journeys) if n.endswith(".zscript") and n not in LEFT_OUT)
    names.sort(key=lambda n: n in PREPARED)
    journeys = {}
    for name in names:
        script = os.path.join(args.journeys, name)
        base = None
        if name in PREPARED:
            if PREPARED[name] not in journeys:
                continue
            base = os.path.join(args.work, "end-" + PREPARED[name] + ".sqlite")
        save = os.path.join(args.work, "end-" + name + ".sqlite")
        for f in profile_files(save):
            os.remove(f)
        if base is not None:
            copy_profile(base, save)
        done, length = run_to_end(args.zarn, save, script)
        if done.returncode != 0:
            print("check_game_kills: %s fails without a kill (exit %d; a journey that needs another's "
                  "profile is listed in PREPARED):\n%s" % (name, done.returncode, done.stderr[-2000:]),
                  file=sys.stderr)
            return 1
        journeys[name] = (script, base, length)
    if "guide.zscript" not in journeys:
        print("check_game_kills: no guide journey to take a whole grant from", file=sys.stderr)
        return 1
    grant, error = read_values(os.path.join(args.work, "end-guide.zscript.sqlite"))
    if error:
        print("check_game_kills: %s" % error, file=sys.stderr)
        return 1
    reference = {"items": items_total(grant[0]), "Equip": grant[0].get("Equip"),
                 "first_stage": grant[0].get("StageId")}
    # The trophies by stage: none on the first stage, the first win's on the next.
    reference["trophies"] = {grant[0].get("StageId"): trophy(grant[0])}
    if FIRST_WIN in journeys:
        won, error = read_values(os.path.join(args.work, "end-" + FIRST_WIN + ".sqlite"))
        if error:
            print("check_game_kills: %s" % error, file=sys.stderr)
            return 1
        if won[0].get("StageId") in reference["trophies"]:
            print("check_game_kills: %s ends on the stage it started on" % FIRST_WIN, file=sys.stderr)
            return 1
        reference["trophies"][won[0].get("StageId")] = trophy(won[0])

    rng = random.Random(args.seed)
    order = sorted(journeys)
    plans = []
    for _ in range(args.kills):
        name = rng.choice(order)
        plans.append((name, rng.uniform(0.0, 1.2 * journeys[name][2])))
    started = time.monotonic()
    faults = []
    alone = 0
    missing = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(one_kill, args, plan, i, journeys, reference) for i, plan in enumerate(plans)]
        for future in futures:
            found, ended_alone, exists = future.result()
            faults += found
            alone += ended_alone
            missing += not exists
    seconds = time.monotonic() - started
    per_journey = {n: sum(1 for p in plans if p[0] == n) for n in order}
    print("[ kills ] %d kills in %.1f s (%d jobs): %d ended before the kill, %d before the profile was made; %s" %
          (args.kills, seconds, args.jobs, alone, missing,
           ", ".join("%s %d" % (n.replace(".zscript", ""), k) for n, k in per_journey.items())))
    for f in faults:
        print(f, file=sys.stderr)
    if faults:
        print("check_game_kills: %d faults (profiles kept in %s)" % (len(faults), args.work), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
