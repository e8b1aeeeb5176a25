#!/usr/bin/env python3
"""A loopback relay with a round trip, for the Windows suites under Wine (which
cannot use the C++ relay of tests/support): every chunk read on one side is written
to the other half a round trip after it arrived, in order, both ways; a close is
passed on the same way. The client's TCP connection to the relay is made at once,
so a test sees a connection that is up while its TLS handshake still crosses the
link.

  usage: slow_link.py TARGET_PORT ROUND_TRIP_MS PORT_FILE

The port it listens on (127.0.0.1) is written to PORT_FILE once it listens.
"""
import queue
import socket
import sys
import threading
import time


def carry(source, sink, half_trip):
    """Reads `source` and writes each chunk to `sink` half_trip seconds later."""
    chunks = queue.Queue()

    def deliver():
        while True:
            due, data = chunks.get()
            delay = due - time.monotonic()
            if delay > 0:
                time.sleep(delay)
            try:
                if data:
                    sink.sendall(data)
                else:
                    sink.shutdown(socket.SHUT_WR)
                    return
            except OSError:
                return

    threading.Thread(target=deliver, daemon=True).start()
    while True:
        try:
            data = source.recv(65536)
        except OSError:
            data = b""
        chunks.put((time.monotonic() + half_trip, data))
        if not data:
            return


def serve(client, target_port, half_trip):
    try:
        server = socket.create_connection(("127.0.0.1", target_port))
    except OSError:
        client.close()
        return
    for source, sink in ((client, server), (server, client)):
        threading.Thread(target=carry, args=(source, sink, half_trip), daemon=True).start()


def main():
    target_port, round_trip_ms, port_file = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    with open(port_file, "w") as f:
        f.write(str(listener.getsockname()[1]))
    while True:
        client, _ = listener.accept()
        client.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        serve(client, target_port, round_trip_ms / 2000.0)


if __name__ == "__main__":
    main()
