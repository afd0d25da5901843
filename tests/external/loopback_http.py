#!/usr/bin/env python3
"""A small HTTP(S) server on loopback for the tests: records every request as one JSON line,
answers POSTs with a fixed text (or an error status for paths holding a given text, or the
status a file names at the moment, or never, or endlessly), and serves a file to GET (whole, or
without announcing its size, or cut short, or a byte at a time); a GET of a path ending in
".sha256" gets the file's digest file (the served file's name + ".sha256") whole, or 404 when
there is none. Writes its port to --port-file once it listens."""
import argparse, http.server, json, os, ssl, sys, threading, time

p = argparse.ArgumentParser()
p.add_argument('--port-file', required=True)
p.add_argument('--log', required=True)
p.add_argument('--answer', default='OK')
p.add_argument('--fail-path', default='')      # paths holding this text get --fail-status
p.add_argument('--fail-status', type=int, default=500)
p.add_argument('--status-file', default='')    # the status every POST gets while the file holds one
p.add_argument('--hang', action='store_true')  # never answers
p.add_argument('--drop', action='store_true')  # closes the connection without a word
p.add_argument('--flood', action='store_true') # answers 200 and sends bytes until the client leaves
p.add_argument('--tls', nargs=2, metavar=('CERT', 'KEY'))
p.add_argument('--serve', default='')          # the file a GET returns
p.add_argument('--content-type', default='application/octet-stream')
p.add_argument('--no-length', action='store_true')  # GET: no size announced, the end by closing
p.add_argument('--cut', type=int, default=-1)       # GET: the full size announced, this many bytes sent
p.add_argument('--trickle', action='store_true')    # one byte every half second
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
        self.send_body(data)
    def send_body(self, data):
        if not a.trickle:
            self.wfile.write(data)
            return
        for i in range(len(data)):
            self.wfile.write(data[i:i + 1])
            self.wfile.flush()
            time.sleep(0.5)
    def status(self):
        if a.status_file and os.path.exists(a.status_file):
            with open(a.status_file) as f:
                text = f.read().strip()
            if text:
                return int(text)
        return a.fail_status if a.fail_path and a.fail_path in self.path else 200
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get('Content-Length', 0)))
        self.record(body)
        if a.hang:
            time.sleep(3600)
        if a.drop:
            self.close_connection = True
            return
        if a.flood:
            self.send_response(200)
            self.send_header('Content-Type', 'text/plain')
            self.send_header('Connection', 'close')
            self.end_headers()
            chunk = b'x' * 65536
            try:
                while True:
                    self.wfile.write(chunk)
            except OSError:
                pass
            self.close_connection = True
            return
        status = self.status()
        self.reply(status, a.answer.encode('utf-8') if status == 200 else b'error%3A+down', 'text/plain')
    def do_GET(self):
        self.record(b'')
        if self.path.endswith('.sha256'):
            if not os.path.exists(a.serve + '.sha256'):
                self.reply(404, b'not found', 'text/plain')
                return
            with open(a.serve + '.sha256', 'rb') as f:
                self.reply(200, f.read(), 'text/plain')
            return
        with open(a.serve, 'rb') as f:
            data = f.read()
        if a.no_length:
            # As an HTTP/1.0 server: the end of the file is the end of the connection.
            self.send_response(200)
            self.send_header('Content-Type', a.content_type)
            self.send_header('Connection', 'close')
            self.end_headers()
            self.send_body(data)
            self.close_connection = True
        elif a.cut >= 0:
            self.send_response(200)
            self.send_header('Content-Type', a.content_type)
            self.send_header('Content-Length', str(len(data)))
            self.end_headers()
            self.send_body(data[:a.cut])
            self.close_connection = True
        else:
            self.reply(200, data, a.content_type)

server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
server.daemon_threads = True
if a.tls:
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(a.tls[0], a.tls[1])
    server.socket = ctx.wrap_socket(server.socket, server_side=True)
with open(a.port_file + '.tmp', 'w') as f:
    f.write(str(server.server_address[1]))
os.rename(a.port_file + '.tmp', a.port_file)
server.serve_forever()
