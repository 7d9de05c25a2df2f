#!/usr/bin/env python3
"""Serves the browser build's site folder as a static host should (scripts/web-serve.sh runs it,
tests/web/browser_test.py imports it).

    scripts/web_server.py SITE_FOLDER [PORT]     loopback only; port 0 picks a free one

Beyond plain static files it sends, as docs/web.md asks of any host:
- FILE.gz in place of FILE when the browser accepts gzip, with Content-Encoding: gzip and
  Vary: Accept-Encoding (web/finish_site.py writes those copies at build time);
- application/wasm for .wasm (the browser then compiles it while it arrives) and
  application/manifest+json for the web app manifest;
- Cache-Control: no-cache on every file whose name stays from build to build: the browser may
  keep a copy but asks the server whether it is still current (Last-Modified) before using it,
  so the service worker always sees the current build; the worker, not the HTTP cache, is what
  keeps the game for offline play. The content under content/HASH/ is named by its bytes and is
  sent as immutable for a year.
"""
import email.utils
import functools
import http.server
import os
import sys
import threading

TYPES = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
         ".js": "text/javascript", ".data": "application/octet-stream", ".ico": "image/x-icon"}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    quiet = False

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepts = self.headers.get("Accept-Encoding", "")
        self._encoded = "gzip" in accepts and os.path.isfile(path + ".gz")
        self._type = self.guess_type(path)
        if not self._encoded:
            return super().send_head()
        # The compressed copy, named as the file asked for.
        try:
            f = open(path + ".gz", "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        stat = os.fstat(f.fileno())
        if self._unchanged_since_asked(stat.st_mtime):
            f.close()
            self.send_response(304)
            self.end_headers()
            return None
        self.send_response(200)
        self.send_header("Content-Type", self._type)
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", self.date_time_string(stat.st_mtime))
        self.end_headers()
        return f

    def _unchanged_since_asked(self, mtime):
        asked = self.headers.get("If-Modified-Since")
        if not asked or self.headers.get("If-None-Match"):
            return False
        try:
            since = email.utils.parsedate_to_datetime(asked).timestamp()
        except (TypeError, ValueError, IndexError, OverflowError):
            return False
        return int(mtime) <= since

    def end_headers(self):
        if getattr(self, "_encoded", False):
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        # content/HASH/NAME never changes its bytes; everything else keeps its name across builds.
        immutable = self.path.split("?")[0].startswith("/content/")
        self.send_header("Cache-Control", "max-age=31536000, immutable" if immutable else "no-cache")
        super().end_headers()

    def log_message(self, *args):
        if not self.quiet:
            super().log_message(*args)


class QuietServer(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A tab closed in the middle of a download is not the server's fault.
        if not isinstance(sys.exc_info()[1], (ConnectionResetError, BrokenPipeError)):
            super().handle_error(request, client_address)


def serve(folder, port=0, quiet=True):
    """Starts a threaded server of `folder` on 127.0.0.1 in the background; returns it."""
    handler = functools.partial(type("Quiet", (SiteHandler,), {"quiet": quiet}), directory=folder)
    server = (QuietServer if quiet else http.server.ThreadingHTTPServer)(("127.0.0.1", port), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8020
    handler = functools.partial(SiteHandler, directory=folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        server.serve_forever()


if __name__ == "__main__":
    main()
