#!/usr/bin/python3
"""The update server's FTP site on loopback, on Debian's pyftpdlib.

Serves the folder ROOT read-only to two users: "anonymous" (any password),
who fetches the Flash resources under "update/resource/...", and the
application account (--app-login, the same word as user name and password),
who fetches the application packages under "update/ApplyTool/...". Commands
are decoded as GBK, as a Chinese Windows server would: a file whose name is
Chinese is found only when the client sends its GBK bytes.

  ftppeer.py --root ROOT [--host 127.0.0.1] [--port 0] [--port-file FILE]
             [--retr-log FILE] [--throttle BYTES_PER_SECOND] [--refuse-login]
             [--demo-lists DIR]

--port 0 takes a free port; the port in use is written to --port-file (and
printed) once the server listens. Every RETR is appended to --retr-log as
"RETR <path>" (the decoded path, UTF-8). --refuse-login answers every log-in
with 530. --demo-lists fills ROOT with the demo's site first (Flash package 1
of three files, one in a sub-folder with a Chinese name, and two application
packages) and writes their lists "Flash1.xml" and "apply.xml" into DIR, the
program folder. The server stops on SIGTERM or SIGINT.
"""

import argparse
import hashlib
import logging
import os
import signal
import sys
import warnings

warnings.filterwarnings("ignore", category=DeprecationWarning)

from pyftpdlib.handlers import asynchat  # noqa: E402
from pyftpdlib.authorizers import AuthenticationFailed, DummyAuthorizer  # noqa: E402
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler  # noqa: E402
from pyftpdlib.servers import FTPServer  # noqa: E402


class RefusingAuthorizer(DummyAuthorizer):
    def validate_authentication(self, username, password, handler):
        raise AuthenticationFailed("log-in refused by the test server")


# The demo site: (path below update/, size, fill seed). The Flash files go in
# Flash1.xml, the application packages in apply.xml.
DEMO_FLASH = [
    ("resource/flash1/intro.swf", 640 * 1024, 3),
    ("resource/flash1/画面/片头.swf", 384 * 1024, 7),
    ("resource/flash1/poster.jpg", 256 * 1024, 11),
]
# The draw video's player, under the name scripts/run gives "FLASHINFO/Name",
# with its still frame beside it, is the same file in every Flash package (the
# site holds one copy of each path); package 3 is larger, so that its download
# can be watched.
DEMO_FLASH3 = [
    ("resource/flash3/intro.swf", 6 * 1024 * 1024, 5),
    ("resource/flash3/tiger.swf", 2 * 1024 * 1024, 9),
]
DEMO_PLAYER = "resource/player.swf"
DEMO_FRAME = "resource/player.png"
# The still frame's background and ball colour.
DEMO_FRAME_COLOURS = ((0x12, 0x3f, 0x7a), (0xff, 0xc8, 0x2e))
DEMO_APPS = [
    ("release", 101, "ApplyTool/plan/PlanTool.zip", 8 * 1024 * 1024, 13),
    ("lottery", 102, "ApplyTool/data/DataTool.zip", 64 * 1024, 17),
]
DEMO_TIME = "2026-12-01 08:00:00"


def demo_bytes(size, seed):
    pattern = bytes((i * seed + seed) & 0xFF for i in range(256))
    return (pattern * (size // 256 + 1))[:size]


def still_frame():
    """A 563 x 370 PNG: a row of five draw balls."""
    import struct
    import zlib
    width, height = 563, 370
    background, ball = DEMO_FRAME_COLOURS
    rows = []
    for y in range(height):
        row = bytearray(b"\x00")
        for x in range(width):
            inside = False
            for k in range(5):
                cx, cy = 101 + k * 90, 185
                if (x - cx) ** 2 + (y - cy) ** 2 < 34 ** 2:
                    inside = True
                    break
            row += bytes(ball if inside else background)
        rows.append(bytes(row))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def put(root, relative, data):
    path = os.path.join(root, "update", *relative.split("/"))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)
    return hashlib.md5(data).hexdigest()


def write_list(path, text):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as out:
        out.write(text)
    os.replace(tmp, path)


def make_demo_site(root, lists):
    from xml.sax.saxutils import quoteattr

    frame = still_frame()
    for package, files in ((1, DEMO_FLASH), (3, DEMO_FLASH3)):
        contents = [(relative, demo_bytes(size, seed)) for relative, size, seed in files]
        contents.append((DEMO_PLAYER, demo_bytes(32 * 1024, 19)))
        contents.append((DEMO_FRAME, frame))
        entries = []
        for relative, data in contents:
            digest = put(root, relative, data)
            entries.append('  <file path=%s checksum="%s" size="%d" time="%s" version="1"/>\n'
                           % (quoteattr(relative), digest, len(data), DEMO_TIME))
        write_list(os.path.join(lists, "Flash%d.xml" % package),
                   '<?xml version="1.0" encoding="UTF-8"?>\n<list>\n' + "".join(entries) + "</list>\n")
    groups = []
    for group, file_id, relative, size, seed in DEMO_APPS:
        digest = put(root, relative, demo_bytes(size, seed))
        name = relative.rsplit("/", 1)[-1]
        groups.append('  <%s>\n    <item fileId="%d" filename=%s path=%s version="1" time="%s" '
                      'checksum="%s" size="%d"/>\n  </%s>\n'
                      % (group, file_id, quoteattr(name), quoteattr(relative[len("ApplyTool/"):]),
                         DEMO_TIME, digest, size, group))
    write_list(os.path.join(lists, "apply.xml"),
               '<?xml version="1.0" encoding="UTF-8"?>\n<apply>\n' + "".join(groups) + "</apply>\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--port-file")
    parser.add_argument("--retr-log")
    parser.add_argument("--throttle", type=int, default=0)
    parser.add_argument("--refuse-login", action="store_true")
    parser.add_argument("--app-login", default="qorvTemu")
    parser.add_argument("--demo-lists")
    args = parser.parse_args()
    if args.demo_lists:
        make_demo_site(os.path.abspath(args.root), os.path.abspath(args.demo_lists))

    # Only trouble on stderr; the fetches go to --retr-log.
    quiet = logging.StreamHandler(sys.stderr)
    quiet.setLevel(logging.WARNING)
    logging.getLogger("pyftpdlib").addHandler(quiet)
    logging.getLogger("pyftpdlib").setLevel(logging.WARNING)

    root = os.path.abspath(args.root)
    authorizer = RefusingAuthorizer() if args.refuse_login else DummyAuthorizer()
    # Read-only: change folder, list, fetch.
    authorizer.add_anonymous(root, perm="elr")
    authorizer.add_user(args.app_login, args.app_login, root, perm="elr")

    retr_log = args.retr_log

    class Handler(FTPHandler):
        # The library reads and writes UTF-8 on the control connection;
        # this server speaks GBK both ways.
        def decode(self, data):
            return data.decode("gbk", self.unicode_errors)

        def push(self, s):
            asynchat.async_chat.push(self, s.encode("gbk", "replace"))

        def ftp_RETR(self, file):
            if retr_log:
                shown = self.fs.fs2ftp(file)
                with open(retr_log, "a", encoding="utf-8", errors="replace") as log:
                    log.write("RETR %s\n" % shown)
            return FTPHandler.ftp_RETR(self, file)

    Handler.authorizer = authorizer
    Handler.banner = "ftppeer ready"
    Handler.permit_foreign_addresses = False
    Handler.passive_ports = None
    if args.throttle > 0:
        dtp = ThrottledDTPHandler
        dtp.read_limit = 0
        dtp.write_limit = args.throttle
        Handler.dtp_handler = dtp

    server = FTPServer((args.host, args.port), Handler)
    server.max_cons = 64
    port = server.socket.getsockname()[1]

    def stop(signum, frame):
        server.close_all()
        sys.exit(0)

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)

    if args.port_file:
        tmp = args.port_file + ".tmp"
        with open(tmp, "w") as out:
            out.write("%d\n" % port)
        os.replace(tmp, args.port_file)
    print("ftppeer: listening on %s:%d" % (args.host, port), flush=True)
    server.serve_forever(timeout=0.5, blocking=True, handle_exit=True)


if __name__ == "__main__":
    main()
