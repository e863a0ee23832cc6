#!/usr/bin/env python3
"""Writes elo_figures.txt: the server's rating formula worked out on its own,
from its written steps, to check the client's routines against.

Each line: winner rating, loser rating, winner experience, loser experience,
match length, then the two ratings after the match and the winning chance of
the first player (as the calculator shows it, before any match)."""
import math
import os


def k_factor(experience):
    return 5 * max(1.0, 5 - experience * 0.01)


def six_byte(value):
    # 40 significant bits (a hidden one and 39 stored), nearest.
    if value == 0:
        return 0.0
    mantissa, exponent = math.frexp(value)
    return round(mantissa * 2 ** 40) / 2 ** 40 * 2 ** exponent


def after_match(ra, rb, ea, eb, n):
    d = abs(ra - rb)
    t = n ** (0.5262 + d / 10320)
    p = six_byte(1 / (10 ** (d * t / 2000) + 1))
    if ra < rb:
        p = 1 - p
    return ra + k_factor(ea) * math.sqrt(n) * p, rb - k_factor(eb) * math.sqrt(n) * p


def chance(r1, r2, n):
    g1 = after_match(r1 - r2, 0, 0, 0, n)[0] - (r1 - r2)
    g2 = after_match(0, r1 - r2, 0, 0, n)[0]
    return g2 / (g1 + g2)


CASES = [
    (1500, 1500, 0, 0, 1),
    (1500, 1500, 400, 400, 1),
    (1500, 1500, 250, 10, 1),
    (1500, 1500, 0, 0, 9),
    (1700, 1500, 0, 0, 1),
    (1500, 1700, 0, 0, 1),
    (1700, 1500, 120, 35, 7),
    (1500, 1700, 35, 120, 7),
    (1850.25, 1420.75, 999, 0, 5),
    (1420.75, 1850.25, 0, 999, 25),
    (1500, 1499.99, 3, 3, 1000),
    (2100, 1300, 600, 5, 3),
]

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "elo_figures.txt"), "w") as out:
    for ra, rb, ea, eb, n in CASES:
        na, nb = after_match(ra, rb, ea, eb, n)
        out.write(f"{ra!r} {rb!r} {ea} {eb} {n} {na:.10f} {nb:.10f} {chance(ra, rb, n):.10f}\n")
