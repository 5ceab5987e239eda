#!/usr/bin/env python3
"""Checks that every test going on with a profile that another test starts fresh requires that
test's fixture, directly or through the tests between them. Without it a run of some tests only
(-R, --rerun-failed) plays a later journey on whatever profile an earlier run left: a finished
guide, heroes summoned twice.

    check_profile_chains.py CTEST BUILD_DIR

Reads the tests from `ctest --show-only=json-v1`; exit 0 when every chain holds, 1 with the tests
that do not, 2 when the list cannot be read.
"""
import json
import subprocess
import sys


def properties(test):
    return {p["name"]: p["value"] for p in test.get("properties", [])}


def fresh_file(command):
    for word in command:
        if word.startswith("-DFRESH="):
            return word[len("-DFRESH="):]
    return None


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    done = subprocess.run([sys.argv[1], "--show-only=json-v1", "--test-dir", sys.argv[2]],
                          capture_output=True, text=True)
    if done.returncode != 0:
        print("ctest --show-only failed: " + done.stderr, file=sys.stderr)
        return 2
    tests = json.loads(done.stdout)["tests"]
    makers = {}  # profile file -> the test that starts it fresh
    for t in tests:
        path = fresh_file(t.get("command", []))
        if path is not None:
            makers[path] = t["name"]
    faults = []
    chained = 0
    for t in tests:
        command = t.get("command", [])
        if fresh_file(command) is not None:
            continue
        props = properties(t)
        required = set(props.get("FIXTURES_REQUIRED", []))
        for path, maker in makers.items():
            if not any(path in word for word in command):
                continue
            chained += 1
            if maker not in required:
                faults.append("%s uses %s but does not require the fixture %s that starts it fresh"
                              % (t["name"], path, maker))
            else:
                setup = properties(next(m for m in tests if m["name"] == maker)).get("FIXTURES_SETUP", [])
                if maker not in setup:
                    faults.append("%s requires %s, which %s does not set up" % (t["name"], maker, maker))
    if chained == 0:
        print("no test goes on with a profile another one starts fresh: nothing was checked",
              file=sys.stderr)
        return 1
    for f in faults:
        print(f, file=sys.stderr)
    print("%d uses of a chained profile, %d faults" % (chained, len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
