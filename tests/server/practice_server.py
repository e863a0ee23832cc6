#!/usr/bin/env python3
"""Practice game server for the client's tests, on 127.0.0.1.

Script mode plays one scenario, a JSON file of steps, against whoever
connects:

  {"steps": [
     {"op": "accept"},
     {"op": "expect", "data": "@Ver:1|"},
     {"op": "send", "data": "#Ver:20|#Err:0|", "chunk": 1, "delay_ms": 5},
     {"op": "close"}
  ]}

Texts are Windows-1252 bytes written as JSON strings whose characters are
the byte values ("\\u00a6" is byte 0xA6). The server handles bytes only and
never trims them.

Steps:
  accept                 wait for the next connection (it becomes current)
  expect data            the next bytes from the client must be exactly these
  expect_eof             the client ends its side; "data", if given, must
                         come first
  send data              send; "chunks": [sizes...] or "chunk": n split it,
                         "delay_ms" waits between pieces
  sleep ms               do nothing (the server does not read meanwhile, so
                         a client that sends fills its buffers)
  close                  orderly close (FIN), after reading what is left
  reset                  abortive close (RST)
  repeat times steps     run the inner steps that many times

Model mode (--model, see model_world.py) serves several clients as a small
game service instead of a script.

Each waiting step takes "timeout" seconds (default 10). The listening port is
printed as one JSON line on stdout. Exit status: 0 when every step passed,
1 when one failed (the reason on stderr), 2 when --max-seconds ran out. The
server also ends when its standard input closes (its test has gone). With
--transcript, what each connection received is written there as JSON.
"""

import argparse
import json
import os
import select
import socket
import struct
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import model_world  # noqa: E402
import wire  # noqa: E402


class StepFailed(Exception):
    pass


def to_bytes(text):
    return text.encode("latin-1")


def shown(data, limit=120):
    text = data[:limit].decode("latin-1")
    return repr(text) + ("..." if len(data) > limit else "")


class Script:
    def __init__(self, listener, deadline):
        self.listener = listener
        self.deadline = deadline
        self.conn = None
        self.buffer = b""
        self.received = []  # bytes received per connection

    def wait_readable(self, sock, timeout):
        end = min(time.monotonic() + timeout, self.deadline)
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return False
            ready, _, _ = select.select([sock], [], [], min(left, 0.5))
            if ready:
                return True

    def read_some(self, timeout):
        if not self.wait_readable(self.conn, timeout):
            raise StepFailed("timed out waiting for data; have " + shown(self.buffer))
        try:
            data = self.conn.recv(65536)
        except ConnectionResetError:
            data = b""
        self.received[-1] += data
        return data

    def run(self, steps):
        for number, step in enumerate(steps, 1):
            try:
                self.run_step(step)
            except StepFailed as failure:
                raise StepFailed("step %d %s: %s" % (number, step.get("op"), failure))

    def run_step(self, step):
        op = step["op"]
        timeout = float(step.get("timeout", 10))
        if op == "accept":
            if not self.wait_readable(self.listener, timeout):
                raise StepFailed("no connection came")
            self.conn, _ = self.listener.accept()
            self.conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            self.buffer = b""
            self.received.append(b"")
        elif op == "expect":
            want = to_bytes(step["data"])
            while len(self.buffer) < len(want):
                data = self.read_some(timeout)
                if not data:
                    raise StepFailed("connection ended; wanted %s, have %s" % (shown(want), shown(self.buffer)))
                self.buffer += data
                if not want.startswith(self.buffer[: len(want)]):
                    break
            got, self.buffer = self.buffer[: len(want)], self.buffer[len(want):]
            if got != want:
                raise StepFailed("wanted %s, got %s" % (shown(want), shown(got)))
        elif op == "expect_eof":
            want = to_bytes(step.get("data", ""))
            while True:
                data = self.read_some(timeout)
                if not data:
                    break
                self.buffer += data
            if self.buffer != want:
                raise StepFailed("before the end wanted %s, got %s" % (shown(want), shown(self.buffer)))
            self.buffer = b""
        elif op == "send":
            data = to_bytes(step["data"])
            sizes = list(step.get("chunks", []))
            if "chunk" in step:
                sizes = [int(step["chunk"])] * (len(data) // max(1, int(step["chunk"])) + 1)
            delay = float(step.get("delay_ms", 0)) / 1000.0
            for i, piece in enumerate(wire.pieces(data, sizes)):
                if i and delay:
                    time.sleep(delay)
                self.conn.sendall(piece)
        elif op == "sleep":
            time.sleep(float(step["ms"]) / 1000.0)
        elif op == "close":
            self.conn.shutdown(socket.SHUT_WR)
            # Reading to the end keeps the close an orderly one: unread data
            # would turn it into a reset.
            end = time.monotonic() + 2
            while time.monotonic() < end and self.wait_readable(self.conn, end - time.monotonic()):
                try:
                    data = self.conn.recv(65536)
                except ConnectionResetError:
                    break
                if not data:
                    break
                self.received[-1] += data
            self.conn.close()
            self.conn = None
        elif op == "reset":
            self.conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.conn.close()
            self.conn = None
        elif op == "repeat":
            for _ in range(int(step["times"])):
                self.run(step["steps"])
        else:
            raise StepFailed("unknown step")


def watch_stdin():
    try:
        while os.read(0, 4096):
            pass
    except Exception:
        pass
    os._exit(3)


def run_model(args):
    listener = wire.loopback_listener("game", 16)
    if not args.no_stdin_watch:
        threading.Thread(target=watch_stdin, daemon=True).start()
    world = model_world.World(args.version, [n for n in args.no_answer.split(",") if n],
                              model_world.parse_bots(args.bot), args.log, args.accounts, args.ok_acks,
                              args.resident or (), args.live or (),
                              [h.partition("=")[::2] for h in args.hostile or ()])
    world.back_once = args.back_once
    world.after_login = "".join(args.after_login or ()).encode("latin-1")
    if args.crowd:
        players, _, matches = args.crowd.partition(",")
        model_world.populate(world, int(players), int(matches or 0))
    every = []
    for entry in args.every or ():
        ms, _, text = entry.partition("=")
        every.append((int(ms), text.encode("latin-1")))
    model_world.serve(listener, world, time.monotonic() + args.max_seconds, every)
    sys.stdout.flush()
    os._exit(0)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--script")
    parser.add_argument("--model", action="store_true", help="the game service of model_world.py")
    parser.add_argument("--log", help="model mode: every byte each way, as JSON lines")
    parser.add_argument("--version", type=int, default=20, help="model mode: the version sent")
    parser.add_argument("--no-answer", default="", help="model mode: GetS,X,Purge left unanswered")
    parser.add_argument("--resident", action="append", help="model mode: a resident player that plays invitations")
    parser.add_argument("--live", action="append", help="model mode: First,Second,length,s1,s2,position[,date]")
    parser.add_argument("--bot", action="append", help="model mode: Name=TEXT,TEXT a scripted opponent")
    parser.add_argument("--hostile", action="append", help="model mode: PREFIX=TEXT sent after each such command")
    parser.add_argument("--every", action="append", help="model mode: MS=TEXT sent to each session every MS ms")
    parser.add_argument("--ok-acks", action="store_true", help="model mode: \"ok\" after each relayed game message")
    parser.add_argument("--accounts", help="model mode: accounts kept in this JSON file, made by sign-up")
    parser.add_argument("--crowd", help="model mode: PLAYERS,MATCHES listed players and live matches among them")
    parser.add_argument("--back-once", action="store_true",
                        help="model mode: the first live-match list is followed by #Err:1000 (back to the connection page)")
    parser.add_argument("--after-login", action="append",
                        help="model mode: control messages sent to each client after its login, as bytes (latin-1)")
    parser.add_argument("--max-seconds", type=float, default=60)
    parser.add_argument("--rcvbuf", type=int, default=0, help="receive buffer of accepted connections")
    parser.add_argument("--transcript")
    parser.add_argument("--no-stdin-watch", action="store_true")
    args = parser.parse_args()

    if args.model:
        run_model(args)
    with open(args.script, encoding="utf-8") as f:
        steps = json.load(f)["steps"]

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    if args.rcvbuf:
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, args.rcvbuf)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    print(json.dumps({"port": listener.getsockname()[1]}), flush=True)
    if not args.no_stdin_watch:
        threading.Thread(target=watch_stdin, daemon=True).start()

    deadline = time.monotonic() + args.max_seconds
    script = Script(listener, deadline)
    status = 0
    try:
        script.run(steps)
    except StepFailed as failure:
        status = 2 if time.monotonic() >= deadline else 1
        print("practice server: " + str(failure), file=sys.stderr, flush=True)
    except OSError as error:
        status = 1
        print("practice server: " + str(error), file=sys.stderr, flush=True)
    if args.transcript:
        with open(args.transcript, "w", encoding="utf-8") as f:
            json.dump({"connections": [r.hex() for r in script.received]}, f)
    sys.stdout.flush()
    sys.stderr.flush()
    # Not sys.exit: the thread blocked on standard input would stall the
    # interpreter's shutdown.
    os._exit(status)


if __name__ == "__main__":
    main()
