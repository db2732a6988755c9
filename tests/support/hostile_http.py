#!/usr/bin/env python3
"""A hostile or slow HTTP server on 127.0.0.1 for the download tests.

hostile_http.py MODE PORT [DIR [GATE]]

  endless-line     a status line, then one header line that never ends
  endless-headers  a status line, then header lines for ever
  endless-body     a 200 reply without Content-Length whose body never ends
  gated            serves the files of DIR; a request for a .zip waits until
                   the file GATE exists (a hang guard of 120 s) before answering
"""
import os
import socket
import sys
import threading
import time


def send_for_ever(conn, head, piece):
    conn.sendall(head)
    while True:
        conn.sendall(piece)


def serve_file(conn, request, root, gate):
    path = request.split(b" ")[1].decode("latin-1").lstrip("/")
    print("GET", path, flush=True)  # the test waits for the request it holds
    full = os.path.join(root, path)
    if path.endswith(".zip") and gate:
        give_up = time.time() + 120
        while not os.path.exists(gate) and time.time() < give_up:
            time.sleep(0.02)
    try:
        with open(full, "rb") as f:
            body = f.read()
    except OSError:
        conn.sendall(b"HTTP/1.0 404 Not Found\r\n\r\n")
        return
    conn.sendall(b"HTTP/1.0 200 OK\r\nContent-Length: %d\r\n\r\n" % len(body) + body)


def handle(conn, mode, root, gate):
    try:
        request = b""
        while b"\r\n\r\n" not in request:
            chunk = conn.recv(4096)
            if not chunk:
                return
            request += chunk
        if mode == "endless-line":
            send_for_ever(conn, b"HTTP/1.0 200 OK\r\nX-Long: ", b"a" * 4096)
        elif mode == "endless-headers":
            send_for_ever(conn, b"HTTP/1.0 200 OK\r\n", b"X-More: yes\r\n" * 256)
        elif mode == "endless-body":
            send_for_ever(conn, b"HTTP/1.0 200 OK\r\n\r\n", b"\0" * 65536)
        else:
            serve_file(conn, request, root, gate)
    except OSError:
        pass  # the client gave up: that is what these modes are for
    finally:
        conn.close()


def main():
    mode, port = sys.argv[1], int(sys.argv[2])
    root = sys.argv[3] if len(sys.argv) > 3 else "."
    gate = sys.argv[4] if len(sys.argv) > 4 else ""
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", port))
    server.listen(16)
    while True:
        conn, _ = server.accept()
        threading.Thread(target=handle, args=(conn, mode, root, gate), daemon=True).start()


if __name__ == "__main__":
    main()
