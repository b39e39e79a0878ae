#!/usr/bin/env python3
"""Fails on a CTest entry without a time limit: a hang must fail its entry and name it.

Reads the entries as CTest lists them (`ctest --show-only=json-v1`) for the build folder given."""
import json
import subprocess
import sys


def main() -> int:
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    sortie = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"],
                            check=True, capture_output=True, text=True).stdout
    entrees = json.loads(sortie).get("tests", [])
    sans = []
    for e in entrees:
        delai = next((p.get("value") for p in e.get("properties", []) if p.get("name") == "TIMEOUT"), None)
        if not delai or float(delai) <= 0:
            sans.append(e["name"])
    if not entrees:
        print(f"check-delais: no CTest entry in {build}", file=sys.stderr)
        return 1
    if sans:
        print(f"check-delais: {len(sans)} CTest entries have no TIMEOUT:", file=sys.stderr)
        for n in sans[:40]:
            print("  " + n, file=sys.stderr)
        return 1
    print(f"check-delais: every one of the {len(entrees)} CTest entries has a TIMEOUT")
    return 0


if __name__ == "__main__":
    sys.exit(main())
