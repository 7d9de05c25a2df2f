#!/usr/bin/env python3
"""A picture service on 127.0.0.1 for the download tests, over HTTPS with the test's certificate.

usage: picture_server.py ROOT CERT KEY [ADDRESS]

Listens on ADDRESS (127.0.0.1 by default; ::1 for IPv6), prints the port, then serves until
killed. Every request path is appended to ROOT/requests.log. What /<uid>/picture does depends on
the first digit of the uid:

  1  redirects to /pictures/<uid>.jpg, which serves ROOT/picture.jpg
  2  redirects to /pictures/<uid>.png, which serves the same bytes
  3  redirects for ever (/loop/<uid>/<n>.jpg -> /loop/<uid>/<n+1>.jpg)
  4  never answers
  5  redirects to /huge/<uid>.jpg, an endless body without a length
  6  redirects to /declared/<uid>.jpg, which announces a gigabyte
  7  redirects to plain http (http://127.0.0.1:<port>/pictures/<uid>.jpg)
  8  redirects to /missing/<uid>.jpg, which answers 404
  9  as 1, once the file ROOT/gate exists (the test decides when pictures may arrive)
  0  by the second digit, each at a ".jpg" address answering 200:
     01 an HTML page; 02 the JPEG cut in half; 03 the JPEG at /x?name=.jpg (a path without
     ".jpg"); 04 the first 100 bytes of the JPEG, then nothing (a stalled body); 05 a JPEG whose
     frame announces 60000 x 60000 pixels
"""
import http.server
import os
import socket
import ssl
import sys
import threading
import time

ROOT, CERT, KEY = sys.argv[1:4]
ADDRESS = sys.argv[4] if len(sys.argv) > 4 else "127.0.0.1"
LOG_LOCK = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    disable_nagle_algorithm = True

    def log_message(self, *args):
        pass

    def redirect(self, location):
        self.send_response(302)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def body(self, data, status=200, kind="image/jpeg"):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def picture(self):
        with open(os.path.join(ROOT, "picture.jpg"), "rb") as f:
            return f.read()

    def bomb(self):
        data = bytearray(self.picture())
        frame = data.find(b"\xff\xc0")
        data[frame + 5:frame + 9] = (60000).to_bytes(2, "big") * 2
        return bytes(data)

    def stall(self):
        data = self.picture()
        self.send_response(200)
        self.send_header("Content-Type", "image/jpeg")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data[:100])
        self.wfile.flush()
        time.sleep(3600)

    def do_GET(self):
        with LOG_LOCK, open(os.path.join(ROOT, "requests.log"), "a") as log:
            log.write(self.path + "\n")
        parts = self.path.strip("/").split("/")
        if len(parts) == 2 and parts[1] == "picture":
            self.route(parts[0])
        elif self.path.startswith("/x?"):
            self.body(self.picture())
        elif parts[0] == "html":
            self.body(b"<html><body>Session expired</body></html>", kind="text/html")
        elif parts[0] == "cut":
            self.body(self.picture()[:len(self.picture()) // 2])
        elif parts[0] == "stall":
            self.stall()
        elif parts[0] == "bomb":
            self.body(self.bomb())
        elif parts[0] == "pictures":
            self.body(self.picture())
        elif parts[0] == "loop":
            self.redirect("/loop/%s/%d.jpg" % (parts[1], int(parts[2].split(".")[0]) + 1))
        elif parts[0] == "huge":
            self.send_response(200)
            self.send_header("Content-Type", "image/jpeg")
            self.send_header("Connection", "close")
            self.end_headers()
            chunk = b"\xff" * 65536
            try:
                while True:
                    self.wfile.write(chunk)
            except OSError:
                pass
            self.close_connection = True
        elif parts[0] == "declared":
            self.send_response(200)
            self.send_header("Content-Type", "image/jpeg")
            self.send_header("Content-Length", str(1 << 30))
            self.end_headers()
            try:
                self.wfile.write(b"\xff" * 65536)
            except OSError:
                pass
            self.close_connection = True
        else:
            self.body(b"not here", status=404, kind="text/plain")

    def route(self, uid):
        first = uid[:1]
        odd = {"01": "/html/%s.jpg", "02": "/cut/%s.jpg", "03": "/x?name=.jpg",
               "04": "/stall/%s.jpg", "05": "/bomb/%s.jpg"}
        if uid[:2] in odd:
            target = odd[uid[:2]]
            self.redirect(target % uid if "%s" in target else target)
        elif first == "1":
            self.redirect("/pictures/%s.jpg" % uid)
        elif first == "2":
            self.redirect("/pictures/%s.png" % uid)
        elif first == "3":
            self.redirect("/loop/%s/0.jpg" % uid)
        elif first == "4":
            time.sleep(3600)
        elif first == "5":
            self.redirect("/huge/%s.jpg" % uid)
        elif first == "6":
            self.redirect("/declared/%s.jpg" % uid)
        elif first == "7":
            self.redirect("http://127.0.0.1:%d/pictures/%s.jpg" % (self.server.server_port, uid))
        elif first == "9":
            for _ in range(3000):
                if os.path.exists(os.path.join(ROOT, "gate")):
                    break
                time.sleep(0.01)
            self.redirect("/pictures/%s.jpg" % uid)
        else:
            self.redirect("/missing/%s.jpg" % uid)


class Server(http.server.ThreadingHTTPServer):
    address_family = socket.AF_INET6 if ":" in ADDRESS else socket.AF_INET


server = Server((ADDRESS, 0), Handler)
server.daemon_threads = True
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(CERT, KEY)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_port, flush=True)
server.serve_forever()
