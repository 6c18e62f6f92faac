#pragma once

#include "frame/core/login_context.h"

#include <QString>

namespace db {
class DataSet;
}

// What the editors know beyond the bill's data sets.
struct BillPostOptions {
    // Stock bill editor: the assembly switch (组装 checked) and, for 133, the
    // direction text ("入库类" receives, anything else issues).
    bool assembly = true;
    QString changeDirection;
    // Purchase editor: the ID of the order the bill was filled from ('' = none).
    QString orderId;
};

struct BillPostResult {
    qint64 billId = 0;          // the stored header's ID
    bool orderCompleted = false;  // the order of orderId was completed (the editor clears it)
};

// Saves a bill in one transaction on the header data set's connection: the
// header (Mode, Type and Name stamped when it is being edited), the lines
// (stamped with the header's ID, Mode and Type; stored lines no longer in the
// line data set are deleted), for Type 2 the stock movements of its kind and
// the billed and settled sums of its unit, and the kind's number counter.
//
// header: positioned on the bill, in insert or edit state for a new or a loaded
// bill. lines: the bill's lines; only read. Throws PostingError or db::DbError;
// then nothing is stored (the transaction is rolled back once).
BillPostResult PostBillData(db::DataSet& header, db::DataSet& lines, int mode, int type, const LoginContext& login,
                            const BillPostOptions& options = {});
