"""The server's own description of the link's records, and their protocol-buffer codec.

Each record is listed here from the wire format: field number, name, type. The message classes
are built from this table at start-up with the protobuf runtime (proto2 rules: every field
required except the one repeated list), so decoding insists on every required field and on
the wire type of each, as a strict server would.
"""
import base64

from google.protobuf import descriptor_pb2, descriptor_pool
from google.protobuf import message, message_factory

I32, I64, STR, BYTES = "int32", "int64", "string", "bytes"

_REQ2_USER = [(1, "nPlayerId", I64), (2, "szPassWord", STR), (3, "szTimeStamp", STR), (4, "szSign", STR),
              (5, "sIp", STR)]
_WEIXIN_REQ = [(1, "nSex", I32), (2, "nDeviceType", I32), (3, "szNickName", STR), (4, "szHeadUrl", STR),
               (5, "szOpenId", STR), (6, "szUnionId", STR), (7, "szDeviceName", STR), (8, "nDelicateId", I32),
               (9, "nChannelCode", I32), (10, "szTimeStamp", STR), (11, "szSign", STR), (12, "sUUID", STR),
               (13, "sIp", STR)]
_USER_LOGIN = [(1, "nUserId", I64), (2, "szPassWord", STR), (3, "szTimeStamp", STR), (4, "szSign", STR),
               (5, "sIp", STR)]
_PLAYER_RETURN = [(1, "nPlayerId", I64), (2, "szPassWord", STR), (3, "szNickName", STR), (4, "szHeadUrl", STR),
                  (5, "nGold", I64), (6, "nSex", I32), (7, "nChannelCode", I32)]
_USER_RETURN = [(1, "nUserId", I64), (2, "szPassWord", STR), (3, "szNickName", STR), (4, "szHeadUrl", STR),
                (5, "nGold", I64), (6, "nSex", I32), (7, "nChannelCode", I32)]

# package -> record -> fields; a field type naming another record of the package is a repeated
# list of it (the only optional field of the link).
RECORDS = {
    "Platform.Login": {
        "UserLoginReq2": _REQ2_USER,
        "MobileLoginReq2": [(1, "szMobile", STR), (2, "nCheckCode", I32), (3, "nSex", I32), (4, "nDeviceType", I32),
                            (5, "szHeadUrl", STR), (6, "szDeviceName", STR), (7, "nDelicateId", I32),
                            (8, "nChannelCode", I32), (9, "szTimeStamp", STR), (10, "szSign", STR),
                            (11, "sUUID", STR), (12, "sIp", STR)],
        "YouKeLoginReq2": [(1, "nSex", I32), (2, "nDeviceType", I32), (3, "szHeadUrl", STR), (4, "szDeviceName", STR),
                           (5, "nDelicateId", I32), (6, "nChannelCode", I32), (7, "szTimeStamp", STR),
                           (8, "szSign", STR), (9, "sUUID", STR), (10, "sIp", STR)],
        "WeiXinLoginReq2": _WEIXIN_REQ,
        "WeiXinCreateReq": _WEIXIN_REQ,
        "YouKeCreateReq": [(1, "nSex", I32), (2, "nDeviceType", I32), (3, "szNickName", STR), (4, "szHeadUrl", STR),
                           (5, "szDeviceName", STR), (6, "nDelicateId", I32), (7, "nChannelCode", I32),
                           (8, "szTimeStamp", STR), (9, "szSign", STR), (10, "sUUID", STR), (11, "sIp", STR)],
        "WeiXinLoginReq": _USER_LOGIN,
        "YoukeLoginReq": _USER_LOGIN,
        "RobertCreateReq": [(1, "nSex", I32), (2, "nDeviceType", I32), (3, "szNickName", STR), (4, "szHeadUrl", STR),
                            (5, "szDeviceName", STR)],
        "RobertLoginReq": [(1, "nUserId", I64), (2, "szPassWord", STR)],
        "RebortGetOneSvrInfoReq": [(1, "nRobertId", I32), (2, "nSvrType", I32), (3, "nSvrSubType", I32)],
        "RebortStopServiceReq": [(1, "nRobertId", I32), (2, "nSvrType", I32), (3, "nSvrId", I32)],
        "MobileReturn2": _PLAYER_RETURN,
        "YoukeReturn2": _PLAYER_RETURN,
        "WeiXinReturn": _USER_RETURN,
        "WeiXinReturn2": _USER_RETURN,
        "YoukeReturn": _USER_RETURN,
        "BackToGameReturn": [(1, "nUserId", I64), (2, "szPassWord", STR), (3, "szNickName", STR), (4, "szHeadUrl", STR),
                             (5, "nSex", I32), (6, "nGold", I64), (7, "nBackToSvrType", I32), (8, "nBackToSvrId", I32),
                             (9, "nLoginType", I32), (10, "nChannelCode", I32)],
        "RobertCreateReturn": [(1, "nUserId", I64), (2, "szPassWord", STR), (3, "szNickName", STR),
                               (4, "szHeadUrl", STR), (5, "nGold", I64)],
        "RobertLoginReturn": [(1, "nUserId", I64), (2, "szPassWord", STR), (3, "szNickName", STR),
                              (4, "szHeadUrl", STR), (5, "nGold", I64), (6, "nSex", I32)],
        "RebortGetOneSvrInfoReturn": [(1, "nSvrId", I32), (2, "nSvrType", I32)],
        "CreateOrLoginErrorReturn": [(1, "nLoginType", I32), (2, "sMsg", STR)],
    },
    "Platform.User": {
        "BankerOnListReq": [(1, "nSvrId", I32), (2, "nSvrType", I32)],
        "BankerList": [(1, "nPlayerid", I32), (2, "nGold", I64), (3, "szNickName", STR), (4, "nStatu", I32)],
        "BankerOnListReturn": [(1, "llBankOkGold", I64), (2, "nBankCycleNumber", I32), (3, "nList", "BankerList")],
        "PlayerBasinInfoUpdateReturn": [(1, "nPlayerId", I32), (2, "nCurJinBi", I64)],
        "NoticeMsg": [(1, "strMsg", STR)],
    },
    # Field number 2 is not used by the first three pairs.
    "Platform.Express": {
        "FaceReq": [(1, "nPlayerId", I32), (3, "nFaceId", I32)],
        "FaceReturn": [(1, "nPlayerId", I32), (3, "nFaceId", I32)],
        "WordsReq": [(1, "nPlayerId", I32), (3, "nWordsId", I32)],
        "WordsReturn": [(1, "nPlayerId", I32), (3, "nWordsId", I32)],
        "VoiceReq": [(1, "nPlayerId", I32), (3, "data", BYTES)],
        "VoiceReturn": [(1, "nPlayerId", I32), (3, "data", BYTES)],
        "InterActReq": [(1, "nSenderPlayerId", I32), (2, "nReceaverPlayerId", I32), (3, "nActionId", I32)],
        "InterActReturn": [(1, "nSenderPlayerId", I32), (2, "nReceaverPlayerId", I32), (3, "nActionId", I32)],
    },
}

_SCALARS = {
    I32: descriptor_pb2.FieldDescriptorProto.TYPE_INT32,
    I64: descriptor_pb2.FieldDescriptorProto.TYPE_INT64,
    STR: descriptor_pb2.FieldDescriptorProto.TYPE_STRING,
    BYTES: descriptor_pb2.FieldDescriptorProto.TYPE_BYTES,
}


def _build():
    pool = descriptor_pool.DescriptorPool()
    factory = message_factory.MessageFactory(pool)
    classes = {}
    for package, records in RECORDS.items():
        fdp = descriptor_pb2.FileDescriptorProto(name=package.replace(".", "_") + "_server.proto", package=package,
                                                 syntax="proto2")
        for record, fields in records.items():
            msg = fdp.message_type.add(name=record)
            for number, name, kind in fields:
                f = msg.field.add(name=name, number=number)
                if kind in _SCALARS:
                    f.type = _SCALARS[kind]
                    f.label = descriptor_pb2.FieldDescriptorProto.LABEL_REQUIRED
                else:
                    f.type = descriptor_pb2.FieldDescriptorProto.TYPE_MESSAGE
                    f.type_name = "." + package + "." + kind
                    f.label = descriptor_pb2.FieldDescriptorProto.LABEL_REPEATED
        pool.Add(fdp)
        for record in records:
            classes[record] = factory.GetPrototype(pool.FindMessageTypeByName(package + "." + record))
    return classes


CLASSES = _build()


def new(record, **values):
    msg = CLASSES[record]()
    for name, value in values.items():
        setattr(msg, name, value)
    return msg


def _fields(record):
    for records in RECORDS.values():
        if record in records:
            return records[record]
    raise KeyError(record)


def to_json(msg):
    """The record's fields by name, in field order; bytes as Base64, lists as lists of objects."""
    out = {}
    for number, name, kind in _fields(msg.DESCRIPTOR.name):
        value = getattr(msg, name)
        if kind == BYTES:
            out[name] = base64.b64encode(value).decode("ascii")
        elif kind in _SCALARS:
            out[name] = value
        else:
            out[name] = [to_json(item) for item in value]
    return out


def from_json(record, values):
    """A record from to_json's form; fields left out stay unset (so encoding refuses it)."""
    msg = CLASSES[record]()
    for number, name, kind in _fields(record):
        if name not in values:
            continue
        value = values[name]
        if kind == BYTES:
            setattr(msg, name, base64.b64decode(value))
        elif kind in _SCALARS:
            setattr(msg, name, value)
        else:
            for item in value:
                getattr(msg, name).add().CopyFrom(from_json(kind, item))
    return msg


def decode(record, data):
    """Raises google.protobuf.message.DecodeError on bytes that are not a whole record."""
    msg = CLASSES[record]()
    msg.ParseFromString(data)
    # The runtime reads a record with fields missing without a word; a strict server does not.
    missing = msg.FindInitializationErrors()
    if missing:
        raise message.DecodeError("%s is missing %s" % (record, ", ".join(missing)))
    return msg
