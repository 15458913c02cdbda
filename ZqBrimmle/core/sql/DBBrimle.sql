-- ZqBrimle's room database. The two table names are rewritten per room
-- ("ZqBrimleUserList" to "BrimleUserList_<room>", "ZqBrimleHistory" to
-- "BrimleHistory_<room>"), so every room of the user has its own pair.
CREATE TABLE IF NOT EXISTS ZqBrimleUserList(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    roomid INTEGER NOT NULL,
    zqid TEXT NOT NULL UNIQUE,
    usercard TEXT,
    roomname TEXT,
    liveness TEXT,
    role INTEGER,
    iheadpic INTEGER,
    isex INTEGER,
    modcard INTEGER,
    versions INTEGER,
    lasttime TEXT,
    iflag INTEGER,
    iflag1 TEXT
);
CREATE TABLE IF NOT EXISTS ZqBrimleHistory(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    srczqid TEXT NOT NULL,
    destzqid TEXT NOT NULL,
    time TEXT NOT NULL,
    content TEXT,
    magicfaceId TEXT,
    iPos INTEGER,
    imsgver INTEGER,
    iflag INTEGER,
    iflag1 TEXT
);
