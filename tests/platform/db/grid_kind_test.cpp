// Field kinds seen by the grids, and the kind names of the find and filter dialogs.
#include "platform/db/field_kind.h"

#include <gtest/gtest.h>

using db::FieldKind;
using db::GridKind;

TEST(GridKind, EveryFieldKindMapsToItsGridKindAndName)
{
    // Each row pairs a field kind with the grid kind it must map to and the dialog name expected
    // for that grid kind.
    const struct {
        FieldKind field;
        GridKind grid;
        const char* name;
    } cases[] = {
        {FieldKind::String, GridKind::Text, "Str"},      {FieldKind::Memo, GridKind::Memo, "Str"},
        {FieldKind::Integer, GridKind::Integer, "Int"},  {FieldKind::SmallInt, GridKind::Integer, "Int"},
        {FieldKind::AutoInc, GridKind::Integer, "Int"},  {FieldKind::Float, GridKind::Float, "Int"},
        {FieldKind::Currency, GridKind::Money, "Int"},   {FieldKind::Bcd, GridKind::Money, "Int"},
        {FieldKind::Boolean, GridKind::Boolean, "Bool"}, {FieldKind::Date, GridKind::Date, "Date"},
        {FieldKind::DateTime, GridKind::DateTime, "Date"}, {FieldKind::Unknown, GridKind::Other, ""},
        {FieldKind::Blob, GridKind::Other, ""},
    };
    for (const auto& c : cases) {
        // The enum is traced as its number, so a failure names the row that broke.
        SCOPED_TRACE(int(c.field));
        EXPECT_EQ(db::gridKindOf(c.field), c.grid);
        // The name is looked up from the mapped grid kind, not from the field kind. So Float and
        // Money grid kinds share 'Int', and Unknown and Blob both end up with an empty name.
        EXPECT_EQ(db::gridKindName(db::gridKindOf(c.field)), QString::fromLatin1(c.name));
    }
}
