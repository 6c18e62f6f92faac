-- The account-set template "MainDB.mdb": every account set (".RDB") is a copy of it.
--
-- Column types. The declared type names the Jet kind of the column (the data
-- sets read it to give each field its kind); the words are chosen so that
-- SQLite's affinity rules (a type containing INT -> INTEGER; CHAR, CLOB,
-- TEXT -> TEXT; REAL, FLOA, DOUB -> REAL; anything else NUMERIC) store the
-- values the way the program reads them:
--   TEXT COLLATE NOCASE     Jet Text/Memo; compared without case as Jet does.
--   INTEGER, SMALLINT       Jet Long / Integer (integer affinity).
--   DOUBLE                  Jet Number (Double) (real affinity).
--   MONEY REAL              Jet Currency. "REAL" keeps real affinity, so a
--                           sum or a quotient of money never turns into
--                           integer arithmetic.
--   YESNO INTEGER           Jet Yes/No: 0 or 1, never NULL.
--   DATE                    Jet Date/Time, stored as ISO text 'YYYY-MM-DD'
--                           or 'YYYY-MM-DD HH:MM:SS'.
--   DECIMAL(19,4)           Jet Decimal (the voucher amounts).
-- AutoNumber keys are INTEGER PRIMARY KEY AUTOINCREMENT (an ID is never
-- reused); every numeric column defaults to 0, except the stock rows' Price:
-- under moving average a row made by posting has no price of its own; and the
-- stock rows a posted bill moved (StockID, StockID2, StockRows): NULL where none
-- is kept.
-- Names that are SQL words are quoted.

-- Administration and settings ------------------------------------------------

-- Employees; also the operators (Admin 1 = administrator, Password scrambled).
CREATE TABLE Employe (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  TreeParent INTEGER DEFAULT 0,
  UserCode TEXT COLLATE NOCASE,
  Name TEXT COLLATE NOCASE,
  PinYin TEXT COLLATE NOCASE,
  Dept TEXT COLLATE NOCASE,
  Learning TEXT COLLATE NOCASE,
  Sort TEXT COLLATE NOCASE,
  ComeDate DATE,
  DutyDate DATE,
  Sex TEXT COLLATE NOCASE,
  ID_Card TEXT COLLATE NOCASE,
  Place TEXT COLLATE NOCASE,
  Phone TEXT COLLATE NOCASE,
  PhoneMove TEXT COLLATE NOCASE,
  PhoneCall TEXT COLLATE NOCASE,
  PhoneFax TEXT COLLATE NOCASE,
  PostalCode TEXT COLLATE NOCASE,
  Address TEXT COLLATE NOCASE,
  EMail TEXT COLLATE NOCASE,
  Business TEXT COLLATE NOCASE,
  Memo TEXT COLLATE NOCASE,
  Wage DOUBLE DEFAULT 0,
  Quit YESNO INTEGER NOT NULL DEFAULT 0,
  "Admin" INTEGER DEFAULT 0,
  "Password" TEXT COLLATE NOCASE,
  SeedCount INTEGER DEFAULT 0
);

-- An operator's rights: up to 255 "0"/"1" characters.
CREATE TABLE UserLimit (
  UserID INTEGER DEFAULT 0,
  LimitStr TEXT COLLATE NOCASE
);

-- The company (first row).
CREATE TABLE CoAccountInfo (
  Name TEXT COLLATE NOCASE,
  Phone TEXT COLLATE NOCASE,
  LinkMan TEXT COLLATE NOCASE,
  PostalCode TEXT COLLATE NOCASE,
  PhoneFax TEXT COLLATE NOCASE,
  Address TEXT COLLATE NOCASE,
  Memo TEXT COLLATE NOCASE,
  Banking TEXT COLLATE NOCASE,
  Accounts TEXT COLLATE NOCASE,
  EMail TEXT COLLATE NOCASE,
  WWW TEXT COLLATE NOCASE
);

-- Business settings, key sName.
CREATE TABLE SystemIni (
  sName TEXT COLLATE NOCASE,
  sValue TEXT COLLATE NOCASE
);

-- Saved DIY reports.
CREATE TABLE SQLExecute (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Name TEXT COLLATE NOCASE,
  TopField TEXT COLLATE NOCASE,
  SumField TEXT COLLATE NOCASE,
  SQLText TEXT COLLATE NOCASE
);

-- Last bill-number counter handed out per bill mode.
CREATE TABLE SysDef (
  "Mode" INTEGER DEFAULT 0,
  "Number" INTEGER DEFAULT 0
);

-- Line-grid columns of a bill kind (UserID is the column order).
CREATE TABLE BillSetup (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  "Mode" INTEGER DEFAULT 0,
  UserID INTEGER DEFAULT 0,
  BillName TEXT COLLATE NOCASE,
  Field TEXT COLLATE NOCASE,
  TopName TEXT COLLATE NOCASE,
  CustomName TEXT COLLATE NOCASE,
  Width INTEGER DEFAULT 0,
  "Display" YESNO INTEGER NOT NULL DEFAULT 0,
  "Read" YESNO INTEGER NOT NULL DEFAULT 0,
  Nodisplay YESNO INTEGER NOT NULL DEFAULT 0,
  SysRead YESNO INTEGER NOT NULL DEFAULT 0
);

-- List-grid column layouts, key (Caption, FieldName).
CREATE TABLE ColSetup (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Caption TEXT COLLATE NOCASE,
  FieldName TEXT COLLATE NOCASE,
  SysName TEXT COLLATE NOCASE,
  UserName TEXT COLLATE NOCASE,
  Width INTEGER DEFAULT 0,
  Visible INTEGER DEFAULT 0,
  ColOrder INTEGER DEFAULT 0
);

-- Chart of a report, one row per report code.
CREATE TABLE ChartSetup (
  BillMode INTEGER DEFAULT 0,
  ChartType INTEGER DEFAULT 0,
  ChartField1 TEXT COLLATE NOCASE,
  ChartField2 TEXT COLLATE NOCASE
);

-- Master data ------------------------------------------------------------------

-- Simple master data of kind Mode, referenced by Name1.
CREATE TABLE BaseInfo (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  TreeID INTEGER DEFAULT 0,
  TreeParent INTEGER DEFAULT 0,
  Name1 TEXT(100) COLLATE NOCASE,
  Name2 TEXT(100) COLLATE NOCASE,
  Name3 TEXT(100) COLLATE NOCASE,
  "Mode" SMALLINT DEFAULT 0
);

-- Customers (Mode 41) and suppliers (Mode 42).
CREATE TABLE Unit (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  TreeParent INTEGER DEFAULT 0,
  "Mode" INTEGER DEFAULT 0,
  UserCode TEXT COLLATE NOCASE,
  Name TEXT COLLATE NOCASE,
  ShortName TEXT COLLATE NOCASE,
  PinYin TEXT COLLATE NOCASE,
  AreaName TEXT COLLATE NOCASE,
  LinkMan TEXT COLLATE NOCASE,
  Phone TEXT COLLATE NOCASE,
  PhoneMove TEXT COLLATE NOCASE,
  PhoneFax TEXT COLLATE NOCASE,
  PhoneCall TEXT COLLATE NOCASE,
  PostalCode TEXT COLLATE NOCASE,
  Address TEXT COLLATE NOCASE,
  Memo TEXT COLLATE NOCASE,
  Banking TEXT COLLATE NOCASE,
  Accounts TEXT COLLATE NOCASE,
  Credit TEXT COLLATE NOCASE,
  WWW TEXT COLLATE NOCASE,
  EMail TEXT COLLATE NOCASE,
  Receive MONEY REAL DEFAULT 0,
  Payable MONEY REAL DEFAULT 0,
  SeedCount INTEGER DEFAULT 0
);

-- Goods.
CREATE TABLE Ware (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  TreeParent INTEGER DEFAULT 0,
  UserCode TEXT COLLATE NOCASE,
  Name TEXT COLLATE NOCASE,
  ShortName TEXT COLLATE NOCASE,
  PinYin TEXT COLLATE NOCASE,
  Model TEXT COLLATE NOCASE,
  Spec TEXT COLLATE NOCASE,
  Area TEXT COLLATE NOCASE,
  "Type" TEXT COLLATE NOCASE,
  Unit TEXT COLLATE NOCASE,
  Unit2 TEXT COLLATE NOCASE,
  Sort TEXT COLLATE NOCASE,
  BarCode TEXT COLLATE NOCASE,
  Memo TEXT COLLATE NOCASE,
  Scale DOUBLE DEFAULT 0,
  Pos_Price DOUBLE DEFAULT 0,
  Pos_Purch DOUBLE DEFAULT 0,
  ConstPrice DOUBLE DEFAULT 0,
  Price1 DOUBLE DEFAULT 0,
  Price2 DOUBLE DEFAULT 0,
  Price3 DOUBLE DEFAULT 0,
  Price4 DOUBLE DEFAULT 0,
  Up_Limit DOUBLE DEFAULT 0,
  Down_Limit DOUBLE DEFAULT 0,
  "Use" YESNO INTEGER NOT NULL DEFAULT 0,
  "Mode" INTEGER DEFAULT 0,
  SeedCount INTEGER DEFAULT 0
);

-- Warehouses.
CREATE TABLE Depot (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  TreeParent INTEGER DEFAULT 0,
  UserCode TEXT COLLATE NOCASE,
  Name TEXT COLLATE NOCASE,
  PinYin TEXT COLLATE NOCASE,
  Address TEXT COLLATE NOCASE,
  "Explain" TEXT COLLATE NOCASE,
  Memo TEXT COLLATE NOCASE,
  SeedCount INTEGER DEFAULT 0
);

-- Accounting subjects.
CREATE TABLE Subject (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  TreeParent INTEGER DEFAULT 0,
  UserCode TEXT COLLATE NOCASE,
  Name TEXT COLLATE NOCASE,
  ShortName TEXT COLLATE NOCASE,
  PinYin TEXT COLLATE NOCASE,
  Memo TEXT COLLATE NOCASE,
  Direction TEXT COLLATE NOCASE,
  "Currency" INTEGER DEFAULT 0,
  CurrencyName TEXT COLLATE NOCASE,
  CashFlow TEXT COLLATE NOCASE,
  ClassID INTEGER DEFAULT 0,
  RootID INTEGER DEFAULT 0,
  SeedCount INTEGER DEFAULT 0
);

-- Wage items; an item's values are column A + Order of WageTable.
CREATE TABLE WageItem (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Name TEXT COLLATE NOCASE,
  "Type" TEXT COLLATE NOCASE,
  "state" TEXT COLLATE NOCASE,
  CanExp TEXT COLLATE NOCASE,
  Expression TEXT COLLATE NOCASE,
  Memo TEXT COLLATE NOCASE,
  "Order" INTEGER DEFAULT 0
);

-- Piece-work processes.
CREATE TABLE WageOrder (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  WageOrder TEXT COLLATE NOCASE,
  WageKind TEXT COLLATE NOCASE,
  WagePrice MONEY REAL DEFAULT 0,
  Memo TEXT COLLATE NOCASE
);

-- Fixed-asset cards ("Delete" is set once the asset is decreased).
CREATE TABLE FixedAssets (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  TreeParent INTEGER DEFAULT 0,
  UserCode TEXT COLLATE NOCASE,
  Name TEXT COLLATE NOCASE,
  Sort TEXT COLLATE NOCASE,
  Spec TEXT COLLATE NOCASE,
  Dept TEXT COLLATE NOCASE,
  AddMode TEXT COLLATE NOCASE,
  UseStatus TEXT COLLATE NOCASE,
  Address TEXT COLLATE NOCASE,
  Unit TEXT COLLATE NOCASE,
  Subject TEXT COLLATE NOCASE,
  AbateMode TEXT COLLATE NOCASE,
  InDate DATE,
  BornValue DOUBLE DEFAULT 0,
  AllAbate DOUBLE DEFAULT 0,
  NetValue DOUBLE DEFAULT 0,
  FutuPvalue DOUBLE DEFAULT 0,
  FutuValue DOUBLE DEFAULT 0,
  UseMonth DOUBLE DEFAULT 0,
  CountMonth DOUBLE DEFAULT 0,
  MAbateMod DOUBLE DEFAULT 0,
  MAbateValue DOUBLE DEFAULT 0,
  SubjectID INTEGER DEFAULT 0,
  "Period" INTEGER DEFAULT 0,
  "Delete" YESNO INTEGER NOT NULL DEFAULT 0
);

-- Equipment of a fixed-asset card.
CREATE TABLE FixedAssetsPlus (
  FixedID INTEGER DEFAULT 0,
  Name TEXT COLLATE NOCASE,
  Spec TEXT COLLATE NOCASE,
  Unit TEXT COLLATE NOCASE,
  Memo TEXT COLLATE NOCASE,
  "number" DOUBLE DEFAULT 0,
  "Money" DOUBLE DEFAULT 0,
  UseDate DATE
);

-- Disposals of fixed assets.
CREATE TABLE FixedAssetsDec (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  TreeParent INTEGER DEFAULT 0,
  FixedID INTEGER DEFAULT 0,
  FixedCode TEXT COLLATE NOCASE,
  FixedName TEXT COLLATE NOCASE,
  DecMode TEXT COLLATE NOCASE,
  Why TEXT COLLATE NOCASE,
  DecDate DATE,
  Income DOUBLE DEFAULT 0,
  Outlay DOUBLE DEFAULT 0
);

-- Depreciation of an asset in a period.
CREATE TABLE FixedDepreciate (
  FixID INTEGER DEFAULT 0,
  "Period" INTEGER DEFAULT 0,
  MAbateMod DOUBLE DEFAULT 0,
  MAbateValue DOUBLE DEFAULT 0
);

-- Workload of an asset.
CREATE TABLE FixedWork (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  FixID INTEGER DEFAULT 0,
  "Work" DOUBLE DEFAULT 0
);

-- Wages of an employee; A0 to A30 are the wage items' values.
CREATE TABLE WageTable (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  EmployeID INTEGER DEFAULT 0,
  "Period" INTEGER DEFAULT 0,
  Signature TEXT COLLATE NOCASE,
  Memo TEXT COLLATE NOCASE,
  A0 DOUBLE DEFAULT 0, A1 DOUBLE DEFAULT 0, A2 DOUBLE DEFAULT 0, A3 DOUBLE DEFAULT 0,
  A4 DOUBLE DEFAULT 0, A5 DOUBLE DEFAULT 0, A6 DOUBLE DEFAULT 0, A7 DOUBLE DEFAULT 0,
  A8 DOUBLE DEFAULT 0, A9 DOUBLE DEFAULT 0, A10 DOUBLE DEFAULT 0, A11 DOUBLE DEFAULT 0,
  A12 DOUBLE DEFAULT 0, A13 DOUBLE DEFAULT 0, A14 DOUBLE DEFAULT 0, A15 DOUBLE DEFAULT 0,
  A16 DOUBLE DEFAULT 0, A17 DOUBLE DEFAULT 0, A18 DOUBLE DEFAULT 0, A19 DOUBLE DEFAULT 0,
  A20 DOUBLE DEFAULT 0, A21 DOUBLE DEFAULT 0, A22 DOUBLE DEFAULT 0, A23 DOUBLE DEFAULT 0,
  A24 DOUBLE DEFAULT 0, A25 DOUBLE DEFAULT 0, A26 DOUBLE DEFAULT 0, A27 DOUBLE DEFAULT 0,
  A28 DOUBLE DEFAULT 0, A29 DOUBLE DEFAULT 0, A30 DOUBLE DEFAULT 0
);

-- Stock and balances -----------------------------------------------------------

-- Stock of a ware in a warehouse (per batch "Order" when batches are used).
CREATE TABLE WareStock (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  WareID INTEGER DEFAULT 0,
  DepotID INTEGER DEFAULT 0,
  "Number" DOUBLE DEFAULT 0,
  Price DOUBLE,
  Total DOUBLE DEFAULT 0,
  "Order" INTEGER DEFAULT 0,
  "Initial" INTEGER DEFAULT 0
);

CREATE INDEX WareStock_WareID ON WareStock (WareID, DepotID);

-- Opening stock, as WareStock.
CREATE TABLE WareStock0 (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  WareID INTEGER DEFAULT 0,
  DepotID INTEGER DEFAULT 0,
  "Number" DOUBLE DEFAULT 0,
  Price DOUBLE,
  Total DOUBLE DEFAULT 0,
  "Order" INTEGER DEFAULT 0,
  "Initial" INTEGER DEFAULT 0
);

-- Stock-count book, as WareStock.
CREATE TABLE CheckWareStock (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  WareID INTEGER DEFAULT 0,
  DepotID INTEGER DEFAULT 0,
  "Number" DOUBLE DEFAULT 0,
  Price DOUBLE,
  Total DOUBLE DEFAULT 0,
  "Order" INTEGER DEFAULT 0,
  "Initial" INTEGER DEFAULT 0
);

-- Billed and settled sums of a customer or supplier in a period.
CREATE TABLE UnitMoney (
  UnitID INTEGER DEFAULT 0,
  "Period" INTEGER DEFAULT 0,
  "Date" DATE,
  ARTotal DOUBLE DEFAULT 0,
  DoARTotal DOUBLE DEFAULT 0
);

-- Bills ------------------------------------------------------------------------

-- Headers of purchase, sales and money bills.
CREATE TABLE BillIndex (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  TreeParent INTEGER DEFAULT 0,
  "Mode" INTEGER DEFAULT 0,
  "Type" INTEGER DEFAULT 0,
  Name TEXT COLLATE NOCASE,
  "Number" DOUBLE DEFAULT 0,
  UserCode TEXT COLLATE NOCASE,
  BillDate DATE,
  ToDate DATE,
  Date2 DATE,
  UnitID INTEGER DEFAULT 0,
  EmployeID INTEGER DEFAULT 0,
  DepotID INTEGER DEFAULT 0,
  DepotID2 INTEGER DEFAULT 0,
  BillManID INTEGER DEFAULT 0,
  MoneyLimit DOUBLE DEFAULT 0,
  MoneyMode TEXT COLLATE NOCASE,
  Total DOUBLE DEFAULT 0,
  RPTotal DOUBLE DEFAULT 0,
  MoneySubID INTEGER DEFAULT 0,
  InvoiceNum TEXT COLLATE NOCASE,
  Invoice TEXT COLLATE NOCASE,
  Address TEXT COLLATE NOCASE,
  Memo TEXT COLLATE NOCASE,
  isUnite INTEGER DEFAULT 0,
  Finish YESNO INTEGER NOT NULL DEFAULT 0
);

-- Headers of stock bills (StockID: the stock row the assembled ware of a posted
-- 132 moved; StockRows: the stock rows it moved when it moved more than one,
-- "ID:quantity" items separated by commas).
CREATE TABLE ExistIndex (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  TreeParent INTEGER DEFAULT 0,
  "Mode" INTEGER DEFAULT 0,
  "Type" INTEGER DEFAULT 0,
  Name TEXT COLLATE NOCASE,
  "Number" DOUBLE DEFAULT 0,
  UserCode TEXT COLLATE NOCASE,
  BillDate DATE,
  ToDate DATE,
  Date2 DATE,
  UnitID INTEGER DEFAULT 0,
  EmployeID INTEGER DEFAULT 0,
  DepotID INTEGER DEFAULT 0,
  DepotID2 INTEGER DEFAULT 0,
  BillManID INTEGER DEFAULT 0,
  MoneyLimit DOUBLE DEFAULT 0,
  MoneyMode TEXT COLLATE NOCASE,
  Total DOUBLE DEFAULT 0,
  Invoice TEXT COLLATE NOCASE,
  Address TEXT COLLATE NOCASE,
  Memo TEXT COLLATE NOCASE,
  isUnite INTEGER DEFAULT 0,
  Finish YESNO INTEGER NOT NULL DEFAULT 0,
  WareID INTEGER DEFAULT 0,
  Price DOUBLE DEFAULT 0,
  BatchNo TEXT COLLATE NOCASE,
  ChangeType TEXT COLLATE NOCASE,
  StockID INTEGER,
  StockRows TEXT COLLATE NOCASE
);

-- Lines of purchase bills (StockID: the stock row a posted line moved, which its
-- red reversal moves back).
CREATE TABLE BillStock (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  IndexID INTEGER DEFAULT 0,
  "Mode" INTEGER DEFAULT 0,
  "Type" INTEGER DEFAULT 0,
  BillName TEXT COLLATE NOCASE,
  "Date" DATE,
  BillDate DATE,
  WareID INTEGER DEFAULT 0,
  "Number" DOUBLE DEFAULT 0,
  ToNumber DOUBLE DEFAULT 0,
  UnNumber DOUBLE DEFAULT 0,
  Price DOUBLE DEFAULT 0,
  ConstPrice DOUBLE DEFAULT 0,
  Total DOUBLE DEFAULT 0,
  "Sum" DOUBLE DEFAULT 0,
  OtherID INTEGER DEFAULT 0,
  Memo TEXT COLLATE NOCASE,
  Finish YESNO INTEGER NOT NULL DEFAULT 0,
  StockID INTEGER
);

CREATE INDEX BillStock_IndexID ON BillStock (IndexID);

-- Lines of sales bills (PeiCi: the stock batch a line issues from; StockID as in
-- BillStock).
CREATE TABLE BillSale (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  IndexID INTEGER DEFAULT 0,
  "Mode" INTEGER DEFAULT 0,
  "Type" INTEGER DEFAULT 0,
  BillName TEXT COLLATE NOCASE,
  "Date" DATE,
  BillDate DATE,
  WareID INTEGER DEFAULT 0,
  "Number" DOUBLE DEFAULT 0,
  ToNumber DOUBLE DEFAULT 0,
  UnNumber DOUBLE DEFAULT 0,
  Price DOUBLE DEFAULT 0,
  ConstPrice DOUBLE DEFAULT 0,
  Total DOUBLE DEFAULT 0,
  "Sum" DOUBLE DEFAULT 0,
  OtherID INTEGER DEFAULT 0,
  Memo TEXT COLLATE NOCASE,
  Finish YESNO INTEGER NOT NULL DEFAULT 0,
  TaxRate DOUBLE DEFAULT 0,
  TaxPrice DOUBLE DEFAULT 0,
  TaxTotal DOUBLE DEFAULT 0,
  PeiCi INTEGER DEFAULT 0,
  StockID INTEGER
);

CREATE INDEX BillSale_IndexID ON BillSale (IndexID);

-- Lines of stock bills; the three quantities are money since the 2006.04.25 upgrade.
-- StockID, StockID2: the stock rows the first and second move of a posted line moved.
CREATE TABLE ExistList (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  IndexID INTEGER DEFAULT 0,
  "Mode" INTEGER DEFAULT 0,
  "Type" INTEGER DEFAULT 0,
  BillName TEXT COLLATE NOCASE,
  "Date" DATE,
  BillDate DATE,
  WareID INTEGER DEFAULT 0,
  "Number" MONEY REAL DEFAULT 0,
  ToNumber MONEY REAL DEFAULT 0,
  UnNumber MONEY REAL DEFAULT 0,
  Price DOUBLE DEFAULT 0,
  ConstPrice DOUBLE DEFAULT 0,
  Total DOUBLE DEFAULT 0,
  "Sum" DOUBLE DEFAULT 0,
  OtherID INTEGER DEFAULT 0,
  Memo TEXT COLLATE NOCASE,
  Finish YESNO INTEGER NOT NULL DEFAULT 0,
  Price1 DOUBLE DEFAULT 0,
  StockID INTEGER,
  StockID2 INTEGER
);

CREATE INDEX ExistList_IndexID ON ExistList (IndexID);

-- Lines of money bills (WareID holds a Subject ID).
CREATE TABLE BillMoney (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  IndexID INTEGER DEFAULT 0,
  "Mode" INTEGER DEFAULT 0,
  "Type" INTEGER DEFAULT 0,
  BillName TEXT COLLATE NOCASE,
  "Date" DATE,
  BillDate DATE,
  WareID INTEGER DEFAULT 0,
  "Number" DOUBLE DEFAULT 0,
  ToNumber DOUBLE DEFAULT 0,
  UnNumber DOUBLE DEFAULT 0,
  Price DOUBLE DEFAULT 0,
  ConstPrice DOUBLE DEFAULT 0,
  Total DOUBLE DEFAULT 0,
  "Sum" DOUBLE DEFAULT 0,
  OtherID INTEGER DEFAULT 0,
  Memo TEXT COLLATE NOCASE,
  Finish YESNO INTEGER NOT NULL DEFAULT 0
);

CREATE INDEX BillMoney_IndexID ON BillMoney (IndexID);

-- Vouchers -----------------------------------------------------------------------

-- Voucher headers.
CREATE TABLE AccountIndex (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  "Mode" INTEGER DEFAULT 0,
  "Date" DATE,
  UserCode TEXT COLLATE NOCASE,
  Accessory TEXT COLLATE NOCASE,
  Memo TEXT COLLATE NOCASE,
  EmployeID1 INTEGER DEFAULT 0
);

-- Voucher lines; the amounts are decimals with 4 places.
CREATE TABLE AccountTable (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  IndexID INTEGER DEFAULT 0,
  "Date" DATE,
  Summary TEXT COLLATE NOCASE,
  SubjectName TEXT(50) COLLATE NOCASE,
  SubjectID INTEGER DEFAULT 0,
  DebitTotal DECIMAL(19,4) DEFAULT 0,
  LenderTotal DECIMAL(19,4) DEFAULT 0,
  Finish YESNO INTEGER NOT NULL DEFAULT 0
);

CREATE INDEX AccountTable_IndexID ON AccountTable (IndexID);
