-- Lottery database of one account: ticket groups, followed lotteries,
-- the catalogue of lottery kinds, per-lottery settings and web addresses.
-- Applied at every opening. Every table is created only when missing.

-- Ticket groups of the user.
CREATE TABLE IF NOT EXISTS LotteryGroup(
    Id INTEGER PRIMARY KEY,
    GroupId INTEGER NOT NULL UNIQUE, -- group id of the lottery server
    GroupName TEXT,
    ReMark TEXT
);

-- Lotteries the user follows.
CREATE TABLE IF NOT EXISTS LotteryList(
    Id INTEGER PRIMARY KEY,
    LotteryId INTEGER UNIQUE,
    GroupId INTEGER,
    LotteryName TEXT,
    RedBoll TEXT, -- numbers of the last draw, "-" until known
    BlueBoll TEXT,
    TimeIssue TEXT,
    SortId TEXT,
    ExitVideo TEXT,
    ReMark TEXT
);

-- Every lottery kind the server knows.
CREATE TABLE IF NOT EXISTS LotteryClass(
    Id INTEGER PRIMARY KEY,
    LotteryId INTEGER NOT NULL UNIQUE,
    LotteryType INTEGER,
    HotValue INTEGER, -- popularity
    LotteryName TEXT,
    LotteryQueryKey TEXT,
    LotteryPlayExplain TEXT,
    ExitVideo TEXT,
    ReMark TEXT
);

-- Sound and pop-up on a draw result, per lottery.
CREATE TABLE IF NOT EXISTS LotterySet(
    Id INTEGER PRIMARY KEY,
    LotteryId INTEGER NOT NULL UNIQUE,
    LotterySound INTEGER,
    LotteryPop INTEGER
);

-- Web addresses: 6 trend chart, 7 history numbers, 8 lottery web page.
CREATE TABLE IF NOT EXISTS ClientUrls(
    Id INTEGER PRIMARY KEY,
    UrlId INTEGER NOT NULL UNIQUE,
    UrlValue TEXT,
    UrlVersions TEXT, -- client version when the addresses were stored
    UrlFlag INTEGER,
    UrlRemark TEXT
);
-- End of the lottery database schema.
