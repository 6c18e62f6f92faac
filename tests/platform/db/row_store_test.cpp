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
    EXPECT_EQ(*store.textCell(a, 0), "abc");
}
