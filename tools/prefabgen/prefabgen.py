#!/usr/bin/env python3
"""Writes the placeholder templates (.prefab) of the shipped package.

The names come from core/AssetNames.h, so the templates cannot drift from the lists the start-up
asks for. Output is deterministic: running it twice gives the same bytes.

    python3 tools/prefabgen/prefabgen.py            # writes into assets/AssetRaw
    python3 tools/prefabgen/prefabgen.py --out DIR  # writes into DIR (a package's AssetRaw folder)
    python3 tools/prefabgen/prefabgen.py --check    # exit 1 if a file would change
"""

import argparse
import json
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
NAMES_HEADER = ROOT / "core" / "AssetNames.h"

UI_LAYER = 5


def read_names():
    text = NAMES_HEADER.read_text(encoding="utf-8")

    def macro(name):
        m = re.search(r"#define " + name + r"\(X\)((?:.*\\\n)*.*)\n", text)
        if not m:
            sys.exit(f"prefabgen: {name} not found in {NAMES_HEADER}")
        return re.findall(r"X\((\w+)\)", m.group(1))

    m = re.search(r"effect_prefabArr\{(.*?)\};", text, re.S)
    if not m:
        sys.exit(f"prefabgen: effect_prefabArr not found in {NAMES_HEADER}")
    effects = re.findall(r'"([^"]*)"', m.group(1))
    return macro("ZARN_HERO_NAMES"), macro("ZARN_DYNAMIC_SPAWN_NAMES"), effects


# ---- building blocks ----


def obj(name, children=(), components=(), active=True, layer=0, **transform):
    node = {"name": name}
    if not active:
        node["active"] = False
    if layer:
        node["layer"] = layer
    if transform:
        node["transform"] = transform
    if components:
        node["components"] = list(components)
    if children:
        node["children"] = list(children)
    return node


def ui(name, size=(100, 100), children=(), components=(), active=True, position=None):
    rect = {"size": list(size)}
    if position:
        rect["position"] = list(position)
    node = {"name": name, "layer": UI_LAYER, "rectTransform": rect}
    if not active:
        node["active"] = False
    if components:
        node["components"] = list(components)
    if children:
        node["children"] = list(children)
    return node


def comp(type_name, **fields):
    c = {"type": type_name}
    if fields:
        c["fields"] = fields
    return c


def image(sprite, color="#FFFFFF", **extra):
    return comp("Image", sprite=sprite, color=color, **extra)


def text(value, size=28, color="#FFFFFF", alignment=4):
    return comp("Text", text=value, fontSize=size, color=color, alignment=alignment)


# ---- templates by family ----


def hero_actor(hero):
    # Child 0 carries the skeletal figure once the runtime exists; until then an empty "Spine".
    return obj(hero, children=[obj("Spine"), obj("effRoot", position=[0, 1, 0])])


def hero_doll(hero):
    plate = ui(
        "Info",
        size=(160, 48),
        position=(0, -40, 0),
        children=[
            ui("Race", size=(40, 40), position=(-50, 0, 0), components=[image("zhongzu_1")]),
            ui("Level", size=(110, 40), position=(25, 0, 0), components=[text("Lv.1", size=26)]),
        ],
    )
    return ui(hero + "_DollUi", size=(200, 260), children=[ui("Spine", size=(200, 260)), plate])


def hero_portrait(hero):
    return ui(hero + "_LiHui", size=(600, 900), children=[ui("Spine", size=(600, 900))])


def effect(name):
    return obj(name, children=[obj("Spine")])


def points(name, count, x):
    return obj(name, children=[obj(f"Point_{i}", position=[x, 1.5 - i * 0.75, 0]) for i in range(count)])


def widget(name):
    if name in ("BattleRoom", "BattleRoad"):
        return obj(name, children=[points("CompanionPoints", 5, -3), points("EnemyPoints", 5, 3), obj("Bg")])
    if name.startswith("Effect_"):
        return effect(name)
    if name.startswith("Slot_"):
        return ui(
            name,
            size=(180, 180),
            components=[comp("Button")],
            children=[
                ui("Frame", size=(180, 180), components=[image("frame_white")]),
                ui("Text", size=(170, 40), position=(0, -70, 0), components=[text("")]),
            ],
        )
    if name.startswith("Icon_"):
        return ui(name, size=(96, 96), components=[image(name.lower())])
    if name.startswith("Slider_StatusBar"):
        fill = "#E04040" if name.endswith("_enemy") else "#40C040"
        return ui(
            name,
            size=(120, 14),
            components=[comp("Slider", minValue=0, maxValue=1, value=1, interactable=False)],
            children=[
                ui("Background", size=(120, 14), components=[image("", color="#202020")]),
                ui("Fill", size=(120, 14), components=[image("", color=fill, type=3, fillAmount=1)]),
            ],
        )
    if name == "ShowDamage":
        return ui(name, size=(300, 60), components=[text("0", size=40)])
    if name == "Tip_Bg":
        return ui(
            name,
            size=(600, 80),
            components=[image("", color="#000000B4"), comp("CanvasGroup", alpha=1)],
            children=[ui("Text", size=(580, 70), components=[text("", size=30)])],
        )
    if name == "Equip_Select_Bar":
        return ui(
            name,
            size=(900, 160),
            components=[image("bar"), comp("Button")],
            children=[ui("Text", size=(600, 60), components=[text("", size=30)])],
        )
    sys.exit(f"prefabgen: no template family for {name}")


def templates():
    heroes, dynamic, effects = read_names()
    out = {}
    for hero in heroes:
        out[f"Actor/{hero}.prefab"] = hero_actor(hero)
        out[f"Actor/Doll/{hero}_DollUi.prefab"] = hero_doll(hero)
        out[f"Actor/LiHui/{hero}_LiHui.prefab"] = hero_portrait(hero)
    for name in effects:
        out[f"Actor/Effect/{name}.prefab"] = effect(name)
    for name in dynamic:
        out[f"UI/Widget/{name}.prefab"] = widget(name)
    return out


def dump(value, indent=0):
    """JSON with two-space indentation; arrays of scalars stay on one line."""
    pad = "  " * (indent + 1)
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [f"{pad}{json.dumps(k, ensure_ascii=False)}: {dump(v, indent + 1)}" for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + "  " * indent + "}"
    if isinstance(value, list):
        if all(not isinstance(v, (dict, list)) for v in value):
            return "[" + ", ".join(json.dumps(v, ensure_ascii=False) for v in value) + "]"
        items = [pad + dump(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + "  " * indent + "]"
    return json.dumps(value, ensure_ascii=False)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", type=pathlib.Path, default=ROOT / "assets" / "AssetRaw")
    parser.add_argument("--check", action="store_true", help="report files that differ, write nothing")
    args = parser.parse_args()

    stems = {}
    differ = 0
    for rel, tree in sorted(templates().items()):
        stem = pathlib.PurePosixPath(rel).stem
        if stem in stems:
            sys.exit(f"prefabgen: asset name {stem} used by {stems[stem]} and {rel}")
        stems[stem] = rel
        data = dump(tree) + "\n"
        path = args.out / rel
        if args.check:
            if not path.exists() or path.read_text(encoding="utf-8") != data:
                print(f"prefabgen: {path} is out of date")
                differ += 1
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(data, encoding="utf-8")
    if args.check:
        return 1 if differ else 0
    print(f"prefabgen: wrote {len(stems)} templates into {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
