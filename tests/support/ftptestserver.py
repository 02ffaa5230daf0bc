#!/usr/bin/python3
"""A small FTP server for the upload tests, on 127.0.0.1 only.

Prints "PORT <n>" on its first line once it accepts connections, then serves
until it is killed.

  --root DIR --user U --password P   the account and its folder
  --anonymous                        also let "anonymous" in, to the same folder
  --fault unreachable                listen, but leave every connection
                                     waiting in the kernel's queue: a client
                                     never gets past connecting
  --fault silent                     accept connections and never answer
  --fault greeting:REPLY             greet every connection with REPLY
                                     ("421 Too many users") and close it
  --fault garbage                    greet every connection with lines
                                     that are not FTP, then answer nothing
  --fault mute:COMMAND               serve normally until the client sends
                                     COMMAND (USER, PASS, MKD, QUIT, ...),
                                     then answer nothing more
  --fault mute-after:NAME            serve normally until the data of a file
                                     called NAME has arrived, then answer
                                     nothing more (not even its 226)
  --fault drop:NAME:BYTES            while receiving a file called NAME, drop
                                     the data and control connections after
                                     BYTES bytes
  --fault throttle:BYTES_PER_SECOND  receive files slowly, through a small
                                     window
  --fault answer:COMMANDS:REPLY      answer each of the COMMANDS (joined by
                                     ",") with REPLY ("452 No room") and do
                                     nothing else
  --fault no-replace                 refuse to rename onto a file that exists,
                                     as some servers do
  --log FILE                         append "login NAME" per login and
                                     "muted" when a mute fault takes hold
"""

import argparse
import logging
import os
import socket
import sys
import time


def listen(backlog):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(backlog)
    return listener


def serve_silent():
    listener = listen(16)
    print("PORT %d" % listener.getsockname()[1], flush=True)
    held = []
    while True:
        connection, _ = listener.accept()
        held.append(connection)  # never answered, never closed


def serve_greeting(reply, close):
    listener = listen(16)
    print("PORT %d" % listener.getsockname()[1], flush=True)
    held = []
    while True:
        connection, _ = listener.accept()
        connection.sendall(reply)
        if close:
            connection.close()
        else:
            held.append(connection)  # never answered again, never closed


def serve_unreachable():
    # The queue of a listener that never accepts is filled by the server's
    # own connections; later connection requests are then left unanswered.
    listener = listen(0)
    port = listener.getsockname()[1]
    fillers = []
    for _ in range(4):
        filler = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        filler.setblocking(False)
        try:
            filler.connect(("127.0.0.1", port))
        except BlockingIOError:
            pass
        fillers.append(filler)
    print("PORT %d" % port, flush=True)
    while fillers:
        time.sleep(3600)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=".")
    parser.add_argument("--user", default="user")
    parser.add_argument("--password", default="secret")
    parser.add_argument("--anonymous", action="store_true")
    parser.add_argument("--fault", default="")
    parser.add_argument("--log", default="")
    args = parser.parse_args()

    if args.fault == "silent":
        serve_silent()
        return
    if args.fault.startswith("greeting:"):
        serve_greeting(args.fault.split(":", 1)[1].encode() + b"\r\n", close=True)
        return
    if args.fault == "garbage":
        serve_greeting(b"HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n", close=False)
        return
    if args.fault == "unreachable":
        serve_unreachable()
        return

    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import DTPHandler, FTPHandler, ThrottledDTPHandler
    from pyftpdlib.servers import FTPServer

    logging.basicConfig(level=logging.ERROR)
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")
    if args.anonymous:
        import warnings
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")  # write access for anonymous is meant
            authorizer.add_anonymous(args.root, perm="elradfmwMT")

    def log(line):
        if args.log:
            with open(args.log, "a") as out:
                out.write(line + "\n")

    class Handler(FTPHandler):
        muted = False

        def on_login(self, username):
            log("login " + username)

        def mute(self):
            self.muted = True
            log("muted")

        def respond(self, resp, *rest, **options):
            if not self.muted:
                super().respond(resp, *rest, **options)

        def ftp_RNTO(self, path):
            if args.fault == "no-replace" and self._rnfr and os.path.exists(path):
                self._rnfr = None
                self.respond("550 Will not replace an existing file.")
                return None
            return super().ftp_RNTO(path)

        def pre_process_command(self, line, cmd, arg):
            if args.fault == "mute:" + cmd:
                self.mute()
            if args.fault.startswith("answer:"):
                _, commands, reply = args.fault.split(":", 2)
                if cmd in commands.split(","):
                    self.respond(reply)
                    return
            if not self.muted:
                super().pre_process_command(line, cmd, arg)

    Handler.authorizer = authorizer
    Handler.banner = "test server ready"
    Handler.auth_failed_timeout = 0  # a wrong login is answered at once

    if args.fault.startswith("mute-after:"):
        name = args.fault.split(":", 1)[1]

        class MutingDTP(DTPHandler):
            def close(self):
                # Before the data channel answers 226 for the file.
                if (self.receive and self.file_obj is not None
                        and self.file_obj.name.endswith("/" + name)):
                    self.cmd_channel.mute()
                super().close()

        Handler.dtp_handler = MutingDTP
    elif args.fault.startswith("drop:"):
        _, name, limit = args.fault.split(":", 2)
        limit = int(limit)

        class DroppingDTP(DTPHandler):
            def handle_read(self):
                super().handle_read()
                target = getattr(self.cmd_channel, "_stor_name", "")
                if target.endswith("/" + name) and self.tot_bytes_received >= limit:
                    channel = self.cmd_channel
                    self.socket.close()
                    channel.socket.close()
                    self.del_channel()
                    channel.del_channel()

            handle_read_event = handle_read  # the loop calls this name

        class DroppingHandler(Handler):
            def ftp_STOR(self, file, mode="w"):
                self._stor_name = file
                return super().ftp_STOR(file, mode)

        DroppingHandler.dtp_handler = DroppingDTP
        Handler = DroppingHandler
    elif args.fault.startswith("throttle:"):
        class SlowDTP(ThrottledDTPHandler):
            read_limit = int(args.fault.split(":", 1)[1])

            def __init__(self, sock, cmd_channel):
                # A small window, as a busy server far away gives: the
                # kernel does not take megabytes ahead of the reader.
                sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 65536)
                super().__init__(sock, cmd_channel)

        Handler.dtp_handler = SlowDTP

    server = FTPServer(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
