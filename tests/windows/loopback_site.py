#!/usr/bin/env python3
"""A loopback stand-in of the reference site for the Windows program under Wine,
which cannot use the C++ test server (OpenSSL and POSIX sockets). It serves the
fixture pages (žena's table; jet's homonyms and the first one's entry; anything
else: a page without a table) over TLS with the certificate given.

  proxy:  an HTTP proxy that answers CONNECT for any host itself, so the zip's
          program reaches it through https_proxy, as a user behind a proxy would,
          and runs unchanged (the smoke test);
  direct: a plain HTTPS server (the suites' test of the trusted CA).

One query is a fault: "slovo=kept-cut" asked on a kept connection (not the
connection's first request) gets the start of a status line, then a TCP close
without TLS close_notify; asked as a connection's first request it gets a page.

Each request line is appended to the log file; the port is written to the port file
once the server listens.

usage: loopback_site.py proxy|direct CERT KEY FIXTURE_DIR PORT_FILE LOG_FILE
"""
import socket
import ssl
import sys
import threading

PAGES = {
    "slovo=%C5%BEena": "noun_zena.html",
    "slovo=jet": "homonyms_jet.html",
    "id=101&dotaz=jet&ascii=0": "entry_jet_ride.html",
}


def read_head(stream):
    head = b""
    while b"\r\n\r\n" not in head:
        chunk = stream.recv(4096)
        if not chunk:
            return None
        head += chunk
    return head.decode("latin-1")


def serve(conn, proxy, context, fixtures, log):
    try:
        if proxy:
            head = read_head(conn)
            if head is None or not head.startswith("CONNECT "):
                conn.sendall(b"HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\n\r\n")
                return
            conn.sendall(b"HTTP/1.1 200 Connection established\r\n\r\n")
        tls = context.wrap_socket(conn, server_side=True)
        answered = 0
        while True:
            head = read_head(tls)
            if head is None:
                return
            line = head.split("\r\n", 1)[0]
            with open(log, "a", encoding="utf-8") as f:
                f.write(line + "\n")
            target = line.split(" ")[1]
            query = target.split("?", 1)[1] if "?" in target else ""
            answered += 1
            if query == "slovo=kept-cut" and answered > 1:
                tls.sendall(b"HTTP/1.")
                tls.close()  # a TCP close; only unwrap() would send close_notify
                return
            with open(f"{fixtures}/{PAGES.get(query, 'no_table.html')}", "rb") as f:
                body = f.read()
            head = (b"HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                    b"Content-Length: %d\r\n\r\n" % len(body))
            tls.sendall(head if line.startswith("HEAD ") else head + body)
    except (OSError, ssl.SSLError):
        pass
    finally:
        conn.close()


def main():
    mode, cert, key, fixtures, port_file, log = sys.argv[1:7]
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.minimum_version = ssl.TLSVersion.TLSv1_2
    context.load_cert_chain(cert, key)
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen()
    with open(port_file, "w") as f:
        f.write(str(listener.getsockname()[1]))
    while True:
        conn, _ = listener.accept()
        threading.Thread(target=serve, args=(conn, mode == "proxy", context, fixtures, log), daemon=True).start()


if __name__ == "__main__":
    main()
