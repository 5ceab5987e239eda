"""The slot widgets' templates (ui/Slots.h): one per pooled slot name of core/AssetNames.h.

Every slot is a square of SIZE (the card slot a card of CARD) whose root carries its widget and,
but for the formation's and the select variant, the button a tap lands on. Parts by role:
"Frame" (the rarity frame is the root's own image), "Icon", "Race", "Level", "Stars/Star_i",
"NameBar/Name", "Count" and the marks. Positions are canvas units from the slot's middle, y up.
"""

from panels import CENTRE, GOLD, GREEN, INK, RIGHT, comp, el, image, text_fields

SIZE = (150, 150)
CARD = (200, 312)
STAR_MAX = 9  # star-ups of one quality
SHADE = "#000000A0"


def text_part(name, pos, size, color=INK, align=CENTRE, min_size=None, one_line=False):
    """A slot's small label (level, count, name): the "slot" style, shrinking only when it must
    (down to min_size when given)."""
    fields = text_fields("slot", text="", color=color, alignment=align, raycastTarget=False)
    if min_size:
        fields["resizeTextMinSize"] = min_size
    if one_line:
        fields["horizontalOverflow"] = 1  # no wrapping: best fit shrinks the line to the width
    return el(name, pos, size, [comp("Text", **fields)])


def picture(name, pos, size, sprite=""):
    return el(name, pos, size, [image(sprite, sliced=False, raycast=False)])


def star_row(y, size=13, gap=15):
    x0 = -(STAR_MAX - 1) * gap / 2
    kids = [el(f"Star_{i}", (round(x0 + i * gap), 0), (size, size), [image("white", GOLD, sliced=False, raycast=False)])
            for i in range(STAR_MAX)]
    return el("Stars", (0, y), (gap * STAR_MAX, size), kids=kids)


def name_bar(y, width, height=34, min_size=None, one_line=False):
    return el("NameBar", (0, y), (width, height), [image("white", SHADE, raycast=False)],
              [text_part("Name", (0, 0), (width - 8, height - 2), min_size=min_size, one_line=one_line)])


def mark(name, pos, size, color, label, active=False):
    caption = el("Text", (0, 0), size, [comp("Text", **text_fields("number", text=label, color=INK, alignment=CENTRE,
                                                                   raycastTarget=False))])
    return el(name, pos, size, [image("white", color, raycast=False)], [caption], active=active)


def plate_part(name, pos, size):
    """A level or count on a dark plate of its own (drawn under its text): it lies over a picture
    or a rarity frame, whose colours vary."""
    part = text_part(name, pos, size, INK, RIGHT)
    part["components"].insert(0, image("white", SHADE, raycast=False))
    return part


def overlay(name, color, active=False):
    return el(name, stretch=True, comps=[image("white", color, raycast=False)], active=active)


STAR_REFS = [f"Stars/Star_{i}" for i in range(STAR_MAX)]


def root(name, size, widget, kids, sprite, button=True):
    comps = [image(sprite)]
    if button:
        comps.append(comp("Button"))
    comps.append(widget)
    return el(name, size=size, comps=comps, kids=kids)


def item_slot(name, growth=False, select=False):
    fields = {"frame": "", "icon": "Icon", "txtName": "NameBar/Name", "txtCount": "Count"}
    if not select:
        fields["button"] = ""
    # The count sits in its own band between the icon and the name, so neither covers it.
    kids = [
        picture("Icon", (0, 30), (80, 80)),
        # The growth variant's two-line name bar is taller: its count stands higher, clear of it.
        plate_part("Count", (28, -12), (76, 26)) if growth else plate_part("Count", (28, -23), (76, 30)),
        # The growth popup's materials have long names: two lines, as small as it takes.
        name_bar(-50, 146, height=50, min_size=9) if growth else name_bar(-56, 146),
    ]
    if select:
        fields.update(btnSelect="btnSelect", btnSelected="btnSelected")
        kids += [
            el("btnSelect", (50, 50), (44, 44), [image("white", "#FFFFFF60"), comp("Button")]),
            el("btnSelected", (50, 50), (44, 44), [image("white", GREEN), comp("Button")], active=False),
        ]
    if growth:
        fields.update(chosenMark="Chosen", lockMark="Lock", selectableMark="Selectable")
        kids += growth_marks()
        return root(name, SIZE, comp("SlotItemGrowth", **fields), kids, "public_item_bg_0")
    return root(name, SIZE, comp("SlotItem", **fields), kids, "public_item_bg_0", button=not select)


def growth_marks(at=(50, 50)):
    return [
        overlay("Lock", "#000000A8"),
        mark("Chosen", at, (40, 40), GREEN, label="✓"),
        el("Selectable", at, (30, 30), [image("frame_white", "#FFFFFFC0", raycast=False)]),
    ]


def head_parts(with_name=True):
    kids = [
        picture("Icon", (0, 8), (118, 118)),
        picture("Race", (-52, 52), (40, 40), "zhongzu_1"),
        plate_part("Level", (28, 52), (86, 34)),
        star_row(-30 if with_name else -52),
    ]
    if with_name:
        kids.append(name_bar(-56, 146))
    return kids


HEAD_FIELDS = {"frame": "", "icon": "Icon", "race": "Race", "txtLevel": "Level",
               "stars": STAR_REFS}


def head_slot(name, growth=False):
    fields = dict(HEAD_FIELDS, button="")
    if growth:
        fields.update(chosenMark="Chosen", lockMark="Lock", selectableMark="Selectable")
        # The marks stand at the right edge's middle: the level has the upper right corner.
        return root(name, SIZE, comp("SlotCardGrowth", **fields), head_parts(False) + growth_marks((50, 0)),
                    "public_item_bg_0")
    fields["txtName"] = "NameBar/Name"
    return root(name, SIZE, comp("SlotCardHead", **fields), head_parts(True), "public_item_bg_0")


def card_slot(name):
    fields = dict(HEAD_FIELDS, button="", cardFrame="CardFrame", txtName="NameBar/Name")
    kids = [
        picture("Icon", (0, 16), (184, 260)),
        el("CardFrame", stretch=True, comps=[image("hero_frame1_1", raycast=False)]),
        picture("Race", (-70, 128), (44, 44), "zhongzu_1"),
        plate_part("Level", (40, 126), (104, 40)),
        star_row(-104, size=16, gap=20),
        name_bar(-134, 190, height=40),
    ]
    return root(name, CARD, comp("SlotCard", **fields), kids, "herobook1_bg_di_1")


def character_slot(name):
    # The slot button covers the pictures; the check mark lies above it in the corner.
    fields = {"frame": "", "icon": "Icon", "race": "Race", "txtLevel": "Level",
              "button": "btnSlot", "check": "Check"}
    kids = head_parts(False)[:3] + [
        el("btnSlot", stretch=True, comps=[image("white", "#FFFFFF00"), comp("Button")]),
        el("Check", (44, -44), (56, 56), [image("white", GREEN), comp("Button")],
           [el("Text", (0, 0), (56, 56), [comp("Text", **text_fields("number", text="✓", color=INK,
                                                                          alignment=CENTRE, raycastTarget=False))])], active=False),
    ]
    return root(name, SIZE, comp("SlotCharacter", **fields), kids, "public_item_bg_0", button=False)


def equip_slot(name):
    fields = {"button": "", "frame": "", "icon": "Icon", "txtLevel": "Level",
              "txtCount": "Count",
              "stars": STAR_REFS, "lockMark": "Lock"}
    kids = [
        picture("Icon", (0, 6), (96, 96)),
        plate_part("Level", (28, 52), (86, 34)),
        star_row(-40),
        plate_part("Count", (28, -58), (76, 26)),
        overlay("Lock", "#000000B0"),
    ]
    return root(name, SIZE, comp("SlotEquip", **fields), kids, "public_item_bg_add")


def slot(name):
    """The template of a pooled slot name, or None for a name that is not a slot."""
    makers = {
        "Slot_Item": lambda: item_slot(name),
        "Slot_Item_Show": lambda: item_slot(name),
        "Slot_Item_Reward": lambda: item_slot(name),
        "Slot_Item_Select": lambda: item_slot(name, select=True),
        "Slot_Item_Growth": lambda: item_slot(name, growth=True),
        "Slot_Card": lambda: card_slot(name),
        "Slot_CardHead": lambda: head_slot(name),
        "Slot_CardReward": lambda: head_slot(name),
        "Slot_Card_Growth": lambda: head_slot(name, growth=True),
        "Slot_Character": lambda: character_slot(name),
        "Slot_Equip": lambda: equip_slot(name),
    }
    make = makers.get(name)
    return make() if make else None

