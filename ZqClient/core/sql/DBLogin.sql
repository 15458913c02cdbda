-- Chat database of one account: history, cached contacts and rooms,
-- adverts, recent conversations, blocked users and hot keys.
-- Applied at every opening. Every table is created only when missing.

-- One-to-one chat history.
CREATE TABLE IF NOT EXISTS ChatHistory(
    id INTEGER PRIMARY KEY,
    destzqid TEXT NOT NULL,
    srczqid TEXT NOT NULL,
    time TEXT NOT NULL,
    content TEXT,
    imsgver INTEGER,
    itype INTEGER,
    istate TEXT
);

-- Room chat history, destzqid holds the room id.
CREATE TABLE IF NOT EXISTS RoomHistory(
    id INTEGER PRIMARY KEY,
    destzqid TEXT NOT NULL,
    srczqid TEXT NOT NULL,
    time TEXT NOT NULL,
    content TEXT,
    imsgver INTEGER,
    itype INTEGER,
    istate TEXT
);

-- Friend groups as the server last sent them.
CREATE TABLE IF NOT EXISTS friendGroup(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    GroupId INTEGER NOT NULL UNIQUE,
    GroupName TEXT NOT NULL
);

-- Friends as the server last sent them.
CREATE TABLE IF NOT EXISTS friendList(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    zqid TEXT NOT NULL UNIQUE,
    alias TEXT,
    signature TEXT,
    groupid INTEGER,
    headpic INTEGER,
    nickname TEXT
);

-- Rooms of the user.
CREATE TABLE IF NOT EXISTS Tarnel(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    roomid INTEGER UNIQUE,
    roomgroupid INTEGER,
    selfroler INTEGER,
    recvtype INTEGER,
    roomheadpic INTEGER,
    roomport INTEGER,
    roomip TEXT,
    roompubtalk TEXT,
    roomname TEXT
);

-- One advert per kind: 0 pop-up, 1 roll, 2 broadside, 3 title bar.
CREATE TABLE IF NOT EXISTS Advertise(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    adtype INTEGER NOT NULL UNIQUE,
    adver INTEGER,
    adcontent TEXT,
    adstate INTEGER,
    adflag INTEGER
);

-- Recent conversations, newest by time.
CREATE TABLE IF NOT EXISTS NearestSession(
    id INTEGER PRIMARY KEY,
    itype INTEGER,
    userid TEXT NOT NULL UNIQUE,
    alias TEXT NOT NULL,
    author TEXT NOT NULL,
    time TEXT,
    content TEXT,
    iheadpic INTEGER,
    iFlag INTEGER
);

-- Blocked users.
CREATE TABLE IF NOT EXISTS ShieldPerson(
    id INTEGER PRIMARY KEY,
    username TEXT,
    userid TEXT NOT NULL UNIQUE,
    useralias TEXT NOT NULL,
    userheadpic INTEGER,
    usersex INTEGER
);

-- Global hot keys.
CREATE TABLE IF NOT EXISTS HotKeySet(
    id INTEGER PRIMARY KEY,
    HotKeyNum INTEGER NOT NULL UNIQUE,
    HotKeyName TEXT,
    HotKeyValue TEXT,
    HotKeyState TEXT,
    UserSetValue TEXT,
    HotKeyRemake TEXT
);

-- Default hot keys. At every later opening the unique HotKeyNum
-- keeps them out, so the key sequences the user chose stay.
INSERT OR IGNORE INTO HotKeySet(HotKeyNum, HotKeyName, HotKeyValue, HotKeyState, UserSetValue, HotKeyRemake) VALUES(0, '提取消息', 'Ctrl+Shift+X', '', 'Ctrl+Shift+X', '');
INSERT OR IGNORE INTO HotKeySet(HotKeyNum, HotKeyName, HotKeyValue, HotKeyState, UserSetValue, HotKeyRemake) VALUES(1, '捕捉屏幕', 'Ctrl+Shift+V', '', 'Ctrl+Shift+V', '');
INSERT OR IGNORE INTO HotKeySet(HotKeyNum, HotKeyName, HotKeyValue, HotKeyState, UserSetValue, HotKeyRemake) VALUES(2, '关闭消息窗口', 'Ctrl+Shift+C', '', 'Ctrl+Shift+C', '');
-- End of the chat database schema.
