#!/usr/bin/env python3
"""A small HTTP(S) server on loopback for the tests: records every request as one JSON line,
answers POSTs with a fixed text (or an error status for paths holding a given text, or never),
and serves a file to GET. Writes its port to --port-file once it listens."""
import argparse, http.server, json, ssl, sys, threading, time

p = argparse.ArgumentParser()
p.add_argument('--port-file', required=True)
p.add_argument('--log', required=True)
p.add_argument('--answer', default='OK')
p.add_argument('--fail-path', default='')      # paths holding this text get 500
p.add_argument('--hang', action='store_true')  # never answers
p.add_argument('--tls', nargs=2, metavar=('CERT', 'KEY'))
p.add_argument('--serve', default='')          # the file a GET returns
p.add_argument('--content-type', default='application/octet-stream')
a = p.parse_args()
lock = threading.Lock()

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'
    def log_message(self, *args): pass
    def record(self, body):
        with lock, open(a.log, 'a', encoding='utf-8') as f:
            f.write(json.dumps({'method': self.command, 'path': self.path,
                                'headers': {k.lower(): v for k, v in self.headers.items()},
                                'body': body.decode('latin-1')}) + '\n')
    def reply(self, status, data, ctype):
        self.send_response(status)
        self.send_header('Content-Type', ctype)
        self.send_header('Content-Length', str(len(data)))
        self.end_headers()
        self.wfile.write(data)
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get('Content-Length', 0)))
        self.record(body)
        if a.hang:
            time.sleep(3600)
        if a.fail_path and a.fail_path in self.path:
            self.reply(500, b'error%3A+down', 'text/plain')
        else:
            self.reply(200, a.answer.encode('utf-8'), 'text/plain')
    def do_GET(self):
        self.record(b'')
        with open(a.serve, 'rb') as f:
            self.reply(200, f.read(), a.content_type)

server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
server.daemon_threads = True
if a.tls:
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(a.tls[0], a.tls[1])
    server.socket = ctx.wrap_socket(server.socket, server_side=True)
with open(a.port_file + '.tmp', 'w') as f:
    f.write(str(server.server_address[1]))
import os; os.rename(a.port_file + '.tmp', a.port_file)
server.serve_forever()
