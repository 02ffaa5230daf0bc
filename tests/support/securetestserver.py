#!/usr/bin/python3
"""Real servers for the tests of FTP over TLS and SFTP, on 127.0.0.1 only.

  --kind ftpes    vsftpd with TLS asked for after connecting (AUTH TLS)
  --kind ftps     vsftpd with TLS from the first byte (implicit)
  --kind sftp     OpenSSH's sshd with the internal SFTP server, key logins only
  --work DIR      where the server's files go (certificate, keys, settings)
  --root DIR      the folder the user logs in to
  --tls-only      (ftpes) refuse logins without TLS
  --password-login (sftp) take the user's password too, not only keys
  --host-key KIND (sftp) the kind of the server's only host key: ed25519
                  (the default), ecdsa or rsa
  --lifetime S    stop after S seconds at the latest (default 600)
  --option LINE   (sftp) add LINE to the server's configuration, as often
                  as needed
  --commands      (sftp) let the user run commands too (Git over SSH), not
                  only the SFTP server

Makes a throwaway local user with a random password, whose home is ROOT,
and a certificate or host key of its own; for sftp also the user's keys:
WORK/client_key (authorized), WORK/phrase_key (authorized, passphrase
"velmora phrase"), WORK/rsa_key (authorized, an RSA key) and
WORK/other_key (not authorized). Prints "PORT <n>",
"USER <name>" and "PASSWORD <password>", one a line, once the server
accepts connections, and serves until it gets SIGTERM, its parent (the
test) goes, or --lifetime seconds have passed; then it stops the server and
removes the user. Exits 3 with a line on stderr when it cannot
run at all here (not root, no server program).
"""

import argparse
import os
import secrets
import shutil
import signal
import socket
import subprocess
import sys
import time

SERVERS = {"ftpes": "/usr/sbin/vsftpd", "ftps": "/usr/sbin/vsftpd", "sftp": "/usr/sbin/sshd"}


def cannot_run(why):
    print("cannot run: " + why, file=sys.stderr, flush=True)
    sys.exit(3)


def free_port():
    probe = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    return port


def run(*command):
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def make_certificate(work):
    run("openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
        "-nodes", "-keyout", os.path.join(work, "key.pem"), "-out", os.path.join(work, "cert.pem"),
        "-subj", "/CN=velmora-test-server", "-days", "2")


def make_key(path, passphrase="", kind="ed25519"):
    size = {"rsa": ["-b", "2048"], "ecdsa": ["-b", "256"]}.get(kind, [])
    run("ssh-keygen", "-q", "-t", kind, *size, "-N", passphrase, "-C", "velmora-test", "-f", path)


def vsftpd_config(args, port, user):
    empty = os.path.join(args.work, "empty")
    os.makedirs(empty, exist_ok=True)
    lines = [
        "listen=YES", "listen_ipv6=NO", "listen_address=127.0.0.1", "listen_port=%d" % port,
        "background=NO", "anonymous_enable=NO", "local_enable=YES", "write_enable=YES",
        "local_umask=022", "local_root=" + args.root, "secure_chroot_dir=" + empty,
        "userlist_enable=YES", "userlist_deny=NO", "userlist_file=" + os.path.join(args.work, "users"),
        "pasv_enable=YES", "pasv_address=127.0.0.1", "seccomp_sandbox=NO",
        "xferlog_enable=NO", "dual_log_enable=NO", "pam_service_name=vsftpd",
        "ssl_enable=YES", "ssl_ciphers=HIGH",
        "rsa_cert_file=" + os.path.join(args.work, "cert.pem"),
        "rsa_private_key_file=" + os.path.join(args.work, "key.pem"),
        "force_local_data_ssl=NO",
        "force_local_logins_ssl=" + ("YES" if args.tls_only else "NO"),
        "implicit_ssl=" + ("YES" if args.kind == "ftps" else "NO"),
    ]
    with open(os.path.join(args.work, "users"), "w") as users:
        users.write(user + "\n")
    path = os.path.join(args.work, "vsftpd.conf")
    with open(path, "w") as config:
        config.write("\n".join(lines) + "\n")
    return [SERVERS[args.kind], path]


def sshd_config(args, port, user):
    keys = os.path.join(args.work, "authorized_keys")
    with open(keys, "w") as out:
        for name in ("client_key.pub", "phrase_key.pub", "rsa_key.pub"):
            with open(os.path.join(args.work, name)) as key:
                out.write(key.read())
    os.chmod(keys, 0o644)
    lines = [
        "ListenAddress 127.0.0.1:%d" % port, "HostKey " + os.path.join(args.work, "host_key"),
        "PidFile none", "UsePAM no", "StrictModes no",
        "PasswordAuthentication " + ("yes" if args.password_login else "no"),
        "KbdInteractiveAuthentication no", "PubkeyAuthentication yes", "AuthorizedKeysFile " + keys,
        "PermitRootLogin no", "AllowUsers " + user, "Subsystem sftp internal-sftp",
        "LogLevel ERROR",
    ] + ([] if args.commands else ["ForceCommand internal-sftp"]) + args.option
    path = os.path.join(args.work, "sshd_config")
    with open(path, "w") as config:
        config.write("\n".join(lines) + "\n")
    os.makedirs("/run/sshd", exist_ok=True)  # sshd's own empty folder
    return [SERVERS[args.kind], "-D", "-e", "-f", path]


def accepts(port):
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=0.5):
            return True
    except OSError:
        return False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kind", choices=sorted(SERVERS), required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--tls-only", action="store_true")
    parser.add_argument("--password-login", action="store_true")
    parser.add_argument("--commands", action="store_true")
    parser.add_argument("--host-key", choices=["ed25519", "ecdsa", "rsa"], default="ed25519")
    parser.add_argument("--lifetime", type=float, default=600)
    parser.add_argument("--option", action="append", default=[],
                        help="a line added to the server's configuration")
    args = parser.parse_args()

    if os.geteuid() != 0:
        cannot_run("the test server logs in a throwaway local user, which needs root")
    if not os.access(SERVERS[args.kind], os.X_OK):
        cannot_run(SERVERS[args.kind] + " is not installed")

    started = time.monotonic()
    user = "vlmtest" + secrets.token_hex(6)
    password = secrets.token_urlsafe(18)
    server = None

    def leave(*_):
        raise SystemExit(0)  # the clean-up below runs

    signal.signal(signal.SIGTERM, leave)
    signal.signal(signal.SIGINT, leave)
    run("useradd", "-M", "-d", args.root, "-s", "/bin/sh", user)
    try:
        subprocess.run(["chpasswd"], input=("%s:%s\n" % (user, password)).encode(), check=True)
        shutil.chown(args.root, user)
        if args.kind == "sftp":
            make_key(os.path.join(args.work, "host_key"), kind=args.host_key)
            make_key(os.path.join(args.work, "client_key"))
            make_key(os.path.join(args.work, "phrase_key"), "velmora phrase")
            make_key(os.path.join(args.work, "rsa_key"), kind="rsa")
            make_key(os.path.join(args.work, "other_key"))
        else:
            make_certificate(args.work)

        log = open(os.path.join(args.work, "server.log"), "w")
        for _ in range(5):  # another program may take the port first
            port = free_port()
            command = (sshd_config if args.kind == "sftp" else vsftpd_config)(args, port, user)
            server = subprocess.Popen(command, stdout=log, stderr=log, stdin=subprocess.DEVNULL)
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline and server.poll() is None and not accepts(port):
                time.sleep(0.05)
            if server.poll() is None and accepts(port):
                break
            server.kill()
            server.wait()
            server = None
        if server is None:
            print("the server did not come up; see " + log.name, file=sys.stderr, flush=True)
            return 1
        print("PORT %d\nUSER %s\nPASSWORD %s" % (port, user, password), flush=True)
        # A test that died without stopping its server leaves no server and
        # no user behind for long.
        parent = os.getppid()
        end = started + args.lifetime
        while server.poll() is None and os.getppid() == parent and time.monotonic() < end:
            time.sleep(0.5)
        return 0
    finally:
        signal.signal(signal.SIGTERM, signal.SIG_IGN)
        if server and server.poll() is None:
            server.kill()  # a test server has nothing to save
            server.wait()
        subprocess.run(["userdel", user], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


if __name__ == "__main__":
    sys.exit(main())
