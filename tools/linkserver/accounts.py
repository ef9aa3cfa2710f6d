"""Accounts of the reference server: the login commands and the account web service.

Login requests (main 100) are signed: szSign = upper-case hex MD5(szTimeStamp + salt). The web
service takes POSTs whose body is Base64 of an RSA (PKCS #1 v1.5) encrypted form and answers
with upper-case hex DES-CBC (key and IV the key text, PKCS #7) of a JSON record
{"ret_code", "ret_message", "ret_data"}. Verification codes are printed as "CODE <phone> <code>"
on stdout, where a test reads them; they live five minutes and work once.
"""
import base64
import hashlib
import http.server
import json
import secrets
import string
import sys
import threading
import time
import urllib.parse

from Cryptodome.Cipher import DES, PKCS1_v1_5
from Cryptodome.PublicKey import RSA
from Cryptodome.Util.Padding import pad

import records

# The LoginType values of the client's records.
PHONE_VERIFICATION, PHONE_PASSWORD, YOUKE = 1, 2, 4
CODE_LIFETIME = 300.0

BAD_SIGN, BAD_ACCOUNT, BAD_CODE = "签名错误", "账号或密码错误", "验证码错误"


def say(line):
    print(line, flush=True)


def md5_upper(text):
    return hashlib.md5(text.encode("utf-8")).hexdigest().upper()


class Accounts:
    """Every account the server knows, made in this run or seeded; safe across threads."""

    def __init__(self, salt, seeds=()):
        self.salt = salt
        self.lock = threading.Lock()
        self.by_id = {}
        self.by_phone = {}
        self.codes = {}  # phone -> [code, issued at, used]
        self.next_id = 100001
        for player_id, password in seeds:
            self.by_id[player_id] = dict(id=player_id, password=password, nick="玩家%d" % player_id, head="",
                                         sex=1, gold=0, channel=0, kind=PHONE_PASSWORD)

    def signed(self, stamp, sign):
        return bool(self.salt) and md5_upper(stamp + self.salt) == sign

    def _make(self, kind, head, sex, channel):
        player_id = self.next_id
        self.next_id += 1
        alphabet = string.ascii_letters + string.digits
        account = dict(id=player_id, password="".join(secrets.choice(alphabet) for _ in range(16)),
                       nick="游客%d" % player_id, head=head, sex=sex, gold=0, channel=channel, kind=kind)
        self.by_id[player_id] = account
        return account

    def issue_code(self, phone, now=None):
        code = "%06d" % secrets.randbelow(1000000)
        with self.lock:
            self.codes[phone] = [code, time.time() if now is None else now, False]
        say("CODE %s %s" % (phone, code))
        return code

    def _take_code(self, phone, code_number):
        entry = self.codes.get(phone)
        if not entry or entry[2] or time.time() - entry[1] > CODE_LIFETIME:
            return False
        if int(entry[0]) != code_number:
            return False
        entry[2] = True
        return True

    # Each login answers (sub-command, record).
    def login(self, sub, body):
        if sub == 1100:
            req = records.decode("YouKeLoginReq2", body)
            if not self.signed(req.szTimeStamp, req.szSign):
                return self.error(YOUKE, BAD_SIGN)
            with self.lock:
                a = self._make(YOUKE, req.szHeadUrl, req.nSex, req.nChannelCode)
            say("LOGIN %d guest" % a["id"])
            return 2100, self.player_return("YoukeReturn2", a)
        if sub == 1102:
            req = records.decode("MobileLoginReq2", body)
            if not self.signed(req.szTimeStamp, req.szSign):
                return self.error(PHONE_VERIFICATION, BAD_SIGN)
            with self.lock:
                if not self._take_code(req.szMobile, req.nCheckCode):
                    return self.error(PHONE_VERIFICATION, BAD_CODE)
                a = self.by_id.get(self.by_phone.get(req.szMobile))
                if a is None:
                    a = self._make(PHONE_VERIFICATION, req.szHeadUrl, req.nSex, req.nChannelCode)
                    self.by_phone[req.szMobile] = a["id"]
            say("LOGIN %d phone" % a["id"])
            return 2102, self.player_return("MobileReturn2", a)
        if sub == 1103:
            req = records.decode("UserLoginReq2", body)
            with self.lock:
                a = self.by_id.get(req.nPlayerId)
            kind = a["kind"] if a else 0
            if not self.signed(req.szTimeStamp, req.szSign):
                return self.error(kind, BAD_SIGN)
            if a is None or not secrets.compare_digest(a["password"].encode(), req.szPassWord.encode()):
                return self.error(kind, BAD_ACCOUNT)
            say("LOGIN %d account" % a["id"])
            return 2004, records.new("BackToGameReturn", nUserId=a["id"], szPassWord=a["password"],
                                     szNickName=a["nick"], szHeadUrl=a["head"], nSex=a["sex"], nGold=a["gold"],
                                     nBackToSvrType=0, nBackToSvrId=0, nLoginType=a["kind"],
                                     nChannelCode=a["channel"])
        return None

    @staticmethod
    def player_return(record, a):
        return records.new(record, nPlayerId=a["id"], szPassWord=a["password"], szNickName=a["nick"],
                           szHeadUrl=a["head"], nGold=a["gold"], nSex=a["sex"], nChannelCode=a["channel"])

    @staticmethod
    def error(kind, text):
        return 2103, records.new("CreateOrLoginErrorReturn", nLoginType=kind, sMsg=text)


class Service:
    """The account web service's keys and how it misbehaves (--http-mode)."""

    def __init__(self, accounts, rsa_pem, skey, des_key, sms_key, mode):
        self.accounts = accounts
        self.rsa = RSA.import_key(rsa_pem) if rsa_pem else None
        self.skey = skey
        self.des_key = des_key.encode("utf-8") if des_key else b""
        self.sms_key = sms_key
        self.mode = mode

    def seal(self, text):
        key = self.des_key
        return DES.new(key, DES.MODE_CBC, iv=key).encrypt(pad(text.encode("utf-8"), 8)).hex().upper()

    def reply_text(self, record):
        mode = self.mode
        if mode == "retcode3":
            record = {"ret_code": 3, "ret_message": "服务维护中"}
        if mode == "badb64":
            return "Zm9vIGJhcg==not-hex"
        if mode == "notjson":
            return self.seal("this is not json")
        if mode == "badpad":
            key = self.des_key
            plain = json.dumps(record, ensure_ascii=False).encode("utf-8")
            plain += b"\0" * (8 - len(plain) % 8)  # zeros are no PKCS #7 padding
            return DES.new(key, DES.MODE_CBC, iv=key).encrypt(plain).hex().upper()
        return self.seal(json.dumps(record, ensure_ascii=False, separators=(",", ":")))

    def open_form(self, body):
        """The form fields, in order, of an encrypted body; raises ValueError when it does not open."""
        if self.rsa is None:
            raise ValueError("no --rsa-key")
        cipher = base64.b64decode(body, validate=True)
        sentinel = object()
        plain = PKCS1_v1_5.new(self.rsa).decrypt(cipher, sentinel)
        if plain is sentinel:
            raise ValueError("the body does not decrypt with the service's key")
        return urllib.parse.parse_qsl(plain.decode("utf-8"), keep_blank_values=True, strict_parsing=True)

    def verify_code(self, body):
        fields = self.open_form(body)
        if [name for name, _ in fields] != ["time", "sign", "phone"]:
            raise ValueError("form fields %r, not time, sign, phone" % [name for name, _ in fields])
        stamp, sign, phone = (value for _, value in fields)
        if md5_upper("time=" + stamp + "&key=" + self.skey) != sign:
            return {"ret_code": 2, "ret_message": BAD_SIGN, "ret_data": {}}
        self.accounts.issue_code(phone)
        return {"ret_code": 0, "ret_message": "", "ret_data": {}}

    def sms(self, body):
        fields = dict(urllib.parse.parse_qsl(body.decode("utf-8"), keep_blank_values=True))
        if fields.get("key") != self.sms_key or not self.sms_key:
            return {"status": 1, "msg": "key refused"}
        if not fields.get("phone") or not fields.get("code"):
            return {"status": 2, "msg": "phone and code are needed"}
        say("SMS %s %s %s" % (fields["phone"], fields["code"], fields.get("template", "")))
        return {"status": 0, "msg": "ok"}


def http_handler(service):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def answer(self, status, text, kind="text/plain;charset=utf-8"):
            data = text.encode("utf-8")
            self.send_response(status)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        def do_POST(self):
            length = int(self.headers.get("Content-Length") or 0)
            if length > 1 << 16:
                self.answer(413, "too large")
                return
            body = self.rfile.read(length)
            path = urllib.parse.urlsplit(self.path).path
            if path.endswith("/sms/send"):
                self.answer(200, json.dumps(service.sms(body)), "application/json")
                return
            if not path.endswith("/getVerifyCode"):
                self.answer(404, "no such service")
                return
            if service.mode == "silent":
                time.sleep(30)
                self.close_connection = True
                return
            if service.mode == "status500":
                self.answer(500, "internal error")
                return
            try:
                record = service.verify_code(body)
            except (ValueError, UnicodeDecodeError) as e:
                print("BAD http " + str(e), file=sys.stderr, flush=True)
                self.answer(400, "the request does not open")
                return
            self.answer(200, service.reply_text(record))

    return Handler


def serve_http(service, port):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), http_handler(service))
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server
