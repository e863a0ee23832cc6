#!/usr/bin/env python3
"""A deliberately plain legal-play generator, written from the rules of
backgammon and not from the program's code, to check the program against.

Input, one position a line: 26 signed counts (index 0 the opponent's bar,
1-24 the points from the mover's home, 25 the mover's bar, positive = the
mover's checkers) followed by two dice. Output, one line per input line: the
distinct positions after every legal play, each as 26 counts, separated by
";" and sorted; an empty line when there is no legal play.

It plays the dice one after another in every order, every checker for each
die, keeps what uses the most dice, and when only one die of two can be
used, keeps the larger die if it can be played.
"""
import sys


def single_moves(board, die):
    """Every position after moving one of the mover's checkers by `die`."""
    results = []
    on_bar = board[25] > 0
    all_home = all(board[p] <= 0 for p in range(7, 26))
    for start in range(25, 0, -1):
        if board[start] <= 0:
            continue
        if on_bar and start != 25:
            continue
        target = start - die
        if target >= 1:
            if board[target] <= -2:
                continue
            after = list(board)
            after[start] -= 1
            if after[target] == -1:
                after[target] = 0
                after[0] -= 1
            after[target] += 1
            results.append(after)
        else:
            if not all_home:
                continue
            if target < 0 and any(board[p] > 0 for p in range(start + 1, 7)):
                continue
            after = list(board)
            after[start] -= 1
            results.append(after)
    return results


def reachable(board, dice):
    """The positions after playing as many of the dice, in this order, as
    can be played: (dice used, set of positions)."""
    level = {tuple(board)}
    used = 0
    for die in dice:
        after = {tuple(p) for pos in level for p in single_moves(list(pos), die)}
        if not after:
            break
        level = after
        used += 1
    return used, level


def legal_positions(board, a, b):
    if a == b:
        used, positions = reachable(board, [a] * 4)
        return positions if used > 0 else set()
    used_ab, after_ab = reachable(board, [a, b])
    used_ba, after_ba = reachable(board, [b, a])
    most = max(used_ab, used_ba)
    if most == 0:
        return set()
    if most == 2:
        return (after_ab if used_ab == 2 else set()) | (after_ba if used_ba == 2 else set())
    # Only one die can be played: the larger one when it can.
    larger_first = after_ab if a > b else after_ba
    smaller_first = after_ba if a > b else after_ab
    return larger_first if single_moves(board, max(a, b)) else smaller_first


def main():
    for line in sys.stdin:
        numbers = [int(x) for x in line.split()]
        if len(numbers) != 28:
            print("error")
            continue
        board, (a, b) = numbers[:26], numbers[26:]
        positions = sorted(legal_positions(board, a, b))
        print(";".join(" ".join(str(c) for c in pos) for pos in positions))


if __name__ == "__main__":
    main()
