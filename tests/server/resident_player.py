"""A resident player of the practice server: it accepts every invitation and
plays its side of the match through the relay as a client would, with a
legal play of the independent move generator. It never doubles, takes
every double and never resigns.

Boards are 26 counts from the mover's side, as the move generator reads
them: index 0 the opponent's bar, 1-24 the points from the mover's home,
25 the mover's bar, the mover's checkers positive."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "computer"))
import reference_plays  # noqa: E402

START = [0, -2, 0, 0, 0, 0, 5, 0, 3, 0, 0, 0, -5, 5, 0, 0, 0, -3, 0, -5, 0, 0, 0, 0, 2, 0]


def flipped(board):
    """The same board seen from the other side."""
    return [-c for c in reversed(board)]


def apply_move(board, start, die):
    after = list(board)
    after[start] -= 1
    target = start - die
    if target >= 1:
        if after[target] == -1:
            after[target] = 0
            after[0] -= 1
        after[target] += 1
    return after


def plays(board, dice, sequence=()):
    """Every way of playing the dice in this order: (moves, board) pairs,
    the moves as (from-point, die)."""
    if not dice:
        return [(sequence, board)]
    found = []
    for start in range(25, 0, -1):
        if board[start] <= 0:
            continue
        after = apply_move(board, start, dice[0])
        if after in reference_plays.single_moves(board, dice[0]):
            found += plays(after, dice[1:], sequence + ((start, dice[0]),))
    return found or [(sequence, board)]


def liking(board):
    """A plain liking for a position after the play: hits and made points
    are good, blots within the opponent's reach and pips still to go bad."""
    opponent_back = max((i for i in range(26) if board[i] < 0), default=0)
    blots = sum(1 for i in range(1, 25) if board[i] == 1 and i < opponent_back)
    made = sum(1 for i in range(1, 25) if board[i] >= 2)
    pips = sum(i * board[i] for i in range(1, 26) if board[i] > 0)
    return 3 * -board[0] + made - 2 * blots - pips / 50


def chosen_play(board, a, b):
    """The play the resident likes best among the generator's legal plays
    (the first of them on a tie), as its moves, and the number of distinct
    legal plays."""
    legal = sorted(reference_plays.legal_positions(board, a, b))
    if not legal:
        return (), 0
    best = max(legal, key=lambda p: (liking(p), -legal.index(p)))
    orders = [[a] * 4] if a == b else [[a, b], [b, a]]
    for order in orders:
        for moves, after in plays(board, order):
            if tuple(after) == best:
                return moves, len(legal)
    return (), len(legal)


def off(board):
    return 15 - sum(c for c in board if c > 0)


class Dice:
    """Both clients of a game draw the same dice from its seed."""

    def __init__(self, seed):
        self.seed = seed % 2 ** 32

    def die(self):
        self.seed = (self.seed * 134775813 + 1) % 2 ** 32
        return ((6 * self.seed) >> 32) + 1


def moves_text(moves):
    return str(len(moves)) + "".join(f"{die}{chr(32 + start)}" for start, die in moves)


def read_moves(text):
    count = int(text[0])
    return [(ord(text[2 + 2 * i]) - 32, int(text[1 + 2 * i])) for i in range(count)]


class ResidentGame:
    """One match of a resident against its opponent; send(text) relays a
    game text to the opponent, command(text) gives the server a command."""

    def __init__(self, length, send, command):
        self.length = int(length) if str(length).isdigit() else 1
        if self.length > 20000:
            self.length -= 20000  # an unrated match of that many points
        self.send = send
        self.command = command
        self.scores = {"me": 0, "them": 0}
        self.crawford = False
        self.crawford_played = False
        self.state = "start"
        self.over = False

    def other(self, side):
        return "them" if side == "me" else "me"

    def can_double(self, side):
        if self.owner == self.other(side) or self.crawford:
            return False
        if self.length != 9999 and self.cube >= 8 or self.cube >= 128:
            return False
        return self.length == 9999 or self.scores[side] + self.cube < self.length

    def take(self, text):
        if self.over:
            return
        if self.state == "start":
            fields = text.split(":")
            if len(fields) == 5 and fields[0] in ("you", "me") and fields[1].isdigit():
                self.new_game(fields[0] == "you", int(fields[1]))
        elif self.state == "decision":
            if text == "double":
                self.send("accept")
                self.cube *= 2
                self.owner = "me"
            if text in ("double", "Nodouble"):
                self.their_roll(self.dice.die(), self.dice.die())
        elif self.state == "moves" and text[:1].isdigit() and text != "0":
            theirs = flipped(self.board)
            for start, die in read_moves(text):
                theirs = apply_move(theirs, start, die)
            self.board = flipped(theirs)
            self.after_move("them")

    def new_game(self, i_start, seed):
        self.board = list(START)
        self.cube, self.owner = 1, None
        self.dice = Dice(seed)
        d1, d2 = self.dice.die(), self.dice.die()
        while d2 == d1:
            d2 = self.dice.die()
        if i_start:
            self.my_turn(d1, d2)
        else:
            self.their_roll(d1, d2)

    def their_turn(self):
        if self.can_double("them"):
            self.state = "decision"
        else:
            self.their_roll(self.dice.die(), self.dice.die())

    def their_roll(self, d1, d2):
        moves, count = chosen_play(flipped(self.board), d1, d2)
        if count >= 2:
            self.state = "moves"
            return
        # A forced play is played by both sides and not sent.
        theirs = flipped(self.board)
        for start, die in moves:
            theirs = apply_move(theirs, start, die)
        self.board = flipped(theirs)
        self.after_move("them")

    def my_turn(self, d1=None, d2=None):
        if d1 is None:
            if self.can_double("me"):
                self.send("Nodouble")
            d1, d2 = self.dice.die(), self.dice.die()
        moves, count = chosen_play(self.board, d1, d2)
        for start, die in moves:
            self.board = apply_move(self.board, start, die)
        if count >= 2:
            self.send(moves_text(moves))
        self.after_move("me")

    def after_move(self, mover):
        winner_board = self.board if mover == "me" else flipped(self.board)
        if off(winner_board) < 15:
            if mover == "me":
                self.their_turn()
            else:
                self.my_turn()
            return
        value = 1
        # Gammons count whatever the start text's flag says: it only
        # steers a computer player's judgement.
        if off(flipped(winner_board)) == 0:
            value = 3 if winner_board[0] < 0 or any(c < 0 for c in winner_board[1:7]) else 2
        self.scores[mover] += value * self.cube
        if self.crawford:
            self.crawford, self.crawford_played = False, True
        elif not self.crawford_played and self.length != 9999 and max(self.scores.values()) == self.length - 1:
            self.crawford = True
        self.state = "start"
        self.command(f"@EndG:{self.scores['me']}:{self.scores['them']}:{'Y' if self.crawford else 'N'}")
        if max(self.scores.values()) >= self.length:
            self.over = True
            self.command("@Purge:")
            self.command("@Dispo:")
