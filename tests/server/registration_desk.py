#!/usr/bin/env python3
"""The sign-up desk of the practice server: it answers the wizard's short
connections, one request and one answer each, and keeps the accounts it
makes in a JSON file that the login desk reads as it is:

  {"accounts": {"Ann": {"password": "pw", "email": "ann@example.org"},
                "New": {"password": "pw", "email": "n@example.org", "id": "48213377"}}}

An account with an "id" waits for its identification number (the number
the server would send by e-mail); once "@Id:" gives it, the "id" goes.

Requests, each ended by "|":
  "@Lgn:FR" / "@Lgn:US" / "@Lgn:SP"   the language of the answers (optional)
  "@Setup:<pseudonym>:<password>:<e-mail>"
      pseudonym known, same password and e-mail   "#Err:1060|"  (known again)
      pseudonym known otherwise                   "#Err:8|"     (taken)
      e-mail of another account                   "#Err:1070|"
      e-mail refused (no "@", or ends in ".invalid")
                                                  "#Display:<two lines>|"
      otherwise the account is made, waiting for its number: "#Err:1020|"
      (with --instant it is made at once: "#Err:2000|")
  "@Id:<pseudonym>:<number>"
      pseudonym unknown "#Err:1040|", wrong number "#Err:1050|",
      right number "#Err:1100|"

--fault makes every answer go wrong, for the wizard's tests: "silent"
(never answers), "cut" (half an answer, then an orderly close), "garbled"
(an answer the wizard does not know).

  registration_desk.py --accounts accounts.json [--instant] [--fault F]
                       [--transcript out.json] [--max-seconds 60]

It prints {"game": port} on stdout and serves until its standard input
closes or the time is up. The transcript lists each connection's requests,
passwords and numbers masked. Texts are Windows-1252 bytes.
"""

import argparse
import json
import os
import select
import socket
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wire  # noqa: E402

DISPLAY_REFUSED = {
    "FR": "Adresse e-mail refus\xe9e.\xb5V\xe9rifiez-la et recommencez.",
    "US": "E-mail address refused.\xb5Check it and try again.",
    "SP": "Direcci\xf3n de e-mail rechazada.\xb5Compru\xe9bela y vuelva a intentarlo.",
}


def masked(request):
    """The request as it may be written down: secrets as asterisks."""
    for prefix, secret in (("@Setup:", 1), ("@Id:", 1)):
        if request.startswith(prefix):
            fields = request[len(prefix):].split(":")
            if len(fields) > secret:
                fields[secret] = "*" * len(fields[secret])
            return prefix + ":".join(fields)
    return request


class Desk:
    def __init__(self, path, instant):
        self.path = path
        self.instant = instant
        self.lock = threading.Lock()
        self.serial = 48213377

    def load(self):
        try:
            with open(self.path, encoding="utf-8") as f:
                return json.load(f)
        except (OSError, ValueError):
            return {"accounts": {}}

    def store(self, data):
        temporary = self.path + ".tmp"
        with open(temporary, "w", encoding="utf-8") as f:
            json.dump(data, f, indent=1)
        os.replace(temporary, self.path)

    def account(self, nick):
        """The account of that pseudonym (any letter case), or None."""
        with self.lock:
            accounts = self.load().get("accounts", {})
            for name, account in accounts.items():
                if name.upper() == nick.upper():
                    return dict(account)
        return None

    def answer(self, request, language):
        with self.lock:
            data = self.load()
            accounts = data.setdefault("accounts", {})
            by_upper = {name.upper(): name for name in accounts}
            if request.startswith("@Setup:"):
                fields = request[7:].split(":")
                if len(fields) != 3:
                    return "#Err:2001|"
                nick, password, email = fields
                known = by_upper.get(nick.upper())
                if known is not None:
                    account = accounts[known]
                    same = account.get("password") == password and account.get("email", "").upper() == email.upper()
                    return "#Err:1060|" if same else "#Err:8|"
                if any(a.get("email", "").upper() == email.upper() for a in accounts.values()):
                    return "#Err:1070|"
                if "@" not in email or email.lower().endswith(".invalid"):
                    return "#Display:" + DISPLAY_REFUSED.get(language, DISPLAY_REFUSED["US"]) + "|"
                account = {"password": password, "email": email}
                if not self.instant:
                    self.serial += 1
                    account["id"] = str(self.serial)
                accounts[nick] = account
                self.store(data)
                return "#Err:2000|" if self.instant else "#Err:1020|"
            if request.startswith("@Id:"):
                fields = request[4:].split(":")
                known = by_upper.get(fields[0].upper())
                if known is None:
                    return "#Err:1040|"
                account = accounts[known]
                if len(fields) < 2 or fields[1].strip() != account.get("id", fields[1].strip()):
                    return "#Err:1050|"
                account.pop("id", None)
                self.store(data)
                return "#Err:1100|"
            return None


def serve(conn, desk, fault, transcript, deadline):
    buffer = b""
    language = "FR"
    requests = []
    transcript.append(requests)
    try:
        while time.monotonic() < deadline:
            ready, _, _ = select.select([conn], [], [], 0.2)
            if not ready:
                continue
            data = conn.recv(4096)
            if not data:
                return
            buffer += data
            while b"|" in buffer:
                raw, buffer = buffer.split(b"|", 1)
                request = raw.decode("latin-1")
                requests.append(masked(request))
                if request.startswith("@Lgn:"):
                    language = request[5:]
                    continue
                reply = desk.answer(request, language)
                if reply is None:
                    continue
                if fault == "silent":
                    continue
                if fault == "cut":
                    conn.sendall(reply[: len(reply) // 2].encode("latin-1"))
                    conn.shutdown(socket.SHUT_WR)
                    continue
                if fault == "garbled":
                    reply = "#Err:77|"
                conn.sendall(reply.encode("latin-1"))
    except OSError:
        pass
    finally:
        conn.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--accounts", required=True)
    parser.add_argument("--instant", action="store_true")
    parser.add_argument("--fault", choices=["silent", "cut", "garbled"])
    parser.add_argument("--transcript")
    parser.add_argument("--max-seconds", type=float, default=60)
    args = parser.parse_args()

    desk = Desk(args.accounts, args.instant)
    listener = wire.loopback_listener("game", 8)
    wire.exit_when_stdin_closes(0)

    transcript = []
    deadline = time.monotonic() + args.max_seconds
    workers = []
    while time.monotonic() < deadline:
        ready, _, _ = select.select([listener], [], [], 0.2)
        if ready:
            conn, _ = listener.accept()
            worker = threading.Thread(target=serve, args=(conn, desk, args.fault, transcript, deadline), daemon=True)
            worker.start()
            workers.append(worker)
        if args.transcript:
            with open(args.transcript + ".tmp", "w", encoding="utf-8") as f:
                json.dump({"connections": transcript}, f)
            os.replace(args.transcript + ".tmp", args.transcript)
    os._exit(0)


if __name__ == "__main__":
    main()
