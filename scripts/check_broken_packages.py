#!/usr/bin/env python3
"""One judgement of a package: zarn-validate and the game agree on broken copies of the package.

usage: check_broken_packages.py ZARN ZARN_VALIDATE ZARN_PACK ASSETS WORK [--case NAME]... [--list]

Each case makes one small change to a copy of the shipped package (ASSETS) and runs both programs on
it. A refusal: zarn-validate fails (1, rule violations, or 2, an unusable package) and the game,
headless, stops its start-up with exit code 1; the game's reason is one of the validator's lines,
word for word, and matches the case's pattern. A warning: both pass (exit 0) and both print the same
warning line. Without --case every case runs.
"""

import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import zlib

STOP = "zarn: the start-up stopped: "
MORE = re.compile(r" \(and \d+ more; zarn-validate lists them\)$")


def configs(pkg):
    return os.path.join(pkg, "AssetRaw", "Configs")


def replace_once(path, old, new):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if old not in text:
        raise SystemExit("%s: %r not found (the shipped package changed?)" % (path, old))
    with open(path, "w", encoding="utf-8") as f:
        f.write(text.replace(old, new, 1))


def table(name):
    return lambda pkg: os.path.join(configs(pkg), name + ".json")


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def huge_png(side):
    # A whole, valid one-bit grey image: small on disk, side * side pixels decoded.
    row = b"\0" * (1 + (side + 7) // 8)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 1, 0, 0, 0, 0)) +
            png_chunk(b"IDAT", zlib.compress(row * side, 9)) + png_chunk(b"IEND", b""))


# ---- the changes ----------------------------------------------------------------------------

def no_scene(pkg):
    os.remove(os.path.join(pkg, "AssetRaw", "Scene", "GameScene.scene"))


def no_interface_root(pkg):
    path = os.path.join(pkg, "AssetRaw", "Scene", "GameScene.scene")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    renamed = text.replace('"name": "UIRoot"', '"name": "UIRootGone"', 1)
    if renamed == text:
        renamed = text.replace('"name":"UIRoot"', '"name":"UIRootGone"', 1)
    if renamed == text:
        raise SystemExit("GameScene.scene: no object named UIRoot to rename")
    with open(path, "w", encoding="utf-8") as f:
        f.write(renamed)


def no_hero_skeletons(pkg):
    folder = os.path.join(pkg, "AssetRaw", "Actor", "Skeleton")
    for name in os.listdir(folder):
        if name.endswith("_Skeleton.json"):
            os.remove(os.path.join(folder, name))


def huge_sprite_sheet(pkg):
    folder = os.path.join(pkg, "AssetRaw", "UI", "Sheet")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "huge_sheet.png"), "wb") as f:
        f.write(huge_png(20000))
    with open(os.path.join(folder, "huge_sheet.sheet.json"), "w", encoding="utf-8") as f:
        f.write('{"frames": [{"name": "huge_0", "rect": [0, 0, 20000, 20000]}]}\n')


def broken_skeleton(pkg):
    # The first animation loses its length: the skeleton reader refuses the file.
    path = os.path.join(pkg, "AssetRaw", "Actor", "Skeleton", "Ailier_Skeleton.json")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    broken = re.sub(r'"duration"\s*:\s*[0-9.eE+-]+\s*,?', "", text, count=1)
    if broken == text:
        raise SystemExit("Ailier_Skeleton.json: no duration to remove")
    with open(path, "w", encoding="utf-8") as f:
        f.write(broken)


def installed_copy(change):
    """The package installed by zarn-pack, then one file changed behind its manifest."""
    def make(pkg, tools):
        source = pkg + ".src"
        os.rename(pkg, source)
        subprocess.run([tools["pack"], source, pkg], check=True, stdout=subprocess.DEVNULL)
        shutil.rmtree(source)
        change(pkg)
    make.installed = True
    return make


def first_table_file(pkg, stem):
    for root, _, files in os.walk(pkg):
        for name in files:
            if name == stem + ".json":
                return os.path.join(root, name)
    raise SystemExit("%s.json not found in the installed copy" % stem)


def edit(path_of, old, new):
    return lambda pkg: replace_once(path_of(pkg), old, new)


SKILL_DATA = table("allSkillData")

# name: (kind, change, pattern of the message both print)
CASES = {
    "no_scene": ("refuse", no_scene, r"^GameScene\.scene: .*: the package has no scene GameScene$"),
    "scene_without_interface_root": (
        "refuse", no_interface_root, r"^GameScene\.scene: the scene has no interface root UIRoot"),
    "no_hero_skeletons": (
        "refuse", no_hero_skeletons, r"^[A-Za-z]+_Skeleton: missing: the game cannot show the hero "),
    "huge_sprite_sheet": (
        "refuse", huge_sprite_sheet, r"^huge_sheet\.png: not a readable image \(.*20000"),
    "dangling_wave": (
        "refuse", edit(table("mainstage_tbmainstage"), '"wave2":10012', '"wave2":99999'),
        r"^mainstage_tbmainstage: .*wave2.*99999"),
    "hit_points_zero": (
        "refuse", edit(table("card_tbcard"), '"hp":10500', '"hp":0'), r"^card_tbcard: .*hp"),
    "broken_skeleton": ("refuse", broken_skeleton, r"Ailier_Skeleton"),
    "manifest_hash_mismatch": (
        "refuse",
        installed_copy(lambda pkg: replace_once(first_table_file(pkg, "item_tbitem"), '"overlay":99', '"overlay":98')),
        r"^item_tbitem: .*SHA-256"),
    "stack_limit_minus_one": (
        "refuse", edit(table("item_tbitem"), '"overlay":99', '"overlay":-1'), r"^item_tbitem: .*overlay"),
    "skill_events_unreadable": (
        "refuse", edit(SKILL_DATA, '"timeStamp":', '"timeStamp":"late","was":'),
        r"^allSkillData: .*timeStamp.*expected a number"),
    "skill_events_of_no_hero": (
        "warn", edit(SKILL_DATA, "{", '{"Nobody":{"charaNam":"Nobody","AniEvtArr":{}},'),
        r"^allSkillData: Nobody: the game has no such hero"),
}


def run(cmd, env=None):
    done = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env, timeout=600)
    return done.returncode, done.stdout.decode("utf-8", "replace")


def check(name, tools, assets, work):
    kind, change, pattern = CASES[name]
    folder = os.path.join(work, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    pkg = os.path.join(folder, "package")
    shutil.copytree(assets, pkg)
    if getattr(change, "installed", False):
        change(pkg, tools)
    else:
        change(pkg)

    vcode, vout = run([tools["validate"], pkg])
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    gcode, gout = run([tools["zarn"], "--headless", "--fixed-dt", "0.016", "--frames", "90", "--package", pkg,
                       "--save", os.path.join(folder, "profile.sqlite")], env)
    faults = []
    if kind == "refuse":
        if vcode not in (1, 2):
            faults.append("zarn-validate exits %d, expected 1 or 2" % vcode)
        if gcode != 1:
            faults.append("the game exits %d, expected 1" % gcode)
        stops = [line[len(STOP):] for line in gout.splitlines() if line.startswith(STOP)]
        if len(stops) != 1:
            faults.append("the game names %d reasons for stopping, expected one" % len(stops))
        else:
            reason = MORE.sub("", stops[0])
            if not re.search(pattern, reason):
                faults.append("the game's reason %r does not match %r" % (reason, pattern))
            said = {line[len("VIOLATION "):] for line in vout.splitlines() if line.startswith("VIOLATION ")}
            said |= {line[len("zarn-validate: "):] for line in vout.splitlines() if line.startswith("zarn-validate: ")}
            if reason not in said:
                faults.append("zarn-validate does not say what the game says: %r" % reason)
    else:
        if vcode != 0:
            faults.append("zarn-validate exits %d, expected 0 (a warning passes)" % vcode)
        if gcode != 0:
            faults.append("the game exits %d, expected 0 (it plays on)" % gcode)
        warned = [line[len("WARNING "):] for line in vout.splitlines() if line.startswith("WARNING ")]
        matching = [w for w in warned if re.search(pattern, w)]
        if not matching:
            faults.append("zarn-validate prints no warning matching %r" % pattern)
        for w in matching:
            if ("WARNING " + w) not in gout:
                faults.append("the game does not warn %r" % w)
        if "start-up stopped" in gout or "zarn: stopped after 90 frames" not in gout:
            faults.append("the game did not play its 90 frames")
    if faults:
        print("%s: FAILED" % name)
        for f in faults:
            print("  " + f)
        print("--- zarn-validate (exit %d)\n%s--- zarn (exit %d)\n%s" % (vcode, vout[-4000:], gcode, gout[-4000:]))
        return False
    print("%s: ok (%s): %s" % (name, kind, reason if kind == "refuse" else "; ".join(matching)))
    shutil.rmtree(folder, ignore_errors=True)
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("zarn")
    parser.add_argument("validate")
    parser.add_argument("pack")
    parser.add_argument("assets")
    parser.add_argument("work")
    parser.add_argument("--case", action="append", default=[])
    args = parser.parse_args()
    names = args.case or list(CASES)
    unknown = [n for n in names if n not in CASES]
    if unknown:
        print("unknown case: " + ", ".join(unknown), file=sys.stderr)
        return 2
    tools = {"zarn": args.zarn, "validate": args.validate, "pack": args.pack}
    results = [check(n, tools, args.assets, args.work) for n in names]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
