#!/usr/bin/env python3
"""Checks that a many-seed campaign run reports what the seeds report alone.

    check_campaign_seeds.py ZARN_SIM

Runs `ZARN_SIM campaign --seed 3 --seeds 4 --jobs 3 --stages 4 --json` and each of the seeds 3 to 6
alone, and fails (exit 1) unless the first prints the four reports, one a line, in seed order and
byte for byte as the single runs print them.
"""

import subprocess
import sys


def run(args):
    return subprocess.run(args, check=True, capture_output=True).stdout


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    sim = sys.argv[1]
    base = [sim, "campaign", "--stages", "4", "--json"]
    many = run(base + ["--seed", "3", "--seeds", "4", "--jobs", "3"])
    alone = b"".join(run(base + ["--seed", str(seed)]) for seed in range(3, 7))
    if many != alone:
        print("the many-seed run differs from the single runs:", file=sys.stderr)
        print(many.decode()[:2000], file=sys.stderr)
        return 1
    if many.count(b"\n") != 4:
        print("expected four reports, one a line", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
