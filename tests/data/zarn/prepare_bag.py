"""Gives a profile five supply boxes and 60 blue hero debris (two whole exchanges), so the bag's
journey can open three boxes at once and exchange debris. Usage: prepare_bag.py PROFILE"""
import json
import sqlite3
import sys

PREPARED = {2000003: 5, 3000003: 60}

db = sqlite3.connect(sys.argv[1])
row = db.execute("SELECT value FROM save_values WHERE key = 'Item'").fetchone()
if row is None:
    sys.exit("prepare_bag: the profile holds no items (run the first-run journey first)")
items = json.loads(row[0])
for stack in items:
    if stack["ItemId"] in PREPARED:
        stack["Number"] = PREPARED.pop(stack["ItemId"])
if PREPARED:
    sys.exit("prepare_bag: no stack of %s in the profile" % sorted(PREPARED))
db.execute("UPDATE save_values SET value = ? WHERE key = 'Item'", (json.dumps(items),))
db.commit()
