"""Readies a first-run profile for the growth and equipment journeys, and a copy of the package
whose star-up at level 10 costs three materials (the shipped table asks one or two).

    prepare_growth.py PROFILE PACKAGE SOURCE_PACKAGE

The profile gets: Airenyadeng at level 10 (a star-up step), Ailier at level 100 (an evolution
step, the top of her first quality) with a level-1 copy of her, two more quality-2 heroes
(Ailuola, Alibaba) as star-up materials, and a stack of three of her career's weapon (101100)."""
import json
import os
import shutil
import sqlite3
import sys

profile, package, source = sys.argv[1:4]

# The package: the same files, the star-up row of level 10 priced three material entries.
shutil.rmtree(package, ignore_errors=True)
shutil.copytree(source, package)
rows_path = os.path.join(package, "AssetRaw", "Configs", "cardlevelup_tbcardlevelup.json")
with open(rows_path, encoding="utf-8") as f:
    rows = json.load(f)
if rows[9]["card1"] <= 0 or rows[9]["card2"] > 0:
    sys.exit("prepare_growth: level 10 is no longer a star-up step")
rows[9]["card1"] = 3
with open(rows_path, "w", encoding="utf-8") as f:
    json.dump(rows, f, ensure_ascii=False, indent=2)

db = sqlite3.connect(profile)


def value(key):
    row = db.execute("SELECT value FROM save_values WHERE key = ?", (key,)).fetchone()
    if row is None:
        sys.exit("prepare_growth: the profile holds no %s (run the first-run journey first)" % key)
    return json.loads(row[0])


def store(key, data):
    db.execute("UPDATE save_values SET value = ? WHERE key = ?", (json.dumps(data), key))


cards = value("CardPackage")
by_id = {c["CardId"]: c for c in cards}
if 1001 not in by_id or 1005 not in by_id:
    sys.exit("prepare_growth: the first-run heroes 1001 and 1005 are missing")
by_id[1005]["Level"] = 10
by_id[1001]["Level"] = 100
blank = {k: 0 for k in by_id[1001]["CharAttr"]}
for card_id in (1001, 1003, 1007):  # a copy of Ailier, then two quality-2 heroes
    cards.append({"CardId": card_id, "CharAttr": dict(blank), "Quality": 2, "Star": 0, "Level": 1,
                  "IsOn": False})
store("CardPackage", cards)

equip = value("Equip")
weapon = [s for s in equip if s["EquipVal"]["EquipId"] == 101100]
if len(weapon) != 1:
    sys.exit("prepare_growth: no single stack of weapon 101100 in the profile")
weapon[0]["Number"] = 3
store("Equip", equip)
db.commit()
