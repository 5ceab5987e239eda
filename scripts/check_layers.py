#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own.

Layers, bottom up (the README's table):
  engine, framework     independent bases: neither includes the other
  core, util, config    the game's base, in that order
  api                   interfaces, events, commands
  data, systems, battle, idle, ui
                        the game folders: they meet only through api, never include each other
  boot, editor          the composition root; the skill-event editor's document and state
  app, tools            executables and tools

Usage: check_layers.py [ROOT]   (ROOT defaults to the repository root)
Exit code 0 when every include points down or sideways within a folder, 1 otherwise.
"""
import os
import re
import sys

RANK = {
    "engine": 0, "framework": 0,
    "core": 1, "util": 2, "config": 3, "api": 4,
    "data": 5, "systems": 5, "battle": 5, "idle": 5, "ui": 5,
    "boot": 6, "editor": 6,
    "app": 7, "tools": 7,
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z_]+)/')
SOURCE_EXT = (".h", ".hpp", ".cpp", ".cc", ".inc")


def allowed(own: str, other: str) -> bool:
    if own == other:
        return True
    if RANK[own] == RANK[other]:
        return False  # siblings of one rank meet only through a lower layer
    return RANK[other] < RANK[own]


def check(root: str) -> list[str]:
    problems = []
    for layer in sorted(RANK):
        top = os.path.join(root, layer)
        if not os.path.isdir(top):
            continue
        for folder, _, files in os.walk(top):
            for name in sorted(files):
                if not name.endswith(SOURCE_EXT):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m or m.group(1) not in RANK:
                            continue
                        other = m.group(1)
                        if not allowed(layer, other):
                            rel = os.path.relpath(path, root)
                            problems.append(f"{rel}:{number}: layer '{layer}' includes "
                                            f"'{line.strip()}' of layer '{other}'")
    return problems


def main() -> int:
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    problems = check(os.path.abspath(root))
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) point to a layer above or beside their own; "
              "move the code down or reach it through api/")
        return 1
    print("layers: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
