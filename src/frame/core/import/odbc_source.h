#pragma once

#include "frame/core/import/import_source.h"

#include <QString>
#include <memory>

// A SQL Server database read through ODBC with the FreeTDS driver.
class TOdbcSource : public TImportSource {
public:
    TOdbcSource();
    ~TOdbcSource() override;

    // The ODBC connection text for a server, catalog, user and password.
    static QString connectionText(const QString& server, const QString& catalog, const QString& user,
                                  const QString& password);
    // Connects; false (error() tells why) when it cannot.
    bool open(const QString& server, const QString& catalog, const QString& user, const QString& password);
    bool isOpen() const;
    void close();
    QString error() const { return m_error; }

    bool query(const QString& sql, TImportRows& rows) override;

private:
    struct Handles;
    std::unique_ptr<Handles> m_handles;
    QString m_error;
};
