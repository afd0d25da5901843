#!/usr/bin/env python3
"""An FTP server on loopback for the download tests: one account over a folder; with --tls
it requires AUTH TLS on the control and the data connections under the certificate given;
writes its port to --port-file once it listens."""
import argparse, logging, os
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer

p = argparse.ArgumentParser()
p.add_argument('--port-file', required=True)
p.add_argument('--root', required=True)
p.add_argument('--user', required=True)
p.add_argument('--password', required=True)
p.add_argument('--tls', nargs=2, metavar=('CERT', 'KEY'))
a = p.parse_args()
logging.disable(logging.CRITICAL)
auth = DummyAuthorizer()
auth.add_user(a.user, a.password, a.root, perm='elr')


class EarlyTlsDTPHandler(TLS_DTPHandler):
    """curl begins a passive data connection's TLS before it sends RETR; pyftpdlib would take
    that early handshake for a connection gone and close it."""
    def readable(self):
        return True if self._ssl_accepting else super().readable()


handler = FTPHandler
if a.tls:
    handler = TLS_FTPHandler
    handler.certfile, handler.keyfile = a.tls
    handler.tls_control_required = True
    handler.tls_data_required = True
    handler.dtp_handler = EarlyTlsDTPHandler
handler.authorizer = auth
handler.permit_foreign_addresses = False
server = FTPServer(('127.0.0.1', 0), handler)
with open(a.port_file + '.tmp', 'w') as f:
    f.write(str(server.socket.getsockname()[1]))
os.rename(a.port_file + '.tmp', a.port_file)
server.serve_forever()
