"""The questions a command drills: the built bank or a bank file, with its chapters.

Positions are 0-based indices into `Pool.texts` and `Pool.keys`; people see
them 1-based, as the sequence mode takes them.
"""

import json
import os
from dataclasses import dataclass

from . import bankfile
from .failure import UsageError

# Written by the build's generator from the bank the module was built from.
SHIPPED_CHAPTERS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "shipped_chapters.json")
UNNAMED = "（未分章）"


@dataclass
class Chapter:
    number: int  # 1-based, in bank order of the chapter's first question
    name: str  # "" for the questions before a bank's first heading
    positions: list  # 0-based, in bank order

    @property
    def title(self):
        return self.name or UNNAMED


@dataclass
class Pool:
    subject: str
    version: str
    texts: list
    keys: list
    chapters: list
    chapter_of: list  # the chapter number of each position


def chapters_of(names):
    """Chapters from the chapter name of each position: equal names make one chapter,
    numbered by first appearance."""
    by_name = {}
    chapters = []
    chapter_of = []
    for position, name in enumerate(names):
        chapter = by_name.get(name)
        if chapter is None:
            chapter = by_name[name] = Chapter(len(chapters) + 1, name, [])
            chapters.append(chapter)
        chapter.positions.append(position)
        chapter_of.append(chapter.number)
    return chapters, chapter_of


def _shipped_names(count):
    """The chapter name of each position of the built bank (one unnamed chapter
    when the table is missing or was written for another bank)."""
    try:
        with open(SHIPPED_CHAPTERS, encoding="utf-8") as f:
            table = json.load(f)
        names = [""] * count
        if table["entries"] != count:
            raise ValueError("the chapter table belongs to another bank")
        for name, runs in table["chapters"]:
            for first, last in runs:
                names[first:last + 1] = [name] * (last + 1 - first)
        if len(names) != count:
            raise ValueError("the chapter table overruns the bank")
        return names
    except (OSError, ValueError, KeyError, TypeError):
        return [""] * count


def runs(positions):
    """Ascending positions as runs of consecutive ones: [[first, last], ...]."""
    found = []
    for position in positions:
        if found and found[-1][1] == position - 1:
            found[-1][1] = position
        else:
            found.append([position, position])
    return found


def chapter_table(entries):
    """The generator's table of a parsed bank's chapters: runs of positions per name."""
    chapters, _ = chapters_of([entry.chapter for entry in entries])
    return {"entries": len(entries),
            "chapters": [[chapter.name, runs(chapter.positions)] for chapter in chapters]}


def load_pool(bank_path=None):
    """The built bank (None) or the bank file at `bank_path` (raises `bankfile.BankError`)."""
    if bank_path is None:
        import Drillwick

        texts = list(Drillwick.Subject)
        keys = list(Drillwick.Answer)
        chapters, chapter_of = chapters_of(_shipped_names(len(texts)))
        return Pool(Drillwick.subject, Drillwick.BBH, texts, keys, chapters, chapter_of)
    bank = bankfile.parse(bank_path)
    entries = bank.entries
    texts = [entry.text for entry in entries]
    keys = [entry.key for entry in entries]
    chapters, chapter_of = chapters_of([entry.chapter for entry in entries])
    return Pool(bank.settings["subject"], bank.settings["BBH"], texts, keys, chapters, chapter_of)


def find_chapter(pool, wanted):
    """The chapter a `--chapter` value names: its number, else its exact name, else a
    unique part of one name. Raises `UsageError` listing the choices."""
    wanted = wanted.strip()
    if wanted.isdigit() and 1 <= int(wanted) <= len(pool.chapters):
        return pool.chapters[int(wanted) - 1]
    exact = [c for c in pool.chapters if c.name == wanted or (wanted == UNNAMED and c.name == "")]
    if exact:
        return exact[0]
    partial = [c for c in pool.chapters if wanted and wanted in c.name]
    if len(partial) == 1:
        return partial[0]
    if partial:
        why = f"章节“{wanted}”不明确，可能是："
        choices = partial
    else:
        why = f"没有章节“{wanted}”。可选的章节："
        choices = pool.chapters
    listing = "\n".join(f"  {c.number:>2}  {c.title}" for c in choices)
    raise UsageError(f"{why}\n{listing}\n--chapter 可以是章节编号、完整章名或章名中唯一的一部分。")


def select_positions(pool, chapter_args):
    """Bank-ordered positions of the chosen chapters (every position when none is chosen)."""
    if not chapter_args:
        return list(range(len(pool.texts)))
    chosen = {find_chapter(pool, wanted).number for wanted in chapter_args}
    return [p for p, number in enumerate(pool.chapter_of) if number in chosen]


def position_of_text(pool):
    """Question text -> its first position."""
    positions = {}
    for position, text in enumerate(pool.texts):
        positions.setdefault(text, position)
    return positions


def misses_by_chapter(pool, counts):
    """{chapter number: [misses, questions missed]} from `counts` (question text ->
    misses); questions the pool does not hold count under chapter 0."""
    position_of = position_of_text(pool)
    per_chapter = {}
    for text, misses in counts.items():
        position = position_of.get(text)
        row = per_chapter.setdefault(pool.chapter_of[position] if position is not None else 0, [0, 0])
        row[0] += misses
        row[1] += 1
    return per_chapter


def ranges(positions):
    """0-based positions as a person reads them: `16-52, 362-396`."""
    return ", ".join(f"{a + 1}" if a == b else f"{a + 1}-{b + 1}" for a, b in runs(positions))
