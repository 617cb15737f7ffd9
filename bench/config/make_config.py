#!/usr/bin/env python3
"""Writes CONFIG.SYS files for the benchmark of `quorin-cli config`, deterministic per seed.

DIR/saved.sys      LINES statements of the kinds a CONFIG.SYS holds, CR LF line ends, some blank
                   lines and REM lines repeated
DIR/install.sys    saved.sys with ADDED new statements inserted at random places, as an
                   installation leaves it
DIR/rewritten.sys  LINES statements that saved.sys does not hold: every line is reported
"""
import argparse
import random
import string

KINDS = ["SET {}={}", "DEVICE={}\\{}.SYS /{}", "BASEDEV={}.ADD /{}", "IFS={}\\{}.IFS /{}",
         "RUN={}\\{}.EXE {}", "LIBPATH=.;{};{}", "REM {} {}"]


def word(rng, low, high):
    letters = string.ascii_letters + string.digits + "_"
    return "".join(rng.choice(letters) for _ in range(rng.randint(low, high)))


def path(rng):
    return "C:\\" + "\\".join(word(rng, 3, 12).upper() for _ in range(rng.randint(1, 4)))


def statement(rng):
    kind = rng.choice(KINDS)
    parts = [path(rng) if rng.random() < 0.5 else word(rng, 4, 40) for _ in range(3)]
    return kind.format(*parts[: kind.count("{}")])


def write(file_name, lines):
    with open(file_name, "wb") as out:
        out.write("".join(line + "\r\n" for line in lines).encode("cp850"))
        out.write(b"\x1a")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("dir")
    parser.add_argument("--lines", type=int, default=100_000)
    parser.add_argument("--added", type=int, default=100)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)

    saved = []
    while len(saved) < args.lines:
        roll = rng.random()
        if roll < 0.02:
            saved.append("")
        elif roll < 0.04:
            saved.append("REM ----------------------------------------")
        else:
            saved.append(statement(rng))
    install = list(saved)
    for _ in range(args.added):
        install.insert(rng.randrange(len(install) + 1), "SET NEW_" + word(rng, 8, 30) + "=" + path(rng))
    rewritten = ["SET OTHER_" + statement(rng) for _ in range(args.lines)]

    write(f"{args.dir}/saved.sys", saved)
    write(f"{args.dir}/install.sys", install)
    write(f"{args.dir}/rewritten.sys", rewritten)


if __name__ == "__main__":
    main()
