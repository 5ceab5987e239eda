#!/usr/bin/env python3
"""The kill check's own test: each mix of two saves that it must see, on profiles made by hand."""

import copy
import datetime
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_game_kills as kills  # noqa: E402

STARTED = datetime.datetime(2027, 1, 2, 12, 0, 0, tzinfo=datetime.timezone.utc)
GRANTED = {
    "FirstRun": True, "StageId": 1001, "Exp": 0, "Level": 1,
    "CardPackage": [{"CardId": c} for c in sorted(kills.GRANT_CARDS)],
    "Item": [{"ItemId": 1000001, "Number": 100000}, {"ItemId": 2000003, "Number": 1}],
    "Equip": [{"EquipVal": {"EquipId": 101100}, "Number": 2}],
    "LastReceiveUtc": "2027-01-02 12:00:00",
}
WON = dict(copy.deepcopy(GRANTED), StageId=1002, Exp=60,
           Item=[{"ItemId": 1000001, "Number": 100300}, {"ItemId": 2000003, "Number": 1}])
REFERENCE = {"items": kills.items_total(GRANTED), "Equip": GRANTED["Equip"], "first_stage": 1001,
             "trophies": {1001: kills.trophy(GRANTED), 1002: kills.trophy(WON)}}


def faults(values, journey="battle_win.zscript"):
    return kills.mixes(values, REFERENCE, STARTED, journey)


class TrophyWithItsStage(unittest.TestCase):
    def test_whole_saves_pass(self):
        self.assertEqual(faults(GRANTED), [])
        self.assertEqual(faults(WON), [])
        self.assertEqual(faults({k: v for k, v in GRANTED.items() if k != "StageId"}), [])

    def test_the_trophy_with_the_old_stage_is_a_mix(self):
        self.assertIn("stage 1001 with the trophies of another", " ".join(faults(dict(WON, StageId=1001))))

    def test_the_new_stage_without_its_trophy_is_a_mix(self):
        self.assertIn("stage 1002 with the trophies of another", " ".join(faults(dict(GRANTED, StageId=1002))))
        # Half a trophy: the experience without the coins.
        self.assertTrue(faults(dict(WON, Item=GRANTED["Item"])))

    def test_a_stage_no_journey_reaches_is_named(self):
        self.assertIn("stage 1003", " ".join(faults(dict(WON, StageId=1003))))

    def test_only_the_battle_journeys_are_held_to_it(self):
        self.assertEqual(faults(dict(WON, StageId=1001), "summon.zscript"), [])


class GrantWithItsMark(unittest.TestCase):
    def test_the_mark_without_the_heroes_is_a_mix(self):
        self.assertTrue(faults(dict(GRANTED, CardPackage=[])))

    def test_items_without_the_mark_are_a_mix(self):
        self.assertTrue(faults(dict(GRANTED, FirstRun=False, CardPackage=[])))


if __name__ == "__main__":
    unittest.main()
