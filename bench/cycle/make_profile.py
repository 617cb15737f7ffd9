#!/usr/bin/env python3
"""Writes a profile file in the OS/2 binary INI format, deterministic per seed.

make_profile.py FILE --applications N [--added M] [--keys K] [--value-bytes B] [--seed S]

Each of the N applications ("App" + a number and a word) holds K keys with values of about B
bytes (text with a zero at the end, or binary). --added M appends M applications named "New" +
a number: the same seed gives the same first N applications with or without them, as a profile
looks before and after an installation. Layout: the 20-byte header, then each application node
followed by its name and its keys, each key node followed by its name and its value.
"""
import argparse
import random
import struct


def build(applications):
    out = bytearray(20)
    first_app = 20 if applications else 0
    for index, (name, keys) in enumerate(applications):
        app_at = len(out)
        out += bytes(20)
        name_bytes = name.encode() + b"\0"
        name_at = len(out)
        out += name_bytes
        first_key = len(out) if keys else 0
        for key_index, (key, value) in enumerate(keys):
            key_at = len(out)
            out += bytes(24)
            key_bytes = key.encode() + b"\0"
            key_name_at = len(out)
            out += key_bytes
            value_at = len(out)
            out += value
            next_key = len(out) if key_index + 1 < len(keys) else 0
            struct.pack_into("<IIHHIHHI", out, key_at, next_key, 0, len(key_bytes), len(key_bytes),
                             key_name_at, len(value), len(value), value_at)
        next_app = len(out) if index + 1 < len(applications) else 0
        struct.pack_into("<IIIHHI", out, app_at, next_app, first_key, 0, len(name_bytes),
                         len(name_bytes), name_at)
    struct.pack_into("<IIIII", out, 0, 0xFFFFFFFF, first_app, len(out), 0, 0)
    return bytes(out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("file")
    parser.add_argument("--applications", type=int, required=True)
    parser.add_argument("--keys", type=int, default=4)
    parser.add_argument("--value-bytes", type=int, default=32)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--added", type=int, default=0)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    words = ["Setup", "Fonts", "Colors", "Desktop", "Printer", "Network", "Help", "Shell"]
    applications = []
    for a in range(args.applications + args.added):
        prefix = "App" if a < args.applications else "New"
        name = "%s%05d %s" % (prefix, a, rng.choice(words))
        keys = []
        for k in range(args.keys):
            size = max(1, int(rng.uniform(0.5, 1.5) * args.value_bytes))
            if rng.random() < 0.5:
                value = bytes(rng.choice(b"abcdefghijklmnopqrstuvwxyz ") for _ in range(size - 1))
                value += b"\0"
            else:
                value = rng.randbytes(size)
            keys.append(("Key%03d" % k, value[:65535]))
        applications.append((name, keys))
    with open(args.file, "wb") as f:
        f.write(build(applications))


if __name__ == "__main__":
    main()
