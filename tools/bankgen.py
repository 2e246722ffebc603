"""Turns a question-bank source file into the C++ table the module is built from.

usage: bankgen.py BANK_FILE OUTPUT_CPP [--contact TEXT] [--group TEXT]

The texts are written as plain ASCII string literals (every other byte as an
octal escape), in pieces short enough for every compiler's literal limits.
A malformed bank is refused with a message naming the file, entry and fault.
"""

import argparse
import sys

from banksource import BankError, parse

PIECE = 2000  # bytes of text per literal piece
LARGEST_TEXT = 60000  # what adjacent pieces may add up to on every compiler


def literal(text):
    data = text.encode("utf-8")
    pieces = []
    for start in range(0, len(data), PIECE):
        out = []
        for byte in data[start:start + PIECE]:
            char = chr(byte)
            if char == "\n":
                out.append("\\n")
            elif char in '\\"?':
                out.append("\\" + char)
            elif 0x20 <= byte < 0x7F:
                out.append(char)
            else:
                out.append(f"\\{byte:03o}")
        pieces.append('"' + "".join(out) + '"')
    return "\n    ".join(pieces) if pieces else '""'


def generate(bank, contact=None, group=None):
    settings = dict(bank.settings)
    if contact:
        settings["contact"] = contact
    if group:
        settings["group"] = group
    out = [
        "// Generated from the question-bank source file by tools/bankgen.py. Do not edit.",
        '#include "bank/bank_data.h"',
        "",
        "namespace drillwick::bank {",
        "",
        f"const char kSubjectLabel[] = {literal(settings['subject'])};",
        f"const char kVersion[] = {literal(settings['BBH'])};",
        f"const char kContactLine[] = {literal(settings['contact'])};",
        f"const char kGroupLine[] = {literal(settings['group'])};",
        "",
    ]
    keys = sorted({entry.key for entry in bank.entries}, key=lambda k: (len(k), k))
    out.append("const char* const kKeys[] = {" + ", ".join(literal(k) for k in keys) + "};")
    out += [
        f"const std::size_t kKeyCount = {len(keys)};",
        "",
        "const Entry kEntries[] = {",
    ]
    for entry in bank.entries:
        size = len(entry.text.encode("utf-8"))
        out.append(f"  {{{literal(entry.text)},\n    {size}, {keys.index(entry.key)}}},")
    out += [
        "};",
        f"const std::size_t kEntryCount = {len(bank.entries)};",
        "",
        "}  // namespace drillwick::bank",
        "",
    ]
    return "\n".join(out)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("bank")
    parser.add_argument("output")
    parser.add_argument("--contact", help="the about screen's contact line (overrides the file)")
    parser.add_argument("--group", help="the about screen's user-group line (overrides the file)")
    args = parser.parse_args(argv)
    try:
        bank = parse(args.bank)
    except (BankError, OSError, UnicodeDecodeError) as error:
        print(f"bankgen: {error}", file=sys.stderr)
        return 1
    too_long = [e for e in bank.entries if len(e.text.encode("utf-8")) > LARGEST_TEXT]
    for entry in too_long:
        print(f"bankgen: {args.bank}:{entry.line}: entry {entry.number}: the text is longer than "
              f"{LARGEST_TEXT} bytes", file=sys.stderr)
    if too_long:
        return 1
    code = generate(bank, args.contact, args.group)
    with open(args.output, "w", encoding="ascii", newline="\n") as f:
        f.write(code)
    return 0


if __name__ == "__main__":
    sys.exit(main())
