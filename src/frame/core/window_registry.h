#pragma once

#include <QString>
#include <functional>
#include <vector>

// The windows that open by function code, registered at start-up by the
// folders that build them (master data and bills by trading, reports and
// vouchers by reports). The frame's entry points (OpenBaseInfo, OpenBill,
// OpenReport) check the right and ask the registry which window serves a code;
// they know no code ranges of their own. Widget-free.

// The entry point that asks: one code can mean a master-data list and a report.
enum class TWindowEntry { BaseInfo, Bill, Report };

// What a caller asks of a window.
struct TWindowRequest {
    TWindowEntry entry = TWindowEntry::BaseInfo;
    int code = 0;
    // Bill ID of an editor (0 = a new bill), select mode of a list or query,
    // kind of a report.
    int mode = 0;
    // A master-data list opened to choose a row (select mode 1); bill lists
    // and the voucher query read their select mode from `mode`.
    bool pick = false;
    bool flag = false;  // OpenBill's flag
    // Filter text or the parameter the window reads (goods ID of the batch
    // picker, warehouse ID of the goods of one warehouse).
    QString filter;
    bool withBatch = false;       // goods picked with their batch
    bool autoPickSingle = false;  // a single row is picked without a window
    QString extraWhere;
};

// What a window returns: the chosen row as the callers read it (a name, an ID
// as decimal text, "ID,batch", "0" for 全部), or nothing chosen.
class TPickResult {
public:
    TPickResult() = default;
    static TPickResult text(const QString& value) { return TPickResult(value); }
    static TPickResult id(qlonglong value) { return TPickResult(QString::number(value)); }
    static TPickResult idWithBatch(qlonglong value, const QString& batch)
    {
        return TPickResult(QString::number(value) + QLatin1Char(',') + batch);
    }

    bool chosen() const { return !m_text.isEmpty(); }
    const QString& toText() const { return m_text; }
    // The ID before a batch; 0 when the text does not start with one.
    qlonglong id() const;
    // The batch after the ID, empty when none was picked.
    QString batch() const;

private:
    explicit TPickResult(QString value) : m_text(std::move(value)) {}
    QString m_text;
};

using TWindowOpener = std::function<TPickResult(const TWindowRequest&)>;

// One registration: the codes [first, last] of an entry point, the code whose
// right governs them (0 = each code its own) and the window that opens them.
// A registration without an opener names codes whose window is not built yet.
struct TWindowRegistration {
    TWindowEntry entry = TWindowEntry::BaseInfo;
    int first = 0;
    int last = 0;
    int rightCode = 0;
    TWindowOpener open;
};

class TWindowRegistry {
public:
    void add(TWindowRegistration registration);
    void add(TWindowEntry entry, int code, TWindowOpener open, int rightCode = 0)
    {
        add({entry, code, code, rightCode, std::move(open)});
    }
    // The registration serving a code: the one added last whose range holds
    // it; nullptr when none does.
    const TWindowRegistration* find(TWindowEntry entry, int code) const;
    // The code whose right a code needs: that of the last registration holding
    // it that names one, so a window added later for one code of a range keeps
    // the range's right; else the code itself.
    int rightCode(TWindowEntry entry, int code) const;
    void clear() { m_entries.clear(); }

private:
    std::vector<TWindowRegistration> m_entries;
};

TWindowRegistry& WindowRegistry();
