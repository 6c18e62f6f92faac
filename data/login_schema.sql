-- The login database "LoginDB.mdb": account-set list, installation settings,
-- window positions, operation log.
-- Column types follow the account-set template (account_schema.sql): text
-- COLLATE NOCASE, INTEGER with default 0, dates as ISO text in DATE columns,
-- AutoNumber keys INTEGER PRIMARY KEY AUTOINCREMENT.

-- One account set; Name is unique by the program's check.
CREATE TABLE Login (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Name TEXT COLLATE NOCASE,
  CoName TEXT COLLATE NOCASE,
  Path TEXT COLLATE NOCASE
);

-- Installation settings, key sName.
CREATE TABLE SystemIni (
  sName TEXT COLLATE NOCASE,
  sValue TEXT COLLATE NOCASE
);

-- Saved window positions, key Caption.
CREATE TABLE SaveForm (
  Caption TEXT COLLATE NOCASE,
  "Top" INTEGER DEFAULT 0,
  "Left" INTEGER DEFAULT 0,
  Width INTEGER DEFAULT 0,
  Height INTEGER DEFAULT 0,
  State TEXT COLLATE NOCASE,
  GridVBand INTEGER DEFAULT 0
);

-- One row per closed window.
CREATE TABLE OperateLog (
  "Date" DATE,
  PCName TEXT COLLATE NOCASE,
  Employee TEXT COLLATE NOCASE,
  Operate TEXT COLLATE NOCASE
);
