#!/usr/bin/env python3
"""Serves the installable page's folder: each file's .br or .gz copy, with its
Content-Encoding, to a browser that takes it; files named after their contents are kept by
browsers for a year, everything else is asked again on every visit.

    python3 tools/site/serve.py [--host 127.0.0.1] [--port 8080] build/web/site
"""
import argparse
import email.utils
import http.server
import os
import re
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".ico": "image/x-icon",
}
HASHED = re.compile(r"\.[0-9a-f]{10}\.")
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    protocol_version = "HTTP/1.1"

    def do_HEAD(self):
        self.serve(body=False)

    def do_GET(self):
        self.serve(body=True)

    def serve(self, body):
        rel = self.path.split("?", 1)[0].split("#", 1)[0]
        rel = os.path.normpath("/" + rel.lstrip("/")).lstrip("/")
        path = os.path.join(self.root, rel)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path) or path.endswith((".br", ".gz")):
            self.send_error(404)
            return
        accepted = self.headers.get("Accept-Encoding", "")
        chosen, encoding = path, None
        for name, suffix in ENCODINGS:
            if re.search(r"(^|[\s,])" + name + r"\b", accepted) and os.path.isfile(path + suffix):
                chosen, encoding = path + suffix, name
                break
        stat = os.stat(chosen)
        modified = email.utils.formatdate(stat.st_mtime, usegmt=True)
        tag = '"%x-%x%s"' % (stat.st_mtime_ns, stat.st_size, "-" + encoding if encoding else "")
        if self.headers.get("If-None-Match") == tag:
            self.send_response(304)
            self.send_header("ETag", tag)
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type",
                         TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(stat.st_size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", modified)
        self.send_header("Cache-Control", "public, max-age=31536000, immutable"
                         if HASHED.search(os.path.basename(path)) else "no-cache")
        self.end_headers()
        if body:
            with open(chosen, "rb") as f:
                self.wfile.write(f.read())

    def log_message(self, format, *args):
        if os.environ.get("TESSIT_SERVE_LOG"):
            super().log_message(format, *args)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A browser that goes away mid-answer (a reload, a closed tab) is no fault of ours.
        if not isinstance(sys.exc_info()[1], (ConnectionError, TimeoutError)):
            super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("folder")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.folder, "index.html")):
        sys.exit("serve.py: no index.html in " + args.folder + " (run 'make web' first)")
    Handler.root = os.path.abspath(args.folder)
    server = Server((args.host, args.port), Handler)
    print("Serving %s on http://%s:%d/" % (args.folder, args.host, server.server_address[1]),
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
