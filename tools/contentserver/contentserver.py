#!/usr/bin/python3
"""A local HTTPS content server for development and tests.

Serves one folder over TLS on a loopback address, with byte ranges (206, 416, Content-Range,
Content-Length), and injects faults per request path for tests. The faults live in a JSON
control file that is read again whenever it changes, mapping a request path to a fault:

    {"/s12.db": {"mode": "stall", "after": 65536, "times": 1}}

Modes:
    stall        send the headers and `after` body bytes, then hold the connection open
    drop         send the headers and `after` body bytes, then cut the connection
    ignore-range answer a Range request with 200 and the whole file
    416          answer 416 Range Not Satisfiable
    short        announce the whole length, send `bytes` fewer, then close
    long         announce the length, send `bytes` more, then close
    slow         send the body at `rate` bytes per second
    refuse       read the request, then close the connection without a word
    status       answer with `status` (and `location` when given) and a small body
    garbage      answer with bytes that are not HTTP at all
    bad-headers  answer 200 with header lines that are not header fields, then the file
    no-length    send the whole body without Content-Length, ending it by closing
Every mode also takes `times` (apply to the first N requests of the path only) and
`pad_headers` (add about that many bytes of extra response headers).

Files are served with a strong ETag and Last-Modified, and a Range request whose If-Range
names neither is answered with the whole file, as HTTP says. A fault entry with
"validators": false (and no mode, or any mode) leaves both out and ignores If-Range;
"if_range": false keeps the validators but serves the range whatever If-Range says, like a
server that does not implement it.

POST requests are answered with the file at their path, like GET, so a test can put a canned
reply there. Every request is appended to the log file (when given) as one JSON line with its
method, path, headers, the fault applied and, for POST, the body in base64.

The server binds only loopback addresses. It prints "PORT <n>" once it listens (with
--port 0 the system picks a free port) and stops on SIGTERM or SIGINT.
"""

import argparse
import base64
import email.utils
import errno
import ipaddress
import json
import os
import select
import signal
import socket
import ssl
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

STALL_LIMIT_SECONDS = 120
CHUNK = 64 * 1024


class Faults:
    """The fault table, reloaded when its file changes, with per-path use counts."""

    def __init__(self, path):
        self._path = path
        self._lock = threading.Lock()
        self._mtime = None
        self._table = {}
        self._used = {}

    def take(self, request_path):
        if not self._path:
            return None
        with self._lock:
            self._reload()
            fault = self._table.get(request_path)
            if not fault:
                return None
            used = self._used.get(request_path, 0)
            times = fault.get("times")
            if times is not None and used >= int(times):
                return None
            self._used[request_path] = used + 1
            return fault

    def _reload(self):
        try:
            stat = os.stat(self._path)
        except FileNotFoundError:
            self._table, self._mtime = {}, None
            return
        stamp = (stat.st_mtime_ns, stat.st_size, stat.st_ino)
        if stamp == self._mtime:
            return
        try:
            with open(self._path, encoding="utf-8") as f:
                table = json.load(f)
        except (OSError, ValueError) as error:
            print(f"contentserver: bad fault file: {error}", file=sys.stderr, flush=True)
            return
        self._table = table if isinstance(table, dict) else {}
        self._mtime = stamp
        # A new table starts every count afresh.
        self._used = {}


class RequestLog:
    def __init__(self, path):
        self._path = path
        self._lock = threading.Lock()

    def write(self, entry):
        if not self._path:
            return
        line = json.dumps(entry, sort_keys=True)
        with self._lock, open(self._path, "a", encoding="utf-8") as f:
            f.write(line + "\n")


def parse_range(value, size):
    """Returns (start, end) inclusive, "unsatisfiable", or None to serve the whole file."""
    if not value or not value.startswith("bytes=") or "," in value:
        return None
    spec = value[len("bytes="):].strip()
    first, dash, last = spec.partition("-")
    if not dash:
        return None
    try:
        if first == "":
            count = int(last)
            if count <= 0:
                return "unsatisfiable"
            return (max(0, size - count), size - 1)
        start = int(first)
        end = int(last) if last else size - 1
    except ValueError:
        return None
    if start >= size:
        return "unsatisfiable"
    if start < 0 or end < start:
        return None
    return (start, min(end, size - 1))


def validators(full):
    """The strong ETag and the Last-Modified date of a served file."""
    stat = os.stat(full)
    etag = '"%x-%x"' % (stat.st_size, stat.st_mtime_ns)
    return etag, email.utils.formatdate(stat.st_mtime, usegmt=True)


def if_range_holds(value, etag, last_modified):
    """Whether an If-Range value still names the file (no If-Range holds)."""
    if value is None:
        return True
    value = value.strip()
    if value.startswith('"') or value.startswith("W/"):
        return value == etag
    return value == last_modified


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "contentserver"
    sys_version = ""

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)

    def do_GET(self):
        self._serve(send_body=True)

    def do_HEAD(self):
        self._serve(send_body=False)

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        if length < 0 or length > 16 * 1024 * 1024:
            self._simple(413, b"request body too large")
            return
        body = self.rfile.read(length) if length else b""
        self._serve(send_body=True, request_body=body)

    # The request, resolved to a file under the served folder, or None.
    def _resolve(self, path):
        relative = urllib.parse.unquote(path).lstrip("/")
        parts = [p for p in relative.split("/") if p not in ("", ".")]
        if any(p == ".." or "\\" in p or "\0" in p for p in parts):
            return None
        full = os.path.realpath(os.path.join(self.server.root, *parts))
        if full != self.server.root and not full.startswith(self.server.root + os.sep):
            return None
        return full if os.path.isfile(full) else None

    def _serve(self, send_body, request_body=None):
        path = urllib.parse.urlsplit(self.path).path
        fault = self.server.faults.take(path) or {}
        mode = fault.get("mode")
        entry = {
            "method": self.command,
            "path": path,
            "headers": [[k, v] for k, v in self.headers.items()],
            "fault": mode,
        }
        if request_body is not None:
            entry["body_b64"] = base64.b64encode(request_body).decode("ascii")
        self.server.log.write(entry)
        self._pad = int(fault.get("pad_headers", 0))

        if mode == "refuse":
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
            return
        if mode == "garbage":
            self.wfile.write(b"\x00\x01\x02 this is not HTTP \xff\xfe\r\n\r\n")
            self.close_connection = True
            return
        if mode == "bad-headers":
            full = self._resolve(path)
            body = open(full, "rb").read() if full else b""
            self.wfile.write(b"HTTP/1.1 200 OK\r\nthis line has no colon\r\n\x01\x02\xff: \x00\r\n"
                             b"Content-Length: " + str(len(body)).encode() + b"\r\n"
                             b"Connection: close\r\n\r\n" + body)
            self.close_connection = True
            return
        if mode == "status":
            self._simple(int(fault.get("status", 500)), fault.get("body", "fault").encode("utf-8"),
                         location=fault.get("location"))
            return

        full = self._resolve(path)
        if full is None:
            self._simple(404, b"not found")
            return
        size = os.path.getsize(full)
        if mode == "416":
            self._unsatisfiable(size)
            return

        with_validators = fault.get("validators", True) is not False
        honours_if_range = with_validators and fault.get("if_range", True) is not False
        etag, last_modified = validators(full)
        wanted = None
        if request_body is None and mode != "ignore-range":
            if not honours_if_range or if_range_holds(self.headers.get("If-Range"), etag, last_modified):
                wanted = parse_range(self.headers.get("Range"), size)
        if wanted == "unsatisfiable":
            self._unsatisfiable(size)
            return
        start, end = wanted if wanted else (0, size - 1)
        length = end - start + 1 if size else 0

        self.send_response(206 if wanted else 200)
        self.send_header("Content-Type", "application/x-amf" if request_body is not None
                         else "application/octet-stream")
        self.send_header("Accept-Ranges", "bytes")
        if with_validators:
            self.send_header("ETag", etag)
            self.send_header("Last-Modified", last_modified)
        if wanted:
            self.send_header("Content-Range", f"bytes {start}-{end}/{size}")
        if mode == "no-length":
            self.send_header("Connection", "close")
            self.close_connection = True
        else:
            self.send_header("Content-Length", str(length))
        self._end_headers()
        if not send_body:
            return
        self._send_file(full, start, length, fault)

    def _send_file(self, full, start, length, fault):
        mode = fault.get("mode")
        limit = length
        if mode in ("stall", "drop"):
            limit = min(length, int(fault.get("after", 0)))
        elif mode == "short":
            limit = max(0, length - int(fault.get("bytes", 1)))
        rate = int(fault.get("rate", 0)) if mode == "slow" else 0
        try:
            with open(full, "rb") as f:
                f.seek(start)
                left = limit
                while left > 0:
                    step = min(left, max(1, rate // 10) if rate else CHUNK)
                    data = f.read(step)
                    if not data:
                        break
                    self.wfile.write(data)
                    left -= len(data)
                    if rate:
                        self.wfile.flush()
                        time.sleep(0.1)
            if mode == "long":
                self.wfile.write(b"\0" * int(fault.get("bytes", 1)))
            self.wfile.flush()
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
            self.close_connection = True
            return
        if mode == "stall":
            self._stall()
        if mode in ("drop", "short", "long", "stall"):
            self.close_connection = True
            self._cut()

    def _stall(self):
        # Hold the connection until the client gives up or the limit passes.
        deadline = time.monotonic() + STALL_LIMIT_SECONDS
        while time.monotonic() < deadline and not self.server.stopping.is_set():
            readable, _, _ = select.select([self.connection], [], [], 0.2)
            if readable:
                try:
                    if not self.connection.recv(1):
                        return
                except (ssl.SSLWantReadError, BlockingIOError):
                    continue
                except (OSError, ssl.SSLError):
                    return

    def _cut(self):
        try:
            self.connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    def _end_headers(self):
        while self._pad > 0:
            self.send_header("X-Pad", "p" * min(self._pad, 1000))
            self._pad -= 1000
        self.end_headers()

    def _simple(self, status, body, location=None):
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        if location:
            self.send_header("Location", location)
        self._end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def _unsatisfiable(self, size):
        self.send_response(416)
        self.send_header("Content-Range", f"bytes */{size}")
        self.send_header("Content-Length", "0")
        self._end_headers()


class Server(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, address, root, context, faults, log, verbose):
        family = socket.AF_INET6 if ":" in address[0] else socket.AF_INET
        self.address_family = family
        super().__init__(address, Handler)
        self.root = os.path.realpath(root)
        self.context = context
        self.faults = faults
        self.log = log
        self.verbose = verbose
        self.stopping = threading.Event()

    # The TLS handshake runs in the request's own thread, so a client that never finishes it
    # holds up nobody else.
    def finish_request(self, request, client_address):
        request.settimeout(30)
        try:
            tls = self.context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError) as error:
            if self.verbose:
                print(f"contentserver: handshake failed: {error}", file=sys.stderr, flush=True)
            return
        try:
            super().finish_request(tls, client_address)
        finally:
            try:
                tls.close()
            except OSError:
                pass

    def handle_error(self, request, client_address):
        if self.verbose:
            super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser(description="Local HTTPS content server with fault injection")
    parser.add_argument("--root", required=True, help="folder to serve")
    parser.add_argument("--cert", required=True, help="server certificate chain (PEM)")
    parser.add_argument("--key", required=True, help="server private key (PEM)")
    parser.add_argument("--host", default="127.0.0.1", help="loopback address to bind")
    parser.add_argument("--port", type=int, default=0, help="port, 0 for any free one")
    parser.add_argument("--faults", help="JSON fault table, read again when it changes")
    parser.add_argument("--log", help="file that receives one JSON line per request")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()

    host = "127.0.0.1" if args.host == "localhost" else args.host
    if not ipaddress.ip_address(host).is_loopback:
        parser.error("the content server binds loopback addresses only")
    if not os.path.isdir(args.root):
        parser.error(f"no such folder: {args.root}")

    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.minimum_version = ssl.TLSVersion.TLSv1_2
    context.load_cert_chain(args.cert, args.key)

    try:
        server = Server((host, args.port), args.root, context, Faults(args.faults), RequestLog(args.log),
                        args.verbose)
    except OSError as error:
        # A plain sentence, not a traceback: the caller may try another port.
        if error.errno == errno.EADDRINUSE:
            print(f"contentserver: port {args.port} on {host} is in use by another program", file=sys.stderr)
            sys.exit(3)
        print(f"contentserver: cannot listen on {host} port {args.port}: {error.strerror}", file=sys.stderr)
        sys.exit(2)

    def stop(signum, frame):
        server.stopping.set()
        threading.Thread(target=server.shutdown, daemon=True).start()

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    print(f"PORT {server.server_address[1]}", flush=True)
    server.serve_forever(poll_interval=0.1)
    server.server_close()


if __name__ == "__main__":
    main()
