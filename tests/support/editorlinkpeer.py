#!/usr/bin/env python3
"""A peer on the professional editor's link, for the link tests.

    editorlinkpeer.py SOCKET ANSWER [UID]

Listens on the local socket SOCKET and answers each request with the line
ANSWER. With UID (run as root) it takes that user and group before it
listens, as a program of another user would. Prints "ready" once it
listens; ends after 30 idle seconds.
"""
import os
import socket
import sys

path, answer = sys.argv[1], sys.argv[2]
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(path)
if len(sys.argv) > 3:
    uid = int(sys.argv[3])
    os.setgid(uid)
    os.setuid(uid)
server.listen(4)
print("ready", flush=True)
server.settimeout(30)
while True:
    try:
        connection, _ = server.accept()
    except socket.timeout:
        break
    with connection:
        connection.settimeout(5)
        try:
            if connection.recv(256):
                connection.sendall(answer.encode() + b"\n")
        except OSError:
            pass
