#!/usr/bin/env python3
"""A picture host for local runs of the game: HTTPS on the loopback address, with a certificate
made for the run, serving friends' pictures the way the social network does.

    scripts/picture_server.py --pictures DIR --work DIR

GET /<uid>/picture answers with a redirect to /pictures/<uid>.jpg, which serves DIR/<uid>.jpg.
When it listens the server prints one line, "<port> <certificate file>", and flushes it; point the
game at it with LUMIGRID_PICTURE_HOST=127.0.0.1:<port> and LUMIGRID_CA_FILE=<certificate file>.
It runs until it is killed. Needs python3 and openssl.
"""

import argparse
import http.server
import os
import re
import ssl
import subprocess
import sys


def make_certificate(work):
    key, cert = os.path.join(work, "key.pem"), os.path.join(work, "cert.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
                    "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
                    "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return key, cert


def handler_for(pictures):
    class Pictures(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            m = re.fullmatch(r"/([0-9]+)/picture", self.path)
            if m:
                self.send_response(302)
                self.send_header("Location", "/pictures/%s.jpg" % m.group(1))
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            m = re.fullmatch(r"/pictures/([0-9]+)\.jpg", self.path)
            path = os.path.join(pictures, m.group(1) + ".jpg") if m else None
            if not path or not os.path.isfile(path):
                self.send_error(404)
                return
            with open(path, "rb") as f:
                body = f.read()
            self.send_response(200)
            self.send_header("Content-Type", "image/jpeg")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass
    return Pictures


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--pictures", required=True, help="folder of <uid>.jpg files")
    ap.add_argument("--work", required=True, help="folder for the key and the certificate")
    args = ap.parse_args()
    os.makedirs(args.work, exist_ok=True)
    key, cert = make_certificate(args.work)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler_for(args.pictures))
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], cert, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
