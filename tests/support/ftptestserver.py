#!/usr/bin/python3
"""A small FTP server for the upload tests, on 127.0.0.1 only.

Prints "PORT <n>" on its first line once it accepts connections, then serves
until it is killed.

  --root DIR --user U --password P   the account and its folder
  --fault silent                     accept connections and never answer
  --fault drop:NAME:BYTES            while receiving a file called NAME, drop
                                     the data and control connections after
                                     BYTES bytes
  --fault throttle:BYTES_PER_SECOND  receive files slowly
  --log FILE                         append a line "login" per login
"""

import argparse
import logging
import socket
import sys


def serve_silent():
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    print("PORT %d" % listener.getsockname()[1], flush=True)
    held = []
    while True:
        connection, _ = listener.accept()
        held.append(connection)  # never answered, never closed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=".")
    parser.add_argument("--user", default="user")
    parser.add_argument("--password", default="secret")
    parser.add_argument("--fault", default="")
    parser.add_argument("--log", default="")
    args = parser.parse_args()

    if args.fault == "silent":
        serve_silent()
        return

    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import DTPHandler, FTPHandler, ThrottledDTPHandler
    from pyftpdlib.servers import FTPServer

    logging.basicConfig(level=logging.ERROR)
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")

    class Handler(FTPHandler):
        def on_login(self, username):
            if args.log:
                with open(args.log, "a") as log:
                    log.write("login\n")

    Handler.authorizer = authorizer
    Handler.banner = "test server ready"

    if args.fault.startswith("drop:"):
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

        Handler.dtp_handler = SlowDTP

    server = FTPServer(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
