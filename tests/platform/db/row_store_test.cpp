#include "platform/db/row_store.h"

#include <gtest/gtest.h>

using db::RowStore;
using db::TextPool;

TEST(RowStore, TextsAreKeptOnceAcrossTheTableGrowing)
{
    // Enough distinct texts to grow the pool's table several times; each met
    // again (by its bytes or as a QString) gives the number it got first.
    TextPool pool;
    std::vector<quint32> ids;
    for (int i = 0; i < 5000; ++i) {
        const QByteArray utf8 = QStringLiteral("商品%1").arg(i).toUtf8();
        ids.push_back(pool.intern(std::string_view(utf8.constData(), size_t(utf8.size()))));
    }
    EXPECT_EQ(pool.size(), 5000u);
    for (int i : {0, 1, 511, 512, 4999}) {
        SCOPED_TRACE(i);
        const QString text = QStringLiteral("商品%1").arg(i);
        EXPECT_EQ(pool.intern(text), ids[size_t(i)]);
        EXPECT_EQ(pool.text(ids[size_t(i)]), text);
    }
    EXPECT_NE(pool.intern(QString()), ids[0]);
    EXPECT_EQ(pool.intern(QString()), pool.intern(std::string_view()));  // empty text, however given
}

TEST(RowStore, CellsKeepTheirTypesAndValues)
{
    RowStore store;
    store.reset(2);
    const int a = store.addSlot();
    const int b = store.addSlot();
    const struct {
        QVariant in;
        QVariant out;
        RowStore::CellType type;
    } cases[] = {
        {QVariant(), QVariant(), RowStore::Null},
        {qlonglong(-9007199254740993LL), qlonglong(-9007199254740993LL), RowStore::Integer},
        {7, qlonglong(7), RowStore::Integer},
        {true, qlonglong(1), RowStore::Integer},
        {2.5, 2.5, RowStore::Real},
        {QStringLiteral("螺丝钉"), QStringLiteral("螺丝钉"), RowStore::Text},
        {QString(""), QString(""), RowStore::Text},
        {QByteArray("\0\1", 2), QByteArray("\0\1", 2), RowStore::Blob},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.toString().toStdString());
        store.set(b, 1, c.in);
        EXPECT_EQ(store.type(b, 1), c.type);
        EXPECT_EQ(store.value(b, 1), c.out);
        EXPECT_EQ(store.value(b, 1).typeId(), c.out.typeId());
        EXPECT_EQ(store.type(a, 1), RowStore::Null);  // the other row untouched
    }
    double n = 0;
    store.setText(a, 0, " 12.5 ");
    EXPECT_TRUE(store.number(a, 0, &n));
    EXPECT_EQ(n, 12.5);
    store.setText(a, 0, "abc");
    EXPECT_FALSE(store.number(a, 0, &n));
    EXPECT_EQ(store.texts().text(store.cell(a, 0).textId()), "abc");
}

TEST(RowStore, TextsKeepTheBytesTheyCameWith)
{
    // A query may hand out bytes that are not UTF-8, or hold a NUL: each is
    // kept as it came, read as QString::fromUtf8 makes it, and is another
    // text than one that only reads the same.
    TextPool pool;
    const std::string_view cases[] = {
        {"\xe8\x9e\xba\xe4\xb8\x9d", 6}, {"ab\xff", 3}, {"ab\xfe", 3}, {"a\0b", 3},
        {"", 0}, {"0123456789abcdefX", 17}, {"0123456789abcdefY", 17},
    };
    std::vector<quint32> ids;
    for (std::string_view bytes : cases) {
        SCOPED_TRACE(std::string(bytes));
        ids.push_back(pool.intern(bytes));
        EXPECT_EQ(pool.utf8(ids.back()), bytes);
        EXPECT_EQ(pool.text(ids.back()), QString::fromUtf8(bytes.data(), qsizetype(bytes.size())));
        EXPECT_FALSE(pool.text(ids.back()).isNull());
    }
    EXPECT_EQ(pool.size(), std::size(cases));  // all distinct
    EXPECT_EQ(pool.text(ids[1]), pool.text(ids[2]));
    EXPECT_EQ(pool.text(ids[3]).size(), 3);
    EXPECT_EQ(pool.intern(QString::fromUtf8("a\0b", 3)), ids[3]);
}

TEST(RowStore, RowsReadFromAQueryKeepEveryCell)
{
    // Enough rows to grow the first chunk and fill several, gathered eight at
    // a time, the last eight short; texts that repeat from row to row,
    // alternate, or are new; the last column left null.
    RowStore store;
    store.reset(5);
    const int rows = 10005;
    auto text = [](int row, int column) {
        switch (column) {
        case 1: return QByteArray("单号") + QByteArray::number(row / 5);           // the row above's, mostly
        case 2: return QByteArray("品名") + QByteArray::number((row * 7919) % 300);  // seen before, not above
        default: return QByteArray::number(row);                                   // new each row
        }
    };
    store.beginRows();
    for (int r = 0; r < rows; ++r) {
        store.beginRow(4);
        store.putInteger(0, r);
        const QByteArray texts[] = {text(r, 1), text(r, 2)};  // alive until the row ends
        for (int c = 1; c <= 2; ++c)
            store.putText(c, std::string_view(texts[c - 1].constData(), size_t(texts[c - 1].size())));
        if (r % 3 == 0)
            store.putNull(3);
        else
            store.putBlob(3, std::string_view("\0\1", 2));
        EXPECT_EQ(store.endRow(), r);
    }
    store.finishRows();
    EXPECT_EQ(store.slotCount(), rows);
    EXPECT_EQ(store.texts().size(), size_t((rows + 4) / 5 + 300));
    for (int r = 0; r < rows; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(store.value(r, 0), QVariant(qlonglong(r)));
        for (int c = 1; c <= 2; ++c) EXPECT_EQ(store.value(r, c).toString(), QString::fromUtf8(text(r, c)));
        EXPECT_EQ(store.value(r, 3), r % 3 == 0 ? QVariant() : QVariant(QByteArray("\0\1", 2)));
        EXPECT_EQ(store.type(r, 4), RowStore::Null);
        if (HasFailure()) break;
    }
    // A changed cell reads back its new text; slots added later are null and
    // keep what is set in them.
    store.set(4097, 2, QStringLiteral("改过的名称"));
    EXPECT_EQ(store.value(4097, 2), QVariant(QStringLiteral("改过的名称")));
    EXPECT_EQ(store.value(4098, 2).toString(), QString::fromUtf8(text(4098, 2)));
    for (int k = 0; k < 12; ++k) {
        const int added = store.addSlot();
        EXPECT_EQ(added, rows + k);
        for (int c = 0; c < 5; ++c) EXPECT_EQ(store.type(added, c), RowStore::Null);
        store.setInteger(added, 0, -k);
    }
    for (int k = 0; k < 12; ++k) EXPECT_EQ(store.value(rows + k, 0), QVariant(qlonglong(-k)));
    EXPECT_EQ(store.value(rows - 1, 0), QVariant(qlonglong(rows - 1)));

    // Read again into the memory just given up: nothing of the rows before shows.
    store.reset(5);
    store.beginRows();
    for (int r = 0; r < rows; ++r) {
        store.beginRow(1);
        store.putInteger(0, -r);
        store.endRow();
    }
    store.finishRows();
    for (int r = 0; r < rows; r += 7) {
        EXPECT_EQ(store.value(r, 0), QVariant(qlonglong(-r)));
        for (int c = 1; c < 5; ++c) EXPECT_EQ(store.type(r, c), RowStore::Null);
    }
    EXPECT_EQ(store.texts().size(), 0u);
}
