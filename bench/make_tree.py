#!/usr/bin/env python3
"""Builds a deterministic directory tree for the file-system benchmarks.

The same seed and entry count always give the same tree: directories of realistic depth and
fan-out, names of varied case and length (some with blanks, dots or UTF-8 letters), and a few
hidden entries, FIFOs and symbolic links among the ordinary files. `--flat` puts every entry as
a plain file into the one folder instead.
"""

import argparse
import os
import random
import sys

WORDS = [
    "lib", "src", "bin", "data", "Program", "System", "os2", "dll", "help", "readme", "config",
    "Install", "Setup", "icons", "Fonts", "docs", "include", "cache", "tmp", "Backup", "network",
    "driver", "mmos2", "netscape", "java", "examples", "Samples", "util", "tools", "resource",
    "locale", "de", "en", "images", "sound", "Archiv", "Briefe", "Rechnungen", "Übersicht",
    "projekt", "Spiele", "module", "plugin", "test", "build", "release", "debug", "CHANGES",
]
EXTENSIONS = [
    "", ".txt", ".TXT", ".exe", ".EXE", ".dll", ".DLL", ".ini", ".INI", ".c", ".h", ".cpp",
    ".html", ".htm", ".png", ".gif", ".ico", ".cmd", ".CMD", ".sys", ".hlp", ".inf", ".zip",
    ".1", ".bak", ".dat", ".tar.gz",
]
SEPARATORS = ["", "_", "-", " ", "."]


class Namer:
    def __init__(self, rng):
        self.rng = rng

    def _case(self, text):
        choice = self.rng.random()
        if choice < 0.45:
            return text.lower()
        if choice < 0.65:
            return text.upper()
        if choice < 0.9:
            return text[:1].upper() + text[1:]
        return text

    def base(self):
        rng = self.rng
        if rng.random() < 0.03:  # an occasional long name
            length = rng.randint(40, 120)
            return "".join(rng.choice("abcdefghijklmnopqrstuvwxyzABCDEFGHIJ0123456789_-")
                           for _ in range(length))
        parts = [rng.choice(WORDS) for _ in range(rng.choice([1, 1, 1, 2, 2, 3]))]
        name = rng.choice(SEPARATORS).join(parts)
        if rng.random() < 0.3:
            name += str(rng.randint(0, 999))
        if rng.random() < 0.05:
            name = rng.choice("1_~$") + name
        return self._case(name)

    def unique(self, taken, extension=True):
        """A name that no entry of the folder has, ignoring letter case."""
        while True:
            name = self.base()
            if extension:
                name += self._case(self.rng.choice(EXTENSIONS))
            if name.lower() not in taken and name not in (".", ".."):
                taken.add(name.lower())
                return name


def make_file(path):
    with open(path, "wb"):
        pass


def build_tree(root, entries, rng):
    """Random folders from a frontier, so that depths mix as on a real disk."""
    namer = Namer(rng)
    made = 0
    frontier = [(root, 0)]
    specials = 0
    while made < entries:
        if not frontier:
            frontier.append((root, 0))
        folder, depth = frontier.pop(rng.randrange(len(frontier)))
        taken = set(name.lower() for name in os.listdir(folder))
        files = min(entries - made, int(rng.expovariate(1 / 14)))
        for _ in range(files):
            path = os.path.join(folder, namer.unique(taken))
            make_file(path)
            made += 1
            # Every few thousand entries one of the entries a walk must not take for a file
            # of its own: a hidden file, a FIFO, a symbolic link (to a sibling or outside).
            if made % 2500 == 0 and made < entries:
                kind = specials % 4
                specials += 1
                if kind == 0:
                    make_file(os.path.join(folder, "." + namer.unique(taken)))
                elif kind == 1:
                    os.mkfifo(os.path.join(folder, namer.unique(taken, extension=False)))
                elif kind == 2:
                    os.symlink(os.path.basename(path),
                               os.path.join(folder, namer.unique(taken)))
                else:
                    os.symlink("/", os.path.join(folder, namer.unique(taken, extension=False)))
                made += 1
        if depth < 12:
            # Wide near the root, narrowing further down.
            mean = 3.2 if depth < 3 else 1.6 if depth < 7 else 0.8
            for _ in range(min(entries - made, int(rng.expovariate(1 / mean) + 0.5))):
                path = os.path.join(folder, namer.unique(taken, extension=rng.random() < 0.1))
                os.mkdir(path)
                made += 1
                frontier.append((path, depth + 1))
    return made


def build_flat(root, entries, rng):
    namer = Namer(rng)
    taken = set()
    for index in range(entries):
        make_file(os.path.join(root, namer.unique(taken) + "." + str(index)))
    return entries


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", help="folder to fill (created; must not exist or be empty)")
    parser.add_argument("--entries", type=int, required=True)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--flat", action="store_true", help="all entries as files of one folder")
    args = parser.parse_args()

    os.makedirs(args.root, exist_ok=True)
    if os.listdir(args.root):
        sys.exit(f"{args.root} is not empty")
    rng = random.Random(args.seed)
    build = build_flat if args.flat else build_tree
    made = build(args.root, args.entries, rng)
    print(f"{args.root}: {made} entries", file=sys.stderr)


if __name__ == "__main__":
    main()
