#!/usr/bin/env python3
"""Content generator: writes the 21 configuration tables and the skill-event document.

    python3 tools/contentgen/contentgen.py [OUT_DIR]     write the content
    python3 tools/contentgen/contentgen.py --check       exit 1 when the committed content differs

OUT_DIR defaults to assets/AssetRaw/Configs of this source tree. The output is deterministic (no
clock, no randomness, fixed key order, one row per line) so a diff shows exactly what a knob changed.
The hero data, animation lengths and event plan come from tools/herodata.py, shared with the
template generator whose skeletons carry those lengths (the validator reads them from there).

Every row is written in the key order of config/TableSchema.json, the one description of the tables
that the game's row classes are generated from, and is checked against it first: a missing or extra
key, or a value of the wrong type or beyond a 32-bit int, stops the generator.

Sections: 1. knobs (what a designer tunes)  2. hero and animation data  3. table builders
4. balance check  5. writing.
"""

import json
import math
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

# ---------------------------------------------------------------------------------------------
# 1. Knobs. Every number a designer is expected to turn, with what it does.
# ---------------------------------------------------------------------------------------------

# Campaign size: CHAPTERS chapters of STAGES_PER_CHAPTER stages; the last stage of each chapter is a
# boss stage. Stage ids run from FIRST_STAGE_ID upwards in play order.
CHAPTERS = 20
STAGES_PER_CHAPTER = 10
FIRST_STAGE_ID = 1001

# Base attributes of a card of quality q at stored level L (before the card's own multipliers):
#   value = BASE * (1 + GROWTH * (L - 1)) * QUALITY_STEP ** (q - 1) * late(L)
# GROWTH is the share of the level-1 value gained per level; QUALITY_STEP the factor one quality
# (one evolution) adds, so evolving at level 100 is always a rise. Above LATE_FROM every level also
# compounds by LATE_GROWTH, and above LATER_FROM by LATER_GROWTH (late(L); the level prices below
# compound alike): linear growth alone flattens out late, so that the last chapters were either flat
# or walls, and the steeper rate past LATER_FROM keeps the last chapters short of the level cap.
BASE_ATK, BASE_DEF, BASE_HP = 40, 20, 400
ATK_GROWTH, DEF_GROWTH, HP_GROWTH = 0.06, 0.05, 0.06
QUALITY_STEP = 1.25
LATE_GROWTH, LATE_FROM = 1.016, 100
LATER_GROWTH, LATER_FROM = 1.025, 300

# Enemy strength along the campaign, as a power curve (config/Balance.h: a side's power is
# sqrt(sum atk x sum hp); a stage's is sqrt of the sum of its three waves' atk x hp). Stage n (0 for
# the first) aims at
#   STAGE_POWER_FIRST x (product of the steps of the stages up to n) x BOSS_POWER_STEP ** (bosses up to n)
# with the step of chapter c STAGE_POWER_STEP_BY_CHAPTER[c - 1] (the last value holds for the later
# chapters): every stage is a few percent harder than the one before and a boss is one larger step
# that the next chapter keeps. Steps and idle income (below) are set so that a 12-hour wait buys
# clearly more growth than a battle's luck is worth: gentler steps with less income made more waits
# end in a second loss, for no longer a campaign. The waves hold MONSTERS_BY_CHAPTER[chapter - 1]
# monsters (wave 3 one more, at most 5) of quality MONSTER_QUALITY_BY_CHAPTER[chapter - 1]; their
# common level is the lowest that reaches the aim. Monster cards scale the base by
# MONSTER_ATK/DEF/HP (ten-thousandths); a boss stage's wave 3 adds a boss card with BOSS_*
# multipliers and BOSS_QUALITY_BONUS qualities.
# The first TUTORIAL_STAGES stages are the beginner's battles: one level-1 monster a wave (two in
# wave 3) that the first-run cards win as they come; the curve starts after them at STAGE_POWER_FIRST.
TUTORIAL_STAGES = 1
STAGE_POWER_FIRST = 6000.0
STAGE_POWER_STEP_BY_CHAPTER = [1.03, 1.03, 1.035]
BOSS_POWER_STEP = 1.08
MONSTERS_BY_CHAPTER = [2, 2, 3, 3, 3, 3]
MONSTER_QUALITY_BY_CHAPTER = [1, 1, 2, 2, 3, 3]
MONSTER_ATK, MONSTER_DEF, MONSTER_HP = 8000, 8000, 9000
BOSS_ATK, BOSS_DEF, BOSS_HP = 13000, 12000, 16000
BOSS_QUALITY_BONUS = 1

# Balance rules, from the campaign report (zarn-sim campaign); the generator refuses content that
# breaks them, and zarn-validate checks the stage and summon ones again:
# - the first stage after the beginner's is at least FIRST_STAGE_DEMAND times the first-run cards at
#   level 1 (the player must grow them first);
# - every stage's power is above the stage before, by at most MAX_STAGE_STEP (a boss by at most
#   MAX_BOSS_STEP; the leap out of the beginner's stages is free): no walls;
# - the five strongest heroes at the level cap (fully evolved, without equipment) are at least
#   CAP_HEADROOM times the last stage: players end the campaign well short of the cap, and content
#   below about 2 left seeds stuck in the last chapters with maxed heroes;
# - IDLE_DAYS_PAID_IN_FULL days away at any stage earn no more card experience or gold than a count
#   holds (the claim cuts the rest);
# - each pool's best quality comes in BEST_QUALITY_SHARE (lowest, highest) of draws, and the pools
#   in order of price give it more often;
# - every currency the game grants has a use, every equipment piece adds attack or hit points (the
#   battle weighs defence 0), and every equipment quality drops from some reward box.
FIRST_STAGE_DEMAND = 3.0
MAX_STAGE_STEP = 1.08
MAX_BOSS_STEP = 1.25
CAP_HEADROOM = 3.0
IDLE_DAYS_PAID_IN_FULL = 2
BEST_QUALITY_SHARE = (0.01, 0.05)

# Rules of the campaign's aims (check_aims; zarn-validate checks the equipment and item ones again):
# - the first-run grant (FIRST_RUN_COINS, FIRST_RUN_CARD_EXP: what the main city grants) levels the
#   five first-run heroes to at least FIRST_HOUR_DEMAND times the power of stage FIRST_HOUR_STAGES + 1
#   (claw companions and clear rewards carry the rest of a first hour of play);
# - level prices compound more slowly than attributes past level 100 (price over attack never rises
#   from one ten levels to the next), and a hero's whole way from level 1 to 499 fits a count;
# - idle income never falls from one stage to the next;
# - the pools' best heroes at the level cap are on the mean at least BEST_HERO_WORTH times those of
#   the quality below (worth chasing);
# - the equipment boxes drop a quality at least as good as the chapter before, the last chapter the
#   best one, and a whole set of each quality adds at least EQUIP_MIN_SHARE to the reference hero's
#   attack and hit points at the last stage before the next quality comes;
# - every item a box, bag, option or the first-run grant gives has a use, and every currency a price
#   spends a source (one that nothing gives and nothing spends, the special ticket, needs neither).
FIRST_RUN_COINS, FIRST_RUN_CARD_EXP = 100000, 8000000
FIRST_HOUR_STAGES, FIRST_HOUR_DEMAND = 20, 0.6
BEST_HERO_WORTH = 1.2
EQUIP_MIN_SHARE = 0.10

# Card level-ups (row for stored level L, L = 1..499). Plain rows cost
#   exp = (LEVEL_EXP_BASE + LEVEL_EXP_STEP * L) * price_late(L)   card experience (item 1000004)
#   gold = (LEVEL_GOLD_BASE + LEVEL_GOLD_STEP * L) * price_late(L) coins (item 1000001)
# with price_late(L) compounding like late(L) (above) at the slower PRICE_*_GROWTH rates. Coins are
# cheap early so that the first-run grant's 100,000 carry the first-run team through the first hour.
# Multiples of 10 are star-ups needing min(1 + L // 100, STAR_UP_MAX_ENTRIES) material entries (an
# entry is one kind of growth stone or one card of the hero's quality; a hero of quality 3 and up
# may use two kinds of stone, so more than two entries would stop every hero at a card it cannot
# own); 100, 200, 300, 400 are evolutions needing EVOLUTION_COPIES[k] copies of the same hero.
STAR_UP_MAX_ENTRIES = 2
LEVEL_EXP_BASE, LEVEL_EXP_STEP = 300, 120
LEVEL_GOLD_BASE, LEVEL_GOLD_STEP = 9, 3.5
# Level prices compound more slowly than the attributes (price_late(L) instead of late(L)): the
# income that follows them then stays far inside what a count holds at the end of the campaign.
PRICE_LATE_GROWTH, PRICE_LATER_GROWTH = 1.010, 1.016
EVOLUTION_COPIES = {100: 1, 200: 1, 300: 2, 400: 2}

# Account levels: ACCOUNT_LEVELS rows; level L needs ACCOUNT_EXP_BASE + ACCOUNT_EXP_STEP * (L - 1).
ACCOUNT_LEVELS = 120
ACCOUNT_EXP_BASE, ACCOUNT_EXP_STEP = 100, 50

# Stage-clear rewards: account experience CLEAR_EXP_BASE + CLEAR_EXP_STEP * n; boxes per chapter
# (coins always, materials, equipment, tickets) with these chances in ten-thousandths.
CLEAR_EXP_BASE, CLEAR_EXP_STEP = 60, 15
RATE_COIN, RATE_MATERIAL, RATE_EQUIP, RATE_EQUIP_BOSS, RATE_TICKET = 10000, 5000, 2500, 10000, 1500
# Equipment: the equipment box of chapter c drops quality ceil(c / CHAPTERS_PER_EQUIP_QUALITY), so a
# better quality comes every few chapters to the end. A whole set of a quality (the five positions)
# adds EQUIP_SET_SHARE of a reference hero's attack and hit points at the first stage where it drops;
# the hero outgrows it until the next quality comes.
CHAPTERS_PER_EQUIP_QUALITY = 2
EQUIP_SET_SHARE = 0.6
# Hit points at this share of the attack's (a team that only outlasts the waves stalls: damage wins).
EQUIP_HP_FACTOR = 0.7
# Idle rolls' coin box: a twentieth of a stage clear's coins a draw (the idle gold is the income).
IDLE_COIN_SHARE = 0.05
# Diamonds an idle roll's coin box may pay instead of coins (chapter c pays IDLE_DIAMONDS x c).
# The game reads no diamond fields of the idle table (itemid, itemnum, rate): they are written as
# the coin box's diamond entry (IDLE_DIAMOND_WEIGHT of every 100 draws of it) pays them.
IDLE_DIAMONDS, IDLE_DIAMOND_WEIGHT = 4, 16

# Idle rewards per stage n: account experience BASE + STEP * n a minute (before the game's 0.2
# factor), the card experience and gold of the pacing below, and the boxes' chances.
IDLE_ACCOUNT_EXP_BASE, IDLE_ACCOUNT_EXP_STEP = 30, 3
IDLE_RATE_COIN, IDLE_RATE_MATERIAL, IDLE_RATE_EQUIP = 8000, 3000, 800

# Pacing: income follows the level prices. A reference team (five heroes with the heroes' mean
# multipliers, of initial quality 2, evolving on time, wearing nothing) needs level ref_level(n) to
# match REF_DEMAND times stage n's power aim; a 12-hour idle claim at stage n pays the card
# experience and gold that lift the reference team through STAGES_PER_CYCLE(n) stages (interpolated
# from the first value to the last along the campaign): early claims carry the player far, late ones
# a few stages, so the waits of a once-a-day player lengthen smoothly. Stage clears pay coins worth
# CLEAR_COIN_LEVELS levels of one reference hero at the chapter's first stage.
REF_DEMAND = 0.6
STAGES_PER_CYCLE_FIRST, STAGES_PER_CYCLE_LAST = 2.0, 0.8
CLEAR_COIN_LEVELS = 0.6
# Card experience is paid at this share of what the levels cost: the first-run grant's 8 M carry
# the first chapters, and coins stay the limit (a larger share only piles experience up).
IDLE_EXP_SHARE = 1.0

# Summon pools, in order of price: the share of draws each initial quality takes (split evenly over
# the pool's heroes of that quality, as weights in ten-thousandths). Pool 3 (friendship) is the
# cheapest and gives the best heroes least often; pool 2 draws only RACE_POOL_FACTIONS and costs most.
POOL_QUALITY_SHARE = {3: {1: 0.80, 2: 0.185, 3: 0.015}, 1: {1: 0.67, 2: 0.30, 3: 0.03},
                      2: {1: 0.555, 2: 0.40, 3: 0.045}}
RACE_POOL_FACTIONS = [1, 2, 3]  # pool 2 draws only heroes of these factions
# (diamond or point fallback), (ticket tried first). The limited ticket pays the friendship pool.
PRICE_NORMAL = ((1000002, 300, 2700), (2020001, 1, 10))
PRICE_RACE = ((1000002, 450, 4050), (2020002, 1, 10))
PRICE_FRIEND = ((1000005, 500, 4500), (2020003, 1, 10))
# The currencies the game grants (first run, boxes) that must be spent somewhere: the three tickets
# in the pools' prices, diamonds in a price and in an idle box, likability in a price.
GRANTED_CURRENCIES = [1000002, 1000005, 2020001, 2020002, 2020003]
# The pools the summon screen offers, in the order of its buttons (core/Consts.h SUMMON_POOL_IDS).
SUMMON_POOLS_OFFERED = [1, 2, 3]

# Settings rows read by the game: debris consumed per use of quality-2 / quality-3 hero debris.
DEBRIS_COST_BLUE, DEBRIS_COST_PURPLE = 30, 50
# Hero debris in the growth-stone box (stage clears and idle rolls): blue debris (any quality-2
# hero) from chapter 1 and purple debris (any quality-3 hero) from PURPLE_DEBRIS_FROM, a drop of
# DEBRIS_PER_DROP_* x chapter units at weight DEBRIS_WEIGHT_* of the box's draws. They are the
# steady way to the copies that star-ups and evolutions need when the summons bring none.
BLUE_DEBRIS, PURPLE_DEBRIS = 3000003, 3000005
PURPLE_DEBRIS_FROM = 2
DEBRIS_PER_DROP_BLUE, DEBRIS_PER_DROP_PURPLE = 3, 2
DEBRIS_WEIGHT_BLUE, DEBRIS_WEIGHT_PURPLE = 10, 5
# One hero's own debris (the first run grants one; DEBRIS_COST_PURPLE make the hero) drops from
# chapter HERO_DEBRIS_FROM on, so the grant's piece grows into a use.
HERO_DEBRIS, HERO_DEBRIS_FROM, DEBRIS_PER_DROP_HERO, DEBRIS_WEIGHT_HERO = 3000006, 3, 3, 4
# Card experience in the growth-stone box: worth this many levels of a reference hero.
MATERIAL_EXP_LEVELS = 0.3
# The ticket box of stage clears: normal, race, limited tickets, diamonds, likability points (the
# friendship pool's fallback price, LIKABILITY_PER_DROP x chapter a drop).
TICKET_BOX_WEIGHTS = [35, 15, 10, 25, 15]
LIKABILITY_PER_DROP = 100
TICKET_BOX_DIAMONDS = 20

# ---------------------------------------------------------------------------------------------
# 2. Heroes, effects and animation lengths.
# ---------------------------------------------------------------------------------------------

# The heroes (in the order of the hero-name table, card ids 1001..1020), their effects, their
# optional animations, the animation lengths and the event plan live in tools/herodata.py, which
# the template generator (prefabgen) reads too.
from herodata import (EFFECTS, EVENT_PLAN, FOLLOW_UP_HEROES, HERO_EFFECTS, HEROES, UNIQUE_SKILL_HEROES,  # noqa: E402
                      WIND_UP_HEROES, animation_durations)

FIRST_RUN_CARDS = [1001, 1002, 1005, 1006, 1008]
# The items the first run grants (ui/FirstRunGrant.cpp).
FIRST_RUN_ITEMS = [1000001, 1000002, 1000003, 1000004, 1000005, 2000003, 2000005, 3000003, 3000005, 3000006,
                   4000003, 4000005, 5000003, 5000005, 2010001, 2010002, 2010003, 2010004, 2010005, 2010006,
                   2010007, 2010008, 2020001, 2020002, 2020003]
# Granted by the first run in code and hidden by the bag on purpose (the game's design grants the
# experience item and never shows it): the one grant exempt from the use rule. A box, bag or pool
# that gave it would still be refused.
FIRST_RUN_HIDDEN = {1000003: "the experience item: the first run grants it, the bag hides it"}

# ---------------------------------------------------------------------------------------------
# 3. Table builders.
# ---------------------------------------------------------------------------------------------

ATTR_ATK, ATTR_DEF, ATTR_HP = 101, 102, 103
ATTR_ATK_ADD, ATTR_DEF_ADD, ATTR_HP_ADD = 120, 121, 122
COIN, DIAMOND, EXP_ITEM, CARD_EXP, LIKABILITY = 1000001, 1000002, 1000003, 1000004, 1000005
TICKETS = [2020001, 2020002, 2020003, 2020004]
GROWTH_MATS = [2010001 + i for i in range(8)]


def stage_ids():
    return [FIRST_STAGE_ID + i for i in range(CHAPTERS * STAGES_PER_CHAPTER)]


def late(level):
    late_levels = max(0, min(level, LATER_FROM) - LATE_FROM)
    return LATE_GROWTH ** late_levels * LATER_GROWTH ** max(0, level - LATER_FROM)


def price_late(level):
    late_levels = max(0, min(level, LATER_FROM) - LATE_FROM)
    return PRICE_LATE_GROWTH ** late_levels * PRICE_LATER_GROWTH ** max(0, level - LATER_FROM)


def level_exp_price(level):
    return round((LEVEL_EXP_BASE + LEVEL_EXP_STEP * level) * price_late(level))


def level_gold_price(level):
    return round((LEVEL_GOLD_BASE + LEVEL_GOLD_STEP * level) * price_late(level))


def plain_level(level):
    return level % 10 != 0 and level not in EVOLUTION_COPIES


def ref_hero(level):
    """(attack, hit points) of the pacing model's reference hero at a stored level."""
    m_atk = sum(h[6] for h in HEROES) / len(HEROES) * 0.0001
    m_hp = sum(h[8] for h in HEROES) / len(HEROES) * 0.0001
    atk, _, hp = base_attr(hero_quality(2, level), level)
    return atk * m_atk, hp * m_hp


def ref_level(aim):
    """The lowest level at which five reference heroes reach REF_DEMAND times a power aim (499 at most)."""
    for level in range(1, 500):
        a, h = ref_hero(level)
        if 5 * math.sqrt(a * h) >= REF_DEMAND * aim:
            return level
    return 499


def extended_aims():
    """The power aims, continued past the last stage at the last chapter's step (for the pacing of the
    last stages)."""
    aims = power_aims()
    step = by_chapter(STAGE_POWER_STEP_BY_CHAPTER, CHAPTERS)
    return aims + [aims[-1] * step ** k for k in range(1, 40)]


def stages_per_cycle(n):
    total = CHAPTERS * STAGES_PER_CHAPTER - 1
    return STAGES_PER_CYCLE_FIRST + (STAGES_PER_CYCLE_LAST - STAGES_PER_CYCLE_FIRST) * n / total


def idle_income_by_stage():
    """(card experience, gold) per minute of each stage's idle reward: a 12-hour claim (144 times the
    row, after the game's 0.2 factor) lifts five reference heroes through stages_per_cycle(n) stages."""
    aims = extended_aims()
    out = []
    for n in range(CHAPTERS * STAGES_PER_CHAPTER):
        start = ref_level(aims[n])
        span = stages_per_cycle(n)
        whole = int(span)
        end_aim = aims[n + whole] * (aims[n + whole + 1] / aims[n + whole]) ** (span - whole)
        end = max(start + 1, ref_level(end_aim))
        levels = [lv for lv in range(start, end) if plain_level(lv)] or [start + 1]
        exp = IDLE_EXP_SHARE * 5 * sum(level_exp_price(lv) for lv in levels)
        gold = 5 * sum(level_gold_price(lv) for lv in levels)
        out.append((max(1, round(exp / 144)), max(1, round(gold / 144))))
    # An evolution's quality step makes the reference team's level jump; income never falls back.
    for n in range(1, len(out)):
        out[n] = (max(out[n][0], out[n - 1][0]), max(out[n][1], out[n - 1][1]))
    return out


def chapter_ref_level(chapter):
    return ref_level(power_aims()[(chapter - 1) * STAGES_PER_CHAPTER])


def chapter_coins(chapter):
    """Coins of a stage clear's coin box in a chapter (its mean draw is CLEAR_COIN_LEVELS levels of a
    reference hero at the chapter's first stage)."""
    return max(100, int(round(CLEAR_COIN_LEVELS * level_gold_price(chapter_ref_level(chapter)) / 1.7, -1)))


def base_attr(q, level):
    f = QUALITY_STEP ** (q - 1) * late(level)
    return (round(BASE_ATK * (1 + ATK_GROWTH * (level - 1)) * f),
            round(BASE_DEF * (1 + DEF_GROWTH * (level - 1)) * f),
            round(BASE_HP * (1 + HP_GROWTH * (level - 1)) * f))


def hero_skills(index):
    first = 100 * (index + 1)
    return (first + 1, first + 2 if HEROES[index][0] in UNIQUE_SKILL_HEROES else 0, 0, 0)


def build_cards():
    rows = []
    for i, (name, zh, en, q, fac, car, atk, df, hp) in enumerate(HEROES):
        s = hero_skills(i)
        rows.append(dict(id=1001 + i, name=zh, nameen=en, quality=q, factions=fac, occup=car, res=name.lower(),
                         atk=atk, **{"def": df}, hp=hp, atkspd=10000, crit=500, critdam=15000, hit=10000, evasion=300,
                         skill1=s[0], skill2=s[1], skill3=s[2], skill4=s[3]))
    # Monsters wear the hero figures: a plain and a boss card per figure.
    for i, (name, zh, en, q, fac, car, atk, df, hp) in enumerate(HEROES):
        s = hero_skills(i)
        for boss, (ma, md, mh), base in ((False, (MONSTER_ATK, MONSTER_DEF, MONSTER_HP), 2001),
                                          (True, (BOSS_ATK, BOSS_DEF, BOSS_HP), 2101)):
            rows.append(dict(id=base + i, name=("魔化" if not boss else "首领·") + zh,
                             nameen=("Corrupted " if not boss else "Boss ") + en, quality=q, factions=fac,
                             occup=car, res=name.lower(), atk=ma, **{"def": md}, hp=mh, atkspd=10000, crit=0,
                             critdam=15000, hit=10000, evasion=0, skill1=s[0], skill2=s[1], skill3=0, skill4=0))
    return rows


def hero_quality(q0, level):
    """The quality of a hero of initial quality q0 at stored level L: one more per evolution (at 100,
    200, 300, 400); heroes of initial quality 1 do not evolve."""
    return q0 + (level - 1) // 100 if q0 > 1 else 1


def level_cap(q0):
    return 100 if q0 == 1 else 500


def reachable_pairs():
    pairs = set()
    for h in HEROES:
        q0 = h[3]
        for level in range(1, level_cap(q0) + 1):
            pairs.add((hero_quality(q0, level), level))
    return pairs


def by_chapter(values, chapter):
    return values[min(chapter - 1, len(values) - 1)]


def monster_slots(n, chapter, is_boss, level):
    """Five (card id, quality, level) slots per wave for campaign stage n; empty slots are (0, 0, 0)."""
    quality = by_chapter(MONSTER_QUALITY_BY_CHAPTER, chapter)
    per_wave = by_chapter(MONSTERS_BY_CHAPTER, chapter)
    if n < TUTORIAL_STAGES:
        quality, per_wave, level = 1, 1, 1
    waves = []
    for w in range(3):
        count = min(5, per_wave + (1 if w == 2 else 0))
        slots = []
        for s in range(count):
            figure = (n * 7 + w * 3 + s * 5) % len(HEROES)
            slots.append((2001 + figure, quality, level))
        if is_boss and w == 2:
            figure = (chapter * 11) % len(HEROES)
            boss = (2101 + figure, quality + BOSS_QUALITY_BONUS, level)
            slots = ([boss] + slots)[:5]
        # Spread the fighters over the five slots; the gaps stay empty (id 0).
        placed = [(0, 0, 0)] * 5
        order = [2, 0, 4, 1, 3]
        for s, slot in zip(order, slots):
            placed[s] = slot
        waves.append(placed)
    return waves


def fighter(cid, quality, level, card_by_id):
    """(attack, hit points) of a card at a quality and level, as the game computes them."""
    atk, _, hp = base_attr(quality, level)
    c = card_by_id[cid]
    return round(atk * c["atk"] * 0.0001), round(hp * c["hp"] * 0.0001)


def side_worth(fighters):
    return sum(f[0] for f in fighters) * sum(f[1] for f in fighters)


def stage_power(waves, card_by_id):
    """The power of a stage's waves (config/Balance.h)."""
    return math.sqrt(sum(side_worth([fighter(cid, q, lv, card_by_id) for cid, q, lv in wave if cid >= 1000])
                         for wave in waves))


def power_aims():
    """The power each stage aims at, in play order."""
    aims, factor = [], STAGE_POWER_FIRST
    for n in range(CHAPTERS * STAGES_PER_CHAPTER):
        boss = n % STAGES_PER_CHAPTER == STAGES_PER_CHAPTER - 1
        if n > TUTORIAL_STAGES:
            factor *= by_chapter(STAGE_POWER_STEP_BY_CHAPTER, n // STAGES_PER_CHAPTER + 1)
        factor *= BOSS_POWER_STEP if boss else 1.0
        aims.append(factor)
    return aims


def campaign_waves(card_by_id):
    """The waves of every stage: the lowest monster level that reaches the stage's aim and is
    stronger than the stage before."""
    out, previous = [], 0.0
    for n, aim in enumerate(power_aims()):
        chapter = n // STAGES_PER_CHAPTER + 1
        boss = n % STAGES_PER_CHAPTER == STAGES_PER_CHAPTER - 1
        if n < TUTORIAL_STAGES:
            waves = monster_slots(n, chapter, boss, 1)
            previous = stage_power(waves, card_by_id)
            out.append(waves)
            continue
        for level in range(1, 5000):
            waves = monster_slots(n, chapter, boss, level)
            power = stage_power(waves, card_by_id)
            if power >= aim and power > previous:
                break
        else:
            raise AssertionError("stage %d: no monster level reaches power %.0f" % (n, aim))
        previous = power
        out.append(waves)
    return out


def build():
    t = {}
    cards = build_cards()
    card_by_id = {c["id"]: c for c in cards}
    t["card_tbcard"] = cards

    # Skills and effects.
    skills, effects = [], []
    for i, h in enumerate(HEROES):
        for sid in hero_skills(i):
            if sid == 0:
                continue
            unique = sid % 100 == 2
            skills.append(dict(id=sid, name=h[1] + ("·奥义" if unique else "·技能"), desc=h[2] + (" unique skill" if unique else " skill"),
                               type=2 if unique else 1, icon="icon_skill_%d" % sid, targettype=1, impacttype=1,
                               action=["skill2"] if unique else ["skill1"],
                               **{"lv%d" % lv: sid * 10 + lv for lv in range(1, 6)}))
            for lv in range(1, 6):
                effects.append(dict(id=sid * 10 + lv, name="%s Lv%d" % (h[2], lv), desc="damage x%d%%" % (100 + 10 * lv),
                                    length=1, target=1, targetnum=1 if not unique else 3, castconditions=0,
                                    cdtime=10 if not unique else 0, casttime=1, costtype=0 if not unique else 1,
                                    costnum="0" if not unique else "100"))
    t["skill_tbskill"] = skills
    t["skilleffect_tbskilleffect"] = effects

    # Stages, waves, rewards and idle rewards.
    stages, waves, rewards, idle = [], [], [], []
    all_waves = campaign_waves(card_by_id)
    income = idle_income_by_stage()
    monster_pairs = set()
    for n, sid in enumerate(stage_ids()):
        chapter = n // STAGES_PER_CHAPTER + 1
        number = n % STAGES_PER_CHAPTER + 1
        boss = number == STAGES_PER_CHAPTER
        x = -300 + 600 * ((number - 1) % 2) + (40 if number % 3 == 0 else 0)
        y = -700 + 150 * (number - 1)
        ids = []
        for w, slots in enumerate(all_waves[n]):
            wid = sid * 10 + w + 1
            ids.append(wid)
            row = {"waveid": wid}
            for s, (mid, mq, ml) in enumerate(slots, start=1):
                row["monsterid%d" % s], row["monsterquality%d" % s], row["monsterlevel%d" % s] = mid, mq, ml
                if mid >= 1000:
                    monster_pairs.add((mq, ml))
            waves.append(row)
        stages.append(dict(id=sid, chapter=chapter, stage=number, stagetype=2 if boss else 1,
                           position=dict(x=float(x), y=float(y)), attrboost=0, wave1=ids[0], wave2=ids[1],
                           wave3=ids[2], rewardid=sid, layreward=sid + 10000))
        rw = dict(id=sid, exp=CLEAR_EXP_BASE + CLEAR_EXP_STEP * n)
        entries = [(100 + chapter, 1, RATE_COIN), (200 + chapter, 1, RATE_MATERIAL),
                   (300 + chapter, 1, RATE_EQUIP_BOSS if boss else RATE_EQUIP), (400 + chapter, 1, RATE_TICKET),
                   (0, 0, 0)]
        for k, (box, num, rate) in enumerate(entries, start=1):
            rw["itembox%d" % k], rw["boxnum%d" % k], rw["rate%d" % k] = box, num, rate
        rewards.append(rw)
        idle.append(dict(id=sid + 10000, countexp=IDLE_ACCOUNT_EXP_BASE + IDLE_ACCOUNT_EXP_STEP * n,
                         exp=income[n][0], gold=income[n][1],
                         box1=500 + chapter, rate1=IDLE_RATE_COIN, box2=200 + chapter, rate2=IDLE_RATE_MATERIAL,
                         box3=300 + chapter, rate3=IDLE_RATE_EQUIP, itemid=DIAMOND, itemnum=IDLE_DIAMONDS * chapter,
                         rate=IDLE_DIAMOND_WEIGHT))
    t["mainstage_tbmainstage"] = stages
    t["monsterwave_tbmonsterwave"] = waves
    t["reward_tbreward"] = rewards
    t["layreward_tblayreward"] = idle
    t["chapterinfo_tbchapterinfo"] = [
        dict(id=c, name=CHAPTER_NAMES[(c - 1) % len(CHAPTER_NAMES)], res="chapter_bg_%d" % c,
             rewardshow="%d,%d,%d" % (COIN, 2010001, equip_id(5, 4, equip_quality_of_chapter(c))))
        for c in range(1, CHAPTERS + 1)]

    # Base attributes: every reachable (quality, level) pair of a hero, and every monster slot.
    pairs = sorted(reachable_pairs() | monster_pairs)
    t["cardbaseattr_tbcardbaseattr"] = [
        dict(id=i + 1, quality=q, level=lv, **dict(zip(("atk", "def", "hp"), base_attr(q, lv))))
        for i, (q, lv) in enumerate(pairs)]

    levelups = []
    for level in range(1, 500):
        if level in EVOLUTION_COPIES:
            levelups.append(dict(id=level, exp=0, gold=0, card1=0, card2=EVOLUTION_COPIES[level]))
        elif level % 10 == 0:
            levelups.append(dict(id=level, exp=0, gold=0, card1=min(1 + level // 100, STAR_UP_MAX_ENTRIES), card2=0))
        else:
            levelups.append(dict(id=level, exp=level_exp_price(level), gold=level_gold_price(level),
                                 card1=0, card2=0))
    t["cardlevelup_tbcardlevelup"] = levelups
    t["accountlevelup_tbaccountlevelup"] = [dict(id=lv, exp=ACCOUNT_EXP_BASE + ACCOUNT_EXP_STEP * (lv - 1))
                                            for lv in range(1, ACCOUNT_LEVELS + 1)]

    t["attribute_tbattribute"] = [
        dict(id=i, name=zh, nameen=en, type=ty) for i, zh, en, ty in [
            (101, "攻击", "Attack", 1), (102, "防御", "Defence", 1), (103, "生命", "Hit points", 1),
            (104, "命中", "Hit rate", 2), (105, "闪避", "Dodge", 2), (106, "暴击", "Critical rate", 2),
            (108, "暴击伤害", "Critical damage", 2), (115, "攻击速度", "Attack speed", 2),
            (120, "攻击加成", "Attack bonus", 2), (121, "防御加成", "Defence bonus", 2),
            (122, "生命加成", "Hit point bonus", 2)]]

    t["equip_tbequip"] = build_equipment()
    items, options, randbags = build_items(card_by_id)
    t["item_tbitem"] = items
    t["reward_tbrewardoptional"] = options
    t["reward_tbrewardrandbox"] = randbags
    t["reward_tbrewardbox"] = build_boxes(t["equip_tbequip"])
    t["summon_tbsummon"], t["summonrate_tbsummonrate"] = build_summons(card_by_id)
    t["config_tbconfig"] = [
        dict(id=100001, name="card package size shown", config="100"),
        dict(id=100002, name="idle reward roll minutes", config="5"),
        dict(id=100003, name="idle reward max rolls", config="144"),
        dict(id=100007, name="blue hero debris per use", config=str(DEBRIS_COST_BLUE)),
        dict(id=100008, name="purple hero debris per use", config=str(DEBRIS_COST_PURPLE)),
    ]
    t["langue_tblanguage"] = [dict(key=k, chinese=zh, english=en, thailand=th)
                              for k, zh, en, th in LANGUAGE + IDLE_POPUP_TEXTS + name_texts(t) + desc_texts(t)
                              + attribute_texts(t)]
    return t


CHAPTER_NAMES = ["迷雾森林", "冰雪王国", "沙海古城", "天空之城", "熔岩火山", "星辰神殿", "幽暗沼泽", "风暴海岸", "水晶洞窟",
                 "黄金王座", "翡翠山谷", "月光湖畔", "巨人高原", "糖果小镇", "镜之迷宫", "雷鸣峡谷", "永夜森林", "琥珀荒原",
                 "龙眠山脉", "童话之巅"]
# The chapter names in English and Thai, in the order of CHAPTER_NAMES (keys k_chapter_<id>).
CHAPTER_NAMES_EN = ["Misty Forest", "Snow Kingdom", "Sand Sea Ruins", "Sky City", "Lava Volcano", "Star Temple",
                    "Gloomy Swamp", "Storm Coast", "Crystal Cave", "Golden Throne", "Jade Valley", "Moonlit Lake",
                    "Giants' Plateau", "Candy Town", "Mirror Maze", "Thunder Gorge", "Endless Night Wood",
                    "Amber Wastes", "Dragon's Rest Peaks", "Fairy-Tale Summit"]
CHAPTER_NAMES_TH = ["ป่าหมอก", "อาณาจักรหิมะ", "นครโบราณทะเลทราย", "นครลอยฟ้า", "ภูเขาไฟลาวา", "วิหารดวงดาว",
                    "บึงมืด", "ชายฝั่งพายุ", "ถ้ำคริสตัล", "บัลลังก์ทองคำ", "หุบเขามรกต", "ทะเลสาบแสงจันทร์",
                    "ที่ราบสูงยักษ์", "เมืองลูกกวาด", "เขาวงกตกระจก", "หุบผาสายฟ้า", "ป่ารัตติกาล",
                    "ทุ่งร้างอำพัน", "เทือกเขามังกรหลับ", "ยอดเขาเทพนิยาย"]
POSITIONS = {1: "盔", 2: "甲", 3: "护手", 4: "腰带", 5: "武器"}
CAREER_NAMES = {1: "守护", 2: "法师", 3: "射手", 4: "战士", 5: "牧师"}
QUALITY_NAMES = {1: "铁", 2: "精钢", 3: "秘银", 4: "龙骨", 5: "星铁", 6: "寒晶", 7: "炎金", 8: "月银", 9: "日曜",
                 10: "神铸"}
# The pieces the first run grants: id -> (position, career, quality). 101100 is granted twice.
GRANT_EQUIPMENT = {101100: (5, 4, 1), 102100: (1, 4, 1), 103100: (2, 1, 1), 202100: (5, 2, 1),
                   304100: (4, 5, 1), 311100: (3, 1, 1), 401100: (5, 5, 1), 532100: (1, 2, 2),
                   603100: (5, 1, 2)}


# What a piece of each position carries at quality 1 (flat values; percentages in ten-thousandths):
# every position adds attack or hit points, the two the battle weighs (defence is weighed 0 and only
# comes on top). A quality multiplies the values; the percentage comes from quality 2 on (weapons
# always).
EQUIP_FLAT = {1: [(ATTR_HP, 160), (ATTR_DEF, 15)], 2: [(ATTR_HP, 240), (ATTR_DEF, 30)],
              3: [(ATTR_ATK, 14), (106, 200)], 4: [(ATTR_ATK, 10), (ATTR_HP, 120)], 5: [(ATTR_ATK, 25)]}
EQUIP_PERCENT = {2: [(ATTR_HP_ADD, 400)], 4: [(ATTR_ATK_ADD, 300)], 5: [(ATTR_ATK_ADD, 500)]}


def equipment_attrs(position, quality):
    """Up to four (attribute, value) pairs of a first-run piece (the grant's own values)."""
    f = quality
    flat = [(a, v * f) for a, v in EQUIP_FLAT[position]]
    pct = [(a, v * f) for a, v in EQUIP_PERCENT.get(position, [])]
    attrs = flat + (pct if quality >= 2 or position == 5 else [])
    return (attrs + [(0, 0)] * 4)[:4]


# How a whole set's attack and hit points are shared over the positions (gloves, belt and weapon
# carry attack; helmet, armour and belt hit points). Defence and the critical rate come on top.
EQUIP_ATK_SHARE = {3: 0.3, 4: 0.2, 5: 0.5}
EQUIP_HP_SHARE = {1: 0.35, 2: 0.45, 4: 0.2}


def equip_qualities():
    return sorted({equip_quality_of_chapter(c) for c in range(1, CHAPTERS + 1)})


def equip_quality_of_chapter(chapter):
    return (chapter - 1) // CHAPTERS_PER_EQUIP_QUALITY + 1


def dropped_equipment_attrs(position, quality):
    """A dropped piece: its share of EQUIP_SET_SHARE of the reference hero at the first stage where its
    quality drops, with defence and critical rate on top (capped at quality 4)."""
    first_chapter = (quality - 1) * CHAPTERS_PER_EQUIP_QUALITY + 1
    atk, hp = ref_hero(chapter_ref_level(first_chapter))
    attrs = []
    if position in EQUIP_ATK_SHARE:
        attrs.append((ATTR_ATK, max(1, round(EQUIP_SET_SHARE * EQUIP_ATK_SHARE[position] * atk))))
    if position in EQUIP_HP_SHARE:
        attrs.append((ATTR_HP, max(1, round(EQUIP_SET_SHARE * EQUIP_HP_FACTOR * EQUIP_HP_SHARE[position] * hp))))
    if position in (1, 2):
        attrs.append((ATTR_DEF, 15 * position * min(quality, 4)))
    if position == 3:
        attrs.append((106, 200 * min(quality, 4)))
    return (attrs + [(0, 0)] * 4)[:4]


def equip_id(position, career, quality):
    """Dropped pieces: 7PCQ00 for qualities 1-4 (as before), 8PC0QQ above."""
    if quality <= 4:
        return 700000 + 10000 * position + 1000 * career + 100 * quality
    return 800000 + 10000 * position + 1000 * career + quality


def equipment_row(eid, position, career, quality, attrs=None):
    attrs = attrs or equipment_attrs(position, quality)
    row = dict(id=eid, name=QUALITY_NAMES[quality] + CAREER_NAMES[career] + POSITIONS[position],
               nameen="%s %s %d" % (EQUIP_WORDS_EN[0][quality], EQUIP_WORDS_EN[2][position], career),
               desc="适合%s的装备" % CAREER_NAMES[career], quality=quality, star=min(quality - 1, 4), position=position,
               career=career, icon="icon_equip_%d_%d" % (position, min(quality, 4)))
    for k, (a, v) in enumerate(attrs, start=1):
        row["attr%d" % k], row["attrnum%d" % k] = a, v
    row.update(specialattr=0, specialattrnum=0, active=[], split=quality * 10)
    return row


def build_equipment():
    rows = [equipment_row(eid, *spec) for eid, spec in sorted(GRANT_EQUIPMENT.items())]
    for quality in equip_qualities():
        for position in range(1, 6):
            for career in range(1, 6):
                rows.append(equipment_row(equip_id(position, career, quality), position, career, quality,
                                          dropped_equipment_attrs(position, quality)))
    return rows


def item(iid, zh, en, quality, itype, optionid=0, overlay=0, desc=""):
    return dict(id=iid, name=zh, nameen=en, desc=desc or zh, descen=en, quality=quality, type=itype,
                icon="icon_item_%d" % iid, optionid=optionid, overlay=overlay)


def build_items(card_by_id):
    heroes_q2 = [c for c in range(1001, 1021) if card_by_id[c]["quality"] == 2]
    heroes_q3 = [c for c in range(1001, 1021) if card_by_id[c]["quality"] == 3]
    items = [
        item(COIN, "金币", "Coins", 2, 1), item(DIAMOND, "钻石", "Diamonds", 4, 1),
        item(EXP_ITEM, "经验", "Experience", 2, 1), item(CARD_EXP, "卡牌经验", "Card experience", 2, 1),
        item(LIKABILITY, "好感度", "Friendship points", 3, 1),
        item(2020001, "普通召唤券", "Summon ticket", 2, 2, overlay=99),
        item(2020002, "种族召唤券", "Race summon ticket", 3, 2, overlay=99),
        item(2020003, "限定召唤券", "Limited summon ticket", 4, 2, overlay=99),
        item(2020004, "特殊召唤券", "Special summon ticket", 4, 2, overlay=99),
        item(2010001, "蓝色进阶石", "Blue growth stone", 2, 7, overlay=999),
        item(2010002, "紫色进阶石", "Purple growth stone", 3, 7, overlay=999),
    ] + [item(2010002 + f, "紫色进阶石·种族%d" % f, "Purple growth stone of race %d" % f, 3, 7, overlay=999) for f in range(1, 7)] + [
        item(2000001, "小金币袋", "Small coin pouch", 1, 3, 2000001, 99),
        item(2000003, "补给箱", "Supply chest", 2, 3, 2000003, 99),
        item(2000005, "进阶礼包", "Growth pack", 3, 3, 2000005, 99),
        item(3000003, "蓝色英雄碎片", "Blue hero shard", 2, 4, 3000003, 999),
        item(3000005, "紫色英雄碎片", "Purple hero shard", 3, 4, 3000005, 999),
        item(3000006, "格尔达碎片", "Gerda shard", 3, 4, 3000006, 999),
        item(4000003, "自选进阶箱", "Growth stone selector", 2, 5, 4000003, 99),
        item(4000005, "自选召唤券箱", "Ticket selector", 3, 5, 4000005, 99),
        item(5000003, "随机材料袋", "Random material bag", 2, 6, 5000003, 0),
        item(5000005, "随机宝藏袋", "Random treasure bag", 3, 6, 5000005, 0),
    ]
    def opt(oid, pairs):
        return dict(id=oid, optionsnum=[1] * len(pairs), itemid=[p[0] for p in pairs], itemnum=[p[1] for p in pairs])
    options = [
        opt(2000001, [(COIN, 2000)]),
        opt(2000003, [(COIN, 5000), (CARD_EXP, 20000), (2020001, 1)]),
        opt(2000005, [(2010001, 5), (2010002, 2), (CARD_EXP, 50000)]),
        opt(3000003, [(c, 1) for c in heroes_q2]),
        opt(3000005, [(c, 1) for c in heroes_q3]),
        opt(3000006, [(1020, 1)]),
        opt(4000003, [(2010001, 10), (2010002, 5), (2010003, 3)]),
        opt(4000005, [(2020001, 5), (2020002, 3)]),
    ]
    def bag(bid, pairs):
        return dict(boxid=bid, typenum=[1] * len(pairs), itemid=[p[0] for p in pairs], itemnum=[p[1] for p in pairs],
                    rate=[p[2] for p in pairs])
    randbags = [
        bag(5000003, [(2010001, 3, 6000), (2010002, 1, 3000), (2010003, 1, 1000)]),
        bag(5000005, [(COIN, 10000, 5000), (DIAMOND, 200, 3000), (2020001, 2, 2000)]),
    ]
    return items, options, randbags


def build_boxes(equipment):
    boxes = []
    for c in range(1, CHAPTERS + 1):
        coins = chapter_coins(c)
        idle_coins = max(10, round(coins * IDLE_COIN_SHARE))
        boxes.append(dict(id=100 + c, itemid=[COIN, COIN, COIN], itemnum=[coins, coins * 2, coins * 5], weight=[60, 30, 10]))
        # Growth stones: blue, purple and the six faction stones (a star-up above level 100 takes two
        # kinds, so every kind drops).
        # Card experience worth MATERIAL_EXP_LEVELS levels of a reference hero at the chapter's start.
        card_exp = max(100, int(round(MATERIAL_EXP_LEVELS * level_exp_price(chapter_ref_level(c)), -2)))
        stones = dict(itemid=[CARD_EXP, 2010001, 2010002] + GROWTH_MATS[2:] + [BLUE_DEBRIS],
                      itemnum=[card_exp, 2 * c, c] + [c] * 6 + [DEBRIS_PER_DROP_BLUE * c],
                      weight=[65, 25, 10] + [5] * 6 + [DEBRIS_WEIGHT_BLUE])
        if c >= PURPLE_DEBRIS_FROM:
            stones["itemid"].append(PURPLE_DEBRIS)
            stones["itemnum"].append(DEBRIS_PER_DROP_PURPLE * c)
            stones["weight"].append(DEBRIS_WEIGHT_PURPLE)
        if c >= HERO_DEBRIS_FROM:
            stones["itemid"].append(HERO_DEBRIS)
            stones["itemnum"].append(DEBRIS_PER_DROP_HERO * c)
            stones["weight"].append(DEBRIS_WEIGHT_HERO)
        boxes.append(dict(id=200 + c, **stones))
        q = equip_quality_of_chapter(c)
        pieces = [e["id"] for e in equipment if e["quality"] == q and e["id"] >= 700000]
        boxes.append(dict(id=300 + c, itemid=pieces, itemnum=[1] * len(pieces), weight=[1] * len(pieces)))
        boxes.append(dict(id=400 + c, itemid=[2020001, 2020002, 2020003, DIAMOND, LIKABILITY],
                          itemnum=[1, 1, 1, TICKET_BOX_DIAMONDS * c, LIKABILITY_PER_DROP * c], weight=TICKET_BOX_WEIGHTS))
        # The idle coin box: coins, or now and then diamonds.
        coin_weight = (100 - IDLE_DIAMOND_WEIGHT) // 2
        boxes.append(dict(id=500 + c, itemid=[COIN, COIN, DIAMOND], itemnum=[idle_coins, idle_coins * 2, IDLE_DIAMONDS * c],
                          weight=[coin_weight + (100 - IDLE_DIAMOND_WEIGHT) % 2, coin_weight, IDLE_DIAMOND_WEIGHT]))
    return boxes


def price(entries, ten):
    return [dict(id=i, num=(ten_num if ten else one)) for i, one, ten_num in entries]


def build_summons(card_by_id):
    heroes = list(range(1001, 1021))
    def pool(pid, ids, weight):
        return dict(id=pid, cardid=ids, name=[card_by_id[c]["res"] for c in ids],
                    quality=[card_by_id[c]["quality"] for c in ids], Weighted=[weight(c) for c in ids])
    def by_share(pid, ids):
        count = {q: sum(1 for c in ids if card_by_id[c]["quality"] == q) for q in (1, 2, 3)}
        return lambda c: round(10000 * POOL_QUALITY_SHARE[pid][card_by_id[c]["quality"]] /
                               count[card_by_id[c]["quality"]])
    race = [c for c in heroes if card_by_id[c]["factions"] in RACE_POOL_FACTIONS]
    pools = [pool(1, heroes, by_share(1, heroes)), pool(2, race, by_share(2, race)), pool(3, heroes, by_share(3, heroes))]
    summons = []
    for sid, name, entries in ((1, "普通召唤", PRICE_NORMAL), (2, "种族召唤", PRICE_RACE), (3, "友情召唤", PRICE_FRIEND)):
        summons.append(dict(id=sid, name=name, cost1=price(entries, False), cost10=price(entries, True), limittime=0,
                            startime=[0, 0, 0], duration=0, poolid=sid))
    return summons, pools


# Display names in three languages, by language key (core/NameKeys.h): the rows' own name fields
# stay as they are (Chinese), the language table carries every row's name for the game to show.
HERO_THAI = {
    "Ailier": "แอเรียล", "Ailisi": "อลิซ", "Ailuola": "ออโรรา", "Airentuoen": "อัลเลนธอร์น",
    "Airenyadeng": "อัลเลนเดล", "Alading": "อะลาดิน", "Alibaba": "อาลีบาบา", "Anyouling": "วิญญาณมืด",
    "Baixuegongzhu": "สโนว์ไวท์", "Beiergongzhu": "เบลล์", "Bidepan": "ปีเตอร์แพน", "Bingxuejushou": "ยักษ์น้ำแข็ง",
    "Bingxuenvhuang": "ราชินีหิมะ", "Bulaimeiyuedui": "วงดนตรีเบรเมน", "Change": "ฉางเอ๋อ",
    "Doumanlaoren": "ปราชญ์ผ้าคลุม", "Duyanjuren": "ไซคลอปส์", "Feicuixianzi": "นางฟ้าหยก", "Fengwaipo": "ยายบ้า",
    "Geerda": "แกร์ดา",
}
ITEM_THAI = {
    1000001: "เหรียญทอง", 1000002: "เพชร", 1000003: "ค่าประสบการณ์", 1000004: "ค่าประสบการณ์การ์ด",
    1000005: "ค่ามิตรภาพ", 2020001: "ตั๋วอัญเชิญ", 2020002: "ตั๋วอัญเชิญเผ่า", 2020003: "ตั๋วอัญเชิญจำกัด",
    2020004: "ตั๋วอัญเชิญพิเศษ", 2010001: "หินวิวัฒน์สีน้ำเงิน", 2010002: "หินวิวัฒน์สีม่วง",
    2000001: "ถุงเหรียญเล็ก", 2000003: "หีบเสบียง", 2000005: "ชุดวิวัฒนาการ", 3000003: "เศษฮีโร่สีน้ำเงิน",
    3000005: "เศษฮีโร่สีม่วง", 3000006: "เศษแกร์ดา", 4000003: "กล่องเลือกหินวิวัฒน์", 4000005: "กล่องเลือกตั๋ว",
    5000003: "ถุงวัสดุสุ่ม", 5000005: "ถุงสมบัติสุ่ม",
}
ITEM_THAI.update({2010002 + f: "หินวิวัฒน์สีม่วงเผ่า %d" % f for f in range(1, 7)})
EQUIP_WORDS_EN = (["", "Iron", "Steel", "Mithril", "Dragonbone", "Star-iron", "Frost crystal", "Flame gold",
                   "Moon silver", "Sunforged", "Godforged"], ["", "Guardian", "Mage", "Archer", "Warrior", "Priest"],
                  ["", "Helmet", "Armour", "Gloves", "Belt", "Weapon"])
EQUIP_WORDS_TH = (["", "เหล็ก", "เหล็กกล้า", "มิธริล", "กระดูกมังกร", "เหล็กดารา", "ผลึกน้ำแข็ง", "ทองเพลิง",
                   "เงินจันทรา", "สุริยะหลอม", "เทพหลอม"], ["", "ผู้พิทักษ์", "จอมเวท", "นักธนู", "นักรบ", "นักบวช"],
                  ["", "หมวก", "เกราะ", "ถุงมือ", "เข็มขัด", "อาวุธ"])


def name_texts(t):
    """(key, chinese, english, thai) of every card, item, equipment and chapter row's name."""
    rows = []
    for ch in t["chapterinfo_tbchapterinfo"]:
        k = CHAPTER_NAMES.index(ch["name"])
        rows.append(("k_chapter_%d" % ch["id"], ch["name"], CHAPTER_NAMES_EN[k], CHAPTER_NAMES_TH[k]))
    thai_by_res = {h[0].lower(): HERO_THAI[h[0]] for h in HEROES}
    for c in t["card_tbcard"]:
        thai = thai_by_res[c["res"]]
        if c["id"] >= 2101:
            thai = "หัวหน้า" + thai
        elif c["id"] >= 2001:
            thai = "ปีศาจ" + thai
        rows.append(("k_card_%d" % c["id"], c["name"], c["nameen"], thai))
    for i in t["item_tbitem"]:
        rows.append(("k_itemname_%d" % i["id"], i["name"], i["nameen"], ITEM_THAI[i["id"]]))
    for e in t["equip_tbequip"]:
        q, c, p = e["quality"], e["career"], e["position"]
        en = "%s %s %s" % (EQUIP_WORDS_EN[0][q], EQUIP_WORDS_EN[1][c], EQUIP_WORDS_EN[2][p])
        th = EQUIP_WORDS_TH[2][p] + EQUIP_WORDS_TH[1][c] + EQUIP_WORDS_TH[0][q]
        rows.append(("k_equip_%d" % e["id"], e["name"], en, th))
    return rows


# The idle-reward popup's own texts.
IDLE_POPUP_TEXTS = [
    ("k_label_account_exp", "账号经验", "Account EXP", "ค่าประสบการณ์บัญชี"),
    ("k_label_gathered_reward", "已获得", "Gathered", "สะสมแล้ว"),
    ("k_label_idle_rolls", "宝箱次数", "Box rolls", "จำนวนกล่อง"),
    ("k_label_idle_nothing", "暂无奖励，稍后再来", "Nothing gathered yet", "ยังไม่มีรางวัลสะสม"),
    ("k_tip_idle_clock_back", "时间异常：已领取存下的奖励，挂机时间重新计算", "The clock went back: the banked rewards are paid and the idle time starts over",
     "เวลาย้อนกลับ: รับรางวัลที่สะสมไว้แล้ว และเริ่มนับเวลาใหม่"),
]

def desc_texts(t):
    """(key, chinese, english, thai) of every item's and equipment piece's description, shown by
    the item popup and the equipment popup."""
    rows = []
    for i in t["item_tbitem"]:
        rows.append(("k_itemdesc_%d" % i["id"], i["desc"], i["descen"], ITEM_THAI[i["id"]]))
    for e in t["equip_tbequip"]:
        c = e["career"]
        rows.append(("k_equipdesc_%d" % e["id"], e["desc"], "Gear for a %s" % EQUIP_WORDS_EN[1][c].lower(),
                     "อุปกรณ์สำหรับ" + EQUIP_WORDS_TH[1][c]))
    return rows


# Language: the keys the code looks up, then the labels of the screens.
LANGUAGE = [
    ("k_item_coin", "金币", "Coins", "เหรียญทอง"),
    ("k_item_exp", "卡牌经验", "Card experience", "ค่าประสบการณ์การ์ด"),
    ("k_tip_NotEnouth", "不足", " not enough", "ไม่เพียงพอ"),
    ("k_tip_developing", "功能开发中", "Coming soon", "กำลังพัฒนา"),
    ("k_tip_UnableUse", "无法使用", "Cannot be used", "ไม่สามารถใช้ได้"),
    ("k_tip_InsufficientMat", "材料不足", "Not enough materials", "วัสดุไม่เพียงพอ"),
    ("k_btn_start", "开始游戏", "Start", "เริ่มเกม"),
    ("k_btn_fight", "战斗", "Fight", "ต่อสู้"),
    ("k_btn_confirm", "确定", "OK", "ตกลง"),
    ("k_btn_cancel", "取消", "Cancel", "ยกเลิก"),
    ("k_btn_close", "关闭", "Close", "ปิด"),
    ("k_btn_claim", "领取", "Claim", "รับรางวัล"),
    ("k_btn_next", "下一关", "Next stage", "ด่านถัดไป"),
    ("k_btn_use", "使用", "Use", "ใช้"),
    ("k_btn_upgrade", "升级", "Level up", "อัปเกรด"),
    ("k_btn_equip", "装备", "Equip", "สวมใส่"),
    ("k_btn_remove", "卸下", "Remove", "ถอด"),
    ("k_btn_replace", "替换", "Replace", "เปลี่ยน"),
    ("k_btn_summon_one", "召唤一次", "Summon x1", "อัญเชิญ 1 ครั้ง"),
    ("k_btn_summon_ten", "召唤十次", "Summon x10", "อัญเชิญ 10 ครั้ง"),
    ("k_btn_catch", "抓取", "Catch", "คีบ"),
    ("k_page_city", "主城", "City", "เมือง"),
    ("k_page_field", "野外", "Field", "ทุ่งกว้าง"),
    ("k_page_stage", "关卡", "Stages", "ด่าน"),
    ("k_page_hero", "英雄", "Heroes", "ฮีโร่"),
    ("k_page_bag", "背包", "Bag", "กระเป๋า"),
    ("k_bag_tab_1", "资源", "Resources", "ทรัพยากร"),
    ("k_bag_tab_2", "召唤券", "Tickets", "ตั๋ว"),
    ("k_bag_tab_3", "宝箱", "Chests", "หีบ"),
    ("k_bag_tab_4", "碎片", "Shards", "ชิ้นส่วน"),
    ("k_bag_tab_10", "材料", "Materials", "วัสดุ"),
    ("k_title_idle_reward", "挂机奖励", "Idle rewards", "รางวัลออฟไลน์"),
    ("k_title_win", "胜利", "Victory", "ชนะ"),
    ("k_title_lose", "失败", "Defeat", "แพ้"),
    ("k_title_formation", "布阵", "Formation", "จัดทัพ"),
    ("k_title_summon", "召唤", "Summon", "อัญเชิญ"),
    ("k_title_reward", "获得奖励", "Rewards", "รางวัลที่ได้รับ"),
    ("k_title_star_up", "升星", "Star up", "เพิ่มดาว"),
    ("k_title_evolution", "进阶", "Evolution", "วิวัฒนาการ"),
    ("k_label_level", "等级", "Level", "เลเวล"),
    ("k_label_atk", "攻击", "Attack", "พลังโจมตี"),
    ("k_label_def", "防御", "Defence", "พลังป้องกัน"),
    ("k_label_hp", "生命", "HP", "พลังชีวิต"),
    ("k_label_time", "挂机时间", "Idle time", "เวลาออฟไลน์"),
    ("k_label_per_minute", "每分钟", "Per minute", "ต่อนาที"),
    ("k_label_possible_reward", "可能获得", "Possible rewards", "รางวัลที่อาจได้รับ"),
    ("k_label_select_mat", "选择材料", "Choose materials", "เลือกวัสดุ"),
    ("k_label_hero_points", "英雄点数", "Hero points", "แต้มฮีโร่"),
    ("k_label_wave", "波次", "Wave", "ระลอก"),
    ("k_guide_1", "点击开始按钮进入战斗", "Tap Start to fight", "แตะเริ่มเพื่อต่อสู้"),
    ("k_guide_2", "抓取娃娃召唤伙伴", "Catch dolls to call companions", "คีบตุ๊กตาเพื่อเรียกเพื่อน"),
    ("k_guide_3", "击败三波敌人获胜", "Defeat three waves to win", "ชนะศัตรูสามระลอก"),
    # Titles, buttons and labels of the screens.
    ("k_title_battle", "战斗", "Battle", "การต่อสู้"),
    ("k_title_doll_machine", "抓娃娃机", "Claw machine", "ตู้คีบตุ๊กตา"),
    ("k_title_guide", "新手引导", "Beginner's guide", "คู่มือผู้เล่นใหม่"),
    ("k_title_hero_info", "英雄详情", "Hero details", "ข้อมูลฮีโร่"),
    ("k_title_confirm_use", "确认使用", "Use this item?", "ยืนยันการใช้"),
    ("k_title_equip_info", "装备详情", "Equipment details", "ข้อมูลอุปกรณ์"),
    ("k_title_equip_select", "选择装备", "Choose equipment", "เลือกอุปกรณ์"),
    ("k_title_item_info", "物品详情", "Item details", "ข้อมูลไอเทม"),
    ("k_title_item_amount", "选择数量", "Choose an amount", "เลือกจำนวน"),
    ("k_title_item_choose", "选择物品", "Choose an item", "เลือกไอเทม"),
    ("k_title_rune", "符文", "Runes", "รูน"),
    ("k_title_tower", "爬塔", "Tower", "หอคอย"),
    ("k_btn_back", "返回", "Back", "กลับ"),
    ("k_btn_try_again", "再试一次", "Try again", "ลองอีกครั้ง"),
    ("k_btn_quit", "退出", "Quit", "ออก"),
    ("k_btn_all", "全部", "All", "ทั้งหมด"),
    ("k_btn_rule", "规则", "Rules", "กติกา"),
    ("k_btn_improve", "强化", "Improve", "เสริมพลัง"),
    ("k_btn_reset", "重置", "Reset", "รีเซ็ต"),
    ("k_btn_select_mat", "选择材料", "Choose materials", "เลือกวัสดุ"),
    ("k_btn_wear", "穿戴", "Wear", "สวมใส่"),
    ("k_btn_take_off", "脱下", "Take off", "ถอดออก"),
    ("k_btn_add_capacity", "扩容", "More room", "เพิ่มช่อง"),
    ("k_btn_mode", "切换", "Switch view", "สลับมุมมอง"),
    ("k_label_loaded", "加载完成", "Ready", "พร้อมแล้ว"),
    ("k_label_max_level", "已满级", "Max level", "เลเวลสูงสุด"),
    ("k_label_skip_ani", "跳过动画", "Skip animation", "ข้ามแอนิเมชัน"),
    ("k_label_daily_task", "每日任务", "Daily tasks", "ภารกิจประจำวัน"),
    ("k_label_main_task", "主线任务", "Main quest", "ภารกิจหลัก"),
    ("k_label_stage_num", "第{0}章 第{1}关", "Chapter {0}, stage {1}", "บทที่ {0} ด่านที่ {1}"),
    ("k_link_card", "培养英雄", "Train your heroes", "ฝึกฮีโร่"),
    ("k_link_equip", "强化装备", "Improve your equipment", "พัฒนาอุปกรณ์"),
    ("k_link_rune", "镶嵌符文", "Set runes", "ใส่รูน"),
    ("k_city_weapon", "武器", "Weapons", "อาวุธ"),
    ("k_city_sport", "竞技", "Arena", "อารีน่า"),
    ("k_city_equip", "装备", "Equipment", "อุปกรณ์"),
    ("k_city_shop", "商店", "Shop", "ร้านค้า"),
    ("k_field_explore", "探索", "Explore", "สำรวจ"),
    ("k_field_castle", "城堡", "Castle", "ปราสาท"),
    ("k_field_rune", "符文", "Runes", "รูน"),
    ("k_field_sanctuary", "圣所", "Sanctuary", "วิหาร"),
    ("k_field_crystal", "神秘水晶", "Mysterious crystal", "คริสตัลลึกลับ"),
    ("k_field_wanted", "悬赏", "Wanted", "ค่าหัว"),
    ("k_field_arena", "竞技场", "Arena", "อารีน่า"),
    ("k_field_magic_shop", "魔法商店", "Magic shop", "ร้านเวทมนตร์"),
    ("k_bag_tab_all", "全部", "All", "ทั้งหมด"),
    ("k_bag_tab_equip", "装备", "Equipment", "อุปกรณ์"),
    ("k_guide_summon", "点击这里召唤英雄", "Tap here to summon heroes", "แตะที่นี่เพื่ออัญเชิญฮีโร่"),
    ("k_guide_card", "去看看你的英雄", "Have a look at your heroes", "ไปดูฮีโร่ของคุณ"),
    ("k_guide_battle", "出发去闯关吧", "Off to the stages", "ออกไปผจญภัยในด่าน"),
    # The stage page and the world canvas over it. The language button names the language shown.
    ("k_btn_start_battle", "开始战斗", "Battle", "เริ่มต่อสู้"),
    ("k_btn_language", "中文", "English", "ไทย"),
    ("k_label_chapter_of", "第{0}章 / 共{1}章", "Chapter {0} of {1}", "บทที่ {0} จาก {1}"),
    ("k_label_campaign_cleared", "已通关 {0}/{1}", "Cleared {0}/{1}", "ผ่านแล้ว {0}/{1}"),
    ("k_label_tower_floor", "第{0}层", "Floor {0}", "ชั้นที่ {0}"),
    # The hero detail and the bag.
    ("k_label_level_up_price", "升级消耗 / 拥有", "Level-up price / held", "ค่าอัปเกรด / ที่มี"),
    ("k_label_exchange_uses", "兑换次数", "Exchanges", "จำนวนครั้งที่แลก"),
]

# The battle screens' labels: the claw machine's notice of a press the energy cannot pay.
LANGUAGE += [
    ("k_label_no_energy", "能量不足：娃娃会掉落", "No energy: the doll will fall", "พลังงานไม่พอ ตุ๊กตาจะหล่น"),
]

# Growth, equipment and summoning screens.
LANGUAGE += [
    ("k_btn_strengthen", "精炼", "Refine", "ขัดเกลา"),
    ("k_label_worn", "已穿戴", "Worn", "สวมอยู่"),
]

# The formation screen.
LANGUAGE += [
    ("k_tip_formation_full", "阵容已满，先点击一个英雄让他下阵", "The formation is full: tap a hero in it to take them out",
     "ทีมเต็มแล้ว แตะฮีโร่ในทีมเพื่อนำออกก่อน"),
    ("k_label_formation_enemies", "敌方阵容", "Enemies ahead", "ศัตรูที่รออยู่"),
    ("k_label_formation_hint", "拖动英雄可交换位置", "Drag a hero onto another place to swap",
     "ลากฮีโร่ไปอีกช่องเพื่อสลับตำแหน่ง"),
]

# What the main city hints at, and the notices about the player's saves.
LANGUAGE += [
    ("k_hint_scroll_more", "左右滑动查看更多建筑 ›", "Swipe for more buildings ›", "ปัดเพื่อดูอาคารเพิ่มเติม ›"),
    ("k_notice_title", "存档提醒", "About your progress", "เกี่ยวกับความคืบหน้า"),
    ("k_notice_second_copy", "游戏已在另一个窗口运行：这次的进度不会保存。",
     "The game is already open in another window: nothing you do here will be saved.",
     "เกมเปิดอยู่ในหน้าต่างอื่น: สิ่งที่ทำที่นี่จะไม่ถูกบันทึก"),
    ("k_notice_save_failed", "保存失败：进度只保留到退出游戏。",
     "Saving failed: your progress is kept only until you quit.",
     "บันทึกไม่สำเร็จ: ความคืบหน้าจะอยู่จนกว่าจะออกจากเกม"),
    ("k_notice_set_aside", "存档已损坏：已另存一份，游戏从新存档开始。",
     "The save was damaged: it was set aside and a new game started.",
     "ไฟล์บันทึกเสียหาย: แยกเก็บไว้แล้วและเริ่มเกมใหม่"),
    ("k_notice_other", "存档出了问题：详情见下方。", "Something went wrong with the save: see below.",
     "มีปัญหากับไฟล์บันทึก: ดูรายละเอียดด้านล่าง"),
]

# The attributes' names in the three languages (keys k_attr_<id>, core/NameKeys.h), shown by the
# equipment popups and the growth tips. Attack, defence and hit points take the words of the hero
# screens' captions, so that one attribute reads the same on every screen; the others have their
# English and Thai here (their Chinese is the attribute row's own name).
ATTRIBUTE_CAPTIONS = {101: "k_label_atk", 102: "k_label_def", 103: "k_label_hp"}
ATTRIBUTE_WORDS = {
    104: ("Hit rate", "ความแม่นยำ"),
    105: ("Dodge", "การหลบหลีก"),
    106: ("Critical rate", "อัตราคริติคอล"),
    108: ("Critical damage", "ความเสียหายคริติคอล"),
    115: ("Attack speed", "ความเร็วโจมตี"),
    120: ("Attack bonus", "โบนัสพลังโจมตี"),
    121: ("Defence bonus", "โบนัสพลังป้องกัน"),
    122: ("HP bonus", "โบนัสพลังชีวิต"),
}


def attribute_texts(t):
    """(key, chinese, english, thai) of every attribute row's name."""
    captions = {k: (zh, en, th) for k, zh, en, th in LANGUAGE}
    rows = []
    for a in t["attribute_tbattribute"]:
        if a["id"] in ATTRIBUTE_CAPTIONS:
            zh, en, th = captions[ATTRIBUTE_CAPTIONS[a["id"]]]
            assert zh == a["name"], "attribute %d is called %s, its caption %s" % (a["id"], a["name"], zh)
        else:
            assert a["id"] in ATTRIBUTE_WORDS, "attribute %d has no English and Thai name" % a["id"]
            zh, (en, th) = a["name"], ATTRIBUTE_WORDS[a["id"]]
        rows.append(("k_attr_%d" % a["id"], zh, en, th))
    return rows


# The equipment popups' position and career of a piece (keys k_equippos_<1..5>, k_career_<1..5>), in
# the words the pieces' English and Thai names are made of.
EQUIP_POSITION_LABELS_ZH = ["", "头盔", "铠甲", "护手", "腰带", "武器"]
LANGUAGE += [("k_equippos_%d" % p, EQUIP_POSITION_LABELS_ZH[p], EQUIP_WORDS_EN[2][p], EQUIP_WORDS_TH[2][p])
             for p in range(1, 6)]
LANGUAGE += [("k_career_%d" % c, CAREER_NAMES[c], EQUIP_WORDS_EN[1][c], EQUIP_WORDS_TH[1][c]) for c in range(1, 6)]

# ---------------------------------------------------------------------------------------------
# 4. Balance check: strength of the first-run team against the campaign's waves.
# ---------------------------------------------------------------------------------------------


def check_balance(t):
    """The balance rules of section 1; an AssertionError names the first one broken."""
    card_by_id = {c["id"]: c for c in t["card_tbcard"]}
    base = {(r["quality"], r["level"]): r for r in t["cardbaseattr_tbcardbaseattr"]}
    waves = {w["waveid"]: w for w in t["monsterwave_tbmonsterwave"]}

    def fighters_of(slots):
        out = []
        for cid, q, level in slots:
            b, c = base[(q, level)], card_by_id[cid]
            out.append((round(b["atk"] * c["atk"] * 0.0001), round(b["hp"] * c["hp"] * 0.0001)))
        return out

    def power_of(stage):
        total = 0
        for k in (1, 2, 3):
            w = waves[stage["wave%d" % k]]
            total += side_worth(fighters_of([(w["monsterid%d" % s], w["monsterquality%d" % s], w["monsterlevel%d" % s])
                                             for s in range(1, 6) if w["monsterid%d" % s] >= 1000]))
        return math.sqrt(total)

    team = math.sqrt(side_worth(fighters_of([(c, card_by_id[c]["quality"], 1) for c in FIRST_RUN_CARDS])))
    stages = sorted(t["mainstage_tbmainstage"], key=lambda st: (st["chapter"], st["stage"]))
    first = power_of(stages[TUTORIAL_STAGES])
    assert first >= FIRST_STAGE_DEMAND * team, (
        "stage %d: power %.0f is below %.1f times the first-run team's %.0f" % (
            stages[TUTORIAL_STAGES]["id"], first, FIRST_STAGE_DEMAND, team))
    previous = None
    for i, st in enumerate(stages):
        p = power_of(st)
        if previous is not None:
            step = p / previous
            limit = MAX_BOSS_STEP if st["stagetype"] == 2 else MAX_STAGE_STEP
            assert step > 1.0, "stage %d (power %.0f) is not stronger than the stage before (%.0f)" % (st["id"], p, previous)
            # The leap out of the beginner's battles is the one step without a limit.
            assert i == TUTORIAL_STAGES or step <= limit, (
                "stage %d is %.3f times the stage before: above the limit %.2f" % (st["id"], step, limit))
        previous = p
    capped = fighters_of([(1001 + i, hero_quality(h[3], level_cap(h[3])), level_cap(h[3]))
                          for i, h in enumerate(HEROES)])
    capped.sort(key=lambda f: f[0] * f[1], reverse=True)
    at_cap = math.sqrt(side_worth(capped[:5]))
    assert at_cap >= CAP_HEADROOM * previous, (
        "stage %d: power %.0f leaves the strongest team at the level cap (%.0f) less than %.1f times it" % (
            stages[-1]["id"], previous, at_cap, CAP_HEADROOM))

    for row in t["layreward_tblayreward"]:
        for key in ("exp", "gold"):
            paid = row[key] * 0.2 * 60 * 24 * IDLE_DAYS_PAID_IN_FULL
            assert paid <= 2 ** 31 - 1, "idle reward %d: %d days of %s (%.0f) exceed what a count holds" % (
                row["id"], IDLE_DAYS_PAID_IN_FULL, key, paid)

    # Summons: the best quality a few percent, more often in the dearer pools.
    best_shares = {}
    for pool in t["summonrate_tbsummonrate"]:
        total = sum(pool["Weighted"])
        best = max(pool["quality"])
        share = sum(w for w, q in zip(pool["Weighted"], pool["quality"]) if q == best) / total
        lo, hi = BEST_QUALITY_SHARE
        assert lo <= share <= hi, "summon pool %d: quality %d in %.1f%% of draws, not %g-%g%%" % (
            pool["id"], best, 100 * share, 100 * lo, 100 * hi)
        best_shares[pool["id"]] = share
    def one_price(summon):
        return max(c["num"] for c in summon["cost1"] if c["id"] == DIAMOND) if any(
            c["id"] == DIAMOND for c in summon["cost1"]) else 0
    by_price = sorted(t["summon_tbsummon"], key=one_price)
    shares = [best_shares[s["poolid"]] for s in by_price]
    assert shares == sorted(shares) and len(set(shares)) == len(shares), (
        "summon pools by price %s give the best quality %s: the dearer pool must give it more often" %
        ([s["id"] for s in by_price], ["%.3f" % x for x in shares]))

    # Currencies: every granted one has a use.
    spent = {c["id"] for s in t["summon_tbsummon"] if s["id"] in SUMMON_POOLS_OFFERED for c in s["cost1"] + s["cost10"]}
    for cid in GRANTED_CURRENCIES:
        assert cid in spent, "item %d is granted but no summon price spends it" % cid
    boxes = {b["id"]: b for b in t["reward_tbrewardbox"]}
    idle_items = {i for row in t["layreward_tblayreward"] for k in (1, 2, 3) for i in boxes[row["box%d" % k]]["itemid"]}
    assert DIAMOND in idle_items, "no idle reward box pays diamonds"
    # Hero debris: every kind can be exchanged (its first hero has a cost setting), and the blue and
    # purple kinds drop.
    options = {o["id"]: o for o in t["reward_tbrewardoptional"]}
    for it in t["item_tbitem"]:
        if it["type"] == 4:
            first = options[it["optionid"]]["itemid"][0]
            assert card_by_id[first]["quality"] in (2, 3), (
                "hero debris %d becomes hero %d of quality %d: no debris cost setting exchanges it" % (
                    it["id"], first, card_by_id[first]["quality"]))
    box_items = {i for b in boxes.values() for i in b["itemid"]}
    for debris in (BLUE_DEBRIS, PURPLE_DEBRIS):
        assert debris in box_items, "hero debris %d drops from no reward box" % debris

    # Equipment: every piece adds attack or hit points; every quality drops from some box.
    weighed = {ATTR_ATK, ATTR_HP, ATTR_ATK_ADD, ATTR_HP_ADD}
    for e in t["equip_tbequip"]:
        attrs = {e["attr%d" % k] for k in (1, 2, 3, 4) if e["attrnum%d" % k] > 0}
        assert attrs & weighed, "equipment %d adds neither attack nor hit points" % e["id"]
    equip_quality = {e["id"]: e["quality"] for e in t["equip_tbequip"]}
    dropped = {equip_quality[i] for b in boxes.values() for i in b["itemid"] if i in equip_quality}
    missing = sorted(set(equip_quality.values()) - dropped)
    assert not missing, "no reward box drops equipment of quality %s" % missing


def check_aims(t):
    """The rules of the campaign's aims (section 1); an AssertionError names the first one broken."""
    card_by_id = {c["id"]: c for c in t["card_tbcard"]}
    base = {(r["quality"], r["level"]): r for r in t["cardbaseattr_tbcardbaseattr"]}
    ups = {r["id"]: r for r in t["cardlevelup_tbcardlevelup"]}

    def hero(cid, level):
        q0 = card_by_id[cid]["quality"]
        b, c = base[(hero_quality(q0, level), level)], card_by_id[cid]
        return round(b["atk"] * c["atk"] * 0.0001), round(b["hp"] * c["hp"] * 0.0001)

    # The first hour: the grant's coins and card experience spread over the first-run heroes, one
    # level at a time to the lowest, as the player would (star-ups and evolutions cost no coins).
    levels = {c: 1 for c in FIRST_RUN_CARDS}
    coins, exp = FIRST_RUN_COINS, FIRST_RUN_CARD_EXP
    while True:
        cid = min(levels, key=lambda c: (levels[c] >= level_cap(card_by_id[c]["quality"]), levels[c]))
        level = levels[cid]
        if level >= level_cap(card_by_id[cid]["quality"]):
            break
        row = ups[level]
        if row["gold"] > coins or row["exp"] > exp:
            break
        coins, exp = coins - row["gold"], exp - row["exp"]
        levels[cid] += 1
    team = math.sqrt(side_worth([hero(c, lv) for c, lv in levels.items()]))
    waves = {w["waveid"]: w for w in t["monsterwave_tbmonsterwave"]}
    stages = sorted(t["mainstage_tbmainstage"], key=lambda st: (st["chapter"], st["stage"]))

    def power_of(stage):
        total = 0
        for k in (1, 2, 3):
            w = waves[stage["wave%d" % k]]
            slots = [(w["monsterid%d" % s], w["monsterquality%d" % s], w["monsterlevel%d" % s]) for s in range(1, 6)]
            fighters = []
            for cid, q, lv in slots:
                if cid >= 1000:
                    b, c = base[(q, lv)], card_by_id[cid]
                    fighters.append((round(b["atk"] * c["atk"] * 0.0001), round(b["hp"] * c["hp"] * 0.0001)))
            total += side_worth(fighters)
        return math.sqrt(total)

    target = stages[FIRST_HOUR_STAGES]
    assert team >= FIRST_HOUR_DEMAND * power_of(target), (
        "first hour: the first-run grant levels the first-run team to power %.0f (levels %s), below %.2f times "
        "stage %d (%.0f)" % (team, sorted(levels.values()), FIRST_HOUR_DEMAND, target["id"], power_of(target)))

    # Level prices against attributes, ten levels apart, past level 100 (the quality a hero of initial
    # quality 2 has there; an evolution only lowers the ratio).
    def plain_row(level):
        while not plain_level(level):
            level += 1
        return level
    for key in ("gold", "exp"):
        previous = None
        for level in range(101, 491, 10):
            lv = plain_row(level)
            ratio = ups[lv][key] / base[(hero_quality(2, lv), lv)]["atk"]
            assert previous is None or ratio <= previous * 1.0001, (
                "card level-up %d: the %s price grows faster than the attributes (price over attack %.3f, %.3f ten "
                "levels before)" % (lv, key, ratio, previous))
            previous = ratio
        total = sum(r[key] for r in t["cardlevelup_tbcardlevelup"])
        assert total <= 2 ** 31 - 1, "card level-ups: a hero's %s from level 1 to 499 (%d) exceeds a count" % (key, total)

    idle = sorted(t["layreward_tblayreward"], key=lambda r: r["id"])
    for before, row in zip(idle, idle[1:]):
        for key in ("exp", "gold"):
            assert row[key] >= before[key], "idle reward %d: %s %d falls below the stage before's %d" % (
                row["id"], key, row[key], before[key])

    # The best heroes are worth chasing: the pools' best quality, at the cap, on the mean of its
    # heroes, clearly above the quality below it.
    pooled = {c for p in t["summonrate_tbsummonrate"] for c in p["cardid"]}
    best_q = max(card_by_id[c]["quality"] for c in pooled)

    def mean_at_cap(quality):
        cids = [c for c in pooled if card_by_id[c]["quality"] == quality]
        powers = [math.sqrt(hero(c, level_cap(quality))[0] * hero(c, level_cap(quality))[1]) for c in cids]
        return sum(powers) / len(powers) if powers else 0.0
    best, below = mean_at_cap(best_q), mean_at_cap(best_q - 1)
    assert best >= BEST_HERO_WORTH * below, (
        "summons: heroes of quality %d at the cap (power %.0f on the mean) are not %.2f times those of quality %d "
        "(%.0f)" % (best_q, best, BEST_HERO_WORTH, best_q - 1, below))

    # Equipment to the end.
    boxes = {b["id"]: b for b in t["reward_tbrewardbox"]}
    equip = {e["id"]: e for e in t["equip_tbequip"]}
    chapter_quality = {}
    for st, rw in zip(stages, sorted(t["reward_tbreward"], key=lambda r: r["id"])):
        for k in range(1, 6):
            for i in boxes.get(rw["itembox%d" % k], {"itemid": []})["itemid"]:
                if i in equip:
                    chapter_quality[st["chapter"]] = max(chapter_quality.get(st["chapter"], 0), equip[i]["quality"])
    chapters = sorted(chapter_quality)
    for c0, c1 in zip(chapters, chapters[1:]):
        assert chapter_quality[c1] >= chapter_quality[c0], (
            "chapter %d drops equipment of quality %d, below chapter %d's %d" % (
                c1, chapter_quality[c1], c0, chapter_quality[c0]))
    best_equip = max(e["quality"] for e in equip.values())
    assert chapters and chapter_quality[chapters[-1]] == best_equip, (
        "the last chapter drops equipment of quality %d, not the best (%d)" % (
            chapter_quality[chapters[-1]] if chapters else 0, best_equip))
    aims = power_aims()
    for q in sorted(set(chapter_quality.values())):
        last_chapter = max(c for c in chapters if chapter_quality[c] == q)
        atk, hp = ref_hero(ref_level(aims[last_chapter * STAGES_PER_CHAPTER - 1]))
        for career in range(1, 6):
            pieces = [e for e in equip.values() if e["quality"] == q and e["career"] == career and e["id"] >= 700000]
            add = {ATTR_ATK: 0, ATTR_HP: 0}
            for e in pieces:
                for k in (1, 2, 3, 4):
                    if e["attr%d" % k] in add:
                        add[e["attr%d" % k]] += e["attrnum%d" % k]
            for attr, own in ((ATTR_ATK, atk), (ATTR_HP, hp)):
                assert add[attr] >= EQUIP_MIN_SHARE * own, (
                    "equipment of quality %d, career %d: a whole set adds %d %s, below %.0f%% of a hero's %.0f at the "
                    "end of chapter %d" % (q, career, add[attr], "attack" if attr == ATTR_ATK else "hit points",
                                           100 * EQUIP_MIN_SHARE, own, last_chapter))

    # Every item given has a use (but the first run's hidden grant), every currency spent a source.
    items = {i["id"]: i for i in t["item_tbitem"]}
    options = {o["id"]: o for o in t["reward_tbrewardoptional"]}
    dropped = {i for b in boxes.values() for i in b["itemid"] if i in items}
    dropped |= {i for o in options.values() for i in o["itemid"] if i in items}
    dropped |= {i for b in t["reward_tbrewardrandbox"] for i in b["itemid"] if i in items}
    given = set(FIRST_RUN_ITEMS) | dropped
    # Only the pools the summon screen offers spend what their prices name.
    spent = {c["id"] for s in t["summon_tbsummon"] if s["id"] in SUMMON_POOLS_OFFERED
             for c in s["cost1"] + s["cost10"]} | {COIN, CARD_EXP}
    for iid in sorted(given):
        it = items[iid]
        used = iid in spent or it["type"] in (3, 4, 5, 6) or iid in GROWTH_MATS
        assert used or (iid in FIRST_RUN_HIDDEN and iid not in dropped), (
            "item %d (%s) is given but has no use" % (iid, it["nameen"]))
    for iid, it in sorted(items.items()):
        if it["type"] in (1, 2) and iid in spent:
            assert iid in given, "currency %d (%s) has no source" % (iid, it["nameen"])


# ---------------------------------------------------------------------------------------------
# 5. Skill events and writing.
# ---------------------------------------------------------------------------------------------


def build_skill_events():
    doc, durations = {}, {}
    for i, h in enumerate(HEROES):
        name = h[0]
        d = animation_durations(i, name)
        durations[name] = d
        atk_fx, s1_fx, s2_fx = HERO_EFFECTS[name]
        events = {}
        for anim, fractions in EVENT_PLAN:
            if anim not in d:
                continue
            fx = atk_fx if anim == "attack1" else (s2_fx if anim.startswith("skill2") else s1_fx)
            lst = []
            for k, f in enumerate(fractions):
                stamp = int(d[anim] * f * 10000)
                assert 0 < stamp < int(d[anim] * 10000)
                lst.append(dict(timeStamp=stamp, evtType="Effect", evtId=fx, x=round(0.6 + 0.2 * k, 2), y=0.8,
                                scaleX=1.0, scaleY=1.0))
            events[anim] = lst
        doc[name] = dict(charaNam=name, AniEvtArr=events)
    for name, (a, b, c) in HERO_EFFECTS.items():
        assert a in EFFECTS and b in EFFECTS and c in EFFECTS, name
    return doc, durations


class RawNumber(str):
    """A number of an authored document, kept as its text so that writing it back changes nothing."""


def float32_text(value):
    """The shortest text that reads back to the same single-precision float, as the game's writer puts
    it (cfg::FloatText): 0.6, 1.0, 1e-05, 1.5e+16."""
    f32 = struct.unpack("<f", struct.pack("<f", value))[0]
    assert math.isfinite(f32), "%r does not fit a float" % value
    for digits in range(9):
        text = "%.*e" % (digits, f32)
        if struct.unpack("<f", struct.pack("<f", float(text)))[0] == f32:
            break
    mantissa, exponent = text.split("e")
    exponent = int(exponent)
    sign = "-" if mantissa.startswith("-") else ""
    figures = mantissa.lstrip("-").replace(".", "")
    if exponent < -4 or exponent >= 16:
        return sign + figures[0] + ("." + figures[1:] if len(figures) > 1 else "") + "e%s%02d" % (
            "-" if exponent < 0 else "+", abs(exponent))
    if exponent < 0:
        return sign + "0." + "0" * (-exponent - 1) + figures
    whole = exponent + 1
    if len(figures) <= whole:
        return sign + figures + "0" * (whole - len(figures)) + ".0"
    return sign + figures[:whole] + "." + figures[whole:]


def document_text(value):
    """Compact JSON in member order, as the skill-event editor writes the document."""
    if isinstance(value, dict):
        return "{" + ",".join(document_text(k) + ":" + document_text(v) for k, v in value.items()) + "}"
    if isinstance(value, list):
        return "[" + ",".join(document_text(v) for v in value) + "]"
    if isinstance(value, RawNumber):
        return str(value)
    if isinstance(value, str) or value is None or isinstance(value, bool):
        return json.dumps(value, ensure_ascii=False)
    if isinstance(value, float):
        return float32_text(value)
    return str(value)


def skill_events_text(path, generated):
    """The skill-event document: the authored one at `path` (the editor saves it) with every entry kept
    as it is, and the generated entry added for each hero that has none."""
    doc = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        if text.strip():
            def unique(pairs):
                keys = [k for k, _ in pairs]
                assert len(keys) == len(set(keys)), "%s: a key given twice" % path
                return dict(pairs)
            doc = json.loads(text, object_pairs_hook=unique, parse_float=RawNumber, parse_int=RawNumber)
            assert isinstance(doc, dict), "%s: expected an object" % path
    for name, entry in generated.items():
        doc.setdefault(name, entry)
    return document_text(doc) + "\n"


def load_schema(root):
    with open(os.path.join(root, "config", "TableSchema.json"), encoding="utf-8") as f:
        schema = json.load(f)
    return {t["asset"]: t for t in schema["tables"]}, {n["class"]: n for n in schema["nested"]}


def conform(value, ftype, nested, where):
    """The value as the schema's type writes it; stops on a mismatch."""
    if ftype.endswith("[]"):
        assert isinstance(value, list), "%s: expected a list" % where
        return [conform(v, ftype[:-2], nested, "%s[%d]" % (where, i)) for i, v in enumerate(value)]
    if ftype == "int":
        assert isinstance(value, int) and not isinstance(value, bool), "%s: expected an int" % where
        assert -2 ** 31 <= value < 2 ** 31, "%s: %d does not fit an int" % (where, value)
        return value
    if ftype == "float":
        assert isinstance(value, (int, float)) and not isinstance(value, bool), "%s: expected a number" % where
        assert math.isfinite(value) and abs(value) <= 3.4e38, "%s: %r does not fit a float" % (where, value)
        return float(value)
    if ftype == "string":
        assert isinstance(value, str), "%s: expected a string" % where
        return value
    return conform_row(value, nested[ftype]["fields"], nested, where)


def conform_row(row, fields, nested, where):
    keys = [f["key"] for f in fields]
    assert isinstance(row, dict), "%s: expected an object" % where
    missing = [k for k in keys if k not in row]
    extra = [k for k in row if k not in keys]
    assert not missing and not extra, "%s: keys missing %s, not in the schema %s" % (where, missing, extra)
    out = {f["key"]: conform(row[f["key"]], f["type"], nested, "%s.%s" % (where, f["key"])) for f in fields}
    for f in fields:
        if "min" in f:
            assert out[f["key"]] >= f["min"], "%s.%s: %d is below %d" % (where, f["key"], out[f["key"]], f["min"])
    return out


def table_text(rows, table, nested):
    rows = [conform_row(r, table["fields"], nested, "%s row %d" % (table["asset"], i)) for i, r in enumerate(rows)]
    return "[\n" + ",\n".join(json.dumps(r, ensure_ascii=False, separators=(",", ":")) for r in rows) + "\n]\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(os.path.dirname(here))
    args = [a for a in sys.argv[1:] if a != "--check"]
    check = "--check" in sys.argv[1:]
    out = args[0] if args else os.path.join(root, "assets", "AssetRaw", "Configs")
    schema, nested = load_schema(root)
    tables = build()
    assert sorted(tables) == sorted(schema), "tables differ from the schema: %s" % sorted(set(tables) ^ set(schema))
    check_balance(tables)
    check_aims(tables)
    files = {}
    for name, rows in sorted(tables.items()):
        files[os.path.join(out, name + ".json")] = table_text(rows, schema[name], nested)
    doc, durations = build_skill_events()
    skill_path = os.path.join(out, "allSkillData.json")
    files[skill_path] = skill_events_text(skill_path, doc)
    if check:
        stale = []
        for path, text in files.items():
            try:
                with open(path, encoding="utf-8") as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                stale.append(os.path.relpath(path, root))
        if stale:
            print("contentgen: out of date: %s; run python3 tools/contentgen/contentgen.py" % ", ".join(stale))
            return 1
        print("contentgen: the committed content is what the generator writes")
        return 0
    os.makedirs(out, exist_ok=True)
    for path, text in files.items():
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    print("wrote %d tables and allSkillData to %s" % (len(tables), out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
