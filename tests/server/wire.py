"""What the practice servers share: a loopback listener that tells its port,
and the splitting of a reply into pieces."""

import json
import os
import select
import socket
import struct
import threading
import time


def loopback_listener(port_key, backlog=4):
    """A listening socket on 127.0.0.1 and a free port, printed on stdout as
    {port_key: port}."""
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(backlog)
    print(json.dumps({port_key: listener.getsockname()[1]}), flush=True)
    return listener


def pieces(data, sizes):
    """data cut in pieces of the given sizes, the rest in one last piece."""
    out, at = [], 0
    for size in sizes:
        if at >= len(data):
            break
        out.append(data[at: at + size])
        at += size
    if at < len(data):
        out.append(data[at:])
    return out


def read_request(conn, deadline):
    """An HTTP request up to its empty line (at most 8 KiB)."""
    data = b""
    while b"\r\n\r\n" not in data and len(data) < 8192:
        ready, _, _ = select.select([conn], [], [], max(0, deadline - time.monotonic()))
        if not ready:
            break
        try:
            piece = conn.recv(4096)
        except ConnectionResetError:
            break
        if not piece:
            break
        data += piece
    return data


def send_pieces(conn, data, sizes, delay):
    for i, piece in enumerate(pieces(data, sizes)):
        if i and delay:
            time.sleep(delay)
        try:
            conn.sendall(piece)
        except (BrokenPipeError, ConnectionResetError):
            return False
    return True


def finish(conn, how, deadline):
    """Ends a connection with an orderly close ("close") or a reset."""
    if how == "reset":
        conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        conn.close()
        return
    try:
        conn.shutdown(socket.SHUT_WR)
        end = min(deadline, time.monotonic() + 5)
        while time.monotonic() < end:
            ready, _, _ = select.select([conn], [], [], end - time.monotonic())
            if ready and not conn.recv(65536):
                break
    except OSError:
        pass
    conn.close()


def serve_http(replies, max_seconds, transcript, answer):
    """One connection per reply, in order: the request is read and noted,
    answer(reply, request) gives (bytes, "close" or "reset"), or None for a
    host that says nothing. 0 when all were answered, 2 when time ran out."""
    deadline = time.monotonic() + max_seconds
    listener = loopback_listener("http")
    for reply in replies:
        ready, _, _ = select.select([listener], [], [], max(0, deadline - time.monotonic()))
        if not ready:
            return 2
        conn, _ = listener.accept()
        conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        request = read_request(conn, deadline)
        transcript.append(request.decode("latin-1"))
        answered = answer(reply, request)
        if answered is None:
            finish(conn, "close", deadline)
            continue
        data, how = answered
        if send_pieces(conn, data, reply.get("split", []), float(reply.get("delay_ms", 20)) / 1000.0):
            finish(conn, how, deadline)
        else:
            conn.close()
    listener.close()
    return 0


def run_http_server(answer):
    """The command line of the practice HTTP servers."""
    import argparse
    import sys
    parser = argparse.ArgumentParser()
    parser.add_argument("--folder", required=True)
    parser.add_argument("--replies", required=True)
    parser.add_argument("--transcript")
    parser.add_argument("--max-seconds", type=float, default=30)
    args = parser.parse_args()
    with open(args.replies, encoding="utf-8") as f:
        replies = json.load(f)["replies"]
    transcript = []
    status = serve_http(replies, args.max_seconds, transcript, lambda reply, request: answer(args.folder, reply, request))
    if args.transcript:
        with open(args.transcript, "w", encoding="utf-8") as f:
            json.dump({"requests": transcript}, f)
    sys.exit(status)


def exit_when_stdin_closes(code=0):
    """Ends the process once its standard input closes (its test has gone)."""
    def watch():
        try:
            while os.read(0, 4096):
                pass
        except Exception:
            pass
        os._exit(code)
    threading.Thread(target=watch, daemon=True).start()
