#!/usr/bin/env python3
"""The login desk of the practice server: it answers "@Ver:" and "@New:"
from a table of accounts, asks for the identification number or for the
login again when an account says so, answers the first requests of a
session, and can end the connection at any point of the exchange.

Accounts are a JSON file:

  {"version": 20,                       the "#Ver:" sent before every answer
   "sysop": 0,                          a "#SysopR:" level sent too when not 0
   "accounts": {
     "Ann":     {"password": "pw"},                  accepted: "#Err:0|"
     "Pending": {"password": "pw", "id": "123456"},  "#Err:1030|", then "@Id:"
     "Again":   {"password": "pw", "again": 1},      "#Err:1060|" that many times
     "Mail":    {"password": "pw", "codes": [10, 0]}, these codes, in one answer
     "Kicked":  {"password": "pw", "codes": [9]}},
   "cut": {"after": "new", "how": "close"}}

An unknown nickname gets "#Err:1|", a wrong password "#Err:2|", a wrong
identification number "#Err:3|". Once "#Err:0|" is sent the desk answers
"@Ask" with "#Ask:<each account>:0:1500/0:M|" and "#Ask:Endall|", "@See:"
with "#See:Endall|", "@Match:<nick>" with "#Match:Endall|" and
"@GetInfo:<nick>" with a card. "cut" ends the connection right after a
stage: "accept", "ver", "new", "answer" (the first "#Err:" sent), "session"
(the session's requests answered); "how" is "close" (orderly), "reset", or
"partial" (half a message, then an orderly close).

Texts are Windows-1252 bytes (JSON strings whose characters are the byte
values). On its own it serves one connection:

  login_desk.py --accounts accounts.json [--transcript out.json] [--max-seconds 30]

It prints {"game": port} on stdout, and exits 0 once the client has ended
its side or the cut is done. The transcript lists the client's messages in
order, each password and identification number masked.
"""

import argparse
import json
import select
import socket
import struct
import sys
import time

import wire


def b(text):
    return text.encode("latin-1")


def masked(command):
    """The command as it may be written down: secrets as asterisks."""
    for prefix in ("@New:", "@Id:"):
        if command.startswith(prefix):
            fields = command[len(prefix):].split(":")
            if len(fields) > 1:
                fields[1] = "*" * len(fields[1])
            return prefix + ":".join(fields)
    return command


class LoginDesk:
    def __init__(self, config):
        self.version = int(config.get("version", 20))
        self.sysop = int(config.get("sysop", 0))
        self.accounts = {k.upper(): dict(v, name=k) for k, v in config.get("accounts", {}).items()}
        cut = config.get("cut") or {}
        self.cut_after = cut.get("after")
        self.cut_how = cut.get("how", "close")
        self.nick = None
        self.logged_in = False
        self.again = {}

    def header(self):
        out = f"#Ver:{self.version}|"
        if self.sysop:
            out += f"#SysopR:{self.sysop}|"
        return out

    def login_answer(self, nick, password):
        """The codes of the "#Err:" messages that answer a login."""
        account = self.accounts.get(nick.upper())
        if account is None:
            return [1]
        if account.get("password") != password:
            return [2]
        key = nick.upper()
        again = self.again.setdefault(key, int(account.get("again", 0)))
        if again > 0:
            self.again[key] = again - 1
            return [1060]
        if "id" in account:
            return [1030]
        return [int(c) for c in account.get("codes", [0])]

    def answer(self, command):
        """(bytes to send, stage reached or None) for one client command."""
        if command.startswith("@Ver:"):
            return b"", "ver"
        if command.startswith("@New:"):
            fields = command[5:].split(":")
            nick = fields[0]
            password = fields[1] if len(fields) > 1 else ""
            codes = self.login_answer(nick, password)
            self.nick = nick
            self.logged_in = 0 in codes
            return b(self.header() + "".join(f"#Err:{c}|" for c in codes)), "new"
        if command.startswith("@Id:"):
            fields = command[4:].split(":")
            account = self.accounts.get(fields[0].upper(), {})
            ok = len(fields) > 1 and fields[1] == account.get("id")
            self.logged_in = ok
            return b(self.header() + ("#Err:0|" if ok else "#Err:3|")), "new"
        if not self.logged_in:
            return b"", None
        if command == "@Ask":
            lines = "".join(f"#Ask:{a['name']}:0:1500/0:M|" for a in self.accounts.values())
            return b(lines + "#Ask:Endall|"), None
        if command in ("@Dispo:", "@NoInv:"):
            return b"", None
        if command == "@See:":
            return b"#See:Endall|", None
        if command.startswith("@Match:"):
            return b"#Match:Endall|", None
        if command.startswith("@GetInfo:"):
            name = command[9:]
            return b(f"#GetInfo:{name}:texte:M::1500:0:TTFFT:FR|#Summary:0:0:0|"), "session"
        return b"", None


def end_connection(conn, how):
    if how == "reset":
        conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        conn.close()
        return
    if how == "partial":
        conn.sendall(b"#Add:Jo")
    conn.shutdown(socket.SHUT_WR)
    end = time.monotonic() + 2
    while time.monotonic() < end:
        ready, _, _ = select.select([conn], [], [], end - time.monotonic())
        try:
            if ready and not conn.recv(65536):
                break
        except ConnectionResetError:
            break
    conn.close()


def serve(desk, max_seconds, transcript):
    deadline = time.monotonic() + max_seconds
    listener = wire.loopback_listener("game", 1)
    ready, _, _ = select.select([listener], [], [], max_seconds)
    if not ready:
        return 2
    conn, _ = listener.accept()
    conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    status = 2
    try:
        if desk.cut_after == "accept":
            end_connection(conn, desk.cut_how)
            return 0
        pending = b""
        while time.monotonic() < deadline:
            ready, _, _ = select.select([conn], [], [], max(0, deadline - time.monotonic()))
            if not ready:
                continue
            try:
                data = conn.recv(65536)
            except ConnectionResetError:
                data = b""
            if not data:
                # The client left: what it sent last without a bar counts too.
                if pending:
                    transcript.append(masked(pending.decode("latin-1")))
                conn.close()
                status = 0
                break
            pending += data
            cut = False
            while b"|" in pending:
                piece, pending = pending.split(b"|", 1)
                command = piece.decode("latin-1")
                if not command:
                    continue
                transcript.append(masked(command))
                out, stage = desk.answer(command)
                if out:
                    conn.sendall(out)
                reached = stage == desk.cut_after or (desk.cut_after == "answer" and stage == "new")
                if desk.cut_after and reached:
                    cut = True
                    break
            if cut:
                end_connection(conn, desk.cut_how)
                status = 0
                break
    finally:
        listener.close()
    return status


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--accounts", required=True)
    parser.add_argument("--transcript")
    parser.add_argument("--max-seconds", type=float, default=30)
    args = parser.parse_args()
    with open(args.accounts, encoding="utf-8") as f:
        desk = LoginDesk(json.load(f))
    transcript = []
    status = serve(desk, args.max_seconds, transcript)
    if args.transcript:
        with open(args.transcript, "w", encoding="utf-8") as f:
            json.dump({"received": transcript}, f)
    sys.exit(status)


if __name__ == "__main__":
    main()
