#!/usr/bin/env python3
"""The practice photo server: a loopback HTTP/1.0 server for the player
photos, with the faults a photo host can show.

  photo_server.py --folder DIR --replies replies.json [--transcript out.json] [--max-seconds 30]

It prints {"http": port} on stdout and answers one connection per reply of
the list, in order, then ends (exit 0; 2 when --max-seconds ran out). Each
request is read up to its empty line (at most 8 KiB) and answered from the
file of DIR named as the request's last path part. A reply is:

  {"kind": "ok"}          200 with Content-Length and the file
  {"kind": "nolength"}    200 with the file, no Content-Length, ended by the close
  {"kind": "missing"}     404 with an error page of 600 bytes
  {"kind": "short"}       200 with only the file's first 300 bytes
  {"kind": "bigheader"}   200 whose header is 2,000 bytes long
  {"kind": "cut"}         200 announcing the whole file, half of it sent, then a close
  {"kind": "reset"}       like "cut", ended by a reset
  {"kind": "endless"}     200 without a length and 3 MiB of body
  {"kind": "silent"}      nothing at all until the client gives up

"split": [n, ...] sends the reply in pieces of those sizes (the rest in one
piece), "delay_ms" between them (default 20). The transcript lists every
request as it came, as Windows-1252 text.
"""

import os

import wire


def requested_file(folder, request):
    line = request.split(b"\r\n", 1)[0].decode("latin-1")
    parts = line.split(" ")
    if len(parts) != 3 or parts[0] != "GET":
        return None
    name = os.path.basename(parts[1])
    path = os.path.join(folder, name)
    if not name or not os.path.isfile(path):
        return None
    with open(path, "rb") as f:
        return f.read()


def reply_bytes(kind, body):
    """(bytes, how the connection ends: "close" or "reset")."""
    if body is None and kind in ("ok", "nolength", "short", "bigheader", "cut", "reset"):
        kind = "missing"
    if kind == "ok":
        return b"HTTP/1.0 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: %d\r\n\r\n" % len(body) + body, "close"
    if kind == "nolength":
        return b"HTTP/1.0 200 OK\r\nContent-Type: image/jpeg\r\n\r\n" + body, "close"
    if kind == "missing":
        page = b"<html><body>" + b"Not found. " * 60 + b"</body></html>"
        return b"HTTP/1.0 404 Not Found\r\nContent-Type: text/html\r\nContent-Length: %d\r\n\r\n" % len(page) + page, "close"
    if kind == "short":
        return b"HTTP/1.0 200 OK\r\nContent-Type: image/jpeg\r\n\r\n" + body[:300], "close"
    if kind == "bigheader":
        filler = b"X-Filler: " + b"f" * 1980 + b"\r\n"
        return b"HTTP/1.0 200 OK\r\n" + filler + b"Content-Length: %d\r\n\r\n" % len(body) + body, "close"
    if kind in ("cut", "reset"):
        head = b"HTTP/1.0 200 OK\r\nContent-Length: %d\r\n\r\n" % len(body)
        return head + body[: len(body) // 2], kind == "reset" and "reset" or "close"
    if kind == "endless":
        return b"HTTP/1.0 200 OK\r\nContent-Type: image/jpeg\r\n\r\n" + b"\xff" * (3 << 20), "close"
    raise ValueError("unknown reply " + kind)


def answer(folder, reply, request):
    kind = reply.get("kind", "ok")
    if kind == "silent":
        return None
    return reply_bytes(kind, requested_file(folder, request))


if __name__ == "__main__":
    wire.run_http_server(answer)
