/*
 * Checks the helpers that read and write the settings file: the default lines for a fresh start,
 * the integer colour codes, and the integer font style code. A colour code holds either an
 * explicit RGB colour or a system palette index. A font style code holds four flags. Each
 * conversion is checked in both directions, so a value written by one helper must come back
 * unchanged through its partner.
 */
#include "app/settingsformat.h"

#include <gtest/gtest.h>

#include <vector>

using morse::ColorFromCode;
using morse::ColourCode;
using morse::ColourCodeFromColor;

namespace {

TEST(SettingsFormat, FreshStartLines) {
    // Seventeen lines in file order. The last index is kLineShowClock, and the text colour line
    // holds the value that SystemColourCode(8) returns.
    const QStringList expected = {"0",  "1",        "5",  "12", "800", "1",         "1", "1", "0",
                                  "12", "Consolas", "32", "0",  "0",   "-16777208", "0", "1"};
    EXPECT_EQ(morse::DefaultSettingsLines(), expected);
    EXPECT_EQ(morse::DefaultSettingsLines().size(), morse::kSettingsLineCount);
    EXPECT_EQ(morse::kLineShowClock, morse::kSettingsLineCount - 1);
    EXPECT_EQ(morse::DefaultSettingsLines()[morse::kLineTextFontColour], "-16777208");
    EXPECT_EQ(morse::DefaultSettingsLines()[morse::kLineTextFontFace], "Consolas");
}

TEST(ColourCode, ExplicitColoursAreRedPlus256GreenPlus65536Blue) {
    struct Case {
        QColor colour;
        ColourCode code;
    };
    // Worked example for the last case: 0x12 + 0x34 x 256 + 0x56 x 65536 gives 0x563412, so the
    // three bytes read back in reverse order in hex.
    const std::vector<Case> cases = {
        {QColor(0, 0, 0), 0},
        {QColor(255, 0, 0), 255},
        {QColor(0, 255, 0), 65280},
        {QColor(0, 0, 255), 16711680},
        {QColor(255, 255, 255), 16777215},
        {QColor(0x12, 0x34, 0x56), 0x563412},
    };
    // Every explicit colour must round trip, and none may be taken for a system code or the
    // default text colour.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(ColourCodeFromColor(c.colour), c.code);
        EXPECT_FALSE(morse::IsSystemColourCode(c.code));
        EXPECT_FALSE(morse::IsDefaultTextColour(c.code));
        EXPECT_EQ(ColorFromCode(c.code, QPalette()), c.colour);
    }
    // Transparency is not stored; an HSV colour is stored by its RGB.
    EXPECT_EQ(ColourCodeFromColor(QColor(255, 0, 0, 10)), 255);
    EXPECT_EQ(ColourCodeFromColor(QColor::fromHsv(0, 255, 255)), 255);
}

TEST(ColourCode, SystemColoursTakeThePalette) {
    QPalette palette;
    palette.setColor(QPalette::Text, QColor(1, 2, 3));
    palette.setColor(QPalette::Base, QColor(4, 5, 6));
    palette.setColor(QPalette::Highlight, QColor(7, 8, 9));

    // The system code for index 8 is the same negative value as kDefaultTextColourCode. Index 5 is
    // also a system code but is not the default text colour.
    EXPECT_EQ(morse::SystemColourCode(8), -16777208);
    EXPECT_EQ(morse::kDefaultTextColourCode, -16777208);
    EXPECT_TRUE(morse::IsDefaultTextColour(-16777208));
    EXPECT_TRUE(morse::IsSystemColourCode(-16777208));
    EXPECT_FALSE(morse::IsDefaultTextColour(morse::SystemColourCode(5)));

    // The index picks the palette role: 8 reads Text, 5 reads Base and 13 reads Highlight. Each
    // role is set to a different colour here so that a mix-up would show.
    EXPECT_EQ(ColorFromCode(-16777208, palette), QColor(1, 2, 3));
    EXPECT_EQ(ColorFromCode(morse::SystemColourCode(5), palette), QColor(4, 5, 6));
    EXPECT_EQ(ColorFromCode(morse::SystemColourCode(13), palette), QColor(7, 8, 9));
    // An index without a counterpart falls back to the text colour rather than to black.
    EXPECT_EQ(ColorFromCode(morse::SystemColourCode(200), palette), QColor(1, 2, 3));
    // A top byte the program never writes: the lower 24 bits as an explicit colour.
    EXPECT_EQ(ColorFromCode(0x020000FF, palette), QColor(255, 0, 0));
}

// Bold counts 1, italic 2, underline 4 and strike-out 8. Bold with italic, for instance, is 1 + 2
// = 3.
TEST(FontStyleCode, SumsTheFlags) {
    struct Case {
        bool bold, italic, underline, strikeOut;
        int code;
    };
    const std::vector<Case> cases = {
        {false, false, false, false, 0}, {true, false, false, false, 1},
        {false, true, false, false, 2},  {true, true, false, false, 3},
        {false, false, true, false, 4},  {false, false, false, true, 8},
        {true, true, true, true, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        QFont font("Consolas", 12);
        font.setBold(c.bold);
        font.setItalic(c.italic);
        font.setUnderline(c.underline);
        font.setStrikeOut(c.strikeOut);
        EXPECT_EQ(morse::FontStyleCode(font), c.code);

        // Applying the code to a font with every flag set clears the others.
        QFont back("Consolas", 12);
        // Setting all four flags first proves that ApplyFontStyleCode clears the flags the code
        // leaves out, rather than only setting the ones it names.
        morse::ApplyFontStyleCode(back, 15);
        morse::ApplyFontStyleCode(back, c.code);
        EXPECT_EQ(back.bold(), c.bold);
        EXPECT_EQ(back.italic(), c.italic);
        EXPECT_EQ(back.underline(), c.underline);
        EXPECT_EQ(back.strikeOut(), c.strikeOut);
        // Family and size must survive, so only the style flags may change.
        EXPECT_EQ(back.family(), "Consolas");
        EXPECT_EQ(back.pointSize(), 12);
    }
}

TEST(FontStyleCode, BitsAboveTheFourFlagsAreIgnored) {
    QFont font;
    morse::ApplyFontStyleCode(font, 0x13); // 16 + bold + italic
    // 0x13 is 19, and dropping the 16 leaves bold plus italic, 3.
    EXPECT_EQ(morse::FontStyleCode(font), 3);
    // -1 has every bit set, so all four flags come on and the code reads back as 15.
    morse::ApplyFontStyleCode(font, -1);
    EXPECT_EQ(morse::FontStyleCode(font), 15);
}

} // namespace
