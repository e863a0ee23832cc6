#!/usr/bin/env python3
"""The lobby of the practice server: connected players with their states,
live matches and the user's unfinished matches, answered in blocks closed by
"Endall", and the population changes the server announces afterwards.

A world is a JSON file:

  {"players":    [["Ann", 0, "1600,5", 20, "F TFR"], ...],   name, state, rating, experience, info
   "live":       ["1: Ann/Bob >0\\u00e00[5]", ...],          live-match lines
   "unfinished": ["7: Bob >1\\u00e00[5]", ...],              the user's unfinished matches
   "events":     [["add", "Eve", "1500", 3, "F"], ["state", "Ann", "2:14"], ["leave", "Bob"],
                  ["score", 1, "2\\u00e01[5]"], ["endmatch", 1, "3\\u00e01[5]"], ["see", "..."],
                  ["dispo", "Ann"], ["elo", "Ann", "1610/21"], ["refreshmatch"], ["raw", "#V:|"]]}

Texts are Windows-1252 bytes written as JSON strings whose characters are the
byte values. LobbyWorld answers the client's lobby requests ("@Ask", "@See:",
"@Match:<nick>") and turns the events into server messages; it is usable from
the practice server, and runs on its own as a one-connection server:

  lobby_world.py --world world.json [--max-seconds 30]

which prints {"game": port} on stdout, answers the requests of one client
until it has asked for the players, the live matches and its unfinished
matches, sends the events, and closes.
"""

import argparse
import json
import select
import socket
import sys
import time


def b(text):
    return text.encode("latin-1")


class LobbyWorld:
    def __init__(self, world):
        self.players = [list(p) for p in world.get("players", [])]
        self.live = list(world.get("live", []))
        self.unfinished = list(world.get("unfinished", []))
        self.events = [list(e) for e in world.get("events", [])]

    def find(self, name):
        for p in self.players:
            if p[0].upper() == name.upper():
                return p
        return None

    # Blocks, each closed by its "Endall".
    def ask_block(self):
        lines = [f"#Ask:{p[0]}:{p[1]}:{p[2]}/{p[3]}:{p[4]}|" for p in self.players]
        return b("".join(lines) + "#Ask:Endall|")

    def see_block(self):
        return b("".join(f"#See:{line}|" for line in self.live) + "#See:Endall|")

    def match_block(self):
        return b("".join(f"#Match:{line}|" for line in self.unfinished) + "#Match:Endall|")

    def answer(self, command):
        """The server's answer to one client command (without its bar)."""
        if command == "@Ask":
            return self.ask_block()
        if command == "@See:":
            return self.see_block()
        if command.startswith("@Match:"):
            return self.match_block()
        return b""

    # Population changes, applied to the world as they are announced.
    def event(self, e):
        kind = e[0]
        if kind == "add":
            name, rating, exp, info = e[1:5]
            p = self.find(name)
            if p:
                p[1:] = [3, rating, exp, info]
            else:
                self.players.insert(0, [name, 3, rating, exp, info])
            return b(f"#Add:{name}:{rating}/{exp}:{info}|")
        if kind == "state":
            name, rest = e[1], e[2]
            p = self.find(name)
            if p:
                p[1] = int(rest.split(":")[0])
            return b(f"#State:{name}:{rest}|")
        if kind == "leave":
            p = self.find(e[1])
            if p:
                self.players.remove(p)
            return b(f"#Leave:{e[1]}|")
        if kind == "dispo":
            return b(f"#Dispo:{e[1]}|")
        if kind == "elo":
            return b(f"#Elo:{e[1]}:{e[2]}|")
        if kind == "see":
            self.live.append(e[1])
            return b(f"#See:{e[1]}|")
        if kind == "score":
            return b(f"#Score:{e[1]}:{e[2]}|")
        if kind == "endmatch":
            self.live = [l for l in self.live if not l.startswith(f"{e[1]}:")]
            return b(f"#EndMatch:{e[1]}:{e[2]}|")
        if kind == "refreshmatch":
            return b("#RefreshMatch:|")
        if kind == "raw":
            return b(e[1])
        raise ValueError(f"unknown event {kind}")

    def all_events(self):
        return b"".join(self.event(e) for e in self.events)


def serve(world, max_seconds):
    deadline = time.monotonic() + max_seconds
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    print(json.dumps({"game": listener.getsockname()[1]}), flush=True)
    ready, _, _ = select.select([listener], [], [], max_seconds)
    if not ready:
        return 2
    conn, _ = listener.accept()
    pending = b""
    asked = set()
    while asked != {"@Ask", "@See:", "@Match:"}:
        left = deadline - time.monotonic()
        if left <= 0:
            return 2
        ready, _, _ = select.select([conn], [], [], left)
        if not ready:
            continue
        data = conn.recv(4096)
        if not data:
            return 1
        pending += data
        while b"|" in pending:
            piece, pending = pending.split(b"|", 1)
            command = piece.decode("latin-1")
            if not command:
                continue
            conn.sendall(world.answer(command))
            for key in ("@Ask", "@See:", "@Match:"):
                if command == key or (key == "@Match:" and command.startswith(key)):
                    asked.add(key)
    conn.sendall(world.all_events())
    conn.shutdown(socket.SHUT_WR)
    # Wait for the client to end its side, then close.
    while time.monotonic() < deadline:
        ready, _, _ = select.select([conn], [], [], deadline - time.monotonic())
        if ready and not conn.recv(4096):
            break
    conn.close()
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--world", required=True)
    parser.add_argument("--max-seconds", type=float, default=30)
    args = parser.parse_args()
    with open(args.world, encoding="utf-8") as f:
        world = LobbyWorld(json.load(f))
    sys.exit(serve(world, args.max_seconds))


if __name__ == "__main__":
    main()
