#pragma once

// A fresh program folder with the data module created and a new account set
// open on its account-set connection.
#include "frame/core/data_module.h"
#include "platform/db/connection.h"
#include "support/database_file.h"
#include "support/program_folder.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

class AccountSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data = std::make_unique<TfrmData>();
        data->ADOConnet.open(folder.newAccountSet());
    }

    // Rows of a plain SQLite query (on the account set unless told), columns joined by "|".
    QStringList rows(const QString& sql, db::Connection* c = nullptr)
    {
        return testsupport::queryRows(c ? *c : data->ADOConnet, sql);
    }

    void sqlite(const QString& sql, const QVariantList& params = {})
    {
        data->ADOConnet.exec(sql, db::Dialect::Sqlite, params);
    }

    testsupport::ProgramFolder folder;
    std::unique_ptr<TfrmData> data;
};
