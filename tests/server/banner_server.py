#!/usr/bin/env python3
"""The practice advertising server: a loopback HTTP/1.0 server for the
banner's page and picture requests, with the faults such a server can show.

  banner_server.py --folder DIR --replies replies.json [--transcript out.json] [--max-seconds 30]

It prints {"http": port} on stdout and answers one connection per reply of
the list, in order, then ends (exit 0; 2 when --max-seconds ran out). Each
request is read up to its empty line (at most 8 KiB). A reply is:

  {"file": "ad.htm"}          the body is that file of DIR ("text": "..." gives it inline)
  "status": "200 OK"          the status line's code and text
  "headers": ["ID: 42", ...]  header lines sent before the body
  "type": "text/html"         the Content-Type (none when empty)
  "length": true              a Content-Length of the whole body
  "fault": one of
     "bigheader"    2,000 bytes of header before the body
     "noheaderend"  header lines and body without the empty line
     "cut"          announces the whole body, sends half, closes
     "reset"        like "cut", ended by a reset
     "endless"      no length and 3 MiB of body
     "silent"       nothing at all until the client gives up

"split": [n, ...] sends the reply in pieces of those sizes (the rest in one
piece), "delay_ms" between them (default 20). The transcript lists every
request as it came, as Windows-1252 text.
"""

import os

import wire


def body_of(folder, reply):
    if "file" in reply:
        with open(os.path.join(folder, os.path.basename(reply["file"])), "rb") as f:
            return f.read()
    return reply.get("text", "").encode("latin-1")


def reply_bytes(folder, reply):
    """(bytes, how the connection ends: "close" or "reset")."""
    body = body_of(folder, reply)
    fault = reply.get("fault", "")
    lines = ["HTTP/1.0 " + reply.get("status", "200 OK")]
    if reply.get("type", "text/html"):
        lines.append("Content-Type: " + reply.get("type", "text/html"))
    lines += reply.get("headers", [])
    if reply.get("length") or fault in ("cut", "reset"):
        lines.append("Content-Length: %d" % len(body))
    if fault == "bigheader":
        lines.append("X-Filler: " + "f" * 2000)
    if fault == "endless":
        body = b"\xff" * (3 << 20)
    head = "".join(line + "\r\n" for line in lines).encode("latin-1")
    if fault == "noheaderend":
        return head + body, "close"
    data = head + b"\r\n"
    if fault in ("cut", "reset"):
        return data + body[: len(body) // 2], fault == "reset" and "reset" or "close"
    return data + body, "close"


def answer(folder, reply, request):
    if reply.get("fault") == "silent":
        return None
    return reply_bytes(folder, reply)


if __name__ == "__main__":
    wire.run_http_server(answer)
