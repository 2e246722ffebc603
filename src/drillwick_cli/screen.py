"""Listings on the console: rich tables on a terminal, plain text on a pipe or a file."""

import io
import os
import sys

PLAIN_WIDTH = 120  # columns of a listing written to a file or a pipe


def make_console():
    """A rich console: colours and the terminal's width on a terminal; anywhere else
    plain text of a fixed width (or $COLUMNS), kept in memory for `finish`."""
    from rich.console import Console

    console = Console(highlight=False, emoji=False)
    if console.is_terminal:
        return console
    columns = os.environ.get("COLUMNS", "")
    width = int(columns) if columns.isdigit() and int(columns) >= 40 else PLAIN_WIDTH
    return Console(file=io.StringIO(), width=width, color_system=None, highlight=False, emoji=False)


def finish(console):
    """Writes out a plain console's text without the padding at the ends of lines."""
    if isinstance(console.file, io.StringIO):
        text = console.file.getvalue()
        sys.stdout.write("\n".join(line.rstrip() for line in text.split("\n")))
