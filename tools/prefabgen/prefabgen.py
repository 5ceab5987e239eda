#!/usr/bin/env python3
"""Writes the templates (.prefab) of the shipped package, the skeleton data of its figures, the panel
templates and the game's scene (panels.py).

The names come from core/AssetNames.h, so the templates cannot drift from the lists the start-up
asks for; the heroes' data (careers, animation lengths, combatant values) from tools/herodata.py,
which the table generator reads too; the figures and their animations from figures.py. Output is
deterministic: running it twice gives the same bytes.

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
sys.path.insert(0, str(ROOT / "tools"))
sys.path.insert(0, str(ROOT / "tools" / "prefabgen"))

import figures  # noqa: E402
import herodata  # noqa: E402
import panels  # noqa: E402
import slots  # noqa: E402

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
    return macro("ZARN_HERO_NAMES"), macro("ZARN_DYNAMIC_SPAWN_NAMES"), effects, macro("ZARN_PANEL_NAMES")


# ---- building blocks ----


def obj(name, children=(), components=(), active=True, layer=0, tag=None, **transform):
    node = {"name": name}
    if not active:
        node["active"] = False
    if layer:
        node["layer"] = layer
    if tag:
        node["tag"] = tag
    if transform:
        node["transform"] = transform
    if components:
        node["components"] = list(components)
    if children:
        node["children"] = list(children)
    return node


def ui(name, size=(100, 100), children=(), components=(), active=True, position=None, scale=None, tag=None):
    rect = {"size": list(size)}
    if position:
        rect["position"] = list(position)
    if scale:
        rect["scale"] = list(scale)
    node = {"name": name, "layer": UI_LAYER, "rectTransform": rect}
    if tag:
        node["tag"] = tag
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


def text(value, role="body", color="#FFFFFF", alignment=4):
    """A text in one of the interface's text styles (panels.STYLES)."""
    return comp("Text", **panels.text_fields(role, text=value, color=color, alignment=alignment))


def figure(data, animation="idle", loop=True, unscaled=False, color=None, **more):
    fields = {"skeletonData": data, "loop": loop, "animationName": animation}
    if unscaled:
        fields["unscaledTime"] = True
    if color:
        fields["color"] = color
    fields.update(more)
    return comp("SkeletonAnimation", **fields)


def clip_controller(state, clip, length, curves, events=(), loop=False):
    """An animator with one state playing one clip; curves are (path, property, keys)."""
    c = {"name": clip, "length": length, "loop": loop,
         "curves": [{"path": path, "property": prop, "keys": [[figures.r4(t), figures.r4(v)] for t, v in keys]}
                    for path, prop, keys in curves]}
    if events:
        c["events"] = [{"time": t, "function": f} for t, f in events]
    return {"defaultState": state, "states": [{"name": state, "clip": c}]}


# ---- templates by family ----


HERO_INDEX = {h[0]: i for i, h in enumerate(herodata.HEROES)}


def figure_height(hero):
    return figures.HEIGHT * figures.LOOKS[hero]["size"]


def hero_actor(hero):
    """The battle actor: the figure under "Spine" (with its handler), the effect root at the feet,
    and the combatant values the battle's Character reads."""
    i = HERO_INDEX[hero]
    reach, speed, interval = herodata.combat_values(i)
    character = comp("Character", characterId=1001 + i, safeDistance=reach, moveSpeed=speed,
                     roundIntervalTime=interval, charAni="Spine", effRoot="effRoot")
    spine = obj("Spine", components=[figure(figures.hero_skeleton_name(hero)), comp("SkeletalAnimationHandler")])
    return obj(hero, components=[character], children=[spine, obj("effRoot")])


def hero_doll(hero):
    """The doll of the claw machine and the formation screen: child 0 the figure, child 1 the
    plate; the root carries the tag and the trigger area the claw feels."""
    plate = ui(
        "Info",
        size=(160, 48),
        position=(0, -40, 0),
        components=[image("white", "#000000A0", raycastTarget=False)],
        children=[
            ui("Race", size=(40, 40), position=(-50, 0, 0), components=[image("zhongzu_1")]),
            ui("Level", size=(110, 40), position=(25, 0, 0), components=[text("Lv.1", "slot")]),
        ],
    )
    s = figures.r4(min(140.0, 230.0 / figure_height(hero)))
    spine = ui("Spine", size=(200, 260), position=(0, -120, 0), scale=(s, s, 1),
               components=[figure(figures.hero_skeleton_name(hero)), comp("SkeletalAnimationHandler")])
    area = comp("TriggerArea2D", shape=0, size=[150, 220])
    return ui(hero + "_DollUi", size=(200, 260), tag="Doll", components=[area], children=[spine, plate])


def hero_portrait(hero):
    s = figures.r4(min(520.0, 820.0 / figure_height(hero)))
    spine = ui("Spine", size=(600, 900), position=(0, -430, 0), scale=(s, s, 1),
               components=[figure(figures.hero_skeleton_name(hero), unscaled=True), comp("SkeletalAnimationHandler")])
    return ui(hero + "_LiHui", size=(600, 900), children=[spine])


# Effects: (shape family, tint, life in seconds = the clip's length, scale at start and peak).
EFFECT_LOOKS = {
    "effect_ailier_atk_pre": ("slash", "#FF7A45", 0.5, 0.8, 1.2),
    "effect_ailier_skill_pre": ("burst", "#FF4D4D", 0.8, 0.6, 1.6),
    "effect_ailisi_skill_pre": ("ring", "#8C7CFF", 0.9, 0.5, 1.4),
    "effect_ailuola_atk_pre": ("arrow", "#FF9CCB", 0.45, 1.0, 1.1),
    "effect_ailuola_skill_pre": ("arrows", "#FFC0E0", 0.7, 0.9, 1.2),
    "effect_alading_atk_pre": ("slash", "#C58CFF", 0.5, 0.8, 1.2),
    "effect_alading_skill1_3_pre": ("slash", "#FFD54F", 0.6, 1.0, 1.6),
    "effect_alading_skill_1_pre": ("ring", "#FFD54F", 0.8, 0.6, 1.5),
    "effect_alading_skill_2_1_pre": ("smoke", "#5EE0D0", 1.0, 0.8, 1.5),
    "effect_alading_skill_2_3_pre": ("burst", "#4FC3F7", 0.8, 0.6, 1.8),
    "effect_alading_skill_3_pre": ("burst", "#FFA040", 0.8, 0.7, 1.9),
    "effect_alibaba_attack1_pre": ("arrow", "#C8A070", 0.45, 1.0, 1.1),
    "effect_alibaba_attack2_pre": ("arrows", "#D8B080", 0.5, 1.0, 1.1),
    "effect_alibaba_skill_pre": ("star", "#FFD700", 0.8, 0.6, 1.5),
    "effect_alibaba_skill_xuli_pre": ("orb", "#FFE066", 0.6, 0.4, 1.1),
    "effect_anyouling_attack_pre": ("claw", "#B08CFF", 0.4, 0.9, 1.2),
    "effect_beiergongzhu_skill_pre": ("petals", "#FF80AB", 0.8, 0.6, 1.4),
    "effect_change_attack_pre": ("orb", "#E0F0FF", 0.5, 0.6, 1.1),
    "effect_duwaipo_skill_pre": ("smoke", "#9CCC65", 1.0, 0.8, 1.6),
    "effect_geerda_attack_pre": ("snowflake", "#B3E5FC", 0.5, 0.6, 1.0),
    "effect_geerda_skill_pre Variant": ("snowflake", "#4DD0E1", 0.8, 0.8, 1.7),
    "effect_geerda_skill_pre": ("snowflake", "#E1F5FE", 0.8, 0.7, 1.5),
    "effect_xianjing_yanwu_pre": ("smoke", "#B0BEC5", 1.0, 0.7, 1.4),
}


def effect(name):
    """A skill or attack effect: its animator's clip grows and fades the shape over the effect's
    life, after which RecycleObj gives it back."""
    family, tint, life, s0, s1 = EFFECT_LOOKS[name]
    controller = clip_controller("Play", name, life, [
        ("Spine", "scale", [(0, s0), (life * 0.35, s1), (life, s1 * 1.05)]),
        ("Spine", "alpha", [(0, 0.2), (life * 0.12, 1), (life * 0.6, 1), (life, 0)]),
    ])
    spine = obj("Spine", components=[figure(figures.fx_skeleton_name(family), animation="play", color=tint)])
    return obj(name, components=[comp("Animator", controller=controller), comp("RecycleObj")], children=[spine])


# Interface effects of the summon screen: a reveal burst by quality and a breathing glow.
UI_EFFECTS = {
    "Effect_ShowCard_1": ("burst", "#96FF45"),
    "Effect_ShowCard_2": ("burst", "#32FFFF"),
    "Effect_ShowCard_3": ("star", "#FF79FA"),
    "Effect_Breathe": ("orb", "#FFE9A0"),
}


def ui_effect(name):
    family, tint = UI_EFFECTS[name]
    breathe = name == "Effect_Breathe"
    curves = [("Spine", "scale", [(0, 260), (0.5, 320), (1, 260)] if breathe else [(0, 120), (0.25, 340), (1, 300)]),
              ("Spine", "alpha", [(0, 0.6), (0.5, 1), (1, 0.6)] if breathe else [(0, 1), (0.6, 1), (1, 0.5)])]
    controller = clip_controller("Show", name.lower(), 1.0, curves, loop=True)
    spine = ui("Spine", size=(300, 300), components=[figure(figures.fx_skeleton_name(family), animation="play",
                                                            unscaled=True, color=tint)])
    return ui(name, size=(300, 300), components=[comp("Animator", controller=controller, unscaledTime=True)],
              children=[spine])


def tip():
    """A tip: child 0 the framed version (its child 0 the text), child 1 the bare text. It rises
    and fades on real time; the clip's last moment calls the relay, which ends the tip."""
    life = 1.6
    controller = clip_controller("Show", "tip_show", life, [
        ("", "position.y", [(0, 0), (0.3, 40), (life, 90)]),
        ("", "alpha", [(0, 0), (0.15, 1), (1.2, 1), (life, 0)]),
    ], events=[(life, "OnTriggerEvt")])
    framed = ui("Bg", size=(600, 80), components=[image("", color="#000000B4")],
                children=[ui("Text", size=(580, 70), components=[text("", "body")])])
    bare = ui("Text", size=(600, 80), components=[text("", "body")], active=False)
    return ui("Tip_Bg", size=(600, 80), children=[framed, bare],
              components=[comp("CanvasGroup", alpha=1), comp("Animator", controller=controller, unscaledTime=True),
                          comp("AnimationEvent")])


def points(name, count, x):
    return obj(name, children=[obj(f"Point_{i}", position=[x, 1.5 - i * 0.75, 0]) for i in range(count)])


def battle_room():
    """The stage battlefield on a portrait screen: five companion points on the left and five enemy
    points on the right, in two staggered columns (front x 1.6, back x 2.3 from the middle) so that
    figures on neighbouring points do not cover each other; the sides start 3.2 units apart."""
    rows = [(1.6, 1.4), (2.3, 0.7), (1.6, 0.0), (2.3, -0.7), (1.6, -1.4)]

    def side(name, sign):
        return obj(name, children=[obj(f"Point_{i}", position=[sign * x, y, 0]) for i, (x, y) in enumerate(rows)])

    room = comp("BattleRoom", companionTrans="CompanionPoints", enemyTrans="EnemyPoints", bgQuadMesh="Bg")
    return obj("BattleRoom", components=[room],
               children=[side("CompanionPoints", -1), side("EnemyPoints", 1), obj("Bg", position=[0, 0, 1])])


def battle_road():
    """The idle road on the stage page (layer 0, drawn by the interface camera over the page's road
    picture at the foot of the screen): five companion points on the left and five enemy points on
    the right in staggered columns. The roots stand at x 0; between waves they step 2.5 units
    apart and march back."""
    rows = [(1.5, 0.6), (2.3, 0.3), (1.5, 0.0), (2.3, -0.3), (1.5, -0.6)]

    def side(name, sign):
        return obj(name, children=[obj(f"Point_{i}", position=[sign * x, y, 0]) for i, (x, y) in enumerate(rows)])

    road = comp("BattleRoad", companionTrans="CompanionPoints", enemyTrans="EnemyPoints")
    return obj("BattleRoad", position=[0, -7.7, 0], components=[road],
               children=[side("CompanionPoints", -1), side("EnemyPoints", 1), obj("Bg", position=[0, 0, 1])])


# The claw machine (the lower part of the battle screen, canvas units, y up). Dolls start at
# Consts.OriDollPos (-659, -740) under "Dolls" and ride right on the belt; the claw swings at
# y -200 and its drop takes the tip 470 units down, into the dolls' trigger boxes. The gauge with
# its cells sits above the claw's swing on the left, the catch button right of it (both outside
# the claw's path, so they change nothing of a drop).
CLAW_DROP = 470
CLAW_DOWN, CLAW_CYCLE = 0.8, 2.0


def claw_controller():
    idle = {"name": "claw_idle", "length": 1.0, "loop": True,
            "curves": [{"path": "Tip", "property": "position.y", "keys": [[0, 0], [0.5, -6], [1, 0]]}]}
    drop = {"name": "claw_drop", "length": CLAW_CYCLE, "loop": False,
            "curves": [{"path": "Tip", "property": "position.y",
                        "keys": [[0, 0], [CLAW_DOWN, -CLAW_DROP], [CLAW_CYCLE, 0]]},
                       {"path": "Rope", "property": "scale.y",
                        "keys": [[0, 1], [CLAW_DOWN, 1 + CLAW_DROP / 100], [CLAW_CYCLE, 1]]}],
            "events": [{"time": CLAW_DOWN, "function": "OnCatchReturn"},
                       {"time": CLAW_CYCLE, "function": "OnCatchEnd"}]}
    return {"defaultState": "CatchIdleAni",
            "parameters": [{"name": "Catch", "type": "trigger"}],
            "states": [{"name": "CatchIdleAni", "clip": idle}, {"name": "CatchDownAni", "clip": drop}],
            "transitions": [{"from": "CatchIdleAni", "to": "CatchDownAni", "trigger": "Catch"},
                            {"from": "CatchDownAni", "to": "CatchIdleAni", "exitTime": 1}]}


def energy_cell_controller():
    glow = {"name": "cell_fill", "length": 0.4, "loop": False,
            "curves": [{"path": "", "property": "scale", "keys": [[0, 1], [0.2, 1.3], [0.4, 1]]}]}
    return {"defaultState": "Empty", "parameters": [{"name": "Trigger", "type": "trigger"}],
            "states": [{"name": "Empty"}, {"name": "Fill", "clip": glow}],
            "transitions": [{"from": "*", "to": "Fill", "trigger": "Trigger"}]}


def doll_machine():
    """The claw machine's screen object: the belt, the dolls' root, the claw with its tip's trigger
    area, where delivered dolls go, the energy gauge with five cells and the catch button.
    The running speeds are the preset ones (StopGrapple(false) would set the same)."""
    grapple = comp("Grapple", direction=1, grappleSpeed=120, grappleLength=300, trackSpeed=60, trackLength=100,
                   btnCatch="btnCatch", imgEnergy="Energy", catchAni="Claw", trigger2d="Claw/Tip",
                   outPosition="OutPosition", trackTrans="Track", dollsRoot="Dolls")
    claw = ui("Claw", size=(120, 120), position=(0, -200, 0),
              components=[comp("Animator", controller=claw_controller()), comp("CatchAniEvent")],
              children=[ui("Rope", size=(12, 100), position=(0, 50, 0), components=[image("", color="#C0C0C0")]),
                        ui("Tip", size=(80, 60), components=[image("claw_tip"),
                                                             comp("TriggerArea2D", shape=0, size=[80, 60]),
                                                             comp("Trigger2d")])])
    cells = [ui(f"Cell_{i}", size=(70, 36), position=(-140 + 70 * i, 0, 0),
                components=[image("energy_cell"), comp("Animator", controller=energy_cell_controller())])
             for i in range(5)]
    energy = ui("Energy", size=(360, 40), position=(-330, -330, 0),
                components=[image("energy_bar", color="#40C0FF", type=3, fillAmount=0.4)], children=cells)
    button = ui("btnCatch", size=(170, 150), position=(448, -560, 0),
                components=[image("btn_catch"), comp("Button")],
                children=[ui("Text", size=(160, 70), components=[text("Catch", "button"),
                                                                 comp("LocalText", key="k_btn_catch")])])
    # Shown for a moment when a press cannot pay: the claw still drops, and a doll it grabs falls.
    notice = ui("NoEnergy", size=(600, 56), position=(150, -330, 0), active=False,
                components=[image("", color="#000000B0", raycastTarget=False),
                            comp("Text", **panels.text_fields("body", text="", color="#FF8A7A", alignment=4, raycastTarget=False)),
                            comp("LocalText", key="k_label_no_energy")])
    screen = comp("DollMachinePanel", panelType=1, btnCatch="btnCatch", imgEnergy="Energy", txtNoEnergy="NoEnergy")
    return ui("DollMachinePanel", size=(1080, 1920), components=[screen, grapple], children=[
        # The machine's cabinet, under everything else of it.
        ui("Cabinet", size=(1080, 680), position=(0, -620, 0),
           components=[image("", color="#141A28E0", raycastTarget=False)]),
        ui("Track", size=(1280, 60), position=(0, -880, 0), components=[image("belt", color="#505050")]),
        ui("Dolls", size=(10, 10)),
        claw,
        # Its x is reduced by the screen width when the machine starts: 1540 - 1080 = 460.
        ui("OutPosition", size=(10, 10), position=(1540, -200, 0)),
        energy,
        button,
        notice,
    ])


# ---- the battle screen's pieces: a fighter's bar and a damage number ----

# Where a bar stands above its fighter's feet (canvas units; the fighters are about 2.4 world units
# = 240 canvas units tall).
BAR_RISE = 250


def status_bar(name):
    """A fighter's bar: health above energy. Its animator fades it in and out on the bool "Show"
    and blinks it on the trigger "Flicker" (health at zero)."""
    fill = "#E04040" if name.endswith("_enemy") else "#40C040"

    def fill_slider(child, y, height, color, value):
        return ui(child, size=(120, height), position=(0, y, 0),
                  components=[image("", color="#202020", raycastTarget=False),
                              comp("Slider", minValue=0, maxValue=1, value=value, interactable=False,
                                   fillRect="Fill")],
                  children=[ui("Fill", size=(0, 0), components=[image("", color=color, raycastTarget=False)])])

    def fade(clip, keys, length):
        return {"name": clip, "length": length, "loop": False,
                "curves": [{"path": "", "property": "alpha", "keys": keys}]}

    controller = {
        "defaultState": "Shown",
        "parameters": [{"name": "Show", "type": "bool", "default": True}, {"name": "Flicker", "type": "trigger"}],
        "states": [{"name": "Shown", "clip": fade("bar_shown", [[0, 1], [0.1, 1]], 0.1)},
                   {"name": "Hidden", "clip": fade("bar_hidden", [[0, 0], [0.1, 0]], 0.1)},
                   {"name": "Flicker",
                    "clip": fade("bar_flicker", [[0, 1], [0.1, 0.2], [0.2, 1], [0.3, 0.2], [0.4, 1]], 0.4)}],
        "transitions": [{"from": "*", "to": "Flicker", "trigger": "Flicker"},
                        {"from": "Flicker", "to": "Shown", "exitTime": 1},
                        {"from": "Shown", "to": "Hidden", "conditions": [{"bool": "Show", "value": False}]},
                        {"from": "Hidden", "to": "Shown", "conditions": [{"bool": "Show", "value": True}]}]}
    return ui(name, size=(10, 10),
              components=[comp("CanvasGroup"), comp("Animator", controller=controller),
                          comp("StatusBar", hpSlider="Bars/Hp", energySlider="Bars/Energy", showAni="")],
              children=[ui("Bars", size=(124, 28), position=(0, BAR_RISE, 0),
                           components=[image("", color="#000000A0", raycastTarget=False)],
                           children=[fill_slider("Hp", 5, 14, fill, 1),
                                     fill_slider("Energy", -8, 8, "#40A8FF", 0)])])


def show_damage():
    """A damage number of digit sprites: it rises and fades in 0.8 s, then gives itself back
    (the clip's event "OnShowEnd")."""
    clip = {"name": "dmg_rise", "length": 0.8, "loop": False,
            "curves": [{"path": "Text", "property": "position.y", "keys": [[0, BAR_RISE - 30], [0.8, BAR_RISE + 60]]},
                       {"path": "", "property": "alpha", "keys": [[0, 1], [0.45, 1], [0.8, 0]]}],
            "events": [{"time": 0.8, "function": "OnShowEnd"}]}
    controller = {"defaultState": "Rise", "states": [{"name": "Rise", "clip": clip}]}
    number = comp("Text", text="", fontSize=40, color="#FFFFFF", alignment=4, raycastTarget=False)
    return ui("ShowDamage", size=(10, 10),
              components=[comp("CanvasGroup"), comp("Animator", controller=controller),
                          comp("ShowDamage", dmgText="Text")],
              children=[ui("Text", size=(400, 60), position=(0, BAR_RISE - 30, 0), components=[number])])


def widget(name):
    if name == "BattleRoom":
        return battle_room()
    if name == "BattleRoad":
        return battle_road()
    if name.startswith("Effect_"):
        return ui_effect(name)
    if name.startswith("Slot_"):
        tree = slots.slot(name)
        if tree is None:
            sys.exit(f"prefabgen: no slot template for {name}")
        return tree
    if name.startswith("Icon_CurLvMarker"):
        # A ring around the current stage's icon.
        return ui(name, size=(124, 124), components=[image(name.lower())])
    if name.startswith("Icon_Stage"):
        # The stage's "chapter-stage" number under the icon (the stage page writes it).
        return ui(name, size=(96, 96), components=[image(name.lower())],
                  children=[ui("txtNum", size=(160, 44), position=(0, -86, 0),
                               components=[text("", "number")])])
    if name.startswith("Icon_"):
        return ui(name, size=(96, 96), components=[image(name.lower())])
    if name.startswith("Slider_StatusBar"):
        return status_bar(name)
    if name == "ShowDamage":
        return show_damage()
    if name == "Tip_Bg":
        return tip()
    if name == "Equip_Select_Bar":
        return panels.popup_equip_select_bar()
    sys.exit(f"prefabgen: no template family for {name}")


def templates():
    heroes, dynamic, effects, panel_names = read_names()
    if heroes != [h[0] for h in herodata.HEROES] or effects != herodata.EFFECTS:
        sys.exit("prefabgen: tools/herodata.py lists other heroes or effects than core/AssetNames.h")
    out = {}
    for i, hero in enumerate(heroes):
        out[f"Actor/Skeleton/{figures.hero_skeleton_name(hero)}.json"] = figures.figure_data(i)
        out[f"Actor/{hero}.prefab"] = hero_actor(hero)
        out[f"Actor/Doll/{hero}_DollUi.prefab"] = hero_doll(hero)
        out[f"Actor/LiHui/{hero}_LiHui.prefab"] = hero_portrait(hero)
    for family in sorted(figures.FX_FAMILIES):
        out[f"Actor/Effect/Skeleton/{figures.fx_skeleton_name(family)}.json"] = figures.fx_data(family)
    for name in effects:
        out[f"Actor/Effect/{name}.prefab"] = effect(name)
    for name in dynamic:
        out[f"UI/Widget/{name}.prefab"] = widget(name)
    # The claw machine's screen is a panel of its own (a frame carrying the machine).
    out.update(panels.templates(panel_names, {"DollMachinePanel": doll_machine()}))
    return out


def dump(value, indent=0, flat_objects=False):
    """JSON with two-space indentation; arrays of scalars stay on one line, and with flat_objects
    so do objects of scalars (the key frames of skeleton files)."""
    pad = "  " * (indent + 1)
    if isinstance(value, dict):
        if not value:
            return "{}"
        if flat_objects and all(not isinstance(v, (dict, list)) for v in value.values()):
            return json.dumps(value, ensure_ascii=False)
        items = [f"{pad}{json.dumps(k, ensure_ascii=False)}: {dump(v, indent + 1, flat_objects)}"
                 for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + "  " * indent + "}"
    if isinstance(value, list):
        if all(not isinstance(v, (dict, list)) for v in value):
            return "[" + ", ".join(json.dumps(v, ensure_ascii=False) for v in value) + "]"
        items = [pad + dump(v, indent + 1, flat_objects) for v in value]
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
        data = dump(tree, flat_objects=rel.endswith(".json")) + "\n"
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
    print(f"prefabgen: wrote {len(stems)} templates and skeletons into {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
