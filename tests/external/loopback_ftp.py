#!/usr/bin/env python3
"""An FTP server on loopback for the download tests: one account over a folder; writes its
port to --port-file once it listens."""
import argparse, logging, os
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

p = argparse.ArgumentParser()
p.add_argument('--port-file', required=True)
p.add_argument('--root', required=True)
p.add_argument('--user', required=True)
p.add_argument('--password', required=True)
a = p.parse_args()
logging.disable(logging.CRITICAL)
auth = DummyAuthorizer()
auth.add_user(a.user, a.password, a.root, perm='elr')
FTPHandler.authorizer = auth
FTPHandler.permit_foreign_addresses = False
server = FTPServer(('127.0.0.1', 0), FTPHandler)
with open(a.port_file + '.tmp', 'w') as f:
    f.write(str(server.socket.getsockname()[1]))
os.rename(a.port_file + '.tmp', a.port_file)
server.serve_forever()
