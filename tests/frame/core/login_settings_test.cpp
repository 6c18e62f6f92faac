// The login database's settings and the grid look kept there.
#include "frame/core/data_module.h"
#include "frame/core/login_settings.h"
#include "support/database_file.h"
#include "support/program_folder.h"

#include <gtest/gtest.h>

// With no frmData, SetLoginIni drops the write and GetLoginIni reads an empty string, so
// ReadGridLook returns its defaults.
TEST(LoginSettings, WithoutDataModuleReadEmptyAndWriteNothing)
{
    ASSERT_EQ(frmData, nullptr);
    SetLoginIni("GridColor", "clTeal");
    EXPECT_EQ(GetLoginIni("GridColor"), "");
    const TGridLook look = ReadGridLook();
    EXPECT_EQ(look.lookAndFeel, 1);
    EXPECT_EQ(look.bandColor, 0xD3D2BA);
    EXPECT_EQ(look.headerColor, 0xD3D2BA);
    EXPECT_EQ(look.gridColor, text::clWindow);
}

TEST(LoginSettings, GridLookRoundTripsThroughTheLoginDatabase)
{
    testsupport::ProgramFolder folder;
    // Creating TfrmData inside the program folder gives the settings a login database to read and
    // write.
    TfrmData data;
    const TGridLook defaults = ReadGridLook();
    EXPECT_EQ(defaults.lookAndFeel, 1);
    EXPECT_EQ(defaults.gridColor, text::clWindow);

    TGridLook look;
    look.lookAndFeel = 2;
    look.bandColor = text::clTeal;
    look.headerColor = 0x123456;
    look.gridColor = text::clWhite;
    WriteGridLook(look);
    // Look and feel 2 is stored by its name, and a named colour is stored by its name.
    EXPECT_EQ(GetLoginIni("GridLookAndFeel"), "lfUltraFlat");
    EXPECT_EQ(GetLoginIni("GridBandColor"), "clTeal");
    // A colour without a name is stored as $ followed by eight hex digits, so 0x123456 becomes
    // $00123456.
    EXPECT_EQ(testsupport::valueOn(folder.file("LoginDB.mdb"),
                                   "SELECT sValue FROM SystemIni WHERE sName='GridHeaderColor'")
                  .toString(),
              "$00123456");
    const TGridLook back = ReadGridLook();
    EXPECT_EQ(back.lookAndFeel, 2);
    EXPECT_EQ(back.bandColor, text::clTeal);
    EXPECT_EQ(back.headerColor, 0x123456);
    EXPECT_EQ(back.gridColor, text::clWhite);

    // A key written again is updated, not added.
    SetLoginIni("GridColor", "$000000FF");
    EXPECT_EQ(testsupport::valueOn(folder.file("LoginDB.mdb"),
                                   "SELECT count(*) FROM SystemIni WHERE sName='GridColor'")
                  .toInt(),
              1);
    // The text $000000FF reads back as 0xFF.
    EXPECT_EQ(ReadGridLook().gridColor, 0xFF);

    // A text that is no colour keeps the default and names itself in the errors;
    // the other colours are read.
    SetLoginIni("GridBandColor", "teal");
    // Spaces around the text are accepted, so " clRed " reads as 0x0000FF.
    SetLoginIni("GridHeaderColor", " clRed ");
    QStringList errors;
    const TGridLook bad = ReadGridLook(&errors);
    // The unreadable band colour falls back to the same default the header colour uses.
    EXPECT_EQ(bad.bandColor, TGridLook::kDefaultHeaderColor);
    EXPECT_EQ(bad.headerColor, 0x0000FF);
    EXPECT_EQ(bad.gridColor, 0xFF);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("teal"));
    // Without an error list, the unreadable text is still read without throwing.
    EXPECT_NO_THROW(ReadGridLook());
    // ReadLoginColor returns the fallback it was given both for text that is not a colour and for
    // a missing key.
    EXPECT_EQ(ReadLoginColor("GridBandColor", text::clWhite), text::clWhite);
    EXPECT_EQ(ReadLoginColor("NoSuchKey", text::clTeal), text::clTeal);
}
