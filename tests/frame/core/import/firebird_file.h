/*
 * Builds Firebird database files for the import tests through the client API. create makes the
 * file by running CREATE DATABASE without an attachment. execAll attaches with a user, a password
 * and the GBK connection character set, then runs each statement in its own committed transaction.
 * makeSD3000 calls both to lay down the tables and sample rows the importer reads. check turns
 * every client library failure into a std::runtime_error carrying the library's message, so a
 * broken fixture throws and stops the test.
 */
#pragma once

// Makes a small Firebird database in the layout of the 速达 product, through
// the Firebird client library (the engine runs in-process on a local file).
#include "platform/text/gbk_codec.h"

#include <QString>
#include <QStringList>
#include <ibase.h>
#include <stdexcept>

namespace fbtest {

// The status vector holds an error when its first cell is 1 and its second cell, the error code,
// is non-zero. fb_interpret formats the first message and moves the cursor past it.
inline void check(const ISC_STATUS* status, const char* what)
{
    if (status[0] == 1 && status[1]) {
        char buffer[512];
        const ISC_STATUS* cursor = status;
        fb_interpret(buffer, sizeof buffer, &cursor);
        throw std::runtime_error(std::string(what) + ": " + buffer);
    }
}

// Runs statements on the database; each text is sent in the GBK code page.
inline void execAll(const QString& path, const QStringList& statements)
{
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    // The parameter buffer starts with its version byte. add appends each entry as a tag, one
    // length byte and then the value, so each value must fit in a single length byte and all three
    // entries must fit in the 64 bytes.
    char dpb[64] = {isc_dpb_version1};
    int n = 1;
    auto add = [&](char tag, const char* value) {
        dpb[n++] = tag;
        dpb[n++] = char(strlen(value));
        memcpy(dpb + n, value, strlen(value));
        n += int(strlen(value));
    };
    add(isc_dpb_user_name, "SYSDBA");
    add(isc_dpb_password, "lanternob");
    // The GBK connection character set matches the encoding of the statement text that execAll
    // sends below.
    add(isc_dpb_lc_ctype, "GBK");
    // Unlike the statements, the file path is passed in the local 8-bit encoding.
    const QByteArray name = path.toLocal8Bit();
    isc_attach_database(status, short(name.size()), name.constData(), &db, short(n), dpb);
    check(status, "attach");
    // Each statement is committed before the next one starts, so later INSERTs run against tables
    // that earlier statements created and committed.
    for (const QString& sql : statements) {
        isc_tr_handle tr = 0;
        isc_start_transaction(status, &tr, 1, &db, 0, nullptr);
        check(status, "start");
        const QByteArray text = text::toGbk(sql);
        // The dialect argument 1 matches the dialect the file is created with. If the statement
        // fails, its own GBK text becomes the prefix of the error message.
        isc_dsql_execute_immediate(status, &db, &tr, 0, text.constData(), 1, nullptr);
        check(status, text.constData());
        isc_commit_transaction(status, &tr);
        check(status, "commit");
    }
    isc_detach_database(status, &db);
}

// Creates the database file (SQL dialect 1).
inline void create(const QString& path)
{
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    // Because db starts out null, execute_immediate creates the file and leaves db attached to it;
    // that attachment is detached just below.
    const QByteArray sql = ("CREATE DATABASE '" + path + "' USER 'SYSDBA' PASSWORD 'lanternob'").toLocal8Bit();
    isc_dsql_execute_immediate(status, &db, &tr, 0, sql.constData(), 1, nullptr);
    check(status, "create database");
    isc_detach_database(status, &db);
}

// The tables and columns the importer reads, with a few rows each. The
// customers' MEMO column has the declared type clientMemo.
inline void makeSD3000(const QString& path, bool withVendor = true, const QString& clientMemo = "VARCHAR(80)")
{
    // CREATE DATABASE fails on an existing file, and check turns that into an exception, so each
    // call needs a path that is not yet taken.
    create(path);
    // The statements run in list order, with each CREATE TABLE before the INSERTs into that table.
    // Client C02 has NULL in every optional column, and its zero balance gives a second kind of
    // row.
    QStringList sql = {
        "CREATE TABLE DEPARTMENT (ID INTEGER, NAME VARCHAR(40))",
        "CREATE TABLE EMPTYPE (EMPTYPEID INTEGER, NAME VARCHAR(40))",
        "CREATE TABLE SEX (ID INTEGER, NAME VARCHAR(4))",
        "CREATE TABLE EMPLOY (EMPCODE VARCHAR(20), NAME VARCHAR(40), DUTY VARCHAR(20), POSTCODE VARCHAR(10), "
        "FOREFATHER VARCHAR(40), POSTDATE DATE, PAY DOUBLE PRECISION, IDCARD VARCHAR(20), ADDRESS VARCHAR(80), "
        "SEX INTEGER, BIRTHDAY DATE, EMAIL VARCHAR(40), CULTURE VARCHAR(20), BP VARCHAR(20), TELEPHONE VARCHAR(20), "
        "HOMEPHONE VARCHAR(20), DEPARTMENT INTEGER, EMPTYPEID INTEGER)",
        "CREATE TABLE UNIT (NAME VARCHAR(10))",
        "CREATE TABLE STORE (STOREID VARCHAR(10), NAME VARCHAR(40), LOCATION VARCHAR(80), MEMO VARCHAR(80))",
        "CREATE TABLE GOODSTYPE (GOODSTYPEID INTEGER, NAME VARCHAR(40), DESCRIPTION VARCHAR(80))",
        "CREATE TABLE GOODS (GOODSID VARCHAR(20), NAME VARCHAR(60), GOODSTYPEID INTEGER, UNIT VARCHAR(10), "
        "SPRICE NUMERIC(15,2), PPRICE NUMERIC(15,2))",
        "CREATE TABLE AREA (AREAID INTEGER, NAME VARCHAR(40))",
        "CREATE TABLE CLIENT (CLIENTID VARCHAR(20), SHORTNAME VARCHAR(20), NAME VARCHAR(60), AREAID INTEGER, "
        "CONTATOR VARCHAR(20), PHONE VARCHAR(20), MOBILEPHONE VARCHAR(20), FAX VARCHAR(20), ZIP VARCHAR(10), "
        "ADDRESS VARCHAR(80), MEMO " + clientMemo + ", BANK VARCHAR(40), BANKID VARCHAR(40), URL VARCHAR(60), "
        "EMAIL VARCHAR(40), BALANCE DOUBLE PRECISION)",
        "INSERT INTO DEPARTMENT VALUES (1, '销售部')",
        "INSERT INTO DEPARTMENT VALUES (2, '采购部')",
        "INSERT INTO EMPTYPE VALUES (1, '正式工')",
        "INSERT INTO SEX VALUES (0, '男')",
        "INSERT INTO SEX VALUES (1, '女')",
        "INSERT INTO EMPLOY VALUES ('E01', '王芳', '经理', '100000', '北京', '2001-03-05', 3500.5, '110', "
        "'长安街1号', 1, '1975-06-01', 'w@x.cn', '本科', '138', '010-1', '010-2', 1, 1)",
        "INSERT INTO UNIT VALUES ('箱')",
        "INSERT INTO UNIT VALUES ('瓶')",
        "INSERT INTO STORE VALUES ('S1', '总仓', '东区', '主仓库')",
        "INSERT INTO GOODSTYPE VALUES (1, '饮料', '各种饮料')",
        "INSERT INTO GOODS VALUES ('G01', '矿泉水', 1, '瓶', 2.5, 1.2)",
        "INSERT INTO GOODS VALUES ('G02', '果汁', 1, '箱', 48, 30.75)",
        "INSERT INTO AREA VALUES (1, '华北')",
        "INSERT INTO CLIENT VALUES ('C01', '甲店', '甲商店', 1, '李四', '111', '139', '112', '100001', '西路2号', "
        "'老客户', '工行', '6222', 'http://a.cn', 'a@a.cn', 1200.5)",
        "INSERT INTO CLIENT VALUES ('C02', '乙店', '乙商店', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
        "NULL, NULL, NULL, 0)",
    };
    // With withVendor false the file has no VENDOR table, which lets a test make the importer meet
    // a missing source table.
    if (withVendor) {
        sql << "CREATE TABLE VENDOR (VENDORID VARCHAR(20), SHORTNAME VARCHAR(20), NAME VARCHAR(60), AREAID INTEGER, "
               "CONTATOR VARCHAR(20), PHONE VARCHAR(20), MOBILEPHONE VARCHAR(20), FAX VARCHAR(20), ZIP VARCHAR(10), "
               "ADDRESS VARCHAR(80), MEMO VARCHAR(80), BANK VARCHAR(40), BANKID VARCHAR(40), URL VARCHAR(60), "
               "EMAIL VARCHAR(40), BALANCE DOUBLE PRECISION)"
            << "INSERT INTO VENDOR VALUES ('V01', '丙厂', '丙工厂', 1, '赵六', '222', NULL, NULL, NULL, NULL, NULL, "
               "NULL, NULL, NULL, NULL, -300)";
    }
    execAll(path, sql);
}

}  // namespace fbtest
