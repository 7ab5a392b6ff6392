#!/usr/bin/env python3
"""Writes a few random levels: a chain of boxes, each against the one before it, with now and
then a turned solid (cylinder, sphere or cone, perhaps tilted) standing in one of them.
The same seed gives the same levels.

    random-levels.py SEED COUNT OUT_FOLDER
"""
import json
import random
import sys


def level(rng, n):
    rooms = []
    x, y, z, w, h, d = 0, 0, 0, 60, 40, 60
    for i in range(rng.randint(2, 7)):
        rooms.append({"id": f"r{i}", "name": f"Room {i}", "x": x, "y": y, "z": z,
                      "w": w, "h": h, "d": d, "theme": rng.choice(["rock", "metal", "tech"])})
        # The next box starts at this one's far side along one axis, overlapping it on the others.
        nw, nh, nd = (rng.choice([20, 30, 40, 60, 80]) for _ in range(3))
        axis = rng.choice("xyz")
        if axis == "x":
            x, y, z = x + w, y + rng.randint(0, max(0, h - nh) // 10) * 10, z
        elif axis == "y":
            x, y, z = x, y + h, z + rng.randint(0, max(0, d - nd) // 10) * 10
        else:
            x, y, z = x + rng.randint(0, max(0, w - nw) // 10) * 10, y, z + d
        w, h, d = nw, nh, nd
    if rng.random() < 0.7:
        host = rooms[rng.randrange(len(rooms))]
        size = max(10, min(host["w"], host["h"], host["d"]) // 2)
        solid = {"id": "s", "name": "Solid", "x": host["x"] + (host["w"] - size) // 2,
                 "y": host["y"], "z": host["z"] + (host["d"] - size) // 2,
                 "w": size, "h": max(10, host["h"] // 2), "d": size, "theme": "tech",
                 "solid": True, "shape": rng.choice(["cylinder", "sphere", "cone"]),
                 "sideCount": rng.randint(3, 12)}
        if rng.random() < 0.5:
            solid["rot"] = [rng.choice([0, 15, 30, 45]), rng.randint(-90, 90), 0]
        rooms.append(solid)
    return {"format": "cubrik", "version": 1,
            "level": {"name": f"Random {n}", "light": round(rng.uniform(0.3, 1), 2),
                      "rooms": rooms, "id": f"random{n}"}}


def main():
    seed, count, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    rng = random.Random(seed)
    for n in range(count):
        with open(f"{out}/random-{seed}-{n}.cubrik", "w", encoding="utf-8", newline="\n") as f:
            json.dump(level(rng, n), f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
