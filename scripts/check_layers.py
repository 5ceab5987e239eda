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

Inside engine/ the folders have ranks of their own, bottom up (ENGINE_RANK): the base (the files
of engine/ itself: objects, transforms, cameras, geometry), assets, anim, physics, render, text,
ui, platform, and kit (the one place that registers every engine component). A file includes
headers of its own engine folder or of lower ranks; the few includes that still run up are listed
in KNOWN_UPWARD with the reason, and an entry whose include is gone must be removed.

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
ENGINE_INCLUDE = re.compile(r'^\s*#\s*include\s+"(engine/[^"]+)"')

# "" is the base: the files of engine/ itself.
ENGINE_RANK = {
    "": 0, "assets": 1, "anim": 2, "physics": 3, "render": 4, "text": 5, "ui": 6,
    "platform": 7, "kit": 8,
}
# (file, included header): why it still runs up.
KNOWN_UPWARD = {
    ("engine/render/Renderer.h", "engine/text/TextSystem.h"):
        "the renderer owns its world's text system, whose glyphs share the renderer's atlas; "
        "text itself draws into render's bitmaps and atlas, so ending this means parting the "
        "frame's composer (Renderer) from the raster parts of render",
    ("engine/ui/EventSystem.cpp", "engine/platform/Input.h"):
        "the process-wide input state lives beside the platform's drivers; it belongs in the base "
        "with the clock",
    ("engine/ui/InputField.cpp", "engine/platform/Input.h"):
        "the same input state (typed text, the key repeat)",
}
SOURCE_EXT = (".h", ".hpp", ".cpp", ".cc", ".inc")


def allowed(own: str, other: str) -> bool:
    if own == other:
        return True
    if RANK[own] == RANK[other]:
        return False  # siblings of one rank meet only through a lower layer
    return RANK[other] < RANK[own]


def engine_folder(rel_path: str) -> str:
    """The engine folder of a path under engine/ ("" for the base)."""
    parts = rel_path.split("/")
    return parts[1] if len(parts) > 2 else ""


def check_engine(root: str) -> list[str]:
    problems = []
    seen = set()
    top = os.path.join(root, "engine")
    for folder, dirs, files in os.walk(top):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_EXT):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            own = engine_folder(rel)
            if own not in ENGINE_RANK:
                problems.append(f"{rel}: engine folder '{own}' has no rank; give it one in ENGINE_RANK")
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = ENGINE_INCLUDE.match(line)
                    if not m:
                        continue
                    other = engine_folder(m.group(1))
                    if other in ENGINE_RANK and (other == own or ENGINE_RANK[other] < ENGINE_RANK[own]):
                        continue
                    if (rel, m.group(1)) in KNOWN_UPWARD:
                        seen.add((rel, m.group(1)))
                        continue
                    problems.append(f"{rel}:{number}: engine folder '{own or 'base'}' (rank {ENGINE_RANK[own]}) "
                                    f"includes '{m.group(1)}' of '{other or 'base'}' "
                                    f"(rank {ENGINE_RANK.get(other, '?')})")
    for (rel, header) in sorted(KNOWN_UPWARD):
        if os.path.isfile(os.path.join(root, rel)) and (rel, header) not in seen:
            problems.append(f"{rel}: no longer includes '{header}'; remove it from KNOWN_UPWARD")
    return problems


def check(root: str) -> list[str]:
    problems = check_engine(root)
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
        print(f"{len(problems)} include(s) point to a layer above or beside their own (or to a "
              "higher engine folder); move the code down or reach it through api/")
        return 1
    print("layers: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
