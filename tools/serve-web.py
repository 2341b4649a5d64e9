#!/usr/bin/env python3
"""Serves the web page's folder and nothing else, compressed, with cache headers.

  serve-web.py SITE_DIR [--port N] [--host ADDRESS] [--quiet]

The game's files go as the Brotli copies the build made beside them (NAME.br) to a browser
that takes Brotli, else gzipped (made once per file version and kept in memory); every answer carries an ETag so a browser that has a file asks
only whether it changed; the page and its service worker are always asked for again."""
import argparse
import gzip
import http.server
import os
import posixpath
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
}
# Ogg and PNG are compressed already.
COMPRESS = {".html", ".js", ".wasm", ".data", ".webmanifest", ".svg"}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("site")
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--host", default="127.0.0.1",
                    help="address to listen on; 0.0.0.0 lets a phone on the network in")
    ap.add_argument("--quiet", action="store_true")
    args = ap.parse_args()
    site = os.path.realpath(args.site)
    packed = {}  # path -> (mtime, size, gzipped bytes)

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, fmt, *a):
            if not args.quiet:
                sys.stderr.write("%s %s\n" % (self.address_string(), fmt % a))

        def file_for(self):
            path = urllib.parse.urlsplit(self.path).path
            path = posixpath.normpath(urllib.parse.unquote(path))
            if path in ("/", "."):
                path = "/index.html"
            full = os.path.realpath(os.path.join(site, path.lstrip("/")))
            # Nothing outside the site, however the path is spelt or linked.
            if not full.startswith(site + os.sep) or not os.path.isfile(full):
                return None
            return full

        def do_HEAD(self):
            self.answer(body=False)

        def do_GET(self):
            self.answer(body=True)

        def answer(self, body):
            full = self.file_for()
            if not full:
                self.send_error(404)
                return
            st = os.stat(full)
            ext = os.path.splitext(full)[1]
            accepts = self.headers.get("Accept-Encoding", "")
            br = full + ".br"
            brotli = ("br" in accepts and os.path.isfile(br)
                      and os.stat(br).st_mtime_ns >= st.st_mtime_ns)
            gz = not brotli and ext in COMPRESS and "gzip" in accepts
            tag = '"%x-%x%s"' % (st.st_mtime_ns, st.st_size, "-br" if brotli else "-gz" if gz else "")
            if self.headers.get("If-None-Match") == tag:
                self.send_response(304)
                self.send_header("ETag", tag)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            if brotli:
                with open(br, "rb") as f:
                    data = f.read()
            elif gz:
                have = packed.get(full)
                if not have or have[0] != st.st_mtime_ns or have[1] != st.st_size:
                    with open(full, "rb") as f:
                        have = (st.st_mtime_ns, st.st_size, gzip.compress(f.read(), 9))
                    packed[full] = have
                data = have[2]
            else:
                with open(full, "rb") as f:
                    data = f.read()
            self.send_response(200)
            self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
            self.send_header("Content-Length", str(len(data)))
            self.send_header("ETag", tag)
            # Asked again each time, answered "not changed" while it has not.
            self.send_header("Cache-Control", "no-cache")
            self.send_header("X-Content-Type-Options", "nosniff")
            if ext in COMPRESS:
                self.send_header("Vary", "Accept-Encoding")
            if brotli:
                self.send_header("Content-Encoding", "br")
            elif gz:
                self.send_header("Content-Encoding", "gzip")
            self.end_headers()
            if body:
                self.wfile.write(data)

    server = http.server.ThreadingHTTPServer((args.host, args.port), Handler)
    server.daemon_threads = True
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
