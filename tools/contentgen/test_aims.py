#!/usr/bin/env python3
"""The content generator's campaign-aim rules: the shipped knobs pass, and each rule refuses content
that breaks it (a table of one fault each, with the words the rule must say)."""

import copy
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.dirname(here))

import contentgen  # noqa: E402

tables = contentgen.build()
contentgen.check_balance(tables)
contentgen.check_aims(tables)


def row(t, table, key, value):
    return next(r for r in t[table] if r[key] == value)


def stingy_grant(t):
    contentgen.FIRST_RUN_COINS = 20000


def steep_prices(t):
    for r in t["cardlevelup_tbcardlevelup"]:
        if r["id"] > 300 and r["gold"] > 0:
            r["gold"] = round(r["gold"] * 1.03 ** (r["id"] - 300))


def idle_dip(t):
    row(t, "layreward_tblayreward", "id", 11100)["gold"] = 1


def weak_best_heroes(t):
    for c in t["card_tbcard"]:
        if c["id"] < 2000 and c["quality"] == 3 and c["id"] not in contentgen.FIRST_RUN_CARDS:
            c["atk"], c["hp"] = c["atk"] // 2, c["hp"] // 2


def old_equipment_at_the_end(t):
    row(t, "reward_tbrewardbox", "id", 320)["itemid"] = [101100]
    row(t, "reward_tbrewardbox", "id", 320)["itemnum"] = [1]
    row(t, "reward_tbrewardbox", "id", 320)["weight"] = [1]


def faint_equipment(t):
    for e in t["equip_tbequip"]:
        if e["quality"] == 3:
            for k in (1, 2, 3, 4):
                e["attrnum%d" % k] = max(1, e["attrnum%d" % k] // 20)


def experience_drops(t):
    row(t, "reward_tbrewardbox", "id", 201)["itemid"][0] = contentgen.EXP_ITEM


def first_run_grants_a_useless_ticket(t):
    t["item_tbitem"].append(dict(row(t, "item_tbitem", "id", 2020003), id=2020009, nameen="Lost ticket"))
    contentgen.FIRST_RUN_ITEMS = contentgen.FIRST_RUN_ITEMS + [2020009]


def special_ticket_drops(t):
    # No offered pool takes the special ticket; a pool the screen never offers does not count.
    row(t, "reward_tbrewardbox", "id", 201)["itemid"][0] = 2020004
    t["summon_tbsummon"].append(dict(row(t, "summon_tbsummon", "id", 1), id=5, cost1=[dict(id=2020004, num=1)]))


def currency_without_source(t):
    # A price asks for it, nothing gives it: the pool could never be paid that way.
    t["item_tbitem"].append(dict(row(t, "item_tbitem", "id", 2020003), id=2020009, nameen="Lost ticket"))
    row(t, "summon_tbsummon", "id", 3)["cost10"].append(dict(id=2020009, num=10))


CASES = [
    (stingy_grant, "first hour: the first-run grant levels"),
    (steep_prices, "price grows faster than the attributes"),
    (idle_dip, "falls below the stage before"),
    (weak_best_heroes, "heroes of quality 3 at the cap"),
    (old_equipment_at_the_end, "chapter 20 drops equipment of quality 1, below chapter 19's 10"),
    (faint_equipment, "equipment of quality 3, career 1: a whole set adds"),
    (experience_drops, "item 1000003 (Experience) is given but has no use"),
    (first_run_grants_a_useless_ticket, "item 2020009 (Lost ticket) is given but has no use"),
    (special_ticket_drops, "item 2020004 (Special summon ticket) is given but has no use"),
    (currency_without_source, "currency 2020009 (Lost ticket) has no source"),
]

faults = []
for breaks, words in CASES:
    saved = {k: copy.deepcopy(getattr(contentgen, k)) for k in ("FIRST_RUN_COINS", "FIRST_RUN_ITEMS", "SUMMON_POOLS_OFFERED")}
    t = copy.deepcopy(tables)
    breaks(t)
    try:
        contentgen.check_aims(t)
        faults.append("%s: not refused" % breaks.__name__)
    except AssertionError as e:
        if words not in str(e):
            faults.append("%s: refused for another reason: %s" % (breaks.__name__, e))
    finally:
        for k, v in saved.items():
            setattr(contentgen, k, v)
for f in faults:
    print("contentgen aims: " + f)
if faults:
    sys.exit(1)
print("contentgen refuses each of %d faults against the campaign's aims" % len(CASES))
