#!/usr/bin/env python3
"""Listings of a drive folder and the figures of one install-find-delete cycle (bench/real).

  trees.py list ROOT OUT [--skip NAME]    every entry below ROOT as find(1) -printf shows it
                                          (type, mode, owner, size, mtime, link target) plus a
                                          SHA-256 of each regular file, as JSON; NAME (a
                                          top-level folder, the program directory) is left out
  trees.py new BEFORE AFTER OUT           the new top-level entries (a new entry whose parent is
                                          old), NUL-separated, for rm -rf
  trees.py result DIR OUT                 the figures of the cycle whose files are in DIR
  trees.py table TITLE RESULT...          the table of an installer's cycles (plain, Backup)
  trees.py total RESULT...                the sum of every cycle; exit status 1 when an entry was
                                          left or an old entry touched by a delete

Paths are the host's bytes, kept through JSON with surrogate escapes, so names that are not UTF-8
compare exactly.
"""

import hashlib
import json
import os
import subprocess
import sys

FIELDS = ("type", "mode", "owner", "size", "mtime", "link", "content")
# What the delete must leave alone on an old entry; mtime is left out since a folder's time moves
# with every name added to or removed from it.
KEPT_FIELDS = ("type", "mode", "owner", "link", "content")


def list_tree(root, out, skip):
    # One record per entry, fields NUL-separated: what find reads without opening a file.
    printed = subprocess.run(
        ["find", root, "-mindepth", "1", "-path", os.path.join(root, skip), "-prune", "-o",
         "-printf", "%y\\0%m\\0%U:%G\\0%s\\0%T@\\0%l\\0%P\\0"],
        check=True, stdout=subprocess.PIPE).stdout
    parts = printed.split(b"\0")[:-1]
    entries = {}
    for i in range(0, len(parts), 7):
        kind, mode, owner, size, mtime, link, path = (os.fsdecode(p) for p in parts[i:i + 7])
        # Folders have no content of their own and their size is the file system's; a FIFO's
        # content is whoever writes into it.
        content = sha256(os.path.join(root, path)) if kind == "f" else ""
        if kind == "d":
            size = ""
        entries[path] = [kind, mode, owner, size, mtime, link, content]
    with open(out, "w") as f:
        json.dump(entries, f)


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def load(path):
    with open(path) as f:
        return json.load(f)


def differing(before, after, fields):
    """Per field, the paths in both listings whose value of that field differs."""
    index = [FIELDS.index(f) for f in fields]
    found = {f: [] for f in fields}
    for path in before.keys() & after.keys():
        for field, i in zip(fields, index):
            if before[path][i] != after[path][i]:
                found[field].append(path)
    return found


def changed_paths(per_field):
    return sorted({p for paths in per_field.values() for p in paths})


def new_top_level(before, after, out):
    new = after.keys() - before.keys()
    tops = sorted(p for p in new if os.path.dirname(p) not in new)
    with open(out, "wb") as f:
        for p in tops:
            f.write(os.fsencode(p) + b"\0")


def listed_by_find(find_output):
    """The paths after "neu : " in the find's output, as bytes without the drive."""
    listed = []
    with open(find_output, "rb") as f:
        for line in f.read().split(b"\n"):
            if line.startswith(b"neu : "):
                path = line[len(b"neu : "):]
                listed.append(path[3:] if path[1:3] == b":\\" else path)
    return listed


def os2_spelling(host_path):
    # The case-blind comparison of the scan, for ASCII letters only: a host name whose lowered
    # spelling the find did not print was missed (or printed in another encoding). The first
    # component is the drive's folder, which the find prints as "c:". A backslash inside a name is
    # printed escaped, as \x5C.
    names = os.fsencode(host_path.split("/", 1)[1]).split(b"/")
    return b"\\".join(name.replace(b"\\", b"\\x5C") for name in names).lower()


def trait_of(path, entries, twins, left):
    """The first trait of a left entry that the cycle is known to stumble on, else "other"."""
    parts = path.split("/")
    for i in range(1, len(parts) + 1):
        if ("/".join(parts[:i - 1]), parts[i - 1].lower()) in twins:
            return "case twin"
    if any(part.startswith(".") for part in parts):
        return "dot-entry"
    if "\\" in path:
        return "backslash"
    if entries[path][0] == "p":
        return "FIFO"
    if entries[path][0] == "l":
        return "link"
    try:
        os.fsencode(path).decode("utf-8")
    except UnicodeDecodeError:
        return "not UTF-8"
    # A folder cannot go while something in it stays.
    if entries[path][0] == "d" and any(p.startswith(path + "/") for p in left):
        return "folder of a left entry"
    return "other"


def case_twins(entries):
    """(parent, lowered name) of every name that shares its folder with another spelling."""
    seen = {}
    for path in entries:
        parent, _, name = path.rpartition("/")
        seen.setdefault((parent, name.lower()), set()).add(name)
    return {key for key, names in seen.items() if len(names) > 1}


def traits(paths, entries):
    twins = case_twins(entries)
    counts = {}
    for path in paths:
        trait = trait_of(path, entries, twins, paths)
        counts[trait] = counts.get(trait, 0) + 1
    return counts


def result(cycle, out):
    before = load(os.path.join(cycle, "before.json"))
    installed = load(os.path.join(cycle, "installed.json"))
    deleted = load(os.path.join(cycle, "deleted.json"))
    times = load(os.path.join(cycle, "times.json"))
    new = sorted(installed.keys() - before.keys())
    listed = listed_by_find(os.path.join(cycle, "find.txt"))
    listed_set = {p.lower() for p in listed}
    old = before.keys()
    by_installer = changed_paths(differing(before, installed, KEPT_FIELDS))
    by_delete = changed_paths(differing(installed, deleted, KEPT_FIELDS))
    r = {
        "name": os.path.basename(cycle),
        "backup": times["backup"],
        "new_listed": len(listed),
        "new_host": len(new),
        "missed_by_find": [p for p in new if os2_spelling(p) not in listed_set],
        "left": sorted(deleted.keys() - before.keys()),
        "left_traits": traits(deleted.keys() - before.keys(), installed),
        "old_changed_by_installer": by_installer,
        "old_removed_by_installer": sorted(old - installed.keys()),
        "old_touched_by_delete": by_delete,
        "old_removed_by_delete": sorted((old & installed.keys()) - deleted.keys()),
    }
    r.update(times)
    if times["backup"]:
        restored = load(os.path.join(cycle, "restored.json"))
        per_field = differing(installed, restored, FIELDS)
        r["restore_missing"] = sorted(installed.keys() - restored.keys())
        r["restore_extra"] = sorted(restored.keys() - installed.keys())
        r["restore_fields"] = {f: len(p) for f, p in per_field.items()}
        r["restore_fields_examples"] = {f: sorted(p)[:3] for f, p in per_field.items() if p}
        # A folder's time moves when the delete empties it and the restore fills it again; the
        # times of folders are counted apart so that a file's lost time stands out.
        r["restore_folder_mtimes"] = sum(1 for p in per_field["mtime"] if installed[p][0] == "d")
    with open(out, "w") as f:
        json.dump(r, f)


def failed(r):
    return bool(r["left"] or r["old_touched_by_delete"] or r["old_removed_by_delete"])


def show(path):
    # Escapes make blanks, control bytes and bytes that are not UTF-8 visible.
    return repr(os.fsencode(path))[2:-1]


def examples(paths, count=5):
    shown = ", ".join(show(p) for p in paths[:count])
    return shown + (", ..." if len(paths) > count else "")


def ms(r, step):
    return "%d ms (CPU %d ms)" % (r[step + "_ms"], r[step + "_cpu_ms"])


def by_trait(counts):
    return ", ".join("%s %d" % item for item in sorted(counts.items(), key=lambda i: -i[1])) or "-"


def restore_field(r, field):
    if not r["backup"]:
        return "-"
    count = r["restore_fields"][field]
    if field == "mtime" and r["restore_folder_mtimes"]:
        return "%d (%d folders)" % (count, r["restore_folder_mtimes"])
    return count


def table(title, results):
    rows = [
        ("new entries, as find listed them", lambda r: r["new_listed"]),
        ("new entries, host tree", lambda r: r["new_host"]),
        ("  of them not listed by find", lambda r: len(r["missed_by_find"])),
        ("**entries left after the delete**", lambda r: len(r["left"])),
        ("  by trait", lambda r: by_trait(r["left_traits"])),
        ("**old entries touched by the delete**", lambda r: len(r["old_touched_by_delete"])),
        ("**old entries removed by the delete**", lambda r: len(r["old_removed_by_delete"])),
        ("old entries changed by the installer", lambda r: len(r["old_changed_by_installer"])),
        ("delete --yes (exit status)", lambda r: "%s (%d)" % (ms(r, "delete"), r["delete_status"])),
        ("rm -rf of the same new entries", lambda r: ms(r, "rm")),
        ("delete / rm -rf, wall", lambda r: "%.2f x" % (r["delete_ms"] / max(r["rm_ms"], 1))),
        ("restore (exit status)", lambda r: "%s (%d)" % (ms(r, "restore"), r["restore_status"])
            if r["backup"] else "-"),
        ("after restore: entries missing", lambda r: len(r["restore_missing"]) if r["backup"] else "-"),
        ("after restore: entries extra", lambda r: len(r["restore_extra"]) if r["backup"] else "-"),
    ]
    rows += [("after restore: %s differs" % field, lambda r, f=field: restore_field(r, f))
             for field in FIELDS]
    print("\n## %s\n" % title)
    print("| measure | %s |" % " | ".join("Backup" if r["backup"] else "plain" for r in results))
    print("|---|" + "---|" * len(results))
    for label, value in rows:
        print("| %s | %s |" % (label, " | ".join(str(value(r)) for r in results)))
    for r in results:
        details = [("not listed by find", r["missed_by_find"]), ("left", r["left"]),
                   ("touched by the delete", r["old_touched_by_delete"]),
                   ("removed by the delete", r["old_removed_by_delete"]),
                   ("changed by the installer", r["old_changed_by_installer"]),
                   ("removed by the installer", r["old_removed_by_installer"])]
        if r["backup"]:
            details += [("missing after restore", r["restore_missing"]),
                        ("extra after restore", r["restore_extra"])]
            details += [("after restore %s differs" % f, p)
                        for f, p in r["restore_fields_examples"].items()]
        print()
        for label, paths in details:
            if paths:
                print("- %s, %s: %s" % (r["name"], label, examples(paths)))


def total(results):
    def count(key):
        return sum(len(r[key]) for r in results)

    def step(name, chosen):
        return "%d ms (CPU %d ms)" % (sum(r[name + "_ms"] for r in chosen),
                                      sum(r[name + "_cpu_ms"] for r in chosen))

    traits = {}
    for r in results:
        for trait, n in r["left_traits"].items():
            traits[trait] = traits.get(trait, 0) + n
    touched = count("old_touched_by_delete") + count("old_removed_by_delete")
    print("\n## Total of %d cycles\n" % len(results))
    print("| measure | sum |")
    print("|---|---|")
    print("| new entries, host tree | %d |" % sum(r["new_host"] for r in results))
    print("| entries left after the delete | %d (%s) |" % (count("left"), by_trait(traits)))
    print("| old entries touched or removed by the delete | %d |" % touched)
    print("| delete --yes | %s |" % step("delete", results))
    print("| rm -rf of the same entries | %s |" % step("rm", results))
    restores = [r for r in results if r["backup"]]
    if restores:
        print("| restore | %s |" % step("restore", restores))
    bad = [r["name"] for r in results if failed(r)]
    if bad:
        print("\nFAILED: entries left or old entries touched in " + ", ".join(bad))
        return 1
    print("\nOK: nothing left, no old entry touched")
    return 0


def main(argv):
    command = argv[1]
    if command == "list":
        skip = argv[argv.index("--skip") + 1] if "--skip" in argv else ""
        list_tree(argv[2], argv[3], skip)
    elif command == "new":
        new_top_level(load(argv[2]), load(argv[3]), argv[4])
    elif command == "result":
        result(argv[2], argv[3])
    elif command == "table":
        table(argv[2], [load(p) for p in argv[3:]])
    elif command == "total":
        return total([load(p) for p in argv[2:]])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
