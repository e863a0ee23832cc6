"""What the practice servers share: a loopback listener that tells its port,
and the splitting of a reply into pieces."""

import json
import os
import socket
import threading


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
