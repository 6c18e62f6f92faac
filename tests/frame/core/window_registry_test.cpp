// The window registry's lookups and the pick result, without widgets.

#include "frame/core/window_registry.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowRegistry, TheLastRegistrationHoldingACodeServesItAndRightsStayWithTheirRange)
{
    TWindowRegistry registry;
    // Bill codes 151 to 156 share right 156, with no opener.
    registry.add({TWindowEntry::Bill, 151, 156, 156, {}});
    // Registered later, this entry serves code 155, while the right still comes from the range.
    registry.add(TWindowEntry::Bill, 155, [](const TWindowRequest&) { return TPickResult::id(7); });
    registry.add(TWindowEntry::BaseInfo, 23, {}, 44);
    EXPECT_EQ(registry.rightCode(TWindowEntry::Bill, 151), 156);
    EXPECT_EQ(registry.rightCode(TWindowEntry::Bill, 155), 156);  // the window added later keeps the range's right
    EXPECT_EQ(registry.rightCode(TWindowEntry::BaseInfo, 23), 44);
    // A code registered for another entry point, or not registered at all, falls back to itself as
    // its right code.
    EXPECT_EQ(registry.rightCode(TWindowEntry::Report, 23), 23);  // another entry point
    EXPECT_EQ(registry.rightCode(TWindowEntry::Bill, 157), 157);
    ASSERT_NE(registry.find(TWindowEntry::Bill, 155), nullptr);
    EXPECT_EQ(registry.find(TWindowEntry::Bill, 155)->open({}).toText(), "7");
    // Code 156 finds the range entry, whose opener is empty.
    EXPECT_FALSE(registry.find(TWindowEntry::Bill, 156)->open);
    EXPECT_EQ(registry.find(TWindowEntry::Bill, 150), nullptr);
}

TEST(PickResult, ReadsTheIdAndTheBatch)
{
    const struct {
        TPickResult pick;
        bool chosen;
        QString text;
        qlonglong id;
        QString batch;
    } cases[] = {
        {TPickResult(), false, "", 0, ""},
        {TPickResult::text("地区一"), true, "地区一", 0, ""},
        {TPickResult::id(42), true, "42", 42, ""},
        {TPickResult::idWithBatch(42, "3"), true, "42,3", 42, "3"},
        {TPickResult::id(0), true, "0", 0, ""},  // 全部
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(c.pick.chosen(), c.chosen);
        EXPECT_EQ(c.pick.toText(), c.text);
        EXPECT_EQ(c.pick.id(), c.id);
        EXPECT_EQ(c.pick.batch(), c.batch);
    }
}

}  // namespace
