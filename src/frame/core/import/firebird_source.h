#pragma once

#include "frame/core/import/import_source.h"

#include <QString>
#include <memory>

// An InterBase/Firebird database file read through the Firebird client
// library (libfbclient): the engine is used in-process when the file is local
// and the engine is installed, else the server on this machine. Queries use
// SQL dialect 1; texts are read in the GBK code page.
class TFirebirdSource : public TImportSource {
public:
    TFirebirdSource();
    ~TFirebirdSource() override;

    // Attaches to the database; false (error() tells why) when it cannot.
    bool open(const QString& path, const QString& user, const QString& password);
    bool isOpen() const;
    void close();
    QString error() const { return m_error; }

    bool query(const QString& sql, TImportRows& rows) override;

private:
    struct Handles;
    std::unique_ptr<Handles> m_handles;
    QString m_error;
};
