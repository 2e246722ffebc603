"""`drillwick --focus`: random draws that aim at the questions a student misses.

The module's two random modes draw each question as `randint(1, n)` from the
module's attributes, read live at every draw. `make_draw` gives a function to
bind there instead: at each draw, with probability 1/2 it picks one of the
missed questions still in the pool, each with a weight equal to its recorded
misses (missed three times: three times as likely as missed once); otherwise
it draws uniformly from the whole pool, as usual, so new questions still come
up. A missed question thus takes its weighted share of half the draws plus
its plain share of the other half. A question answered right leaves the pool
as in every random drill, and with it its weight. All randomness comes from
the `random` module's shared generator, so a seeded `random` repeats a drill.
"""

import bisect
import itertools
import random

FOCUS_SHARE = 0.5


def make_draw(misses, module):
    """A drop-in for `randint(1, n)` that reads `module.Subject` at each call."""
    cache = {"list": None, "size": -1, "positions": [], "totals": []}

    def weighted_positions():
        texts = module.Subject
        if cache["list"] is not texts or cache["size"] != len(texts):
            # The pool changed (a question left it, or a new list was bound).
            positions = [p for p, text in enumerate(texts) if text in misses]
            weights = [misses[texts[p]] for p in positions]
            cache.update(list=texts, size=len(texts), positions=positions,
                         totals=list(itertools.accumulate(weights)))
        return cache["positions"], cache["totals"]

    def draw(low, high):
        if misses and random.random() < FOCUS_SHARE:
            positions, totals = weighted_positions()
            # Only positions the caller's bounds allow (the pool's current size).
            limit = bisect.bisect_right(positions, high - 1)
            start = bisect.bisect_left(positions, low - 1)
            if limit > start:
                base = totals[start - 1] if start else 0
                pick = base + random.random() * (totals[limit - 1] - base)
                index = min(bisect.bisect_right(totals, pick, start, limit), limit - 1)
                return positions[index] + 1
        return random.randint(low, high)

    return draw
