#!/usr/bin/env python3
"""The generator keeps the authored skill-event document: every entry already there stays byte for
byte (order, number texts), and only a hero without an entry gets the generated one."""
import json
import os
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(os.path.dirname(here))
shipped = os.path.join(root, "assets", "AssetRaw", "Configs", "allSkillData.json")

with open(shipped, encoding="utf-8") as f:
    doc = json.load(f)
heroes = list(doc)
# An authored edit: the first hero's animations reordered, an odd number text, and the last hero gone.
first, last = heroes[0], heroes[-1]
anims = doc[first]["AniEvtArr"]
authored_first = ('"%s":{"charaNam":"%s","AniEvtArr":{' % (first, first) +
                  ",".join('"%s":%s' % (a, json.dumps(anims[a], separators=(",", ":")).replace("0.8", "0.80"))
                           for a in reversed(list(anims))) + "}}")
rest = ",".join('"%s":%s' % (h, json.dumps(doc[h], ensure_ascii=False, separators=(",", ":")))
                for h in heroes[1:-1])
authored = "{" + authored_first + "," + rest + "}\n"

with tempfile.TemporaryDirectory() as out:
    path = os.path.join(out, "allSkillData.json")
    with open(path, "w", encoding="utf-8") as f:
        f.write(authored)
    subprocess.run([sys.executable, os.path.join(here, "contentgen.py"), out], check=True, stdout=subprocess.DEVNULL)
    with open(path, encoding="utf-8") as f:
        written = f.read()

assert written.startswith(authored[:-2] + ","), "an authored entry changed"
assert "0.80" in written, "a number text changed"
regenerated = json.loads(written)
assert list(regenerated) == heroes[:-1] + [last], "the missing hero was not added at the end"
assert regenerated[last] == doc[last], "the added hero is not the generated entry"
assert written.endswith("}\n")
print("contentgen keeps the authored skill events")
