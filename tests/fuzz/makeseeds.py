#!/usr/bin/env python3
"""Writes the seed corpora under corpus/<target>/.

The bytes are the golden messages the tests build (tests/Drovek, tests/Quillet,
tests/Olvane, tests/ZqClient/core, tests/prooutfile/golden.txt, the loopback
peers), written field by field with this script's own little-endian packing,
never from the client's headers. Run it again after changing a layout; files
it does not write (regression inputs of findings) are left alone.
"""
import os
import re
import sqlite3
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
CORPUS = os.path.join(HERE, 'corpus')


def u8(v): return struct.pack('<B', v & 0xFF)
def u16(v): return struct.pack('<H', v & 0xFFFF)
def u32(v): return struct.pack('<I', v & 0xFFFFFFFF)
def i32(v): return struct.pack('<i', v)


def text(s, width):
    b = s.encode('utf-8')[:width]
    return b + b'\0' * (width - len(b))


def tcp(payload):
    """A length-prefixed TCP frame: total length (counting itself), payload."""
    return u32(len(payload) + 4) + payload


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


def stream_seeds(target, frames):
    """One seed per frame in one piece, and all frames in 7-byte pieces."""
    for name, frame in frames:
        write(target, name, b'\0' + frame)
    write(target, 'all-in-pieces', b'\x07' + b''.join(f for _, f in frames))


OWN = '100200'


def list_body(count, entry, result=0):
    return u32(result) + text(OWN, 12) + u32(count) + entry * count


def pack_body(count, entry, position=0, result=0):
    return u32(result) + text(OWN, 12) + u32(position) + u32(count) + entry * count


# ---- Drovek: 20-byte head (0xAA, encrypt, business, command, version, client type, sequence, total).
def drovek():
    def frame(command, body, business=1):
        head = u8(0xAA) + u8(0) + u8(business) + u32(command) + u32(1) + u8(0) + u32(7) + u32(20 + len(body))
        return tcp(head + body)

    group = u32(1) + text('friends', 20)
    friend = u32(1) + u32(3) + b'\0' * 12 + u32(1) + b'\0' * 4 + text('20002', 12) + text('nick', 32) \
        + text('remark', 32) + text('signature', 128)
    room = b''.join(i32(v) for v in (5, 1005, 7, 1, 9005, 2, 2, 3, 5, 44)) + text('room', 32) \
        + text('10.0.0.5', 16) + text('intro', 256)
    server = u32(1) + text('127.0.0.1', 16) + u16(8051)
    frames = [
        ('connect-answer', frame(4097, u32(0) + b'\0' * 46)),
        ('connect-refused', frame(4097, u32(3) + b'\0' * 46)),
        ('login-answer', frame(4098, u32(0) + text(OWN, 12) + b'\0' * 317)),
        ('friend-groups', frame(4102, list_body(2, group))),
        ('friend-list', frame(4103, pack_body(2, friend))),
        ('user-rooms', frame(4104, pack_body(2, room), business=5)),
        ('server-list', frame(4105, list_body(2, server))),
        ('blocked-users', frame(4116, list_body(2, text('30003', 12)))),
        ('chosen-servers', frame(4121, list_body(2, server))),
        ('encrypted-groups', tcp(u8(0xAA) + u8(1) + u8(1) + u32(4102) + u32(1) + u8(0) + u32(7)
                                 + u32(20 + 48) + b'\x5a' * 48)),
    ]
    stream_seeds('fuzz_drovek', frames)


# ---- Quillet: 31-byte head (0xAA, business, command, encrypt, result, sequence, 0, total, version, 0).
def quillet():
    def frame(command, body, business=1, encrypt=0):
        head = u8(0xAA) + u8(business) + u32(command) + u8(encrypt) + u32(0) + u32(9) + u32(0) \
            + u32(31 + len(body)) + u32(1) + u32(0)
        return tcp(head + body)

    connect = text(OWN, 12) + u32(4) + u16(0) + u16(0) + u32(0x11223344)
    chat = text('peer01', 12) + text(OWN, 12) + text('2026-12-13 10:00:00', 20) + u32(2) + b'hi'
    generic = text(OWN, 12) + u32(0) + u32(2) + u32(2) + (text('20002', 12) + u32(1) + text('nick', 32)) * 2
    frames = [('connect-answer', frame(4098, connect)), ('chat', frame(22, chat))]
    for command in (13, 16, 21, 48, 129, 176, 4101, 4103, 4104, 4105, 4106, 4107, 4108, 4112, 4113, 4114,
                    4115, 4116, 4122, 4134, 4135, 4136, 4137, 4138, 4139, 4145, 4178, 4184, 4185, 4193,
                    4227, 4228, 4229, 4230, 4256):
        frames.append(('command-%d' % command, frame(command, generic)))
    frames.append(('encrypted-chat', frame(22, b'\x33' * 64, encrypt=1)))
    stream_seeds('fuzz_quillet', frames)


# ---- Pindrel and Sarnow: 18-byte head (enterprise, command, version, encrypt, result, sequence).
def head18(command, encrypt=0):
    return u8(0xAA) + u32(command) + u32(1) + u8(encrypt) + u32(0) + u32(5)


def pindrel():
    listed = u32(0) + text(OWN, 12) + u32(2) + u32(2) + (u32(1) + text('lottery', 32) + b'\0' * 40) * 2
    frames = [('connect-answer', tcp(head18(4098) + text(OWN, 12) + u32(0) + b'\0' * 16)),
              ('echo-answer', tcp(head18(11)))]
    for command in (5, 4099, 4100, 4102, 4103, 4104, 4105, 4106, 4108, 4109, 4112, 4114, 4115, 4117, 4176):
        frames.append(('command-%d' % command, tcp(head18(command) + listed)))
    frames.append(('encrypted', tcp(head18(4100, encrypt=1) + b'\x44' * 64)))
    stream_seeds('fuzz_pindrel', frames)


def sarnow():
    # 22-byte head: the lottery head and the total length, which counts the head.
    def frame(command, body):
        return tcp(head18(command) + u32(22 + len(body)) + body)

    connect = u32(0) + text(OWN, 12) + u32(4) + b''.join(u32(k) + u32(3) for k in range(4))
    advert = u32(0) + text(OWN, 12) + u32(8) + u32(1) + text('http://ad/x', 256)
    frames = [('connect-answer', frame(4097, connect)),
              ('connect-refused', frame(4097, u32(2) + text(OWN, 12) + u32(0))),
              ('versions', frame(4099, connect)),
              ('echo-answer', frame(4101, b'')),
              ('advert-push', frame(4356, advert))]
    stream_seeds('fuzz_sarnow', frames)


# ---- Olvane: 31-byte room head (0xAA, 0, type, byte 6, 0, sequence, 0, total, version, 0).
def olvane():
    def frame(msg_type, body, seq=0):
        return u8(0xAA) + u8(0) + u32(msg_type) + u8(0) + u32(0) + u32(seq) + u32(0) + u32(31 + len(body)) \
            + u32(1) + u32(0) + body

    room = 70123
    chat = u32(room) + u32(7) + text('300003', 12) + text('2026-12-13 10:00:00', 20) + u32(5) + b'first'
    users = u32(room) + u32(0) + u32(2) + u32(2) + (text('300003', 12) + b'\0' * 148) * 2
    generic = u32(room) + u32(0) + u32(1) + u32(1) + text('300003', 12) + b'\0' * 160
    frames = [('chat-notice', frame(50, chat)), ('user-list', frame(4098, users)),
              ('connect-answer', frame(4097, u32(room) + u32(0) + text('300003', 12)))]
    for msg_type in (4116, 4107, 4105, 4106, 4112, 4115, 4118, 4119, 4370, 49, 4113, 7, 4099, 4100, 4101,
                     4104, 4108, 4109, 4110, 4111, 4117):
        frames.append(('type-%d' % msg_type, frame(msg_type, generic)))
    for name, f in frames:
        write('fuzz_olvane', name, b'\0' + f)
    write('fuzz_olvane', 'all-in-pieces', b'\x05' + b''.join(f for _, f in frames))


# ---- The room-list link: the 23-byte wire head, then the body, each length-prefixed.
def tarnel():
    def frame(command, body, seq=0, flag=0, body_length=None):
        plain = len(body) if body_length is None else body_length
        return tcp(u8(0xAA) + u8(1) + u32(command) + u8(flag) + u32(0) + u32(seq) + u32(plain)
                   + u32(23 + len(body)) + body)

    listed = b'\x08\x00\x1a\x09list-4105'
    frames = [('connect-answer', frame(4097, b'\x08\x00', 1)),
              ('connect-refused', frame(4097, b'\x08\x09', 1)),
              ('echo-answer', frame(4176, b'')),
              ('empty-list-answer', frame(4105, b'', 2)),
              ('ciphered-answer', frame(4113, bytes(range(16)), 3, 1, 10)),
              ('unknown-answer', frame(4200, listed, 4)),
              ('long-list-answer', frame(4105, listed * 8, 5))]
    for command in (4105, 4112, 4113, 4114, 4115):
        frames.append(('list-%d' % command, frame(command, listed, command)))
    stream_seeds('fuzz_tarnel', frames)


# ---- The notification receiver: the 28-byte client head, then the body, each length-prefixed.
def client_head(msg_id, body_length, result=0, seq=0):
    return u32(seq) + u8(0xAA) + u8(0) + u8(1) + u32(msg_id) + u8(1) + u32(result) + u32(0) + u32(0) \
        + u32(body_length)


def recvnotify():
    def message(msg_id, body):
        return tcp(client_head(msg_id, len(body)) + body)

    own = '10001'
    group = u32(1) + text('friends', 20)
    friend = u32(1) + u32(3) + b'\0' * 12 + u32(1) + b'\0' * 4 + text('20002', 12) + text('nick', 32) \
        + text('remark', 32) + text('signature', 128)
    room = b''.join(i32(v) for v in (5, 1005, 7, 1, 9005, 2, 2, 3, 5, 44)) + text('room', 32) \
        + text('10.0.0.5', 16) + text('intro', 256)
    server = u32(1) + text('127.0.0.1', 16) + u16(8051)

    def lst(count, entry):
        return u32(0) + text(own, 12) + u32(count) + entry * count

    def pack(position, count, entry):
        return u32(0) + text(own, 12) + u32(position) + u32(count) + entry * count

    level = i32(1) + text('level one', 32) + b'\0' * 16
    url = u32(6) + text('http://example/trend', 256)
    messages = [
        ('relogin', message(13, text(own, 12) + u32(1))),
        ('password-changed', message(34, text(own, 12))),
        ('online-friends', message(4101, b'\0' * 12 + u32(0) + u32(0))),
        ('hobby-rooms', message(4135, b'\0' * 12 + u32(0) + u32(1) + b'\0' * 384)),
        ('urls', message(4138, b'\0' * 12 + u32(0) + u32(1) + url)),
        ('room-levels', message(4154, u32(0) + b'\0' * 16 + u32(2) + level * 2)),
        ('mid-notify', message(4155, u32(1) + i32(5) + text('a', 64) + text('b', 64) + text('c', 64))),
        ('room-role', message(4189, u32(5) + text(own, 12) + u32(2))),
        ('room-upgrade', message(4221, i32(5) + text('10.0.0.5', 16) + u32(9005) + u32(3))),
        ('friend-groups', message(4242, lst(2, group))),
        ('friend-list', message(4243, pack(2, 2, friend))),
        ('user-rooms', message(4244, pack(2, 2, room))),
        ('server-list', message(4245, lst(2, server))),
        ('blocked-users', message(4247, lst(2, text('30003', 12)))),
        ('chosen-servers', message(4248, lst(1, server))),
        ('advert-versions', message(4304, u32(0) + b'\0' * 12 + u32(4) + b''.join(u32(k) + u32(3)
                                                                             for k in range(4)))),
        ('cmd-connect', message(4354, text(own, 12) + u16(0) + u32(1700000000) + u32(0))),
        ('advert-notify', message(4563, u32(0) + b'\0' * 12 + u32(8) + u32(1) + text('http://ad/x', 256))),
    ]
    for name, m in messages:
        write('fuzz_recvnotify', name, m)
    write('fuzz_recvnotify', 'login-sequence', b''.join(m for _, m in messages[9:15]))


# ---- Window messages: a 32-bit payload length, then the 28-byte head and the body.
def winmsg():
    def message(msg_id, body, seq=0):
        payload = client_head(msg_id, len(body), seq=seq) + body
        return u32(len(payload)) + payload

    hello = message(0x10000C, u32(2) + u32(70123) + text('10001', 12))
    room = u32(70123) + text('room', 32)
    bodies = {
        0x100001: text('20002', 12),
        0x100002: text('10001', 12) + text('20002', 12),
        0x100003: text('70123', 12) + text('10001', 12) + text('20002', 12),
        0x100004: i32(70123) + b'\0' * 380,
        0x100005: text('70123', 12) + text('3', 12),
        0x100006: text('70123', 12) + text('10001', 12),
        0x100007: text('70123', 12) + text('10001', 12) + u32(1),
        0x100008: room + u32(2) + text('join us', 256) + text('20002', 12) + text('30003', 12),
        0x100009: text('20002', 12) + u32(5) + b'hello',
        0x10000A: text('70123', 12) + text('new name', 32),
        0x10000D: u32(70123) + text('/tmp/p.png', 256) + text('p.png', 64) + u32(100) + u32(0),
        0x10000F: u32(70123) + text('/tmp/p.png', 256) + text('20002', 12) + text('0' * 32, 33),
        0x100010: i32(70123) + text('20002', 12) + text('let me in', 256) + text('', 64),
        0x10001A: i32(70123) + text('notice', 256),
        0x10001B: i32(70123) + text('30003', 12),
        0x10001C: i32(70123) + i32(2),
    }
    frames = [('hello', hello)]
    for msg_id, body in sorted(bodies.items()):
        frames.append(('msg-%x' % msg_id, hello + message(msg_id, body, seq=3)))
        # Past the longest fixed layout of any message, so every handler reads its fields.
        padded = body + b'\0' * max(0, 1100 - len(body))
        frames.append(('msg-%x-padded' % msg_id, hello + message(msg_id, padded, seq=4)))
    for name, f in frames:
        write('fuzz_winmsg', name, b'\0' + f)
    write('fuzz_winmsg', 'all-in-pieces', b'\x0b' + hello + b''.join(
        message(i, b + b'\0' * max(0, 1100 - len(b))) for i, b in bodies.items()))


# ---- Room bodies: identifier, then the golden protobuf body of tests/prooutfile/golden.txt.
def roombodies():
    ids = {
        'TN_ConnectReq_PRO_MSG': [1],
        'TN_GetRoomRecommendListResp_PRO_MSG': [0x1000 + 9, 0x1000 + 11],
        'BMQ_ConnectReq_PRO_MSG': [48],
        'BMQ_SetBrimleBaseInfoReq_PRO_MSG': [51, 0x10000 + 82],
        'BMQ_CommonResp_PRO_MSG': [0x1000 + 51, 0x1000 + 60],
        'BMQ_GetOfflineMsgReq_PRO_MSG': [74],
        'BMQ_GetBrimleUserInfoReq_PRO_MSG': [78],
    }
    with open(os.path.join(ROOT, 'tests', 'prooutfile', 'golden.txt'), encoding='utf-8') as f:
        for line in f:
            parts = [p.strip() for p in line.split('|')]
            if len(parts) != 3 or parts[1] not in ids:
                continue
            body = bytes.fromhex(parts[2])
            for msg_id in ids[parts[1]]:
                name = re.sub(r'[^a-z0-9]+', '-', parts[0].lower()).strip('-')
                write('fuzz_roombodies', '%s-%d' % (name, msg_id), u32(msg_id) + body)
    # Every identifier of both servers with an empty body.
    requests = [1, 9, 10, 11, 12, 13, 15] + list(range(48, 84))
    for r in requests:
        for msg_id in (r, r + 0x1000, r + 0x10000):
            write('fuzz_roombodies', 'empty-%d' % msg_id, u32(msg_id))
    write('fuzz_roombodies', 'empty-69707', u32(69707))


# ---- INI files as the client reads them.
def ini():
    write('fuzz_ini', 'loginmsg.ini', (
        '[AUTHTCPSEVER]\nREGION=127.0.0.1\nREGION1=127.0.0.2\nPORT=8051\nIP=0\nPASSPHRASE=2718281828459045\n'
        '[LOTTERYSEVER]\nIP=127.0.0.1\nPORT=8060\nConnectTimeOut=3000\n'
        '[REGSERVER]\nRegister=http://example/User/Register\n'
        '[PHPWEB]\nModInfoUrl=http://example/mod?%1&%2&%3\n'
        '[RAISE_ROOM]\nraisRoomUrl=http://example/raise\n').encode('utf-8'))
    write('fuzz_ini', 'brimle.ini', (
        '[CREATE]\nPlanUrl=http://example/plan?@@@@\nShowPlanUrl=http://example/show?%1&%2&%3\n').encode())
    write('fuzz_ini', 'loginuser.ini', (
        '[LOGINUSER]\nUserId=10001\nFriendGroupVer=3\nFriendListVer=4\nFontStyle=\u5b8b\u4f53\nFontSize=9\n'
        'FontBold=false\nFontColor=#000000\nSaveFilePath=/tmp/recv\nIsMinTray=true\niSendMsgPattern=1\n'
        'IsDelFile=true\n').encode('utf-8'))
    write('fuzz_ini', 'quoted.ini', b'[AUTHTCPSEVER]\nREGION="a, b"\nPORT=@Variant(\\0\\0\\0\\x2\\0\\0\\x1f\\x63)\n')


# ---- Database files as the client stores them (small pages keep the seeds small).
def dbrows():
    def make(name, statements):
        folder = os.path.join(CORPUS, 'fuzz_dbrows')
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, name)
        if os.path.exists(path):
            os.remove(path)
        db = sqlite3.connect(path)
        db.execute('PRAGMA page_size=512')
        db.executescript(statements)
        db.commit()
        db.execute('VACUUM')
        db.close()

    with open(os.path.join(ROOT, 'ZqClient', 'core', 'sql', 'DBLogin.sql'), encoding='utf-8-sig') as f:
        chat = f.read()
    with open(os.path.join(ROOT, 'ZqClient', 'core', 'sql', 'DBLottery.sql'), encoding='utf-8-sig') as f:
        lottery = f.read()
    make('DBChat.db', chat + """
        INSERT INTO friendGroup(GroupId, GroupName) VALUES (1, 'friends');
        INSERT INTO friendList(zqid, alias, signature, groupid, headpic, nickname)
            VALUES ('20002', 'alias', 'sig', 1, 3, 'nick');
        INSERT INTO ChatHistory(destzqid, srczqid, time, content, imsgver, itype, istate)
            VALUES ('20002', '10001', '2026-12-13 10:00:00', 'hello', 1, 0, '0');
        INSERT INTO RoomHistory(destzqid, srczqid, time, content, imsgver, itype, istate)
            VALUES ('70123', '10001', '2026-12-13 10:00:00', 'hi room', 1, 0, '0');
        INSERT INTO Advertise(adtype, adver, adcontent, adstate, adflag) VALUES (1, 3, 'http://ad', 0, 0);
        INSERT INTO ShieldPerson(username, userid, useralias, userheadpic, usersex)
            VALUES ('u', '20002', 'a', 1, 0);
    """)
    make('DBLottery.db', lottery + """
        INSERT INTO LotteryGroup(GroupId, GroupName, ReMark) VALUES (1, 'group', '');
        INSERT INTO LotteryList(LotteryId, GroupId, LotteryName, RedBoll, BlueBoll) VALUES (1, 1, 'l', '-', '-');
        INSERT INTO LotteryClass(LotteryId, LotteryType, HotValue, LotteryName) VALUES (1, 2, 3, 'c');
        INSERT INTO LotterySet(LotteryId, LotterySound, LotteryPop) VALUES (1, 1, 0);
    """)
    columns = [('userZqId', 'TEXT NOT NULL'), ('userPhone', 'TEXT'), ('userEmail', 'TEXT'), ('userPwd', 'TEXT'),
               ('userRPwd', 'INTEGER'), ('userState', 'INTEGER'), ('autLogin', 'INTEGER'),
               ('headPic', 'INTEGER'), ('remark', 'TEXT'), ('loginTime', 'TEXT'), ('lastLoginName', 'TEXT'),
               ('userAliseName', 'TEXT')]
    create = 'CREATE TABLE IF NOT EXISTS "LoginInfo" (%s, PRIMARY KEY ("userZqId" ASC));' % ', '.join(
        '"%s" %s' % c for c in columns)
    make('data.db', create + """
        INSERT INTO LoginInfo VALUES ('10001', '', '', 'ABCDEF', 1, 1, 0, 3, '', '1', '10001', 'me');
    """)


if __name__ == '__main__':
    for make_seeds in (drovek, quillet, pindrel, sarnow, olvane, tarnel, recvnotify, winmsg, roombodies, ini, dbrows):
        make_seeds()
