"""Skeleton data of the hero figures and the effect shapes (engine/anim/SkeletonData.h has the
format). Imported by prefabgen, which writes them with the templates that use them.

Sections: 1. units and helpers  2. the look of each hero  3. building a figure  4. the animations
by career  5. effect shapes.

A figure stands on y = 0 and faces +x. Limbs hang along -y from their joint with rotation 0; a
positive angle swings a limb forward (counter-clockwise), a negative angle on the torso leans it
forward. Animation rotations are added to the setup pose, so each career's resting pose lives in
the bones and every animation moves around it.
"""

import math

import herodata as hd

# ---------------------------------------------------------------------------------------------
# 1. Units and helpers.
# ---------------------------------------------------------------------------------------------

HEIGHT = 1.45  # world units of a normal figure, feet to crown


def r4(v):
    return round(float(v), 4) + 0.0  # + 0.0 turns -0.0 into 0.0


def pts(points):
    return [[r4(x), r4(y)] for x, y in points]


def box(w, h, cx=0.0, cy=0.0, radius=None, color="#FFFFFF", order=0):
    s = {"type": "roundedBox", "width": r4(w), "height": r4(h), "color": color, "order": order}
    if cx:
        s["x"] = r4(cx)
    if cy:
        s["y"] = r4(cy)
    s["radius"] = r4(min(w, h) * 0.45 if radius is None else min(radius, min(w, h) / 2))
    return s


def ellipse(w, h, cx=0.0, cy=0.0, color="#FFFFFF", order=0):
    s = {"type": "ellipse", "width": r4(w), "height": r4(h), "color": color, "order": order}
    if cx:
        s["x"] = r4(cx)
    if cy:
        s["y"] = r4(cy)
    return s


def poly(points, color="#FFFFFF", order=0):
    return {"type": "polygon", "points": pts(points), "color": color, "order": order}


def regular(n, rx, ry=None, cx=0.0, cy=0.0, phase=0.0):
    ry = rx if ry is None else ry
    return [(cx + rx * math.cos(phase + 2 * math.pi * i / n), cy + ry * math.sin(phase + 2 * math.pi * i / n))
            for i in range(n)]


class Skeleton:
    """Bones in the order they are added (parents first)."""

    def __init__(self):
        self.bones = []
        self.names = set()

    def bone(self, name, parent, x=0.0, y=0.0, rotation=0.0, shape=None, sx=1.0, sy=1.0):
        assert name not in self.names, name
        assert parent is None or parent in self.names, (name, parent)
        b = {"name": name}
        if parent is not None:
            b["parent"] = parent
        if x:
            b["x"] = r4(x)
        if y:
            b["y"] = r4(y)
        if rotation:
            b["rotation"] = r4(rotation)
        if sx != 1.0:
            b["scaleX"] = r4(sx)
        if sy != 1.0:
            b["scaleY"] = r4(sy)
        if shape:
            b["shape"] = shape
        self.bones.append(b)
        self.names.add(name)
        return name

    def has(self, name):
        return name in self.names


class Anim:
    """Key frames given at fractions of the duration (0..1)."""

    def __init__(self, name, duration, skeleton):
        self.name, self.duration, self.skeleton = name, duration, skeleton
        self.tracks = {}
        self.events = []

    def _keys(self, bone, kind):
        return self.tracks.setdefault(bone, {}).setdefault(kind, [])

    def t(self, f):
        return r4(min(max(f, 0.0), 1.0) * self.duration)

    def rotate(self, bone, *keys, stepped=()):
        if not self.skeleton.has(bone):
            return self
        out = self._keys(bone, "rotate")
        for f, angle in keys:
            k = {"time": self.t(f), "angle": r4(angle)}
            if f in stepped:
                k["curve"] = "stepped"
            out.append(k)
        return self

    def move(self, bone, *keys):
        if not self.skeleton.has(bone):
            return self
        out = self._keys(bone, "translate")
        for f, x, y in keys:
            out.append({"time": self.t(f), "x": r4(x), "y": r4(y)})
        return self

    def scale(self, bone, *keys):
        if not self.skeleton.has(bone):
            return self
        out = self._keys(bone, "scale")
        for f, x, y in keys:
            out.append({"time": self.t(f), "x": r4(x), "y": r4(y)})
        return self

    def tint(self, bone, *keys):
        if not self.skeleton.has(bone):
            return self
        out = self._keys(bone, "color")
        for f, color in keys:
            out.append({"time": self.t(f), "color": color})
        return self

    def data(self):
        bones = {}
        for bone, kinds in sorted(self.tracks.items()):
            entry = {}
            for kind in ("translate", "rotate", "scale", "color"):
                keys = kinds.get(kind)
                if not keys:
                    continue
                keys = sorted(keys, key=lambda k: k["time"])
                for a, b in zip(keys, keys[1:]):
                    assert b["time"] > a["time"], (self.name, bone, kind, keys)
                entry[kind] = keys
            bones[bone] = entry
        d = {"name": self.name, "duration": r4(self.duration), "bones": bones}
        if self.events:
            d["events"] = self.events
        return d


# ---------------------------------------------------------------------------------------------
# 2. The look of each hero: proportions, colours, hair and headwear, what they carry.
# ---------------------------------------------------------------------------------------------

SKIN_LIGHT, SKIN_TAN, SKIN_PALE, SKIN_BLUE, SKIN_GREY = "#F2C9A0", "#C98E5E", "#F7E3D6", "#9CC8E8", "#8A8FA0"

# size: overall scale; width: body width; head: head size; legs: leg length (all factors of normal)
LOOKS = {
    "Ailier": dict(size=1.0, width=1.0, head=1.0, legs=1.05, skin=SKIN_LIGHT, hair="#D23A2A", hair_style="long",
                   outfit="#2FA58C", trim="#F4D35E", legwear="#3E5C76", weapon="sword", blade="#D9E4EC",
                   headwear="tiara", extra="shell"),
    "Ailisi": dict(size=0.92, width=0.95, head=1.1, legs=0.95, skin=SKIN_PALE, hair="#F5D76E", hair_style="long",
                   outfit="#5DA9E9", trim="#FFFFFF", legwear="#FFFFFF", weapon="wand", gem="#E86AA6",
                   headwear="bow", dress="#5DA9E9"),
    "Ailuola": dict(size=1.0, width=0.92, head=1.0, legs=1.05, skin=SKIN_LIGHT, hair="#F0C24B", hair_style="long",
                    outfit="#E889B5", trim="#FFE9F3", legwear="#B05A84", weapon="bow", blade="#8C5A2B",
                    headwear="tiara", dress="#E889B5"),
    "Airentuoen": dict(size=1.08, width=1.3, head=0.95, legs=0.95, skin=SKIN_TAN, hair="#5A3B22", hair_style="short",
                       outfit="#8E9AAF", trim="#C0C8D8", legwear="#4A5568", weapon="mace", blade="#B8BEC8",
                       offhand="shield", shield="#3D6FB6", headwear="helmet"),
    "Airenyadeng": dict(size=1.0, width=1.0, head=1.0, legs=1.0, skin=SKIN_LIGHT, hair="#E8E8E8", hair_style="long",
                        outfit="#F4F1DE", trim="#E0B84C", legwear="#D8CFA8", weapon="staff", gem="#F6E27A",
                        headwear="halo", dress="#F4F1DE"),
    "Alading": dict(size=1.0, width=1.05, head=1.0, legs=1.05, skin=SKIN_TAN, hair="#2B2118", hair_style="short",
                    outfit="#7B3FA0", trim="#F2B134", legwear="#F2EAD3", weapon="scimitar", blade="#E6E9EE",
                    headwear="fez", extra="vest"),
    "Alibaba": dict(size=1.02, width=1.1, head=1.0, legs=1.0, skin=SKIN_TAN, hair="#1E1A16", hair_style="short",
                    outfit="#A8672E", trim="#E8C07A", legwear="#5C3B1E", weapon="crossbow", blade="#6B4424",
                    headwear="turban", extra="beard_short"),
    "Anyouling": dict(size=1.05, width=1.15, head=0.95, legs=1.0, skin=SKIN_GREY, hair="#231A33", hair_style="none",
                      outfit="#3B2C5A", trim="#7E5BEF", legwear="#241B36", weapon="scythe", blade="#9FA8C0",
                      offhand="shield", shield="#4B3A75", headwear="hood", cape="#2A1F40", eyes="#B38CFF"),
    "Baixuegongzhu": dict(size=0.96, width=0.95, head=1.05, legs=1.0, skin=SKIN_PALE, hair="#15110F",
                          hair_style="bob", outfit="#2F5DA8", trim="#D9343B", legwear="#F1C232", weapon="staff",
                          gem="#D9343B", headwear="ribbon", dress="#F1C232"),
    "Beiergongzhu": dict(size=0.98, width=0.95, head=1.0, legs=1.0, skin=SKIN_LIGHT, hair="#7A4A24", hair_style="bun",
                         outfit="#F2C230", trim="#FFF1B8", legwear="#E0A81C", weapon="book", gem="#B8432F",
                         headwear="none", dress="#F2C230"),
    "Bidepan": dict(size=0.82, width=0.9, head=1.1, legs=1.0, skin=SKIN_LIGHT, hair="#B5651D", hair_style="wild",
                    outfit="#3FA34D", trim="#2E7D32", legwear="#2E7D32", weapon="bow", blade="#9C6B3A",
                    headwear="cap", feather="#D32F2F"),
    "Bingxuejushou": dict(size=1.38, width=1.6, head=0.85, legs=0.85, skin=SKIN_BLUE, hair="#E3F2FD",
                          hair_style="wild", outfit="#90CAF9", trim="#E3F2FD", legwear="#5C8DB8", weapon="fists",
                          blade="#CFE8FF", headwear="horns", extra="shoulders"),
    "Bingxuenvhuang": dict(size=1.05, width=0.95, head=0.95, legs=1.1, skin=SKIN_PALE, hair="#E6F3FF",
                           hair_style="long", outfit="#7FB8E6", trim="#FFFFFF", legwear="#5B8FC7", weapon="wand",
                           gem="#B3E5FC", headwear="crown", dress="#A9D2F2", cape="#CDE7FA"),
    "Bulaimeiyuedui": dict(size=0.95, width=1.1, head=1.15, legs=0.9, skin="#9E8E7E", hair="#6D5F52",
                           hair_style="none", outfit="#C0392B", trim="#F1C40F", legwear="#7F8C8D", weapon="horn",
                           blade="#F1C40F", headwear="ears", extra="snout"),
    "Change": dict(size=1.0, width=0.9, head=1.0, legs=1.1, skin=SKIN_PALE, hair="#1A1A2E", hair_style="bun",
                   outfit="#F8E1EC", trim="#E57FA6", legwear="#F3C6D9", weapon="staff", gem="#FFF6C2",
                   headwear="moon", dress="#F8E1EC", wings="#FDEFF5"),
    "Doumanlaoren": dict(size=0.95, width=1.05, head=1.0, legs=0.9, skin=SKIN_LIGHT, hair="#DADADA", hair_style="short",
                         outfit="#4E6E58", trim="#A3B18A", legwear="#344E41", weapon="staff", gem="#7BDFF2",
                         headwear="wizard", cape="#3A5A40", extra="beard_long"),
    "Duyanjuren": dict(size=1.45, width=1.5, head=1.05, legs=0.9, skin="#B5C99A", hair="#5B4636", hair_style="none",
                       outfit="#8B5E3C", trim="#6B4226", legwear="#5B3A24", weapon="club", blade="#7A5230",
                       headwear="none", eyes="#FFFFFF", extra="cyclops"),
    "Feicuixianzi": dict(size=0.9, width=0.9, head=1.05, legs=1.05, skin=SKIN_PALE, hair="#58B368", hair_style="long",
                         outfit="#2E9E6B", trim="#B8F2C9", legwear="#1F7A53", weapon="wand", gem="#B8F2C9",
                         headwear="flower", dress="#45C486", wings="#C7F9E3"),
    "Fengwaipo": dict(size=0.9, width=1.1, head=1.05, legs=0.85, skin="#D8B79A", hair="#B0B0B0", hair_style="bun",
                      outfit="#6D4C7D", trim="#C8A2C8", legwear="#4B3657", weapon="cleaver", blade="#C9CED6",
                      headwear="shawl", dress="#6D4C7D", hunch=True),
    "Geerda": dict(size=0.95, width=0.95, head=1.05, legs=1.0, skin=SKIN_LIGHT, hair="#E2A35A", hair_style="long",
                   outfit="#C62828", trim="#FFCDD2", legwear="#8E1B1B", weapon="wand", gem="#8FD3FF",
                   headwear="hood_open", cape="#D84343", dress="#C62828"),
}

CAREER_OF = {h[0]: h[5] for h in hd.HEROES}


def darker(color, f=0.7):
    r, g, b = (int(color[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02X%02X%02X" % (int(r * f), int(g * f), int(b * f))


# ---------------------------------------------------------------------------------------------
# 3. Building a figure.
# ---------------------------------------------------------------------------------------------

# Draw orders, back to front.
O_WINGS, O_CAPE, O_HAIR_BACK, O_LIMB_BACK, O_OFFHAND_BACK = 0, 1, 2, 3, 4
O_LEG_FRONT, O_TORSO, O_SKIRT, O_VEST, O_HEAD, O_FACE, O_HAIR, O_HAT = 5, 6, 7, 8, 9, 10, 11, 12
O_SHIELD, O_WEAPON, O_ARM_FRONT, O_HAND_FRONT, O_WEAPON_FRONT = 13, 14, 15, 16, 17

# Resting pose per career: (arm_f, fore_f, arm_b, fore_b) degrees.
REST = {
    hd.WARRIOR: (20, 35, -10, 15),
    hd.TANK: (15, 40, 35, 60),
    hd.MAGE: (25, 60, -10, 10),
    hd.ARCHER: (30, 30, 10, 70),
    hd.PASTOR: (15, 70, -15, 10),
}


def build_figure(name):
    look = LOOKS[name]
    career = CAREER_OF[name]
    k = look["size"]
    W = look["width"]
    H = look["head"]
    L = look["legs"]
    sk = Skeleton()
    skin, outfit, trim, legwear = look["skin"], look["outfit"], look["trim"], look["legwear"]

    thigh, shin = 0.27 * L * k, 0.25 * L * k
    foot_h = 0.05 * k
    torso_h = 0.44 * k
    torso_w = 0.32 * W * k
    limb = 0.1 * k * (0.85 + 0.25 * W)
    head_w, head_h = 0.32 * H * k, 0.33 * H * k
    arm_u, arm_l = 0.24 * k, 0.22 * k
    hip_y = thigh + shin + foot_h

    sk.bone("root", None)
    sk.bone("hip", "root", y=hip_y)
    # Legs: back, then front (the front one hides the back one).
    for side, order, dx, colour in (("b", O_LIMB_BACK, -0.05 * W * k, darker(legwear, 0.8)),
                                    ("f", O_LEG_FRONT, 0.05 * W * k, legwear)):
        sk.bone("leg_" + side, "hip", x=dx, shape=box(limb * 1.1, thigh + limb * 0.4, cy=-thigh / 2, color=colour,
                                                            order=order))
        sk.bone("shin_" + side, "leg_" + side, y=-thigh,
                shape=box(limb, shin + limb * 0.3, cy=-shin / 2, color=colour, order=order))
        sk.bone("foot_" + side, "shin_" + side, y=-shin,
                shape=box(limb * 1.7, foot_h * 1.4, cx=limb * 0.35, cy=-foot_h * 0.5, color=darker(colour, 0.55),
                          order=order))
    hunch = 18 if look.get("hunch") else 0
    sk.bone("torso", "hip", rotation=-hunch,
            shape=box(torso_w, torso_h, cy=torso_h / 2, radius=torso_w * 0.3, color=outfit, order=O_TORSO))
    if look.get("dress"):
        flare = torso_w * 0.85
        drop = thigh * (1.35 if career in (hd.PASTOR, hd.MAGE) else 0.9)
        sk.bone("skirt", "hip", shape=poly([(-torso_w * 0.5, 0.06 * k), (torso_w * 0.5, 0.06 * k), (flare, -drop),
                                             (-flare, -drop)], color=look["dress"], order=O_SKIRT))
    sk.bone("belt", "torso", y=0.02 * k, shape=box(torso_w * 1.04, 0.05 * k, radius=0.01, color=trim, order=O_VEST))
    extra = look.get("extra")
    if extra == "vest":
        sk.bone("vest", "torso", shape=poly([(-torso_w * 0.5, torso_h * 0.95), (-torso_w * 0.05, torso_h * 0.95),
                                             (0.0, torso_h * 0.15), (-torso_w * 0.5, torso_h * 0.1)],
                                            color=trim, order=O_VEST))
    if extra == "shell":
        sk.bone("shell", "torso", x=torso_w * 0.12, y=torso_h * 0.78,
                shape=ellipse(torso_w * 0.5, torso_h * 0.2, color=trim, order=O_VEST))
    if extra == "shoulders":
        sk.bone("pauldron", "torso", x=0.0, y=torso_h * 0.95,
                shape=poly(regular(6, torso_w * 0.42, torso_w * 0.22), color=look["trim"], order=O_VEST))
    if look.get("cape"):
        sk.bone("cape", "torso", y=torso_h * 0.95, rotation=6,
                shape=poly([(-torso_w * 0.2, 0.0), (torso_w * 0.3, 0.0), (-torso_w * 0.1, -torso_h * 1.9),
                            (-torso_w * 1.0, -torso_h * 1.7)], color=look["cape"], order=O_CAPE))
    if look.get("wings"):
        for i, (rot, sc) in enumerate(((35, 1.0), (65, 0.75))):
            sk.bone("wing_%d" % i, "torso", x=-torso_w * 0.3, y=torso_h * 0.8, rotation=rot,
                    shape=ellipse(0.5 * k * sc, 0.2 * k * sc, cx=-0.22 * k * sc, color=look["wings"], order=O_WINGS))

    # Head.
    sk.bone("neck", "torso", y=torso_h, shape=box(limb * 0.8, 0.08 * k, cy=0.02 * k, color=skin, order=O_TORSO))
    sk.bone("head", "neck", y=0.05 * k, rotation=hunch * 0.6,
            shape=ellipse(head_w, head_h, cx=0.02 * k, cy=head_h * 0.48, color=skin, order=O_HEAD))
    hair = look["hair"]
    style = look["hair_style"]
    if style == "long":
        sk.bone("hair_back", "head", shape=poly([(-head_w * 0.5, head_h * 0.85), (head_w * 0.15, head_h * 0.95),
                                                 (head_w * 0.05, -head_h * 0.7), (-head_w * 0.6, -head_h * 0.6)],
                                                color=hair, order=O_HAIR_BACK))
    if style == "bob":
        sk.bone("hair_back", "head", shape=ellipse(head_w * 1.1, head_h * 0.95, cx=-head_w * 0.08, cy=head_h * 0.45,
                                                   color=hair, order=O_HAIR_BACK))
    if style == "bun":
        sk.bone("hair_bun", "head", x=-head_w * 0.32, y=head_h * 0.92,
                shape=ellipse(head_w * 0.45, head_h * 0.42, color=hair, order=O_HAIR_BACK))
    if style in ("long", "short", "bob", "bun", "wild"):
        fringe = [(-head_w * 0.55, head_h * 0.45), (-head_w * 0.3, head_h * 0.95), (head_w * 0.2, head_h * 1.0),
                  (head_w * 0.52, head_h * 0.65)]
        if style == "wild":
            fringe = regular(7, head_w * 0.6, head_h * 0.38, cx=-head_w * 0.02, cy=head_h * 0.78, phase=0.3)
        sk.bone("hair", "head", shape=poly(fringe, color=hair, order=O_HAIR))
    # Face: the eyes look the way the figure faces.
    eyes = look.get("eyes", "#2B2B2B")
    if extra == "cyclops":
        sk.bone("eye", "head", x=head_w * 0.16, y=head_h * 0.55,
                shape=ellipse(head_w * 0.34, head_h * 0.3, color="#FFFFFF", order=O_FACE))
        sk.bone("pupil", "eye", x=head_w * 0.05, shape=ellipse(head_w * 0.14, head_h * 0.16, color="#C0392B",
                                                                order=O_HAIR))
    else:
        sk.bone("eye", "head", x=head_w * 0.3, y=head_h * 0.52,
                shape=ellipse(head_w * 0.1, head_h * 0.14, color=eyes, order=O_FACE))
    if extra == "snout":
        sk.bone("snout", "head", x=head_w * 0.45, y=head_h * 0.3,
                shape=ellipse(head_w * 0.5, head_h * 0.32, color="#BCAE9E", order=O_FACE))
    if extra == "beard_long":
        sk.bone("beard", "head", shape=poly([(-head_w * 0.05, head_h * 0.3), (head_w * 0.5, head_h * 0.3),
                                             (head_w * 0.2, -head_h * 0.55)], color="#EEEEEE", order=O_HAIR))
    if extra == "beard_short":
        sk.bone("beard", "head", shape=poly([(0.0, head_h * 0.2), (head_w * 0.5, head_h * 0.25),
                                             (head_w * 0.3, -head_h * 0.08)], color=hair, order=O_HAIR))
    build_headwear(sk, look, head_w, head_h, k)

    # Arms: the back one behind the body, the front one in front; resting pose by career.
    rest = REST[career]
    shoulder_y = torso_h * 0.88
    arm_colour = outfit if career != hd.TANK else look["trim"]
    for side, order, hand_order, (ua, la) in (("b", O_LIMB_BACK, O_LIMB_BACK, rest[2:]),
                                              ("f", O_ARM_FRONT, O_HAND_FRONT, rest[:2])):
        colour = darker(arm_colour, 0.8) if side == "b" else arm_colour
        sk.bone("arm_" + side, "torso", x=(0.03 if side == "f" else -0.03) * W * k, y=shoulder_y, rotation=ua,
                shape=box(limb, arm_u + limb * 0.4, cy=-arm_u / 2, color=colour, order=order))
        sk.bone("fore_" + side, "arm_" + side, y=-arm_u, rotation=la,
                shape=box(limb * 0.9, arm_l + limb * 0.3, cy=-arm_l / 2, color=colour, order=order))
        hand = limb * (1.0 if look["weapon"] != "fists" else 2.0)
        hand_colour = skin if look["weapon"] != "fists" else look["blade"]
        sk.bone("hand_" + side, "fore_" + side, y=-arm_l,
                shape=ellipse(hand, hand, color=darker(hand_colour, 0.82) if side == "b" else hand_colour,
                              order=hand_order))
    build_weapon(sk, look, career, k)
    return sk


def build_headwear(sk, look, hw, hh, k):
    kind = look["headwear"]
    trim, outfit = look["trim"], look["outfit"]
    top = hh * 0.95
    if kind == "tiara":
        sk.bone("hat", "head", y=top, shape=poly([(-hw * 0.3, -0.01), (hw * 0.25, -0.01), (0.0, hh * 0.22)],
                                                 color="#F4D35E", order=O_HAT))
    elif kind == "crown":
        sk.bone("hat", "head", y=top - hh * 0.05, shape=box(hw * 0.7, hh * 0.16, radius=0.005, color="#D6EEFF",
                                                            order=O_HAT))
        for i, dx in enumerate((-0.28, 0.0, 0.28)):
            sk.bone("crown_%d" % i, "hat", x=dx * hw, y=hh * 0.06,
                    shape=poly([(-hw * 0.1, 0.0), (hw * 0.1, 0.0), (0.0, hh * (0.3 if i == 1 else 0.2))],
                               color="#D6EEFF", order=O_HAT))
    elif kind == "helmet":
        sk.bone("hat", "head", y=hh * 0.6, shape=poly(regular(8, hw * 0.58, hh * 0.5, phase=0.2)[:5],
                                                      color="#A7B1C2", order=O_HAT))
    elif kind == "fez":
        sk.bone("hat", "head", x=-hw * 0.05, y=top - 0.02 * k, rotation=-8,
                shape=poly([(-hw * 0.28, 0.0), (hw * 0.28, 0.0), (hw * 0.2, hh * 0.35), (-hw * 0.2, hh * 0.35)],
                           color="#C0392B", order=O_HAT))
    elif kind == "turban":
        sk.bone("hat", "head", y=hh * 0.85, shape=ellipse(hw * 1.15, hh * 0.6, cy=hh * 0.08, color="#F5F0E1",
                                                          order=O_HAT))
        sk.bone("hat_gem", "hat", x=hw * 0.35, y=hh * 0.1, shape=ellipse(hw * 0.14, hw * 0.14, color="#2E86C1",
                                                                         order=O_HAT))
    elif kind == "hood":
        sk.bone("hat", "head", y=hh * 0.5, shape=poly(regular(7, hw * 0.66, hh * 0.68, cx=-hw * 0.05, phase=1.1),
                                                      color=look["cape"], order=O_HAT))
        sk.bone("hood_face", "hat", x=hw * 0.14, shape=ellipse(hw * 0.62, hh * 0.62, color="#120C1C", order=O_HAT))
        sk.bone("hood_eyes", "hood_face", x=hw * 0.12, y=hh * 0.05,
                shape=ellipse(hw * 0.24, hh * 0.1, color=look.get("eyes", "#FFFFFF"), order=O_HAT))
    elif kind == "hood_open":
        sk.bone("hat", "head", x=-hw * 0.12, y=hh * 0.55, shape=poly(
            [(-hw * 0.5, -hh * 0.55), (-hw * 0.4, hh * 0.45), (hw * 0.1, hh * 0.58), (hw * 0.2, hh * 0.45),
             (-hw * 0.2, -hh * 0.5)], color=look["cape"], order=O_HAIR_BACK))
    elif kind == "halo":
        sk.bone("hat", "head", y=top + hh * 0.15, shape=ellipse(hw * 0.8, hh * 0.16, color="#F6E27A", order=O_HAT))
    elif kind == "bow":
        for i, sgn in enumerate((-1, 1)):
            sk.bone("hat_%d" % i, "head", x=-hw * 0.05, y=top,
                    shape=poly([(0.0, 0.0), (sgn * hw * 0.35, hh * 0.15), (sgn * hw * 0.35, -hh * 0.1)],
                               color="#1F3A93", order=O_HAT))
    elif kind == "ribbon":
        sk.bone("hat", "head", y=top - hh * 0.05, shape=box(hw * 0.9, hh * 0.1, radius=0.01, color="#D9343B",
                                                            order=O_HAT))
        sk.bone("hat_bow", "hat", x=hw * 0.1, y=hh * 0.05,
                shape=poly([(-hw * 0.2, hh * 0.12), (hw * 0.2, -hh * 0.05), (hw * 0.2, hh * 0.12),
                            (-hw * 0.2, -hh * 0.05)][:3], color="#D9343B", order=O_HAT))
    elif kind == "cap":
        sk.bone("hat", "head", y=top - hh * 0.12, rotation=-10,
                shape=poly([(-hw * 0.55, 0.0), (hw * 0.55, 0.0), (-hw * 0.35, hh * 0.45)], color="#2E7D32",
                           order=O_HAT))
        sk.bone("feather", "hat", x=-hw * 0.2, y=hh * 0.15, rotation=60,
                shape=ellipse(hw * 0.55, hh * 0.1, cx=hw * 0.2, color=look["feather"], order=O_HAT))
    elif kind == "horns":
        for i, sgn in enumerate((-1, 1)):
            sk.bone("horn_%d" % i, "head", x=sgn * hw * 0.3, y=top - hh * 0.1, rotation=-sgn * 25,
                    shape=poly([(-hw * 0.09, 0.0), (hw * 0.09, 0.0), (0.0, hh * 0.45)], color="#F5F5F5",
                               order=O_HAT))
    elif kind == "ears":
        for i, (dx, rot) in enumerate(((-0.25, 20), (0.05, -5))):
            sk.bone("ear_%d" % i, "head", x=dx * hw, y=top - hh * 0.1, rotation=rot,
                    shape=ellipse(hw * 0.22, hh * 0.75, cy=hh * 0.3, color="#7D6E60", order=O_HAT if i else
                                  O_HAIR_BACK))
    elif kind == "moon":
        sk.bone("hat", "head", x=-hw * 0.3, y=top, shape=ellipse(hw * 0.42, hw * 0.42, color="#FFF3B0", order=O_HAT))
        sk.bone("hat_shade", "hat", x=hw * 0.1, y=hw * 0.05, shape=ellipse(hw * 0.34, hw * 0.34, color=look["hair"],
                                                                         order=O_HAT))
    elif kind == "wizard":
        sk.bone("hat", "head", x=-hw * 0.05, y=top - hh * 0.15, rotation=12,
                shape=poly([(-hw * 0.7, 0.0), (hw * 0.7, 0.0), (hw * 0.05, hh * 1.1)], color="#2F4F3A",
                           order=O_HAT))
    elif kind == "flower":
        for i in range(5):
            a = 2 * math.pi * i / 5
            sk.bone("petal_%d" % i, "head", x=-hw * 0.3, y=top - hh * 0.1, rotation=math.degrees(a),
                    shape=ellipse(hw * 0.26, hw * 0.12, cx=hw * 0.12, color="#F48FB1", order=O_HAT))
    elif kind == "shawl":
        sk.bone("hat", "head", y=hh * 0.55, shape=poly(regular(7, hw * 0.62, hh * 0.62, cx=-hw * 0.08, phase=1.3),
                                                       color=look["trim"], order=O_HAIR_BACK))
    else:
        assert kind == "none", kind


def build_weapon(sk, look, career, k):
    w = look["weapon"]
    blade = look.get("blade", "#CCCCCC")
    gem = look.get("gem", "#FFFFFF")
    if w in ("sword", "scimitar", "cleaver"):
        # Held in the fist across the forearm: the blade points along the hand's +x side.
        sk.bone("weapon", "hand_f", rotation=-75,
                shape=box(0.05 * k, 0.14 * k, cy=0.0, radius=0.01, color="#6B4E2E", order=O_WEAPON))
        if w == "sword":
            blade_shape = poly([(-0.035 * k, 0.05 * k), (0.035 * k, 0.05 * k), (0.03 * k, 0.6 * k), (0.0, 0.68 * k),
                                (-0.03 * k, 0.6 * k)], color=blade, order=O_WEAPON)
        elif w == "scimitar":
            blade_shape = poly([(-0.03 * k, 0.05 * k), (0.05 * k, 0.05 * k), (0.12 * k, 0.45 * k), (0.05 * k, 0.62 * k),
                                (-0.04 * k, 0.35 * k)], color=blade, order=O_WEAPON)
        else:
            blade_shape = poly([(-0.03 * k, 0.05 * k), (0.18 * k, 0.08 * k), (0.2 * k, 0.34 * k),
                                (-0.03 * k, 0.34 * k)], color=blade, order=O_WEAPON)
        sk.bone("blade", "weapon", shape=blade_shape)
        sk.bone("guard", "weapon", y=0.05 * k, shape=box(0.16 * k, 0.035 * k, radius=0.01, color="#E0B84C",
                                                         order=O_WEAPON))
    elif w == "mace":
        sk.bone("weapon", "hand_f", rotation=-70,
                shape=box(0.045 * k, 0.45 * k, cy=0.15 * k, radius=0.01, color="#5D4037", order=O_WEAPON))
        sk.bone("blade", "weapon", y=0.4 * k, shape=poly(regular(8, 0.1 * k), color=blade, order=O_WEAPON))
    elif w == "club":
        sk.bone("weapon", "hand_f", rotation=-70,
                shape=poly([(-0.04 * k, -0.05 * k), (0.04 * k, -0.05 * k), (0.1 * k, 0.55 * k), (0.0, 0.62 * k),
                            (-0.1 * k, 0.55 * k)], color=blade, order=O_WEAPON))
    elif w == "scythe":
        sk.bone("weapon", "hand_f", rotation=-80,
                shape=box(0.04 * k, 0.9 * k, cy=0.2 * k, radius=0.01, color="#3E2F56", order=O_WEAPON))
        sk.bone("blade", "weapon", y=0.62 * k, shape=poly([(0.0, 0.0), (0.02 * k, 0.05 * k), (-0.42 * k, -0.08 * k),
                                                           (-0.1 * k, -0.02 * k)], color=blade, order=O_WEAPON))
    elif w == "fists":
        sk.bone("weapon", "hand_f", shape=poly(regular(5, 0.06 * k, phase=0.4), color="#FFFFFF", order=O_HAND_FRONT))
    elif w in ("wand", "staff"):
        length = 0.42 if w == "wand" else 0.95
        rot = -80 if w == "wand" else -100
        sk.bone("weapon", "hand_f", rotation=rot,
                shape=box(0.035 * k, length * k, cy=length * k * (0.3 if w == "wand" else 0.2), radius=0.012,
                          color="#8D6E63" if w == "staff" else "#F5F5F5", order=O_WEAPON))
        tip = length * k * (0.8 if w == "wand" else 0.7)
        sk.bone("gem", "weapon", y=tip, shape=poly(regular(6 if w == "wand" else 8, 0.07 * k, phase=0.5),
                                                   color=gem, order=O_WEAPON_FRONT))
    elif w == "book":
        sk.bone("weapon", "hand_f", rotation=-20,
                shape=box(0.2 * k, 0.26 * k, cx=0.06 * k, radius=0.015, color="#8E3B2E", order=O_WEAPON_FRONT))
        sk.bone("gem", "weapon", x=0.06 * k, shape=box(0.16 * k, 0.2 * k, radius=0.01, color="#FFF8E1",
                                                       order=O_WEAPON_FRONT))
    elif w in ("bow", "crossbow"):
        # The bow is held upright in the front hand.
        sk.bone("weapon", "hand_f", rotation=-90 if w == "bow" else -70)
        if w == "bow":
            for i, sgn in enumerate((1, -1)):
                sk.bone("bow_%d" % i, "weapon", rotation=sgn * 18,
                        shape=box(0.035 * k, 0.36 * k, cy=sgn * 0.18 * k, radius=0.012, color=blade,
                                  order=O_WEAPON))
            sk.bone("string", "weapon", x=-0.1 * k, shape=box(0.01 * k, 0.68 * k, radius=0.004, color="#EEEEEE",
                                                            order=O_WEAPON))
        else:
            sk.bone("stock", "weapon", shape=box(0.07 * k, 0.42 * k, cy=0.1 * k, radius=0.015, color=blade,
                                                 order=O_WEAPON))
            sk.bone("limbs", "weapon", y=0.28 * k, shape=box(0.38 * k, 0.04 * k, radius=0.015, color="#3B2A1A",
                                                             order=O_WEAPON))
    elif w == "horn":
        sk.bone("weapon", "hand_f", rotation=-90,
                shape=poly([(-0.03 * k, 0.0), (0.03 * k, 0.0), (0.12 * k, 0.36 * k), (-0.12 * k, 0.36 * k)],
                           color=blade, order=O_WEAPON))
    else:
        raise AssertionError(w)
    if look.get("offhand") == "shield":
        # Upright in the world while the arm rests: the bone undoes the arm's resting turn.
        sk.bone("shield", "hand_b", x=0.02 * k, rotation=-(REST[career][2] + REST[career][3]), shape=poly(
            [(-0.05 * k, 0.22 * k), (0.12 * k, 0.25 * k), (0.14 * k, -0.1 * k), (0.03 * k, -0.3 * k),
             (-0.08 * k, -0.12 * k)], color=look["shield"], order=O_SHIELD))
        sk.bone("shield_boss", "shield", x=0.03 * k, shape=ellipse(0.09 * k, 0.09 * k, color=look["trim"],
                                                                   order=O_SHIELD))


# ---------------------------------------------------------------------------------------------
# 4. The animations by career. Strikes land at the moments the skill events are placed (herodata's
#    event plan), and each carries an event key "hit" there.
# ---------------------------------------------------------------------------------------------

# How a career winds up and strikes: per bone (wind-up angle, strike angle), added to the rest pose.
STRIKE = {
    hd.WARRIOR: {"arm_f": (150, 10), "fore_f": (10, -30), "torso": (10, -18), "arm_b": (-20, 30)},
    hd.TANK: {"arm_f": (140, 25), "fore_f": (15, -35), "arm_b": (-15, 55), "fore_b": (0, -45), "torso": (8, -16)},
    hd.MAGE: {"arm_f": (120, 65), "fore_f": (-20, -55), "arm_b": (40, -10), "torso": (6, -8)},
    hd.ARCHER: {"arm_f": (55, 58), "fore_f": (-25, -30), "arm_b": (72, 80), "fore_b": (-105, -10), "torso": (6, 2)},
    hd.PASTOR: {"arm_f": (150, 65), "fore_f": (-40, -60), "arm_b": (110, 20), "torso": (8, -6)},
}
LUNGE = {hd.WARRIOR: 0.15, hd.TANK: 0.18, hd.MAGE: 0.03, hd.ARCHER: -0.04, hd.PASTOR: 0.0}
MELEE = {hd.WARRIOR, hd.TANK}
FLASH_RED = "#FF6A6A"


def strikes(a, career, impacts, amplitude=1.0, lunge=1.0):
    """Winds up before each impact (fractions, increasing) and strikes at it; back to rest at 1."""
    profile = STRIKE[career]
    prev = 0.0
    keys = {bone: [(0.0, 0.0)] for bone in profile}
    hip = [(0.0, 0.0, 0.0)]
    for fi in impacts:
        wind = prev + 0.62 * (fi - prev)
        for bone, (w, s) in profile.items():
            keys[bone] += [(wind, w * amplitude), (fi, s * amplitude)]
        hip += [(wind, -0.03 * lunge, 0.0), (fi, LUNGE[career] * lunge, 0.0)]
        a.events.append({"time": a.t(fi), "name": "hit"})
        prev = min(fi + 0.08, 0.97)
    hold = min(impacts[-1] + 0.12, 0.95)
    for bone, (w, s) in profile.items():
        keys[bone] += [(hold, s * amplitude * 0.8), (1.0, 0.0)]
    hip += [(hold, LUNGE[career] * lunge * 0.8, 0.0), (1.0, 0.0, 0.0)]
    for bone, ks in keys.items():
        a.rotate(bone, *dedupe(ks))
    a.move("hip", *dedupe3(hip))
    # Magic flares at its tip when it strikes.
    if a.skeleton.has("gem"):
        g = [(0.0, 1.0, 1.0)]
        for fi in impacts:
            g += [(max(fi - 0.06, 0.01), 1.0, 1.0), (fi, 2.4, 2.4), (min(fi + 0.1, 0.99), 1.0, 1.0)]
        a.scale("gem", *dedupe3(g + [(1.0, 1.0, 1.0)]))


def dedupe(keys):
    out = []
    for f, v in sorted(keys):
        if out and abs(out[-1][0] - f) < 1e-6:
            out[-1] = (f, v)
        else:
            out.append((f, v))
    return out


def dedupe3(keys):
    out = []
    for f, x, y in sorted(keys):
        if out and abs(out[-1][0] - f) < 1e-6:
            out[-1] = (f, x, y)
        else:
            out.append((f, x, y))
    return out


def anim_idle(sk, d, career, k):
    a = Anim("idle", d, sk)
    a.move("hip", (0, 0, 0), (0.5, 0, -0.015 * k), (1, 0, 0))
    a.rotate("torso", (0, 0), (0.5, 2.5), (1, 0))
    a.rotate("head", (0, 0), (0.5, -3), (1, 0))
    a.rotate("arm_f", (0, 0), (0.5, 5), (1, 0))
    a.rotate("arm_b", (0, 0), (0.5, -4), (1, 0))
    a.rotate("cape", (0, 0), (0.5, 4), (1, 0))
    a.rotate("wing_0", (0, 0), (0.5, 12), (1, 0))
    a.rotate("wing_1", (0, 0), (0.5, 10), (1, 0))
    a.scale("gem", (0, 1, 1), (0.5, 1.15, 1.15), (1, 1, 1))
    return a


def anim_run(sk, d, career, k):
    a = Anim("run", d, sk)
    a.move("hip", (0, 0, 0), (0.25, 0, 0.035 * k), (0.5, 0, 0), (0.75, 0, 0.035 * k), (1, 0, 0))
    a.rotate("torso", (0, -10), (0.5, -12), (1, -10))
    a.rotate("leg_f", (0, 38), (0.5, -32), (1, 38))
    a.rotate("shin_f", (0, -12), (0.25, -70), (0.5, -8), (0.75, -25), (1, -12))
    a.rotate("leg_b", (0, -32), (0.5, 38), (1, -32))
    a.rotate("shin_b", (0, -8), (0.25, -25), (0.5, -12), (0.75, -70), (1, -8))
    swing = 12 if career == hd.ARCHER else 28
    a.rotate("arm_f", (0, -swing), (0.5, swing), (1, -swing))
    a.rotate("arm_b", (0, swing), (0.5, -swing), (1, swing))
    a.rotate("head", (0, 4), (0.5, 6), (1, 4))
    a.rotate("cape", (0, 18), (0.5, 26), (1, 18))
    a.rotate("skirt", (0, 4), (0.5, -4), (1, 4))
    a.rotate("wing_0", (0, 0), (0.25, 20), (0.5, 0), (0.75, 20), (1, 0))
    return a


def anim_start(sk, d, career, k):
    a = Anim("start", d, sk)
    # Leaps in from behind, lands with a squash, then raises its weapon.
    a.move("root", (0, -0.7 * k, 0.55 * k), (0.2, -0.35 * k, 0.75 * k), (0.4, 0, 0), (1, 0, 0))
    a.scale("root", (0, 1, 1), (0.4, 1, 1), (0.47, 1.12, 0.86), (0.6, 1, 1), (1, 1, 1))
    a.rotate("leg_f", (0, 40), (0.4, 10), (0.5, 25), (0.65, 0), (1, 0))
    a.rotate("shin_f", (0, -70), (0.4, -20), (0.5, -45), (0.65, 0), (1, 0))
    a.rotate("leg_b", (0, -20), (0.4, -10), (0.5, 30), (0.65, 0), (1, 0))
    a.rotate("shin_b", (0, -50), (0.4, -10), (0.5, -60), (0.65, 0), (1, 0))
    a.rotate("arm_f", (0, 60), (0.4, 30), (0.55, 20), (0.75, 150), (0.9, 140), (1, 0))
    a.rotate("fore_f", (0, 0), (0.75, -20), (1, 0))
    a.rotate("arm_b", (0, 100), (0.4, 40), (0.6, 0), (1, 0))
    a.rotate("torso", (0, -15), (0.4, -5), (0.5, -20), (0.7, 5), (1, 0))
    a.scale("gem", (0, 1, 1), (0.75, 1, 1), (0.85, 2.2, 2.2), (1, 1, 1))
    a.tint("torso", (0, "#FFFFFF"), (1, "#FFFFFF"))
    return a


def anim_attack(sk, d, career, fractions):
    a = Anim("attack1", d, sk)
    strikes(a, career, fractions)
    if career in MELEE:
        fi = fractions[0]
        a.rotate("leg_f", (0, 0), (fi, 28), (min(fi + 0.15, 0.95), 20), (1, 0))
        a.rotate("leg_b", (0, 0), (fi, -22), (min(fi + 0.15, 0.95), -15), (1, 0))
    return a


def anim_skill1(sk, d, career, fractions, name):
    a = Anim("skill1", d, sk)
    strikes(a, career, fractions, amplitude=1.1, lunge=1.4)
    f1, f2 = fractions[0], fractions[-1]
    if career in MELEE:
        # Leaps at each strike; the second one is a spinning cut.
        a.move("root", (0, 0, 0), (f1 * 0.7, 0, 0.22), (f1, 0, 0), (f1 + (f2 - f1) * 0.6, 0, 0.3), (f2, 0, 0),
               (1, 0, 0))
        spin_from = f1 + (f2 - f1) * 0.55
        a.rotate("hip", (0, 0), (spin_from, 0), (f2, -360), (min(f2 + 0.02, 0.99), 0), (1, 0), stepped=(f2,))
    else:
        # Floats while casting; the free hand joins the casting hand.
        a.move("root", (0, 0, 0), (0.15, 0, 0.12), (0.85, 0, 0.12), (1, 0, 0))
        a.rotate("leg_f", (0, 0), (0.15, 15), (0.85, 15), (1, 0))
        a.rotate("shin_f", (0, 0), (0.15, -30), (0.85, -30), (1, 0))
        a.rotate("leg_b", (0, 0), (0.15, -5), (0.85, -5), (1, 0))
        a.rotate("shin_b", (0, 0), (0.15, -40), (0.85, -40), (1, 0))
        a.rotate("cape", (0, 0), (0.5, 25), (1, 0))
    a.rotate("wing_0", (0, 0), (0.25, 30), (0.5, 0), (0.75, 30), (1, 0))
    return a


def anim_windup(sk, name, d, career, fractions):
    a = Anim(name, d, sk)
    profile = STRIKE[career]
    big = 1.3 if name.startswith("skill2") else 1.0
    for bone, (w, _) in profile.items():
        a.rotate(bone, (0, 0), (0.35, w * 0.9), (0.55, w * 0.9 + 6), (0.7, w * 0.9 - 6), (0.85, w * 0.9 + 6),
                 (1, w * 0.9))
    a.move("hip", (0, 0, 0), (0.35, -0.04, -0.07 * big), (1, -0.04, -0.07 * big))
    a.rotate("leg_f", (0, 0), (0.35, 35), (1, 35))
    a.rotate("shin_f", (0, 0), (0.35, -55), (1, -55))
    a.rotate("leg_b", (0, 0), (0.35, -10), (1, -10))
    a.rotate("shin_b", (0, 0), (0.35, -50), (1, -50))
    a.scale("gem", (0, 1, 1), (1, 1.8 * big, 1.8 * big))
    a.scale("blade", (0, 1, 1), (0.5, 1.08, 1.08), (1, 1.15, 1.15))
    a.scale("root", (0, 1, 1), (0.5, 1.02 * big, 1.02 * big), (1, 1.04 * big, 1.04 * big))
    glow = "#FFE8A0" if big > 1 else "#FFF3CF"
    for bone in ("torso", "head", "arm_f", "fore_f"):
        a.tint(bone, (0, "#FFFFFF"), (0.6, glow), (1, "#FFFFFF"))
    for fi in fractions:
        a.events.append({"time": a.t(fi), "name": "hit"})
    return a


def anim_follow(sk, name, d, career, fractions):
    a = Anim(name, d, sk)
    # A finishing blow: a big lunge into one strike, then a proud hold.
    strikes(a, career, fractions, amplitude=1.2, lunge=1.8)
    fi = fractions[0]
    a.rotate("leg_f", (0, 0), (fi, 40), (0.85, 30), (1, 0))
    a.rotate("shin_f", (0, 0), (fi, -20), (1, 0))
    a.rotate("leg_b", (0, 0), (fi, -35), (0.85, -25), (1, 0))
    return a


def anim_skill2(sk, d, career, fractions):
    a = Anim("skill2", d, sk)
    strikes(a, career, fractions, amplitude=1.25, lunge=1.2)
    if career in MELEE:
        # Up into the air and down for each of the three blows.
        keys = [(0, 0, 0)]
        prev = 0.0
        for fi in fractions:
            keys += [(prev + (fi - prev) * 0.6, 0, 0.45), (fi, 0, 0)]
            prev = fi
        a.move("root", *(keys + [(1, 0, 0)]))
    else:
        a.move("root", (0, 0, 0), (0.2, 0, 0.3), (0.9, 0, 0.3), (1, 0, 0))
        a.rotate("hip", (0, 0), (0.2, 8), (0.9, 8), (1, 0))
    a.scale("root", (0, 1, 1), (0.15, 1.08, 1.08), (0.9, 1.08, 1.08), (1, 1, 1))
    for bone in ("torso", "head"):
        a.tint(bone, (0, "#FFFFFF"), (0.2, "#FFE082"), (0.9, "#FFE082"), (1, "#FFFFFF"))
    return a


def anim_hit(sk, d, career, k):
    a = Anim("hit1", d, sk)
    a.rotate("torso", (0, 0), (0.18, 22), (0.6, 8), (1, 0))
    a.rotate("head", (0, 0), (0.18, 18), (1, 0))
    a.move("hip", (0, 0, 0), (0.18, -0.1 * k, -0.02), (1, 0, 0))
    a.rotate("arm_f", (0, 0), (0.18, -25), (1, 0))
    a.rotate("arm_b", (0, 0), (0.18, 45), (1, 0))
    a.rotate("leg_f", (0, 0), (0.18, 15), (1, 0))
    a.rotate("leg_b", (0, 0), (0.18, -12), (1, 0))
    for bone in ("torso", "head", "arm_f", "fore_f", "arm_b", "leg_f", "leg_b", "skirt"):
        a.tint(bone, (0, "#FFFFFF"), (0.1, FLASH_RED), (0.45, FLASH_RED), (0.8, "#FFFFFF"))
    return a


def anim_die(sk, d, career, k):
    a = Anim("die", d, sk)
    # Staggers, the knees give, and the figure falls on its back.
    a.rotate("root", (0, 0), (0.2, -6), (0.45, 15), (0.75, 86), (0.85, 80), (1, 84))
    a.move("root", (0, 0, 0), (0.45, -0.05, -0.06 * k), (0.75, -0.15, 0.08 * k), (1, -0.18, 0.08 * k))
    a.rotate("leg_f", (0, 0), (0.35, 35), (0.75, 10), (1, 12))
    a.rotate("shin_f", (0, 0), (0.35, -60), (0.75, -15), (1, -10))
    a.rotate("leg_b", (0, 0), (0.35, 20), (1, 5))
    a.rotate("shin_b", (0, 0), (0.35, -50), (1, -5))
    a.rotate("arm_f", (0, 0), (0.3, 120), (0.75, 150), (1, 140))
    a.rotate("arm_b", (0, 0), (0.3, 150), (0.75, 170), (1, 165))
    a.rotate("head", (0, 0), (0.3, 15), (0.75, -15), (1, -10))
    a.rotate("torso", (0, 0), (0.2, -15), (0.6, 10), (1, 5))
    for bone in ("torso", "head", "arm_f", "arm_b", "leg_f", "leg_b", "skirt", "fore_f", "shin_f"):
        a.tint(bone, (0, "#FFFFFF"), (0.15, FLASH_RED), (0.5, "#FFFFFF"), (1, "#8C8C8C"))
    return a


def figure_data(index):
    """The skeleton file of hero `index`, its animations in the order the game lists them."""
    name = hd.HEROES[index][0]
    career = CAREER_OF[name]
    k = LOOKS[name]["size"]
    sk = build_figure(name)
    d = hd.animation_durations(index, name)
    plan = dict(hd.EVENT_PLAN)
    anims = [anim_start(sk, d["start"], career, k), anim_idle(sk, d["idle"], career, k),
             anim_run(sk, d["run"], career, k), anim_attack(sk, d["attack1"], career, plan["attack1"])]
    if "skill1_xuli" in d:
        anims.append(anim_windup(sk, "skill1_xuli", d["skill1_xuli"], career, plan["skill1_xuli"]))
    anims.append(anim_skill1(sk, d["skill1"], career, plan["skill1"], name))
    if "skill1_2" in d:
        anims.append(anim_follow(sk, "skill1_2", d["skill1_2"], career, plan["skill1_2"]))
    if "skill2_xuli" in d:
        anims.append(anim_windup(sk, "skill2_xuli", d["skill2_xuli"], career, plan["skill2_xuli"]))
    if "skill2" in d:
        anims.append(anim_skill2(sk, d["skill2"], career, plan["skill2"]))
    if "skill2_2" in d:
        anims.append(anim_follow(sk, "skill2_2", d["skill2_2"], career, plan["skill2_2"]))
    anims += [anim_hit(sk, d["hit1"], career, k), anim_die(sk, d["die"], career, k)]
    assert sorted(a.name for a in anims) == sorted(d), (name, [a.name for a in anims], d)
    for a in anims:
        assert r4(a.duration) == r4(d[a.name])
    return {"defaultMix": 0.1, "bones": sk.bones, "animations": [a.data() for a in anims]}


# ---------------------------------------------------------------------------------------------
# 5. Effect shapes: a few families of light shapes (tinted per effect by its template), each with a
#    looping "play" animation. Sizes in world units around the effect's origin.
# ---------------------------------------------------------------------------------------------

def fx_slash():
    sk = Skeleton()
    sk.bone("root", None)
    # A crescent of five tapering pieces along an arc.
    for i in range(5):
        a0, a1 = math.radians(-60 + 24 * i), math.radians(-60 + 24 * (i + 1))
        w0, w1 = 0.025 + 0.09 * math.sin(math.pi * i / 5), 0.025 + 0.09 * math.sin(math.pi * (i + 1) / 5)
        r = 0.42
        p = [(r * math.cos(a0), r * math.sin(a0)), (r * math.cos(a1), r * math.sin(a1)),
             ((r - w1) * math.cos(a1), (r - w1) * math.sin(a1)), ((r - w0) * math.cos(a0), (r - w0) * math.sin(a0))]
        sk.bone("arc_%d" % i, "root", shape=poly(p, color="#FFFFFF", order=1))
    sk.bone("glow", "root", x=0.3, shape=ellipse(0.16, 0.5, color="#FFFFFF80", order=0))
    a = Anim("play", 0.5, sk)
    a.rotate("root", (0, 40), (0.5, -50), (1, 40), stepped=(0.5,))
    a.scale("glow", (0, 0.6, 0.6), (0.5, 1.2, 1.2), (1, 0.6, 0.6))
    return sk, [a]


def fx_burst(spikes=8, inner="#FFFFFF"):
    sk = Skeleton()
    sk.bone("root", None)
    sk.bone("core", "root", shape=ellipse(0.22, 0.22, color=inner, order=2))
    for i in range(spikes):
        sk.bone("spike_%d" % i, "root", rotation=360.0 * i / spikes,
                shape=poly([(0.06, -0.035), (0.4 if i % 2 == 0 else 0.28, 0.0), (0.06, 0.035)], color="#FFFFFF",
                           order=1))
    sk.bone("halo", "root", shape=ellipse(0.6, 0.6, color="#FFFFFF40", order=0))
    a = Anim("play", 0.6, sk)
    a.rotate("root", (0, 0), (1, 45))
    a.scale("core", (0, 0.8, 0.8), (0.5, 1.2, 1.2), (1, 0.8, 0.8))
    a.scale("halo", (0, 0.7, 0.7), (1, 1.1, 1.1))
    return sk, [a]


def fx_ring():
    sk = Skeleton()
    sk.bone("root", None)
    sk.bone("disc", "root", shape=ellipse(0.7, 0.7, color="#FFFFFF30", order=0))
    for i in range(12):
        a = 2 * math.pi * i / 12
        sk.bone("rune_%d" % i, "root", x=0.32 * math.cos(a), y=0.32 * math.sin(a), rotation=math.degrees(a),
                shape=box(0.05, 0.1, radius=0.01, color="#FFFFFF", order=1))
    sk.bone("star", "root", shape=poly(regular(6, 0.12), color="#FFFFFFC0", order=2))
    a = Anim("play", 1.0, sk)
    a.rotate("root", (0, 0), (1, 90))
    a.rotate("star", (0, 0), (1, -180))
    a.scale("disc", (0, 0.9, 0.9), (0.5, 1.05, 1.05), (1, 0.9, 0.9))
    return sk, [a]


def fx_arrow(count=1):
    sk = Skeleton()
    sk.bone("root", None)
    for i in range(count):
        dy = (i - (count - 1) / 2) * 0.16
        b = sk.bone("arrow_%d" % i, "root", x=-0.08 * i, y=dy)
        sk.bone("shaft_%d" % i, b, shape=box(0.5, 0.025, radius=0.01, color="#FFFFFF", order=1))
        sk.bone("head_%d" % i, b, x=0.25, shape=poly([(0, -0.05), (0.12, 0), (0, 0.05)], color="#FFFFFF", order=2))
        sk.bone("fletch_%d" % i, b, x=-0.25, shape=poly([(-0.08, -0.05), (0.04, 0), (-0.08, 0.05)],
                                                        color="#FFFFFFC0", order=1))
    sk.bone("trail", "root", x=-0.3, shape=ellipse(0.5, 0.08, color="#FFFFFF40", order=0))
    a = Anim("play", 0.5, sk)
    a.move("root", (0, -0.3, 0), (1, 0.5, 0))
    a.scale("trail", (0, 0.4, 1), (1, 1.4, 1))
    return sk, [a]


def fx_orb():
    sk = Skeleton()
    sk.bone("root", None)
    for i, (size, alpha) in enumerate(((0.6, "30"), (0.38, "70"), (0.2, "FF"))):
        sk.bone("shell_%d" % i, "root", shape=ellipse(size, size, color="#FFFFFF" + alpha, order=i))
    for i in range(4):
        sk.bone("spark_%d" % i, "root", rotation=90 * i,
                shape=poly([(0.18, -0.02), (0.3, 0), (0.18, 0.02)], color="#FFFFFF", order=3))
    a = Anim("play", 0.6, sk)
    a.scale("shell_0", (0, 0.8, 0.8), (0.5, 1.15, 1.15), (1, 0.8, 0.8))
    a.scale("shell_1", (0, 1.0, 1.0), (0.5, 0.85, 0.85), (1, 1.0, 1.0))
    a.rotate("root", (0, 0), (1, 90))
    return sk, [a]


def fx_smoke():
    sk = Skeleton()
    sk.bone("root", None)
    puffs = [(-0.2, 0.0, 0.32), (0.05, 0.08, 0.4), (0.25, -0.02, 0.3), (-0.05, -0.12, 0.34), (0.15, 0.2, 0.26)]
    for i, (x, y, s) in enumerate(puffs):
        sk.bone("puff_%d" % i, "root", x=x, y=y, shape=ellipse(s, s * 0.85, color="#FFFFFFB0", order=i % 3))
    a = Anim("play", 1.0, sk)
    for i, (x, y, s) in enumerate(puffs):
        a.move("puff_%d" % i, (0, 0, 0), (1, x * 0.4, 0.25 + 0.05 * i))
        a.scale("puff_%d" % i, (0, 0.7, 0.7), (1, 1.3, 1.3))
    return sk, [a]


def fx_claw():
    sk = Skeleton()
    sk.bone("root", None)
    for i in range(3):
        sk.bone("claw_%d" % i, "root", x=(i - 1) * 0.12, rotation=-25,
                shape=poly([(-0.015, -0.3), (0.015, -0.3), (0.03, 0.0), (0.0, 0.32), (-0.03, 0.0)],
                           color="#FFFFFF", order=1))
    sk.bone("shade", "root", shape=ellipse(0.5, 0.6, color="#FFFFFF30", order=0))
    a = Anim("play", 0.4, sk)
    a.move("root", (0, 0.08, 0.12), (1, -0.08, -0.12))
    return sk, [a]


def fx_snowflake():
    sk = Skeleton()
    sk.bone("root", None)
    sk.bone("center", "root", shape=poly(regular(6, 0.08, phase=math.pi / 6), color="#FFFFFF", order=2))
    for i in range(6):
        arm = sk.bone("arm_%d" % i, "root", rotation=60 * i,
                      shape=box(0.4, 0.035, cx=0.2, radius=0.012, color="#FFFFFF", order=1))
        for j, sgn in enumerate((1, -1)):
            sk.bone("twig_%d_%d" % (i, j), arm, x=0.26, rotation=sgn * 45,
                    shape=box(0.12, 0.025, cx=0.06, radius=0.01, color="#FFFFFF", order=1))
    sk.bone("frost", "root", shape=ellipse(0.7, 0.7, color="#FFFFFF30", order=0))
    a = Anim("play", 1.0, sk)
    a.rotate("root", (0, 0), (1, 60))
    a.scale("frost", (0, 0.8, 0.8), (0.5, 1.05, 1.05), (1, 0.8, 0.8))
    return sk, [a]


def fx_petals():
    sk = Skeleton()
    sk.bone("root", None)
    sk.bone("heart", "root", shape=ellipse(0.14, 0.14, color="#FFF59D", order=2))
    for i in range(6):
        sk.bone("petal_%d" % i, "root", rotation=60 * i,
                shape=ellipse(0.28, 0.13, cx=0.17, color="#FFFFFF", order=1))
    a = Anim("play", 0.8, sk)
    a.rotate("root", (0, 0), (1, -120))
    for i in range(6):
        a.scale("petal_%d" % i, (0, 0.6, 0.6), (0.5, 1.15, 1.15), (1, 0.6, 0.6))
    return sk, [a]


def fx_star():
    sk = Skeleton()
    sk.bone("root", None)
    sk.bone("body", "root", shape=poly(regular(5, 0.11, phase=math.pi / 2), color="#FFFFFF", order=2))
    for i in range(5):
        sk.bone("point_%d" % i, "root", rotation=90 + 72 * i,
                shape=poly([(0.08, -0.06), (0.32, 0.0), (0.08, 0.06)], color="#FFFFFF", order=1))
    sk.bone("shine", "root", shape=ellipse(0.7, 0.7, color="#FFFFFF38", order=0))
    a = Anim("play", 0.8, sk)
    a.rotate("root", (0, 0), (1, 72))
    a.scale("shine", (0, 0.7, 0.7), (0.5, 1.1, 1.1), (1, 0.7, 0.7))
    return sk, [a]


FX_FAMILIES = {
    "slash": fx_slash, "burst": fx_burst, "ring": fx_ring, "arrow": fx_arrow, "arrows": lambda: fx_arrow(3),
    "orb": fx_orb, "smoke": fx_smoke, "claw": fx_claw, "snowflake": fx_snowflake, "petals": fx_petals,
    "star": fx_star,
}


def fx_data(family):
    sk, anims = FX_FAMILIES[family]()
    return {"defaultMix": 0.0, "bones": sk.bones, "animations": [a.data() for a in anims]}


def fx_skeleton_name(family):
    return "fx_%s_Skeleton" % family


def hero_skeleton_name(hero):
    return "%s_Skeleton" % hero
