#!/usr/bin/python3
"""A mail server of the tests on loopback (aiosmtpd): each message it takes is written to the
folder as N.eml (the bytes received) with N.txt beside it (sender, recipients, "tls" when the
session ran over STARTTLS, the login's user). With --tls it makes a certificate for 127.0.0.1
(cert.pem in the folder) and offers STARTTLS; --login user:password offers a login. Recipients
beginning "bad" are refused. --silent greeting|rcpt|data keeps the connections open but never
answers again after the greeting, after a RCPT TO, or after a message's end (the message is
written to the folder all the same: the server has it, the client is never told); the file
"silent" in the folder says it fell silent. Prints
"PORT n" once it listens, runs until killed.

    /usr/bin/python3 tests/support/smtp_server.py --folder /tmp/mail --port 2525 [--silent data]
"""
import argparse
import asyncio
import os
import signal
import socket
import ssl
import subprocess
import threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


class Keeper:
    def __init__(self, folder, silent):
        self.folder = folder
        self.silent = silent
        self.count = 0
        self.lock = threading.Lock()

    async def never(self):
        open(os.path.join(self.folder, "silent"), "w").close()
        await asyncio.Event().wait()   # until the client leaves and the session is cancelled

    async def handle_EHLO(self, server, session, envelope, hostname, responses):
        if self.silent == "greeting":
            await self.never()
        session.host_name = hostname
        return responses

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.silent == "rcpt":
            await self.never()
        if address.lower().startswith("bad"):
            return "550 no such user here"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        with self.lock:
            self.count += 1
            n = self.count
        base = os.path.join(self.folder, str(n))
        with open(base + ".eml.part", "wb") as f:
            f.write(envelope.original_content)
        with open(base + ".txt", "w") as f:
            f.write("from %s\n" % envelope.mail_from)
            for r in envelope.rcpt_tos:
                f.write("to %s\n" % r)
            if session.ssl is not None:
                f.write("tls\n")
            if session.auth_data is not None:
                f.write("login %s\n" % session.auth_data.login.decode())
        os.rename(base + ".eml.part", base + ".eml")
        if self.silent == "data":
            await self.never()
        return "250 queued"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--folder", required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--tls", action="store_true")
    parser.add_argument("--login")
    parser.add_argument("--silent", choices=["greeting", "rcpt", "data"])
    args = parser.parse_args()
    os.makedirs(args.folder, exist_ok=True)
    kwargs = {}
    if args.tls:
        cert, key = os.path.join(args.folder, "cert.pem"), os.path.join(args.folder, "key.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                        "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"],
                       check=True, capture_output=True)
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(cert, key)
        kwargs["tls_context"] = context
    if args.login:
        user, password = args.login.split(":", 1)

        def authenticator(server, session, envelope, mechanism, auth_data):
            ok = auth_data.login.decode() == user and auth_data.password.decode() == password
            return AuthResult(success=ok, handled=False, auth_data=auth_data)

        kwargs["authenticator"] = authenticator
        kwargs["auth_require_tls"] = args.tls
    else:
        kwargs["auth_require_tls"] = True
    port = args.port or free_port()
    controller = Controller(Keeper(args.folder, args.silent), hostname="127.0.0.1", port=port, **kwargs)
    controller.start()
    print("PORT %d" % port, flush=True)
    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *a: stop.set())
    signal.signal(signal.SIGINT, lambda *a: stop.set())
    stop.wait()
    controller.stop()


if __name__ == "__main__":
    main()
