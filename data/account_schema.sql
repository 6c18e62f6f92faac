-- Account-set template: filled in by the schema work.
CREATE TABLE SystemIni (sName TEXT COLLATE NOCASE, sValue TEXT COLLATE NOCASE);
