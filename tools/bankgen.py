"""Turns a question-bank source file into the C++ table the module is built from.

usage: bankgen.py BANK_FILE OUTPUT_CPP [--chapters OUTPUT_JSON] [--contact TEXT] [--group TEXT]

The texts are written as plain ASCII string literals (every other byte as an
octal escape), in pieces short enough for every compiler's literal limits.
A malformed bank is refused with every fault, each as FILE:LINE: what is wrong.
With --chapters it also writes the bank's chapter table, which the `drillwick`
command's package carries so that it never needs the bank's source.
"""

import argparse
import json
import os
import sys

# The bank format has one reader: the command's package, imported from the source tree.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src"))

from drillwick_cli.bankfile import BankError, parse  # noqa: E402
from drillwick_cli.pool import chapter_table  # noqa: E402

PIECE = 2000  # bytes of text per literal piece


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
    parser.add_argument("--chapters", help="also write the chapter table as JSON to this file")
    parser.add_argument("--contact", help="the about screen's contact line (overrides the file)")
    parser.add_argument("--group", help="the about screen's user-group line (overrides the file)")
    args = parser.parse_args(argv)
    try:
        bank = parse(args.bank)
    except BankError as error:
        for fault in error.faults:
            print(f"bankgen: {fault}", file=sys.stderr)
        return 1
    code = generate(bank, args.contact, args.group)
    with open(args.output, "w", encoding="ascii", newline="\n") as f:
        f.write(code)
    if args.chapters:
        with open(args.chapters, "w", encoding="utf-8", newline="\n") as f:
            json.dump(chapter_table(bank.entries), f, ensure_ascii=False)
            f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
