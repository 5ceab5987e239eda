"""The game's scene and its panel templates: one template per member of PanelEnum (named exactly
like it), placed under the interface root's `design` container by the scene "GameScene".

Everything a designer moves is one number here: an element's position is its `pos` (canvas units
from its parent's middle, y up, on the 1080 x 1920 portrait reference), its size its `size`.
Run prefabgen.py after a change; the written templates and the scene say the same numbers.

A panel whose screen is not built yet is an honest frame: its title and the elements its screen
names, carried by the plain PanelBase component and wired to nothing.
"""

UI = 5

# Colours of the placeholder look.
SCREEN = "#1B2233"
WINDOW = "#2A3550"
MASK = "#000000A6"
STRIP = "#222B40"
INK = "#EEF2FF"
DIM = "#A6B0C8"
GOLD = "#FFD36B"
RED = "#FF6A5C"
GREEN = "#7BE07B"

# One text style per role: a role's size is the same on every screen and in every language. A text
# shrinks (best fit, down to SHRINK of its size) only when its words do not fit at the role's size;
# the layout check lists where it did.
STYLES = {
    "title": 52,   # a screen's or pop-up's title, a hero's or item's name
    "button": 36,  # the caption of a button or a link
    "body": 30,    # captions, hints, descriptions
    "number": 34,  # amounts, levels, counts, prices
    "slot": 22,    # the small labels on a slot: level, count, name
    "clock": 60,   # the battle's countdown and the formation's place numbers
    "logo": 150,   # the game's name on the start screen
}
SHRINK = 0.6

# Text alignment (TextAnchor): 3 middle left, 4 middle centre, 5 middle right.
LEFT, CENTRE, RIGHT = 3, 4, 5

POPUP, COMMON = 2, 1  # PanelType of the screens and the popups


# ---- building blocks ----


def comp(type_name, **fields):
    c = {"type": type_name}
    if fields:
        c["fields"] = fields
    return c


def el(name, pos=(0, 0), size=(100, 100), comps=(), kids=(), active=True, stretch=False, anchor=None,
       pivot=None):
    """An interface element. stretch: fills its parent (size is then the margin, usually 0)."""
    rect = {}
    if pos != (0, 0):
        rect["position"] = [pos[0], pos[1], 0]
    rect["size"] = [0, 0] if stretch else list(size)
    if stretch:
        rect["anchorMin"] = [0, 0]
        rect["anchorMax"] = [1, 1]
    elif anchor:
        rect["anchorMin"] = list(anchor)
        rect["anchorMax"] = list(anchor)
    if pivot:
        rect["pivot"] = list(pivot)
    node = {"name": name, "layer": UI, "rectTransform": rect}
    if not active:
        node["active"] = False
    if comps:
        node["components"] = list(comps)
    if kids:
        node["children"] = list(kids)
    return node


def placed(template, name=None, pos=None, active=True):
    """Another template of the package, placed here."""
    node = {"prefab": template}
    if name:
        node["name"] = name
    if pos is not None:
        node["rectTransform"] = {"position": [pos[0], pos[1], 0]}
    if not active:
        node["active"] = False
    return node


def image(sprite="white", color="#FFFFFF", sliced=True, raycast=True):
    fields = {"sprite": sprite, "color": color}
    if sliced:
        fields["type"] = 1
    if not raycast:
        fields["raycastTarget"] = False
    return comp("Image", **fields)


def text_fields(role, **fields):
    """The Text fields of a role's style."""
    size = STYLES[role]
    return dict(fields, fontSize=size, resizeTextForBestFit=True, resizeTextMinSize=round(size * SHRINK),
                resizeTextMaxSize=size)


def text_comps(value="", role="body", color=INK, align=CENTRE, key=None, raycast=False):
    comps = [comp("Text", **text_fields(role, text=value, color=color, alignment=align,
                                        **({} if raycast else {"raycastTarget": False})))]
    if key:
        comps.append(comp("LocalText", key=key))
    return comps


def label(name, value="", pos=(0, 0), size=(400, 60), font="body", color=INK, align=CENTRE, key=None, active=True,
          extra=(), raycast=False):
    return el(name, pos, size, text_comps(value, font, color, align, key, raycast) + list(extra), active=active)


def box(name, pos=(0, 0), size=(100, 100), color=WINDOW, sprite="white", kids=(), active=True, raycast=True,
        extra=()):
    return el(name, pos, size, [image(sprite, color, raycast=raycast)] + list(extra), kids, active=active)


def button(name, key=None, pos=(0, 0), size=(300, 110), sprite="btn_blue", font="button", value="", active=True,
           kids=(), extra=()):
    caption = label("Text", value, size=(size[0] - 24, size[1] - 12), font=font, key=key)
    return el(name, pos, size, [image(sprite), comp("Button")] + list(extra), [caption] + list(kids),
              active=active)


def icon_button(name, sprite, pos=(0, 0), size=(110, 110), active=True):
    return el(name, pos, size, [image(sprite, sliced=False), comp("Button")], active=active)


def slider(name, pos=(0, 0), size=(600, 36), value=0.0, fill=GOLD, interactable=False, active=True):
    return el(name, pos, size,
              [image("bar", "#11151F"), comp("Slider", interactable=interactable, minValue=0, maxValue=1, value=value,
                                               fillRect="Fill")],
              [el("Fill", size=(0, 0), comps=[image("bar", fill, raycast=False)])], active=active)


def scroll(name, pos=(0, 0), size=(900, 600), horizontal=False, content=(), cell=(180, 180), spacing=(20, 20),
           grid=True, length=0, pad=10, extra=(), active=True):
    """A scroll view clipped to itself. Its "Content" hangs from the view's upper left (pivot (0, 1)):
    a vertical list is stretched across the view and `length` tall, a horizontal one stretched down it
    and `length` wide; with grid, a grid layout arranges the content's children."""
    rect = {"size": [0, length], "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0, 1]}
    if horizontal:
        rect = {"size": [length, 0], "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 1]}
    content_node = {"name": "Content", "layer": UI, "rectTransform": rect}
    if grid:
        content_node["components"] = [comp("GridLayoutGroup", cellSize=list(cell), spacing=list(spacing),
                                           paddingLeft=pad, paddingRight=pad, paddingTop=pad, paddingBottom=pad,
                                           constraint=2 if horizontal else 0, constraintCount=1)]
    if content:
        content_node["children"] = list(content)
    return el(name, pos, size,
              [image("white", STRIP), comp("RectMask2D"),
               comp("ScrollRect", horizontal=horizontal, vertical=not horizontal, movementType=2, content="Content")]
              + list(extra), [content_node], active=active)


def panel(name, component, kids, popup=False, window=(920, 1200), title_key=None, title_pos=None, backdrop=True,
          closing_mask=False):
    """A panel: stretched over its layer, with its component. A screen has an opaque backdrop; a popup a
    dim mask that stops taps (a button "bgClose" when the background closes it) and a window in the
    middle. The title sits at the top of either."""
    children = []
    if popup:
        mask_comps = [image("", MASK, sliced=False)] + ([comp("Button")] if closing_mask else [])
        children.append(el("bgClose" if closing_mask else "Mask", stretch=True, comps=mask_comps))
        frame_kids = []
        if title_key:
            frame_kids.append(label("Title", pos=title_pos or (0, window[1] / 2 - 70), size=(window[0] - 80, 90),
                                    font="title", color=GOLD, key=title_key))
        frame_kids.extend(kids)
        children.append(box("Window", size=window, sprite="panel_bg", kids=frame_kids))
    else:
        if backdrop:
            children.append(el("Bg", stretch=True, comps=[image("", SCREEN, sliced=False)]))
        if title_key:
            children.append(label("Title", pos=title_pos or (0, 870), size=(900, 90), font="title", color=GOLD,
                                  key=title_key))
        children.extend(kids)
    return el(name, stretch=True, comps=[component], kids=children)


def base(panel_type):
    return comp("PanelBase", panelType=panel_type)


def row(prefix, count, y, width, size, make):
    """count elements named prefix_i in a row centred at y, width apart."""
    x0 = -(count - 1) * width / 2
    return [make(f"{prefix}_{i}", (round(x0 + i * width), y), size, i) for i in range(count)]


# ---- the main city and its pages ----

PAGES = ["CityUI", "FieldUI", "LevelSelectUI", "HeroUI", "KnapsackUI"]
PAGE_KEYS = ["k_page_city", "k_page_field", "k_page_stage", "k_page_hero", "k_page_bag"]
BOTTOM = ["btnCity", "btnField", "btnStage", "btnHero", "btnBag"]
FIELD = [("btnExplore", "k_field_explore"), ("btnCastle", "k_field_castle"), ("btnRune", "k_field_rune"),
         ("btnSanctuary", "k_field_sanctuary"), ("btnMysteriousCrystal", "k_field_crystal"),
         ("btnWanted", "k_field_wanted"), ("btnArena", "k_field_arena"), ("btnMagicShop", "k_field_magic_shop")]
CITY = [("btnWeapon", "k_city_weapon"), ("btnSport", "k_city_sport"), ("btnEquip", "k_city_equip"),
        ("btnSummon", "k_title_summon"), ("btnShop", "k_city_shop")]
FACTIONS = 6
CAREERS = 5


def city_page():
    # Three cards and the edge of the fourth show, and a hint under the row says there is more.
    cards = [button(n, k, size=(280, 420), sprite="btn_city", font="button") for n, k in CITY]
    view = scroll("scrollView", (0, 150), (1000, 480), horizontal=True, content=cards, cell=(280, 420),
                  spacing=(24, 0), length=5 * 304 + 24, pad=24)
    hint = label("txtScrollHint", "", (0, -130), (900, 50), "body", DIM, key="k_hint_scroll_more")
    refs = {n: f"scrollView/Content/{n}" for n, _ in CITY}
    return el("CityUI", stretch=True, comps=[comp("CityUI", scrollView="scrollView", **refs)], kids=[view, hint])


def field_page():
    buttons = []
    for i, (n, k) in enumerate(FIELD):
        # The top row starts below the notice and task buttons at the right edge.
        x = -240 + (i % 2) * 480
        y = 300 - (i // 2) * 250
        buttons.append(button(n, k, (x, y), (420, 200), sprite="btn_field", font="button"))
    return el("FieldUI", stretch=True, comps=[comp("FieldUI", buttons=[n for n, _ in FIELD])], kids=buttons)


# The stage page (positions in the page's own units; the page's middle is 20 below the screen's):
# the chapter header under the top bar, the chapter's map in a scroll view, then room for the
# world canvas's buttons (world_canvas_layer) and the road picture the idle road runs on.
# The map holds the stage table's icon positions (x -340..340, y -700..650 from its middle) with
# room for the marker rings and the numbers under the icons.
MAP_SIZE = (1000, 1720)


def level_select_page():
    map_bg = el("bgImage", size=MAP_SIZE, comps=[image("chapter_bg_1", "#FFFFFF", raycast=False)],
                anchor=(0.5, 1), pivot=(0.5, 1))
    view = scroll("scrollView", (0, 150), (1000, 880), content=[map_bg], grid=False, length=MAP_SIZE[1])
    view["components"][0] = image("white", STRIP, raycast=False)  # the view image ignores taps
    header = [
        label("txtChapterNum", "", (0, 740), (900, 50), "body", DIM),
        label("txtChapterName", "", (0, 685), (1000, 64), "title", GOLD),
        slider("sliderCampaign", (-150, 625), (560, 20), fill=GREEN),
        label("txtProgress", "", (300, 625), (300, 50), "body", INK, LEFT),
    ]
    component = comp("LevelSelectUI", panelType=COMMON, scrollView="scrollView", viewImage="scrollView",
                     bgImage="scrollView/Content/bgImage", roadPicture="roadPicture", txtChapterNum="txtChapterNum",
                     txtChapterName="txtChapterName", txtProgress="txtProgress", sliderCampaign="sliderCampaign")
    # The road picture is three screens wide: it runs left by up to a screen when a wave starts.
    return el("LevelSelectUI", stretch=True, comps=[component], kids=header + [
        view,
        box("roadPicture", (0, -760), (3240, 160), "#3A3020", sprite="road_bg", raycast=False),
    ])


def hero_page():
    # The filter rows stand right of the "all" buttons (x -515..-365) with a gap, as on the formation.
    factions = row("btnFaction", FACTIONS, 520, 130, (110, 110),
                   lambda n, p, s, i: icon_button(n, f"zhongzu_{i + 1}", (p[0] + 50, p[1]), s))
    careers = row("btnCareer", CAREERS, 390, 130, (110, 110),
                  lambda n, p, s, i: icon_button(n, f"common_career_{i + 1}", (p[0] + 50, p[1]), s))
    # Card mode first (cells of 200 x 312, four to a row); the mode button switches to heads.
    component = comp("HeroUI", panelType=COMMON, txtPkgCount="txtPkgCount", btnMode="btnMode", btnAll="btnAll",
                     btnAll2="btnAll2", btnAddCapacity="btnAddCapacity",
                     btnFaction=[f"btnFaction_{i}" for i in range(FACTIONS)],
                     btnCareer=[f"btnCareer_{i}" for i in range(CAREERS)], scrollView="grid", grid="grid/Content",
                     isHeadMode=False)
    return el("HeroUI", stretch=True, comps=[component], kids=[
        label("Title", pos=(0, 690), size=(800, 80), font="title", color=GOLD, key="k_page_hero"),
        label("txtPkgCount", "0/0", (-380, 620), (240, 60), "number", DIM, LEFT),
        button("btnMode", "k_btn_mode", (380, 620), (240, 80), font="button"),
        button("btnAll", "k_btn_all", (-440, 520), (150, 100), sprite="btn_filter", font="button"),
        button("btnAll2", "k_btn_all", (-440, 390), (150, 100), sprite="btn_filter", font="button"),
    ] + factions + careers + [
        button("btnAddCapacity", "k_btn_add_capacity", (120, 620), (240, 80), font="button"),
        scroll("grid", (0, -230), (1000, 1060), cell=(200, 312), spacing=(20, 20), pad=20),
    ])


def knapsack_page():
    keys = ["k_bag_tab_all", "k_bag_tab_1", "k_bag_tab_3", "k_bag_tab_4", "k_bag_tab_equip"]
    # The five tabs fit the row whole: none is cut at its edge.
    tabs = [button(f"Tab_{i}", k, size=(194, 90), sprite="btn_tab", font="button") for i, k in enumerate(keys)]
    tab_row = scroll("Tabs", (0, 620), (1000, 110), horizontal=True, content=tabs, cell=(194, 90), spacing=(4, 0),
                     length=5 * 194 + 4 * 4 + 10, pad=5,
                     extra=[comp("ClassifyPaging", btnClassifyArr=[f"Content/Tab_{i}" for i in range(5)])])
    component = comp("KnapsackUI", panelType=COMMON, tabs=[f"Tabs/Content/Tab_{i}" for i in range(5)],
                     scrollView="Content", grid="Content/Content")
    return el("KnapsackUI", stretch=True, comps=[component], kids=[
        label("Title", pos=(0, 720), size=(800, 80), font="title", color=GOLD, key="k_page_bag"),
        tab_row,
        scroll("Content", (0, -110), (1000, 1280), cell=(180, 180), spacing=(16, 16), pad=20),
    ])


def main_city_panel():
    top = el("TopBar", (0, 880), (1080, 160), [image("white", STRIP)], [
        el("accountHead", (-450, 0), (130, 130), [image("icon_item_1001", sliced=False)]),
        el("LevelGroup", (-290, 0), (170, 70), kids=[label("txtLevel", "Lv.1", size=(170, 70), font="number")]),
        el("PowerGroup", (-100, 0), (190, 70), kids=[label("txtPower", "0", size=(190, 70), font="number", color=GOLD)]),
        el("CoinGroup", (120, 0), (220, 70), [image("white", "#161C2B")], [
            el("Icon", (-80, 0), (60, 60), [image("icon_item_1000001", sliced=False, raycast=False)]),
            label("txtCoin", "0", (30, 0), (150, 60), "number")]),
        el("DiamondGroup", (370, 0), (220, 70), [image("white", "#161C2B")], [
            el("Icon", (-80, 0), (60, 60), [image("icon_item_1000002", sliced=False, raycast=False)]),
            label("txtDiamond", "0", (30, 0), (150, 60), "number")]),
        el("DustGroup", (120, -60), (220, 50), active=False, kids=[label("txtDust", "0", size=(220, 50), font="number")]),
        el("ExpGroup", (-100, 0), (300, 70), active=False, kids=[label("txtExp", "0", size=(300, 70), font="number")]),
    ])
    group = el("buttonGroup1", (460, 560), (130, 300), kids=[
        icon_button("btnNotice", "btn_notice", (0, 80), (110, 110)),
        icon_button("btnTask", "btn_task", (0, -80), (110, 110)),
    ])
    center = el("Center", (0, -20), (1080, 1600), kids=[city_page(), field_page(), level_select_page(), hero_page(),
                                                         knapsack_page()])

    def bottom_button(name, pos, size, i):
        return button(name, PAGE_KEYS[i], pos, size, sprite="btn_bottom", font="button", kids=[
            el("Selected", size=(size[0], 12), pos=(0, -size[1] / 2 + 6),
               comps=[image("white", GOLD, raycast=False)], active=False)])

    bottom = el("bottomObj", (0, -880), (1080, 160), [image("white", STRIP)],
                row("Bottom", 5, 0, 210, (200, 140), bottom_button))
    for node, name in zip(bottom["children"], BOTTOM):
        node["name"] = name
    component = comp("MainCityPanel", panelType=COMMON, accountHead="TopBar/accountHead",
                     txtLevel="TopBar/LevelGroup/txtLevel", txtPower="TopBar/PowerGroup/txtPower",
                     txtCoin="TopBar/CoinGroup/txtCoin", txtDiamond="TopBar/DiamondGroup/txtDiamond",
                     txtDust="TopBar/DustGroup/txtDust", txtExp="TopBar/ExpGroup/txtExp", buttonGroup1="buttonGroup1",
                     centerUI=[f"Center/{p}" for p in PAGES], bottomObj="bottomObj",
                     bottomBtn=[f"bottomObj/{b}" for b in BOTTOM])
    return panel("MainCityPanel", component, [center, top, group, bottom])


# ---- battle screens ----


def point_row(name, pos, count=3, mark=GREEN):
    points = row("Point", count, 0, 70, (56, 56),
                 lambda n, p, s, i: el(n, p, s, [image("white", "#11151F", raycast=False)],
                                       [el("Mark", size=(40, 40), comps=[image("white", mark, raycast=False)])]))
    return el(name, pos, (count * 70, 70), kids=points)


def battle_panel():
    # Child 1 holds the heroes' portraits ("<hero>_LiHui"): the battle screen takes each from the
    # pool the first time its hero's unique skill shows it. The frame's animator slides it in on
    # the trigger "PlayLh".
    slide = {"name": "lihui_in", "length": 0.3, "loop": False,
             "curves": [{"path": "", "property": "position.x", "keys": [[0, -560], [0.3, -220]]},
                        {"path": "", "property": "alpha", "keys": [[0, 0], [0.3, 1]]}]}
    li_hui_ani = comp("Animator", unscaledTime=True, controller={
        "defaultState": "Idle", "parameters": [{"name": "PlayLh", "type": "trigger"}],
        "states": [{"name": "Idle"}, {"name": "Play", "clip": slide}],
        "transitions": [{"from": "*", "to": "Play", "trigger": "PlayLh"}]})
    li_hui = el("liHui", (-220, 160), (600, 900), comps=[comp("CanvasGroup"), li_hui_ani], active=False, kids=[
        el("Frame", size=(600, 900), comps=[image("frame_white", GOLD, raycast=False)]),
        el("Portraits", size=(600, 900))])
    component = comp("BattlePanel", panelType=COMMON, txtCountDown="txtCountDown", heroPointTrans="heroPointTrans",
                     enemyPointTrans="enemyPointTrans", btnQuitBattle="btnQuitBattle", sliderParent="sliderParent",
                     dmgTextParent="dmgTextParent", liHui="liHui")
    return panel("BattlePanel", component, [
        el("TopBar", (0, 860), (1080, 200), [image("white", "#1B2233C0", sliced=False, raycast=False)]),
        label("Title", pos=(0, 915), size=(400, 60), font="body", color=DIM, key="k_title_battle"),
        label("txtCountDown", "00:03:00", (0, 835), (360, 90), "clock", INK),
        label("HeroPointsLabel", "", (-360, 905), (300, 44), "body", DIM, key="k_label_hero_points"),
        point_row("heroPointTrans", (-360, 840)),
        label("EnemyPointsLabel", "", (280, 905), (300, 44), "body", DIM, key="k_label_wave"),
        point_row("enemyPointTrans", (280, 840), mark=RED),
        button("btnQuitBattle", "k_btn_quit", (470, 840), (120, 80), sprite="btn_red", font="button"),
        el("sliderParent", stretch=True),
        el("dmgTextParent", stretch=True),
        li_hui,
    ], backdrop=False)


def battle_win_panel():
    component = comp("BattleWinPanel", panelType=POPUP, btnClosePanel="Window/btnClosePanel",
                     txtStageNum="Window/txtStageNum", sliderExp="Window/sliderExp", txtExp="Window/txtExp",
                     awardContent="Window/awardContent", txtDailyTask="Window/txtDailyTask",
                     txtMainTask="Window/txtMainTask", btnStartNextStage="Window/btnStartNextStage")
    return panel("BattleWinPanel", component, [
        # The screen writes the stage text ("k_label_stage_num" with chapter and stage).
        label("txtStageNum", "", (0, 440), (800, 70), "body", INK),
        slider("sliderExp", (0, 330), (700, 36)),
        label("txtExp", "0/0", (0, 270), (700, 50), "number", DIM),
        scroll("awardContent", (0, 0), (800, 400), cell=(160, 160), spacing=(16, 16)),
        label("txtDailyTask", "", (-200, -270), (380, 60), "body", DIM, key="k_label_daily_task", active=False),
        label("txtMainTask", "", (200, -270), (380, 60), "body", DIM, key="k_label_main_task", active=False),
        button("btnClosePanel", "k_btn_close", (-210, -470), (340, 120), sprite="btn_grey"),
        button("btnStartNextStage", "k_btn_next", (210, -470), (340, 120), sprite="btn_green"),
    ], popup=True, window=(920, 1150), title_key="k_title_win")


def link(name, key, pos):
    return label(name, "", pos, (700, 60), "button", "#7FC8FF", CENTRE, key, extra=[comp("MultipleLinkButton")],
                 raycast=True)


def battle_lose_panel():
    component = comp("BattleLosePanel", panelType=POPUP, btnClosePanel="Window/btnClosePanel",
                     btnTryAgain="Window/btnTryAgain")
    return panel("BattleLosePanel", component, [
        link("gotoCard", "k_link_card", (0, 220)),
        link("gotoEquip", "k_link_equip", (0, 110)),
        link("gotoRune", "k_link_rune", (0, 0)),
        button("btnClosePanel", "k_btn_close", (-210, -300), (340, 120), sprite="btn_grey"),
        button("btnTryAgain", "k_btn_try_again", (210, -300), (340, 120), sprite="btn_green"),
    ], popup=True, window=(920, 850), title_key="k_title_lose")


def combat_readiness_panel():
    """The formation screen. A slot's image "DragItem" rests 65 units above the slot's middle
    (Consts.DragItemPos) and its doll 65 below the image (Consts.DragDollPos), so the doll stands in
    the middle. The image's child "Hit" covers the slot: taps and drags begin anywhere on it."""
    item_y = 65

    def slot(name, pos, size, i):
        hit = el("Hit", (0, -item_y), size, [image("white", "#00000000")])
        return el(name, pos, size, [image("white", "#2F3B58"), comp("DraggableFormation", spotLight="SpotLight",
                                                                     indexText="IndexText", imgDrag="DragItem")], [
            el("SpotLight", size=(size[0] + 20, size[1] + 20), comps=[image("frame_white", GOLD, raycast=False)],
               active=False),
            label("IndexText", str(i + 1), size=(100, 100), font="clock", color=DIM),
            el("DragItem", (0, item_y), size, [comp("ImageDrag")], [hit]),
        ])

    def enemy_place(name, pos, size, i):
        # The monsters' dolls are shown at 0.7 of their size.
        node = el(name, pos, size, [image("white", "#3A2630", raycast=False)])
        node["rectTransform"]["scale"] = [0.7, 0.7, 1]
        return node

    slots = row("Formation", 5, 380, 200, (180, 240), slot)
    enemies = row("EnemyPos", 5, 640, 200, (240, 280), enemy_place)
    # The filter rows stand right of the "all" buttons (x -515..-365) with a gap.
    races = row("btnType", FACTIONS, 125, 130, (110, 110),
                lambda n, p, s, i: icon_button(n, f"zhongzu_{i + 1}", (p[0] + 50, p[1]), s))
    careers = row("btnCareer", CAREERS, 0, 130, (110, 110),
                  lambda n, p, s, i: icon_button(n, f"common_career_{i + 1}", (p[0] + 50, p[1]), s))
    component = comp("CombatReadinessPanel", panelType=COMMON,
                     formationLst=[f"Formations/Formation_{i}" for i in range(5)],
                     enemyPosLst=[f"Enemies/EnemyPos_{i}" for i in range(5)], heroContent="heroContent/Content",
                     btnAll="btnAll", btnAll2="btnAll2", btnTypeArr=[f"Races/btnType_{i}" for i in range(FACTIONS)],
                     btnCareerArr=[f"Careers/btnCareer_{i}" for i in range(CAREERS)], btnBack="btnBack",
                     btnFight="btnFight")
    return panel("CombatReadinessPanel", component, [
        el("Enemies", kids=enemies),
        label("txtEnemies", "", (0, 790), (700, 44), "body", DIM, key="k_label_formation_enemies"),
        el("Formations", kids=slots),
        label("txtHint", "", (0, 222), (900, 44), "body", DIM, key="k_label_formation_hint"),
        button("btnAll", "k_btn_all", (-440, 125), (150, 100), sprite="btn_filter", font="button"),
        button("btnAll2", "k_btn_all", (-440, 0), (150, 100), sprite="btn_filter", font="button"),
        el("Races", kids=races),
        el("Careers", kids=careers),
        scroll("heroContent", (0, -440), (1000, 680), cell=(150, 150), spacing=(16, 16)),
        button("btnBack", "k_btn_back", (-300, -860), (300, 120), sprite="btn_grey"),
        button("btnFight", "k_btn_fight", (300, -860), (300, 120), sprite="btn_red"),
    ], title_key="k_title_formation")


# ---- the guide, tips and confirmations ----


def guidance_panel():
    def guide_button(name, key, pos, active):
        return button(name, key, pos, (720, 150), sprite="btn_guide", font="button", active=active)

    return el("GuidanceForBeginners", stretch=True,
              comps=[comp("GuidanceForBeginners", panelType=POPUP, btnGuideSummon="btnGuideSummon",
                          btnGuideCard="btnGuideCard", btnGuideBattle="btnGuideBattle")],
              kids=[
                  el("Mask", stretch=True, comps=[image("", "#0000007A", sliced=False)]),
                  label("Title", pos=(0, 300), size=(900, 80), font="title", color=GOLD, key="k_title_guide"),
                  guide_button("btnGuideSummon", "k_guide_summon", (0, 120), True),
                  guide_button("btnGuideCard", "k_guide_card", (0, 120), False),
                  guide_button("btnGuideBattle", "k_guide_battle", (0, 120), False),
              ])


def popup_tip():
    # The tips appear under "TipParent", which the panel makes when it is registered; the panel
    # itself draws nothing and lets taps through.
    return el("PopupTip", stretch=True, comps=[comp("PopupTip", panelType=POPUP)])


def popup_ensure_tip():
    return panel("PopupEnsureTip", comp("PopupEnsureTip", panelType=POPUP, rewardParent="Window/rewardParent",
                                        btnCancel="Window/btnCancel", btnConfirm="Window/btnConfirm"), [
        el("rewardParent", (0, 40), (760, 360), comps=[comp("GridLayoutGroup", cellSize=[150, 150], spacing=[16, 16],
                                                            childAlignment=4, constraint=1, constraintCount=4)]),
        button("btnCancel", "k_btn_cancel", (-200, -260), (320, 110), sprite="btn_grey"),
        button("btnConfirm", "k_btn_confirm", (200, -260), (320, 110), sprite="btn_green"),
    ], popup=True, window=(880, 760), title_key="k_title_confirm_use")


# ---- hero, bag and equipment popups ----


def hero_info_panel():
    slots = row("Equip", 5, -330, 170, (150, 150), lambda n, p, s, i: placed("Slot_Equip", n, p))

    def caption(name, key, pos, size=(240, 50), font="body"):
        return label(name, "", pos, size, font, DIM, RIGHT, key=key)

    w = "Window/"
    component = comp("HeroInfoPanel", panelType=POPUP, txtName=w + "txtName", txtLevel=w + "txtLevel",
                     txtAtk=w + "txtAtk", txtDef=w + "txtDef", txtHp=w + "txtHp", imgRace=w + "imgRace",
                     imgCareer=w + "imgCareer", txtCoinPrice=w + "txtCoinPrice", txtExpPrice=w + "txtExpPrice",
                     txtCoinHeld=w + "txtCoinHeld", txtExpHeld=w + "txtExpHeld", liHuiParent=w + "LiHuiParent",
                     dollParent=w + "DollParent", equipSlots=[f"{w}EquipSlots/Equip_{i}" for i in range(5)],
                     btnUpgrade=w + "btnUpgrade", imgMaxLevel=w + "imgMaxLevel", btnBack=w + "btnBack")
    return panel("HeroInfoPanel", component, [
        el("LiHuiParent", (-240, 300), (500, 700)),
        # The doll stands beside the portrait's feet, not over its legs.
        el("DollParent", (-20, -80), (200, 300)),
        label("txtName", "", (230, 620), (500, 80), "title", GOLD),
        el("imgRace", (120, 520), (90, 90), [image("zhongzu_1", sliced=False)]),
        el("imgCareer", (240, 520), (90, 90), [image("common_career_1", sliced=False)]),
        label("capLevel", "Lv.", (340, 520), (80, 80), "number", DIM, RIGHT),
        label("txtLevel", "1", (440, 520), (120, 80), "number", align=LEFT),
        caption("capAtk", "k_label_atk", (100, 400)),
        label("txtAtk", "0", (340, 400), (200, 60), "number", align=LEFT),
        caption("capDef", "k_label_def", (100, 330)),
        label("txtDef", "0", (340, 330), (200, 60), "number", align=LEFT),
        caption("capHp", "k_label_hp", (100, 260)),
        label("txtHp", "0", (340, 260), (200, 60), "number", align=LEFT),
        label("txtDust", "0", (300, 190), (400, 60), "number", DIM, LEFT, active=False),
        label("capPrice", "", (280, 120), (480, 50), "body", DIM, key="k_label_level_up_price"),
        el("imgCoin", (60, 60), (50, 50), [image("icon_item_1000001", sliced=False, raycast=False)]),
        label("txtCoinPrice", "0", (170, 60), (160, 60), "number", align=LEFT),
        el("imgExp", (290, 60), (50, 50), [image("icon_item_1000004", sliced=False, raycast=False)]),
        label("txtExpPrice", "0", (400, 60), (160, 60), "number", align=LEFT),
        label("txtCoinHeld", "0", (170, -5), (160, 50), "number", DIM, LEFT),
        label("txtExpHeld", "0", (400, -5), (160, 50), "number", DIM, LEFT),
        el("EquipSlots", kids=slots),
        button("btnUpgrade", "k_btn_upgrade", (280, -120), (360, 120), sprite="btn_green",
               extra=[comp("ButtonLongPress", holdTime=1.0)]),
        label("imgMaxLevel", "", (280, -120), (360, 120), "button", GOLD, key="k_label_max_level", active=False),
        button("btnWear", "k_btn_wear", (-200, -520), (260, 100), sprite="btn_grey", font="button"),
        button("btnTakeOff", "k_btn_take_off", (100, -520), (260, 100), sprite="btn_grey", font="button"),
        button("btnBack", "k_btn_back", (380, -700), (240, 110), sprite="btn_grey"),
    ], popup=True, window=(1040, 1640), title_key="k_title_hero_info", title_pos=(0, 740))


def item_popup(name, title_key):
    w = "Window/"
    component = comp("PopupItemInfo", panelType=POPUP, txtName=w + "txtName", txtDesc=w + "txtDesc",
                     txtAmount=w + "txtAmount", slotItem=w + "SlotItem", sliderAmount=w + "sliderAmount",
                     btnAdd=w + "btnAdd", btnMinus=w + "btnMinus", btnUse=w + "btnUse", btnClose=w + "btnClose",
                     bgClose="bgClose", lowerList=w + "lowerList/Content")
    hold = [comp("ButtonLongPress", holdTime=0.5)]
    return panel(name, component, [
        label("txtName", "", (80, 440), (560, 70), "title", GOLD, LEFT),
        placed("Slot_Item", "SlotItem", (-300, 400)),
        label("txtDesc", "", (0, 220), (760, 160), "body", DIM, LEFT),
        slider("sliderAmount", (0, 40), (520, 40), value=1.0, interactable=True),
        button("btnMinus", "", (-360, 40), (90, 90), value="-", font="number", extra=hold),
        button("btnAdd", "", (360, 40), (90, 90), value="+", font="number", extra=hold),
        label("txtAmount", "1/1", (0, -30), (400, 60), "number"),
        scroll("lowerList", (0, -250), (760, 300), cell=(150, 150), spacing=(16, 16)),
        button("btnUse", "k_btn_use", (200, -500), (300, 110), sprite="btn_green"),
        button("btnClose", "k_btn_close", (-200, -500), (300, 110), sprite="btn_grey"),
    ], popup=True, window=(900, 1200), title_key=title_key, closing_mask=True)


def popup_equip_info():
    attrs = [label(f"txtAttr_{i}", "", (0, 120 - i * 60), (700, 56), "body", INK, LEFT) for i in range(4)]
    fields = dict(panelType=POPUP, txtName="Window/txtName", slotEquip="Window/SlotEquip", txtPower="Window/txtPower",
                  txtPosition="Window/txtPosition", txtCareer="Window/txtCareer", txtDesc="Window/txtDesc",
                  txtAttrLst=[f"Window/txtAttr_{i}" for i in range(4)], txtSpecial="Window/txtSpecial",
                  btnImprove="Window/btnImprove", btnReset="Window/btnReset", buttonGroup="Window/ButtonGroup",
                  btnRemove="Window/ButtonGroup/btnRemove", btnStrengthen="Window/ButtonGroup/btnStrengthen",
                  btnReplace="Window/ButtonGroup/btnReplace", btnEquip="Window/btnEquip", btnClose="Window/btnClose",
                  bgClose="bgClose")
    return panel("PopupEquipInfo", comp("PopupEquipInfo", **fields), [
        label("txtName", "", (80, 440), (560, 70), "title", GOLD, LEFT),
        placed("Slot_Equip", "SlotEquip", (-300, 400)),
        label("txtPower", "", (80, 370), (560, 56), "body", DIM, LEFT),
        label("txtPosition", "", (80, 310), (260, 56), "body", DIM, LEFT),
        label("txtCareer", "", (340, 310), (260, 56), "body", DIM, LEFT),
        label("txtDesc", "", (0, 220), (760, 100), "body", DIM, LEFT),
    ] + attrs + [
        label("txtSpecial", "", (0, -140), (760, 60), "body", DIM, LEFT),
        button("btnImprove", "k_btn_improve", (-200, -250), (280, 100), sprite="btn_grey", font="button"),
        button("btnReset", "k_btn_reset", (200, -250), (280, 100), sprite="btn_grey", font="button"),
        el("ButtonGroup", (0, -380), (800, 110), kids=[
            button("btnRemove", "k_btn_remove", (-270, 0), (240, 100), sprite="btn_red", font="button"),
            button("btnStrengthen", "k_btn_strengthen", (0, 0), (240, 100), sprite="btn_grey", font="button"),
            button("btnReplace", "k_btn_replace", (270, 0), (240, 100), sprite="btn_green", font="button")]),
        button("btnEquip", "k_btn_equip", (0, -380), (300, 110), sprite="btn_green", active=False),
        button("btnClose", "k_btn_close", (0, -510), (300, 100), sprite="btn_grey"),
    ], popup=True, window=(900, 1200), title_key="k_title_equip_info", closing_mask=True)


def popup_equip_select():
    fields = dict(panelType=POPUP, content="Window/Content/Content", btnClose="Window/btnClose")
    return panel("PopupEquipSelect", comp("PopupEquipSelect", **fields), [
        scroll("Content", (0, 0), (860, 1100), cell=(840, 160), spacing=(0, 16)),
        button("btnClose", "k_btn_close", (0, -650), (300, 100), sprite="btn_grey"),
    ], popup=True, window=(940, 1500), title_key="k_title_equip_select")


def popup_equip_select_bar():
    """One candidate of the selection popup: the piece, its name, its holder's head with the worn
    marker, and the equip or replace button."""
    fields = dict(slotEquip="SlotEquip", txtName="txtName", cardHead="CardHead", wornMark="wornMark",
                  btnEquip="btnEquip", btnReplace="btnReplace")
    return el("Equip_Select_Bar", size=(840, 160), comps=[image("white", WINDOW), comp("EquipSelectBar", **fields)],
              kids=[placed("Slot_Equip", "SlotEquip", (-340, 0)),
                    label("txtName", "", (-80, 30), (340, 56), "body", INK, LEFT),
                    label("wornMark", "", (-80, -30), (340, 44), "body", GREEN, LEFT, key="k_label_worn"),
                    placed("Slot_CardHead", "CardHead", (170, 0)),
                    button("btnEquip", "k_btn_equip", (330, 0), (160, 90), sprite="btn_green", font="button"),
                    button("btnReplace", "k_btn_replace", (330, 0), (160, 90), sprite="btn_blue", font="button")])


def popup_lay_reward():
    """The idle rewards: the time gathered, the per-minute rates, what the boxes can give, and what
    has been gathered since the last claim (one slot per stack)."""
    def rate(name, key, x):
        return el(name, (x, 272), (270, 110), kids=[
            label("Caption", "", (0, 28), (270, 44), "body", DIM, key=key),
            label("Value", "0", (0, -24), (270, 56), "number", GOLD)])

    duration = el("txtDuration", (0, 400), (700, 60),
                  [comp("Text", **text_fields("number", text="00:00:00/12:00:00", color=INK, alignment=CENTRE,
                                            richText=True, raycastTarget=False))])
    fields = dict(panelType=POPUP, btnClose="Window/btnClose", btnRule="Window/btnRule", btnClaim="Window/btnClaim",
                  txtDuration="Window/txtDuration", txtRateAccountExp="Window/rateAccountExp/Value",
                  txtRateCardExp="Window/rateCardExp/Value", txtRateCoin="Window/rateCoin/Value",
                  possibleRewards="Window/possibleRewards", possibleContent="Window/possibleRewards/Content",
                  gatheredContent="Window/gatheredRewards/Content", txtRollCount="Window/txtRollCount",
                  txtNothing="Window/txtNothing")
    return panel("PopupLayReward", comp("PopupLayReward", **fields), [
        label("TimeCaption", "", (0, 452), (700, 44), "body", DIM, key="k_label_time"),
        duration,
        label("PerMinute", "", (0, 342), (700, 40), "body", DIM, key="k_label_per_minute"),
        rate("rateAccountExp", "k_label_account_exp", -290),
        rate("rateCardExp", "k_item_exp", 0),
        rate("rateCoin", "k_item_coin", 290),
        label("PossibleTitle", "", (0, 196), (800, 50), "body", GOLD, key="k_label_possible_reward"),
        scroll("possibleRewards", (0, 95), (800, 170), horizontal=True, cell=(150, 150), spacing=(12, 0)),
        label("GatheredTitle", "", (-150, -20), (500, 50), "body", GOLD, LEFT, key="k_label_gathered_reward"),
        label("RollCaption", "", (190, -20), (260, 50), "body", DIM, RIGHT, key="k_label_idle_rolls"),
        label("txtRollCount", "0/144", (370, -20), (110, 50), "number", INK, RIGHT),
        scroll("gatheredRewards", (0, -235), (800, 350), cell=(150, 150), spacing=(16, 16)),
        label("txtNothing", "", (0, -235), (700, 60), "body", DIM, key="k_label_idle_nothing", active=False),
        button("btnRule", "k_btn_rule", (360, 510), (150, 64), sprite="btn_grey", font="button"),
        button("btnClose", "k_btn_close", (-200, -490), (300, 110), sprite="btn_grey"),
        button("btnClaim", "k_btn_claim", (200, -490), (300, 110), sprite="btn_green"),
    ], popup=True, window=(920, 1180), title_key="k_title_idle_reward", title_pos=(0, 515))


def popup_quality_growth():
    # Four rows, each a caption between the value now (left) and after the step (right).
    rows_y = [0, -70, -140, -210]

    def column(name, x):
        return el(name, (x, -105), (300, 280),
                  kids=[label(f"txt_{i}", "", (0, 105 + rows_y[i]), (300, 60), "number", INK) for i in range(4)])

    captions = [label(f"cap_{i}", "", (0, -105 + 105 + rows_y[i]), (260, 56), "body", DIM, key=key)
                for i, key in enumerate(["k_label_level", "k_label_atk", "k_label_def", "k_label_hp"])]
    # The material panel grows from 490 to 1000 tall: its list stretches with it and its buttons
    # keep to its bottom edge. It comes last, so while open it covers the popup's own buttons.
    mat_list = scroll("Content", (0, 50), (0, 0), cell=(150, 150), spacing=(16, 16))
    mat_list["rectTransform"] = {"position": [0, 50, 0], "size": [-40, -160], "anchorMin": [0, 0],
                                 "anchorMax": [1, 1]}
    material = el("MaterialPanel", (0, -160), (820, 490), [image("white", STRIP), comp("CanvasGroup", alpha=1)], [
        mat_list,
        el("btnMatConfirm", (180, 70), (260, 90), [image("btn_green"), comp("Button")],
           [label("Text", "", size=(236, 78), font="button", key="k_btn_confirm")], anchor=(0.5, 0)),
        el("btnMatCancel", (-180, 70), (260, 90), [image("btn_grey"), comp("Button")],
           [label("Text", "", size=(236, 78), font="button", key="k_btn_cancel")], anchor=(0.5, 0)),
    ], active=False)
    fields = dict(panelType=POPUP, titleLst=["Window/Title_0", "Window/Title_1"], tipLst=["Window/Tip_0", "Window/Tip_1"],
                  skillUpgrade="Window/SkillUpgrade", attrChange="Window/AttrChange",
                  cardHeadNow="Window/AttrChange/CardHeadNow", cardHeadNext="Window/AttrChange/CardHeadNext",
                  txtNowLst=[f"Window/AttrChange/ColumnNow/txt_{i}" for i in range(4)],
                  txtNextLst=[f"Window/AttrChange/ColumnNext/txt_{i}" for i in range(4)],
                  btnSelectMat="Window/btnSelectMat", txtChosenCount="Window/txtChosenCount", txtHint="Window/txtHint",
                  imgChosen="Window/imgChosen", materialPanel="Window/MaterialPanel",
                  matContent="Window/MaterialPanel/Content/Content", btnMatConfirm="Window/MaterialPanel/btnMatConfirm",
                  btnMatCancel="Window/MaterialPanel/btnMatCancel", btnConfirm="Window/btnConfirm",
                  btnCancel="Window/btnCancel")
    return panel("PopupQualityGrowth", comp("PopupQualityGrowth", **fields), [
        label("Title_0", "", (0, 600), (700, 80), "title", GOLD, key="k_title_star_up"),
        label("Title_1", "", (0, 600), (700, 80), "title", GOLD, key="k_title_evolution", active=False),
        label("Tip_0", "", (0, 520), (760, 56), "body", DIM, active=False),
        label("Tip_1", "", (0, 520), (760, 56), "body", DIM, active=False),
        el("SkillUpgrade", (0, 430), (700, 70), active=False),
        el("AttrChange", (0, 200), (880, 560), kids=[
            placed("Slot_CardHead", "CardHeadNow", (-280, 170)),
            placed("Slot_CardHead", "CardHeadNext", (280, 170)),
            label("Arrow", "->", (0, 170), (120, 80), "title", GOLD),
            column("ColumnNow", -280), column("ColumnNext", 280)] + captions),
        button("btnSelectMat", "k_btn_select_mat", (0, -160), (360, 110), sprite="btn_blue"),
        label("txtChosenCount", "0/0", (300, -160), (160, 60), "number", INK),
        label("txtHint", "", (0, -260), (700, 56), "body", RED, key="k_tip_InsufficientMat"),
        el("imgChosen", (-300, -160), (80, 80), [image("white", GOLD, raycast=False)], active=False),
        button("btnCancel", "k_btn_cancel", (-200, -600), (300, 110), sprite="btn_grey"),
        button("btnConfirm", "k_btn_confirm", (200, -600), (300, 110), sprite="btn_green"),
        material,
    ], popup=True, window=(940, 1400), title_key=None)


def popup_reward_info():
    return panel("PopupRewardInfo", comp("PopupRewardInfo", panelType=POPUP, scrollRect="Window/Content",
                                         content="Window/Content/Content", btnClose="Window/btnClose"), [
        scroll("Content", (0, 20), (800, 600), cell=(150, 150), spacing=(16, 16)),
        button("btnClose", "k_btn_confirm", (0, -400), (320, 110), sprite="btn_green"),
    ], popup=True, window=(900, 1000), title_key="k_title_reward")


def popup_rune():
    return panel("PopupRune", base(POPUP), [], popup=True, window=(800, 600), title_key="k_title_rune")


def summon_panel():
    # The reveal places: two rows of five, the single draw on the last. The reveal group zooms in
    # (down to -300, scale 1.5) while a ten-draw shows its heroes one by one.
    reveal = row("Pos", 5, 380, 190, (160, 240), lambda n, p, s, i: el(n, p, s)) + \
        row("Pos", 5, 100, 190, (160, 240), lambda n, p, s, i: el(n, p, s))
    for i, node in enumerate(reveal):
        node["name"] = f"Pos_{i}"
    pool_tabs = [button(f"btnPool_{i}", "", (0, 0), (260, 100), sprite=f"btn_pool_{i}", value=f"{i + 1}", font="number")
                 for i in range(3)]
    tabs = scroll("PoolTabs", (0, 230), (900, 120), horizontal=True, content=pool_tabs, cell=(260, 100),
                  spacing=(30, 0), length=3 * 290 + 20, pad=10,
                  extra=[comp("SelectPaging", scrollRect="", btnPoolLst=[f"Content/btnPool_{i}" for i in range(3)],
                              spLst=[f"summon_pool_{i}" for i in range(3)])])

    def price(name):
        return [el("imgPrice", (-110, -95), (50, 50), [image("icon_item_2020001", sliced=False, raycast=False)]),
                label("txtPrice", "1", (10, -95), (180, 50), "number", align=LEFT)]

    # The pool selector goes with the controls: both leave while a result shows.
    controls = el("SummonControls", (0, -560), (1080, 700), [comp("CanvasGroup", alpha=1)], kids=[
        tabs,
        el("tglSkipAni", (-460, 120), (70, 70), [image("white", "#11151F"), comp("Toggle", graphic="Check")], [
            el("Check", size=(50, 50), comps=[image("white", GREEN, raycast=False)])]),
        label("txtSkipAni", "", (-230, 120), (360, 60), "body", DIM, LEFT, key="k_label_skip_ani"),
        el("imgSelectedPool", (300, 120), (260, 90), [image("summon_pool_1", sliced=False)]),
        button("btnOne", "k_btn_summon_one", (-240, -40), (400, 130), sprite="btn_blue", font="button",
               kids=price("One")),
        button("btnTen", "k_btn_summon_ten", (240, -40), (400, 130), sprite="btn_gold", font="button",
               kids=price("Ten")),
    ])
    # The title stands whole above the top bar; the reward row below it.
    top = el("TopBar", (0, 790), (1080, 130), [image("white", STRIP), comp("CanvasGroup", alpha=1)], [
        label("txtPkgLimit", "0/0", (-400, 0), (200, 60), "number", DIM),
        el("imgTicket", (-240, 0), (60, 60), [image("icon_item_2020001", sliced=False, raycast=False)]),
        label("txtTicket", "0", (-130, 0), (140, 60), "number", align=LEFT),
        el("imgDiamond", (20, 0), (60, 60), [image("icon_item_1000002", sliced=False, raycast=False)]),
        label("txtDiamond", "0", (130, 0), (140, 60), "number", align=LEFT),
        el("imgPoint", (280, 0), (60, 60), [image("white", GOLD, raycast=False)]),
        label("txtPoint", "0", (390, 0), (140, 60), "number", align=LEFT),
    ])
    fields = dict(panelType=COMMON, btnBack="btnBack", topBar="TopBar", txtPkgLimit="TopBar/txtPkgLimit",
                  imgTicket="TopBar/imgTicket", txtTicket="TopBar/txtTicket", txtDiamond="TopBar/txtDiamond",
                  imgPoint="TopBar/imgPoint", txtPoint="TopBar/txtPoint", mainAni="MainAni", reveal="Reveal",
                  posLst=[f"Reveal/Pos_{i}" for i in range(10)], resultArea="ResultArea",
                  resultParent="ResultArea/Content", btnConfirm="btnConfirm", summonControls="SummonControls",
                  tglSkipAni="SummonControls/tglSkipAni", imgSelectedPool="SummonControls/imgSelectedPool",
                  btnOne="SummonControls/btnOne", imgOnePrice="SummonControls/btnOne/imgPrice",
                  txtOnePrice="SummonControls/btnOne/txtPrice", btnTen="SummonControls/btnTen",
                  imgTenPrice="SummonControls/btnTen/imgPrice", txtTenPrice="SummonControls/btnTen/txtPrice",
                  selectPaging="SummonControls/PoolTabs")
    return panel("SummonPanel", comp("SummonPanel", **fields), [
        top,
        # The idle picture behind the controls; it fades while a result shows.
        el("MainAni", (0, 230), (740, 740), [comp("CanvasGroup", alpha=1)], [
            el("Altar", size=(740, 740), comps=[image("white", "#2C3A5E", raycast=False)])]),
        el("Reveal", (0, 0), (1080, 900), kids=reveal),
        scroll("ResultArea", (0, -330), (880, 400), cell=(155, 170), spacing=(20, 20), length=400, active=False),
        button("btnConfirm", "k_btn_confirm", (0, -640), (320, 110), sprite="btn_green", active=False),
        controls,
        button("btnRule", "k_btn_rule", (430, 670), (160, 70), sprite="btn_grey", font="button"),
        slider("sliderReward", (-100, 670), (500, 30)),
        label("txtReward", "0/0", (-100, 625), (300, 50), "number", DIM),
        icon_button("btnRewardBox", "btn_reward_box", (250, 670), (90, 90)),
        button("btnBack", "k_btn_back", (-400, -860), (220, 100), sprite="btn_grey", font="button"),
    ], title_key="k_title_summon", title_pos=(0, 900))


def tower_select_panel():
    def floor(i):
        return el(f"TowerStage_{i}", size=(300, 700), comps=[image("white", "#2F3B58"), comp("TowerStage",
                                                                                             txtFloor="txtFloor")],
                  kids=[label("txtFloor", "", (0, 300), (280, 60), "body", GOLD),
                        el("enemyParent", (0, 40), (260, 300)),
                        el("imgClear", (0, -160), (120, 60), [image("white", GREEN, raycast=False)], active=False),
                        button("btnBattle", "k_btn_fight", (0, -280), (240, 90), sprite="btn_green", font="button")])

    stages = [floor(i) for i in range(4)]
    return panel("TowerSelectPanel", base(COMMON), [
        label("txtCoin", "0", (-360, 760), (220, 60), "number"),
        label("txtDiamond", "0", (-120, 760), (220, 60), "number"),
        label("txtStone", "0", (120, 760), (220, 60), "number"),
        label("txtExp", "0", (360, 760), (220, 60), "number"),
        scroll("scrollView", (0, 0), (1000, 1200), horizontal=True, content=stages, cell=(300, 700), spacing=(40, 0),
               length=4 * 340 + 20, pad=40),
        button("btnBack", "k_btn_back", (-400, -860), (220, 100), sprite="btn_grey", font="button"),
    ], title_key="k_title_tower")


def panels():
    """The panel templates laid out here, by asset name (the claw machine's screen comes from
    prefabgen.py with its machine)."""
    out = {
        "BattleLosePanel": battle_lose_panel(),
        "BattlePanel": battle_panel(),
        "BattleWinPanel": battle_win_panel(),
        "CombatReadinessPanel": combat_readiness_panel(),
        "GuidanceForBeginners": guidance_panel(),
        "HeroInfoPanel": hero_info_panel(),
        "MainCityPanel": main_city_panel(),
        "PopupEnsureTip": popup_ensure_tip(),
        "PopupEquipInfo": popup_equip_info(),
        "PopupEquipSelect": popup_equip_select(),
        "PopupItemInfo": item_popup("PopupItemInfo", "k_title_item_info"),
        "PopupItemSelect_1": item_popup("PopupItemSelect_1", "k_title_item_amount"),
        "PopupItemSelect_2": item_popup("PopupItemSelect_2", "k_title_item_choose"),
        "PopupLayReward": popup_lay_reward(),
        "PopupQualityGrowth": popup_quality_growth(),
        "PopupRewardInfo": popup_reward_info(),
        "PopupRune": popup_rune(),
        "PopupTip": popup_tip(),
        "SummonPanel": summon_panel(),
        "TowerSelectPanel": tower_select_panel(),
    }
    for name, tree in out.items():
        tree["name"] = name
    return out


# ---- the scene ----


def start_panel():
    return el("StartPanel", stretch=True, comps=[comp("StartPanel", panelType=COMMON, bgButton="bgButton",
                                                       btnStart="btnStart", sliderProgress="sliderProgress",
                                                       txtLoaded="txtLoaded")], kids=[
        el("Bg", stretch=True, comps=[image("", "#101521", sliced=False)]),
        label("Title", "Zarn", (0, 420), (900, 200), "logo", GOLD),
        label("txtStatus", "加载中 · Loading · กำลังโหลด", (0, -420), (1000, 160), "body", DIM,
              extra=[comp("StartUpNotice")]),
        slider("sliderProgress", (0, -560), (800, 36)),
        label("txtLoaded", "", (0, -630), (600, 60), "body", GREEN, key="k_label_loaded", active=False),
        el("bgButton", (0, -200), (560, 200), [image("white", "#FFFFFF22", raycast=False)], active=False),
        button("btnStart", "k_btn_start", (0, -200), (500, 160), sprite="btn_start", font="button", active=False),
    ])


def canvas(name, order, kids):
    return el(name, size=(1080, 1920), comps=[
        comp("Canvas", renderMode=2, sortingOrder=order, worldCamera="../UICamera"),
        comp("CanvasScaler", referenceResolution=[1080, 1920], matchWidthOrHeight=0)], kids=kids)


# The world canvas's stage-selection layer, over the stage page (screen units from the middle):
# its buttons sit between the map and the idle road, above the bars over the road's fighters (whose
# tops reach about -500). WorldCanvasHandler makes "SliderParent" and "DmgTextParent" under it at
# start, as its first children.
WORLD_BUTTONS_Y = -395


def world_canvas_layer():
    # Off in the scene: its labels first wake once the language is loaded.
    return el("levelSelectUi", stretch=True, active=False, kids=[
        button("btnGetAward", "k_title_idle_reward", (-370, WORLD_BUTTONS_Y), (280, 110), sprite="btn_gold", font="button"),
        button("btnStartBattle", "k_btn_start_battle", (0, WORLD_BUTTONS_Y), (380, 130), sprite="btn_start",
               font="button"),
        button("btnLanguageLocal", "k_btn_language", (370, WORLD_BUTTONS_Y), (280, 110), sprite="btn_blue", font="button"),
    ])


def notices():
    """The save store's notices to the player, over every screen and pop-up until tapped away."""
    bar = box("Bar", (0, 540), (1000, 460), sprite="panel_bg", active=False, kids=[
        label("Title", "", (0, 165), (900, 80), "title", GOLD, key="k_notice_title"),
        el("txtMessage", (0, 75), (920, 110),
           text_comps("", "body", INK) + [comp("LocalText", key="k_notice_other", setTextOnInit=False)]),
        label("txtDetail", "", (0, -45), (920, 110), "body", DIM),
        button("btnClose", "k_btn_close", (0, -170), (260, 76), sprite="btn_grey", font="button"),
    ])
    return el("Notices", stretch=True, comps=[comp("PlayerNotices")], kids=[bar])


def world_canvas():
    node = canvas("WorldCanvas", 200, [world_canvas_layer(), el("PopUI", stretch=True), notices()])
    node["components"].append(comp("WorldCanvasHandler", levelSelectUi="levelSelectUi",
                                   btnStartBattle="levelSelectUi/btnStartBattle",
                                   btnGetAward="levelSelectUi/btnGetAward",
                                   btnLanguageLocal="levelSelectUi/btnLanguageLocal"))
    return node


def scene(panel_names):
    """The game's scene: the root object, the boot object and the interface root. "WorldCanvas" draws
    after "Canvas" (a higher sorting order), so the pop-up layer is above the screens. The idle
    road's fighters (sorting order 20 - 10 x their height, about 80 to 110 at the foot of the
    screen) draw between the two: over the stage page, under the pop-ups."""
    design = el("design", stretch=True, kids=[placed(n) for n in panel_names])
    ui_root = {
        "name": "UIRoot",
        "components": [comp("UIRoot", design="Canvas/design")],
        "children": [
            {"name": "UICamera", "transform": {"position": [0, 0, -10]},
             "components": [comp("Camera", orthographicSize=9.6, depth=10, cullingMask=-2, clearFlags=1,
                                 backgroundColor="#12161F")]},
            canvas("Canvas", 0, [el("Bg", stretch=True), el("Common", stretch=True, kids=[start_panel()]), design]),
            world_canvas(),
        ],
    }
    return {"children": [
        {"name": "GameRoot", "components": [comp("GameRoot", LangType=0)]},
        {"name": "Boot", "components": [comp("Boot", PlayMode=0)]},
        battle_camera(),
        ui_root,
    ]}


def battle_camera():
    """The battlefield's camera (layer 0, off until a stage battle starts). It sees what the
    interface camera sees, so interface elements placed over fighters through the interface camera
    stand over them; it draws first and clears the screen, so the interface camera does not clear."""
    return {"name": "BattleCamera", "components": [comp("CameraManager", sceneCamera="SceneCamera")],
            "children": [{"name": "SceneCamera", "active": False, "transform": {"position": [0, 0, -10]},
                          "components": [comp("Camera", orthographicSize=9.6, depth=0, cullingMask=1,
                                              backgroundColor="#1E2A24")]}]}


def templates(panel_names, others):
    """{relative path: tree} of the panel templates and the scene; `others` are panels made
    elsewhere (the claw machine's screen), by name."""
    trees = {**panels(), **others}
    if sorted(trees) != sorted(panel_names):
        raise SystemExit("prefabgen: the panels differ from PanelEnum in core/AssetNames.h")
    out = {f"UI/Panel/{name}.prefab": trees[name] for name in panel_names}
    out["Scene/GameScene.scene"] = scene(panel_names)
    return out
