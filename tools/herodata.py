"""Hero data shared by the content generators: the twenty heroes (table rows in contentgen,
figures and templates in prefabgen), their effects, which optional animations each skeleton has,
the animation lengths and where in them the effect events land, and the combatant values the hero
templates preset.

Both generators import this module, so the tables, the skill-event document and the figures cannot
disagree about a hero.
"""

# Careers (the card's `occup`); Tank and Warrior fight in melee.
TANK, MAGE, ARCHER, WARRIOR, PASTOR = 1, 2, 3, 4, 5
MELEE_CAREERS = {TANK, WARRIOR}

# In the order of the hero-name table (card ids 1001..1020). quality: initial quality; faction 1..6;
# career 1 Tank, 2 Mage, 3 Archer, 4 Warrior, 5 Pastor (1 and 4 fight in melee); atk/def/hp: the
# card's multipliers in ten-thousandths, which make heroes differ.
HEROES = [
    # name,            zh,        en,                 q, fac, car,   atk,   def,    hp
    ("Ailier",         "艾莉尔",   "Ariel",            2, 1, 4, 11000, 10000, 10500),
    ("Ailisi",         "爱丽丝",   "Alice",            1, 2, 2, 12000,  8000,  9000),
    ("Ailuola",        "艾洛拉",   "Aurora",           2, 3, 3, 11500,  8500,  9000),
    ("Airentuoen",     "艾伦托恩", "Allenthorn",       3, 4, 1,  8500, 13000, 14000),
    ("Airenyadeng",    "艾伦雅登", "Allendale",        2, 5, 5,  9000,  9500, 11500),
    ("Alading",        "阿拉丁",   "Aladdin",          3, 6, 4, 12500, 10500, 11000),
    ("Alibaba",        "阿里巴巴", "Ali Baba",         2, 1, 3, 11800,  8200,  9200),
    ("Anyouling",      "暗幽灵",   "Dark Wraith",      1, 2, 1,  8000, 12500, 13500),
    ("Baixuegongzhu",  "白雪公主", "Snow White",       3, 3, 5,  9500, 10000, 12000),
    ("Beiergongzhu",   "贝儿公主", "Belle",            2, 4, 2, 12800,  7800,  8800),
    ("Bidepan",        "彼得潘",   "Peter Pan",        1, 5, 3, 11200,  8000,  9000),
    ("Bingxuejushou",  "冰雪巨兽", "Frost Giant",      2, 6, 1,  8200, 13500, 14500),
    ("Bingxuenvhuang", "冰雪女皇", "Snow Queen",       3, 1, 2, 13500,  8000,  9000),
    ("Bulaimeiyuedui", "不来梅乐队", "Bremen Band",    2, 2, 3, 11000,  8800,  9500),
    ("Change",         "嫦娥",     "Chang'e",          2, 3, 5,  9200,  9000, 11800),
    ("Doumanlaoren",   "斗篷老人", "Cloaked Sage",     1, 4, 2, 11600,  7600,  8600),
    ("Duyanjuren",     "独眼巨人", "Cyclops",          3, 5, 1,  9000, 14000, 15000),
    ("Feicuixianzi",   "翡翠仙子", "Jade Fairy",       1, 6, 5,  8800,  9200, 11000),
    ("Fengwaipo",      "疯外婆",   "Mad Granny",       2, 1, 4, 11800, 10200, 10800),
    ("Geerda",         "格尔达",   "Gerda",            3, 2, 2, 13200,  8200,  9400),
]
# The 23 effect assets, and which ones each hero's attack and skills show (heroes without their own
# art borrow another's).
EFFECTS = [
    "effect_ailier_atk_pre", "effect_ailier_skill_pre", "effect_ailisi_skill_pre", "effect_ailuola_atk_pre",
    "effect_ailuola_skill_pre", "effect_alading_atk_pre", "effect_alading_skill1_3_pre",
    "effect_alading_skill_1_pre", "effect_alading_skill_2_1_pre", "effect_alading_skill_2_3_pre",
    "effect_alading_skill_3_pre", "effect_alibaba_attack1_pre", "effect_alibaba_attack2_pre",
    "effect_alibaba_skill_pre", "effect_alibaba_skill_xuli_pre", "effect_anyouling_attack_pre",
    "effect_beiergongzhu_skill_pre", "effect_change_attack_pre", "effect_duwaipo_skill_pre",
    "effect_geerda_attack_pre", "effect_geerda_skill_pre Variant", "effect_geerda_skill_pre",
    "effect_xianjing_yanwu_pre",
]
# hero -> (attack effect, skill1 effect, skill2 effect)
HERO_EFFECTS = {
    "Ailier": ("effect_ailier_atk_pre", "effect_ailier_skill_pre", "effect_ailier_skill_pre"),
    "Ailisi": ("effect_xianjing_yanwu_pre", "effect_ailisi_skill_pre", "effect_ailisi_skill_pre"),
    "Ailuola": ("effect_ailuola_atk_pre", "effect_ailuola_skill_pre", "effect_ailuola_skill_pre"),
    "Airentuoen": ("effect_ailier_atk_pre", "effect_xianjing_yanwu_pre", "effect_xianjing_yanwu_pre"),
    "Airenyadeng": ("effect_change_attack_pre", "effect_beiergongzhu_skill_pre", "effect_beiergongzhu_skill_pre"),
    "Alading": ("effect_alading_atk_pre", "effect_alading_skill_1_pre", "effect_alading_skill_2_1_pre"),
    "Alibaba": ("effect_alibaba_attack1_pre", "effect_alibaba_skill_pre", "effect_alibaba_skill_pre"),
    "Anyouling": ("effect_anyouling_attack_pre", "effect_xianjing_yanwu_pre", "effect_xianjing_yanwu_pre"),
    "Baixuegongzhu": ("effect_change_attack_pre", "effect_geerda_skill_pre Variant", "effect_geerda_skill_pre Variant"),
    "Beiergongzhu": ("effect_geerda_attack_pre", "effect_beiergongzhu_skill_pre", "effect_beiergongzhu_skill_pre"),
    "Bidepan": ("effect_ailuola_atk_pre", "effect_ailuola_skill_pre", "effect_ailuola_skill_pre"),
    "Bingxuejushou": ("effect_anyouling_attack_pre", "effect_xianjing_yanwu_pre", "effect_xianjing_yanwu_pre"),
    "Bingxuenvhuang": ("effect_geerda_attack_pre", "effect_geerda_skill_pre", "effect_geerda_skill_pre"),
    "Bulaimeiyuedui": ("effect_alibaba_attack2_pre", "effect_alibaba_skill_pre", "effect_alibaba_skill_pre"),
    "Change": ("effect_change_attack_pre", "effect_ailier_skill_pre", "effect_ailier_skill_pre"),
    "Doumanlaoren": ("effect_xianjing_yanwu_pre", "effect_duwaipo_skill_pre", "effect_duwaipo_skill_pre"),
    "Duyanjuren": ("effect_alading_atk_pre", "effect_alading_skill_3_pre", "effect_alading_skill_3_pre"),
    "Feicuixianzi": ("effect_change_attack_pre", "effect_ailisi_skill_pre", "effect_ailisi_skill_pre"),
    "Fengwaipo": ("effect_ailier_atk_pre", "effect_duwaipo_skill_pre", "effect_duwaipo_skill_pre"),
    "Geerda": ("effect_geerda_attack_pre", "effect_geerda_skill_pre", "effect_geerda_skill_pre Variant"),
}
# Heroes whose skeletons carry the optional wind-up and follow-up animations.
WIND_UP_HEROES = {"Alading", "Alibaba", "Geerda"}
FOLLOW_UP_HEROES = {"Alading", "Baixuegongzhu"}
UNIQUE_SKILL_HEROES = {"Ailier", "Alading", "Alibaba", "Bingxuenvhuang", "Duyanjuren", "Geerda", "Change"}


def animation_durations(index, name):
    """Seconds per animation of hero `index`; small per-hero differences keep the cast distinct."""
    k = index % 5
    d = {
        "start": 1.0,
        "idle": 1.2,
        "run": 0.8,
        "attack1": round(0.8 + 0.05 * k, 3),
        "skill1": round(1.2 + 0.1 * k, 3),
        "hit1": 0.4,
        "die": 1.0,
    }
    if name in WIND_UP_HEROES:
        d["skill1_xuli"] = 0.5
    if name in FOLLOW_UP_HEROES:
        d["skill1_2"] = 0.6
    if name in UNIQUE_SKILL_HEROES:
        d["skill2"] = round(1.6 + 0.1 * k, 3)
        if name in WIND_UP_HEROES:
            d["skill2_xuli"] = 0.6
        if name in FOLLOW_UP_HEROES:
            d["skill2_2"] = 0.7
    return d


# Effect events: (animation, fraction of its length at which the hit lands, x, y, scale). Attacks
# hit once; skills twice; wind-ups show their effect without the hit's offset.
EVENT_PLAN = [
    ("attack1", [0.45]),
    ("skill1_xuli", [0.3]),
    ("skill1", [0.35, 0.7]),
    ("skill1_2", [0.5]),
    ("skill2_xuli", [0.3]),
    ("skill2", [0.3, 0.55, 0.8]),
    ("skill2_2", [0.5]),
]


# Combatant values a hero template presets (Character.safeDistance, moveSpeed, roundIntervalTime).
# Melee fighters close in (reach = safeDistance) and move faster; ranged fighters keep their place
# and use safeDistance as the spacing of their formation. Small per-hero differences by index.
CAREER_COMBAT = {
    # career: (safeDistance, moveSpeed, roundIntervalTime)
    TANK: (1.0, 1.1, 1.2),
    WARRIOR: (1.2, 1.6, 0.9),
    ARCHER: (1.6, 1.3, 0.8),
    MAGE: (1.4, 1.2, 1.1),
    PASTOR: (1.3, 1.2, 1.0),
}
# Big figures reach further and walk slower.
GIANTS = {"Bingxuejushou", "Duyanjuren"}


def combat_values(index):
    """(safeDistance, moveSpeed, roundIntervalTime) of hero `index`."""
    name, career = HEROES[index][0], HEROES[index][5]
    reach, speed, interval = CAREER_COMBAT[career]
    k = index % 3
    if name in GIANTS:
        reach, speed = reach + 0.4, speed - 0.3
    return (round(reach + 0.05 * k, 3), round(speed + 0.1 * k, 3), round(interval + 0.05 * (index % 2), 3))


def hit_times(index):
    """{animation: [seconds from its start at which an effect event lands]} of hero `index`, the
    moments the figure's strikes are timed to."""
    name = HEROES[index][0]
    d = animation_durations(index, name)
    return {anim: [d[anim] * f for f in fractions] for anim, fractions in EVENT_PLAN if anim in d}
