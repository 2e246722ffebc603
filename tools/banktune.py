"""Brings the bank's texts back to the edition's UTF-8 byte total after questions were edited.

usage: banktune.py [BANK_FILE]     (default: src/bank/maogai.bank)

Only the look of option labels and of a stem's final full stop changes; no
question's wording does. An option label "A." takes 1 byte and "A．" or "A、"
3, so swapping labels moves the total by 2 bytes each; an odd difference, or
one larger than the labels can absorb, drops or adds the full stop after a
blank marker that ends a stem ("（   ）。", 3 bytes). The edition's fixed rows
are never touched. Run tools/bankcheck.py afterwards.
"""

import os
import re
import sys

from bankcheck import DEFAULT_BANK, EDITION

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src"))
from drillwick_cli.bankfile import parse  # noqa: E402

FIXED = set(EDITION["telling rows"]) | {EDITION["longest"][0]}
NARROW = re.compile(r"(?<![A-Za-z])([A-D])\.")
WIDE = re.compile(r"(?<![A-Za-z])([A-D])[．、]")


def tune(texts, target):
    """The texts with labels and full stops evened out to `target` bytes, or None."""
    new = list(texts)
    d = target - sum(len(t.encode("utf-8")) for t in new)
    movable = [p for p in range(len(new)) if p not in FIXED]

    def split(p):
        return new[p].split("\n", 1)

    room = sum(2 * len(WIDE.findall(split(p)[1])) for p in movable)
    for p in movable:  # labels alone cannot shrink the bank enough
        if d >= 0 or d + room >= 4:
            break
        first, rest = split(p)
        if first.endswith("（   ）。"):
            new[p], d = first[:-1] + "\n" + rest, d + 3
    if d % 2:
        for p in movable:
            first, rest = split(p)
            if d > 0 and first.endswith("（   ）"):
                new[p], d = first + "。\n" + rest, d - 3
                break
            if d < 0 and first.endswith("（   ）。"):
                new[p], d = first[:-1] + "\n" + rest, d + 3
                break
    pattern, label = (NARROW, r"\1．") if d > 0 else (WIDE, r"\1.")
    progress = True
    while d and progress:
        progress = False
        for p in movable:
            if d == 0:
                break
            first, rest = split(p)
            found = pattern.search(rest)
            if found:
                rest = rest[:found.start()] + pattern.sub(label, found.group()) + rest[found.end():]
                new[p] = first + "\n" + rest
                d += -2 if d > 0 else 2
                progress = True
    return new if d == 0 else None


def main(argv=None):
    args = sys.argv[1:] if argv is None else argv
    path = args[0] if args else DEFAULT_BANK
    texts = [entry.text for entry in parse(path).entries]
    tuned = tune(texts, EDITION["UTF-8 bytes of all texts"])
    if tuned is None:
        print("banktune: the labels cannot absorb the difference; shorten some texts first")
        return 1
    with open(path, encoding="utf-8", newline="") as f:
        source = f.read()
    for old, new in zip(texts, tuned):
        if old != new:
            source = source.replace("\n" + old, "\n" + new, 1)
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(source)
    print(f"banktune: {sum(a != b for a, b in zip(texts, tuned))} texts evened out")
    return 0


if __name__ == "__main__":
    sys.exit(main())
