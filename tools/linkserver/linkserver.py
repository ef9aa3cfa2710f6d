#!/usr/bin/python3
"""Reference game server for the client's server link, written from the wire format alone.

Every client frame is checked: 32-bit little-endian length counting itself, DES-ECB ciphertext
(zero padded) of the Base64 text of a 32-byte header plus a protocol-buffer body. Heartbeats
(0, 0) are answered with the server time in Unix milliseconds; the login requests (100, 1100 /
1102 / 1103) are answered as accounts.py says; any other command is echoed back with its
sub-command + 1000 and the same body. --mode makes the server misbehave on purpose.

  linkserver.py --key KEY8CHAR [--port 0] [--mode normal|silent|slow|split|two|len0|len4|len2g|
                badpad|badb64|badproto|cutmid|flood] [--flood N]
                [--salt SALT] [--account ID:PASSWORD]... [--drop-after-login SECONDS]
                [--http-port 0 --rsa-key FILE.pem --skey KEY --des-key KEY8CHAR [--sms-key KEY]
                 [--http-mode normal|badb64|badpad|notjson|retcode3|silent|status500]]
  linkserver.py --decode RECORD    record bytes on stdin -> its fields as JSON on stdout
  linkserver.py --encode RECORD    fields as JSON on stdin -> the record's bytes as hex on stdout

Prints "PORT <n>" on stdout once listening, "HTTP <n>" once the account service listens, and
"CODE <phone> <code>", "SMS <phone> <code> <template>", "LOGIN <id> <kind>", "DROPPED <n>" as
they happen; one line per problem on stderr. A line "DROP" on stdin closes every client link.
"""
import argparse
import base64
import json
import socket
import socketserver
import struct
import sys
import threading
import time

from Cryptodome.Cipher import DES
from google.protobuf.message import DecodeError

import accounts
import records

ARGS = None
STATS = {"frames": 0, "bad": 0}
LOCK = threading.Lock()
ACCOUNTS = None
CLIENTS = set()
DROP_TIMER = []


def seal(block: bytes, pad: bytes = None) -> bytes:
    text = base64.b64encode(block)
    fill = (-len(text)) % 8
    if pad:
        # Padding that is not zeros, a whole block of it when the text needs none.
        text += pad * (fill or 8)
    else:
        text += b"\0" * fill
    return DES.new(ARGS.key.encode("ascii"), DES.MODE_ECB).encrypt(text)


def frame(cipher: bytes) -> bytes:
    return struct.pack("<I", len(cipher) + 4) + cipher


def server_block(main: int, sub: int, payload: bytes) -> bytes:
    return struct.pack("<ihh", 8 + len(payload), main, sub) + payload


def check_client(cipher: bytes):
    """The client's inner block, or raises ValueError naming what is wrong."""
    if len(cipher) % 8:
        raise ValueError("ciphertext of %d bytes is not whole blocks" % len(cipher))
    text = DES.new(ARGS.key.encode("ascii"), DES.MODE_ECB).decrypt(cipher).strip(b"\0")
    block = base64.b64decode(text, validate=True)
    if len(block) < 32:
        raise ValueError("inner block of %d bytes is shorter than its header" % len(block))
    total, svr_id, svr_type, player, r1, r2, inner = struct.unpack_from("<7i", block)
    main, sub = struct.unpack_from("<HH", block, 28)
    body = block[32:]
    if total != 32 + len(body) or inner != len(body) + 8 or r1 or r2:
        raise ValueError("header fields disagree: %r" % ((total, inner, r1, r2, len(body)),))
    return main, sub, body


class Handler(socketserver.BaseRequestHandler):
    def send(self, data: bytes):
        mode = ARGS.mode
        if mode == "slow":
            time.sleep(0.3)
        if mode == "split" and len(data) > 6:
            self.request.sendall(data[:5])
            time.sleep(0.05)
            self.request.sendall(data[5:])
        else:
            self.request.sendall(data)

    def reply(self, main, sub, body):
        mode = ARGS.mode
        if mode == "silent":
            return
        answer = None
        if main == 100:
            try:
                answer = ACCOUNTS.login(sub, body)
            except DecodeError as e:
                self.bad("login request (100, %d): %s" % (sub, e))
                return
        if main == 0 and sub == 0:
            block = server_block(0, 0, struct.pack("<q", int(time.time() * 1000)))
        elif answer is not None:
            reply_sub, record = answer
            payload = b"\xff\xff\xff\xff" if mode == "badproto" else record.SerializeToString()
            block = server_block(100, reply_sub, payload)
            if reply_sub != 2103:
                logged_in()
        else:
            payload = b"\xff\xff\xff\xff" if mode == "badproto" else body
            block = server_block(main, sub + 1000, payload)
        if mode == "len0":
            self.request.sendall(b"\0\0\0\0")
            return
        if mode == "len4":
            self.request.sendall(struct.pack("<I", 4) + b"\0" * 8)
            return
        if mode == "len2g":
            self.request.sendall(struct.pack("<I", 1 << 31) + b"\0" * 64)
            return
        if mode == "badpad":
            self.send(frame(seal(block, pad=b"\x07")))
            return
        if mode == "badb64":
            text = b"!!not-base64!!"
            text += b"\0" * ((-len(text)) % 8)
            self.send(frame(DES.new(ARGS.key.encode("ascii"), DES.MODE_ECB).encrypt(text)))
            return
        data = frame(seal(block))
        if mode == "cutmid":
            self.request.sendall(data[: len(data) // 2])
            self.request.shutdown(socket.SHUT_RDWR)
            raise ConnectionAbortedError
        if mode == "two":
            data += data
        if mode == "flood" and not (main == 0 and sub == 0):
            small = frame(seal(server_block(main, sub + 1000, body)))
            batch = small * 1000
            for _ in range(ARGS.flood // 1000):
                self.request.sendall(batch)
            return
        self.send(data)

    def setup(self):
        with LOCK:
            CLIENTS.add(self.request)

    def finish(self):
        with LOCK:
            CLIENTS.discard(self.request)

    def handle(self):
        buf = b""
        try:
            while True:
                chunk = self.request.recv(65536)
                if not chunk:
                    return
                buf += chunk
                while len(buf) >= 4:
                    (length,) = struct.unpack_from("<I", buf)
                    if length < 12 or length > (1 << 20):
                        self.bad("client frame length %d" % length)
                        return
                    if len(buf) < length:
                        break
                    cipher, buf = buf[4:length], buf[length:]
                    try:
                        main, sub, body = check_client(cipher)
                    except (ValueError, base64.binascii.Error) as e:
                        self.bad(str(e))
                        return
                    with LOCK:
                        STATS["frames"] += 1
                    self.reply(main, sub, body)
        except (ConnectionError, OSError):
            return

    def bad(self, why):
        with LOCK:
            STATS["bad"] += 1
        print("BAD " + why, file=sys.stderr, flush=True)


def drop_all():
    with LOCK:
        links = list(CLIENTS)
    for link in links:
        try:
            link.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
    print("DROPPED %d" % len(links), flush=True)


def logged_in():
    """--drop-after-login drops every link once, that many seconds after the first login."""
    if ARGS.drop_after_login is None:
        return
    with LOCK:
        if DROP_TIMER:
            return
        DROP_TIMER.append(threading.Timer(ARGS.drop_after_login, drop_all))
    DROP_TIMER[0].daemon = True
    DROP_TIMER[0].start()


def read_commands():
    for line in sys.stdin:
        if line.strip() == "DROP":
            drop_all()


def account_seed(text):
    player_id, sep, password = text.partition(":")
    if not sep or not player_id.isdigit():
        raise argparse.ArgumentTypeError("an account is ID:PASSWORD")
    return int(player_id), password


def convert(args):
    """--decode / --encode: one record between its bytes and its fields, for the client's tests."""
    try:
        if args.decode:
            msg = records.decode(args.decode, sys.stdin.buffer.read())
            print(json.dumps(records.to_json(msg), ensure_ascii=False), flush=True)
        else:
            msg = records.from_json(args.encode, json.loads(sys.stdin.buffer.read().decode("utf-8")))
            print(msg.SerializeToString().hex(), flush=True)
    except KeyError as e:
        print("no record %s" % e, file=sys.stderr)
        return 2
    except (DecodeError, ValueError, TypeError, AttributeError) as e:
        print("%s: %s" % (type(e).__name__, e), file=sys.stderr)
        return 1
    return 0


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    global ARGS, ACCOUNTS
    parser = argparse.ArgumentParser()
    parser.add_argument("--key")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--mode", default="normal")
    parser.add_argument("--flood", type=int, default=100000)
    parser.add_argument("--salt", default="")
    parser.add_argument("--account", type=account_seed, action="append", default=[])
    parser.add_argument("--drop-after-login", type=float)
    parser.add_argument("--http-port", type=int)
    parser.add_argument("--http-mode", default="normal",
                        choices=["normal", "badb64", "badpad", "notjson", "retcode3", "silent", "status500"])
    parser.add_argument("--rsa-key")
    parser.add_argument("--skey", default="")
    parser.add_argument("--des-key", default="")
    parser.add_argument("--sms-key", default="")
    parser.add_argument("--decode")
    parser.add_argument("--encode")
    ARGS = parser.parse_args()
    if ARGS.decode or ARGS.encode:
        sys.exit(convert(ARGS))
    if not ARGS.key or len(ARGS.key.encode("ascii")) != 8:
        parser.error("the key must be 8 ASCII characters")
    if ARGS.des_key and len(ARGS.des_key.encode("utf-8")) != 8:
        parser.error("the DES key of the account service must be 8 bytes")
    ACCOUNTS = accounts.Accounts(ARGS.salt, ARGS.account)
    with Server(("127.0.0.1", ARGS.port), Handler) as server:
        print("PORT %d" % server.server_address[1], flush=True)
        if ARGS.http_port is not None:
            pem = None
            if ARGS.rsa_key:
                with open(ARGS.rsa_key, "rb") as f:
                    pem = f.read()
            service = accounts.Service(ACCOUNTS, pem, ARGS.skey, ARGS.des_key, ARGS.sms_key, ARGS.http_mode)
            web = accounts.serve_http(service, ARGS.http_port)
            print("HTTP %d" % web.server_address[1], flush=True)
        threading.Thread(target=read_commands, daemon=True).start()
        server.serve_forever()


if __name__ == "__main__":
    main()
