/*
 * Checks SetSpeed, which fills a SpeedTiming from character speed, text speed and tone frequency,
 * and the integer parsing behind its text overload. Parameterised cases check the dit length, the
 * character and word gaps as heard, and whether Farnsworth spacing is on (Nchar 3, Nword 7) or
 * off. Other tests pin the start-up values, FarnsworthSpacingUnits, fifty text-speed units per
 * PARIS over a whole range of speed pairs, and that a bad text field stops SetSpeed after the
 * earlier fields were stored. The StrToInt cases cover the forms TryStrToInt accepts and rejects.
 */
#include "engine/convert.h"
#include "engine/timing.h"

#include <gtest/gtest.h>

using morse::SpeedTiming;

namespace {

// The dit is 1.2 divided by the faster of the two speeds: 12/11 gives 0.1 s, while 12/40 gives
// 0.03 s. Farnsworth spacing is on only when the text speed is below the character speed.
struct Case {
    int charWpm, textWpm;
    double dit, charGap, wordGap; // gaps as heard: 1 + Charspace, 1 + 2 Charspace + Wdspace
    bool farnsworth;
};

class TimingCases : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(TimingCases, GapsAsHeard) {
    const Case c = GetParam();
    SpeedTiming t;
    morse::SetSpeed(t, c.charWpm, c.textWpm, 800);
    EXPECT_NEAR(t.FDitLength, c.dit, 1e-12);
    EXPECT_NEAR(t.FDitLength + t.Charspace, c.charGap, 5e-5);
    EXPECT_NEAR(t.FDitLength + 2 * t.Charspace + t.Wdspace, c.wordGap, 5e-5);
    EXPECT_EQ(t.Nchar, c.farnsworth ? 3.0 : 0.0);
    EXPECT_EQ(t.Nword, c.farnsworth ? 7.0 : 0.0);
}

// In the Farnsworth rows, the gaps as heard are 3/19 and 7/19 of FarnsworthSpacingUnits in dits;
// for 12/11 that is 3 × 23.5455 / 19 × 0.1 = 0.3718 s.
INSTANTIATE_TEST_SUITE_P(
    SpeedPairs, TimingCases,
    ::testing::Values(Case{12, 12, 0.1, 0.3, 0.9, false},        // plain: nine-unit word gap
                      Case{20, 20, 0.06, 0.18, 0.54, false},
                      Case{12, 11, 0.1, 0.3718, 0.8675, true},   // T = 23.5455
                      Case{12, 5, 0.1, 1.4053, 3.2789, true},    // the start-up values
                      Case{12, 40, 0.03, 0.09, 0.27, false},     // fast mode past the char speed
                      Case{35, 3, 1.2 / 35, 2.9901, 6.9768, true}));

TEST(Timing, StartupValuesToSixDecimals) {
    SpeedTiming t;
    morse::SetSpeed(t, 12, 5, 800);
    EXPECT_DOUBLE_EQ(t.Fspeed, 12);
    EXPECT_DOUBLE_EQ(t.Speed, 5);
    EXPECT_DOUBLE_EQ(t.FFrequency, 800);
    EXPECT_NEAR(t.Charspace, 1.305263, 5e-7);
    EXPECT_NEAR(t.Wdspace, 0.568421, 5e-7);
    // The value is 50 × charWpm / textWpm - 31, so 50 × 12 / 5 - 31 = 89; the same formula gives
    // 552.3333 for 35/3 and 23.5455 for 12/11 below.
    EXPECT_DOUBLE_EQ(morse::FarnsworthSpacingUnits(12, 5), 89);
}

TEST(Timing, SlowestTextAtFastestCharacters) {
    EXPECT_NEAR(morse::FarnsworthSpacingUnits(35, 3), 552.3333, 5e-5);
    EXPECT_NEAR(morse::FarnsworthSpacingUnits(12, 11), 23.5455, 5e-5);
}

// PARIS sent as the sender plays it: every element followed by one unit, every character
// by Charspace, then the word gap (Wdspace for the space, itself followed by Charspace).
TEST(Timing, FarnsworthParisTakesFiftyUnitsOfTheTextSpeed) {
    // Dahs count 3 and dits 1; elementCounts adds the unit after each element, so PARIS takes 36
    // dits plus six Charspace and one Wdspace. At 12/5 that is 3.6 + 6 × 1.305263 + 0.568421 =
    // 12.0 s, i.e. 50 × 1.2 / 5.
    const int elementUnits[] = {1 + 3 + 3 + 1, 1 + 3, 1 + 3 + 1, 1 + 1, 1 + 1 + 1}; // P A R I S
    const int elementCounts[] = {4, 2, 3, 2, 3};
    for (int fs = 12; fs <= 35; ++fs) {
        // Only text speeds below the character speed are tried, so every pair here uses Farnsworth
        // spacing.
        for (int ts = 3; ts < fs; ++ts) {
            SpeedTiming t;
            morse::SetSpeed(t, fs, ts, 800);
            double seconds = 0;
            for (int k = 0; k < 5; ++k)
                seconds += (elementUnits[k] + elementCounts[k]) * t.FDitLength + t.Charspace;
            seconds += t.Wdspace + t.Charspace;
            EXPECT_NEAR(seconds, 50 * 1.2 / ts, 1e-9) << fs << "/" << ts;
        }
    }
}

TEST(Timing, TextFieldsAreReadInOrderAndABadOneStopsThere) {
    SpeedTiming t;
    morse::SetSpeed(t, u"12", u"5", u"800");
    const SpeedTiming before = t;
    try {
        morse::SetSpeed(t, u"20", u"3.5", u"600");
        FAIL() << "expected a conversion error";
    } catch (const morse::EConvertError& e) {
        // The message quotes the rejected field as given.
        EXPECT_STREQ(e.what(), "'3.5' is not a valid integer value");
    }
    // Fspeed is stored as soon as it is read, but the dit length and spacing are not recomputed,
    // so the SpeedTiming is left part old and part new.
    EXPECT_EQ(t.Fspeed, 20);           // read before the failure
    EXPECT_EQ(t.Speed, before.Speed);  // the rest unchanged
    EXPECT_EQ(t.FFrequency, before.FFrequency);
    EXPECT_EQ(t.FDitLength, before.FDitLength);
    EXPECT_EQ(t.Charspace, before.Charspace);
}

TEST(StrToInt, AcceptsSignedDecimalsOnly) {
    struct {
        const char16_t* text;
        bool ok;
        int value;
    } cases[] = {
        {u"0", true, 0},          {u"800", true, 800},    {u"-5", true, -5},
        {u"+7", true, 7},         {u"  12", true, 12},    {u"2147483647", true, 2147483647},
        {u"-2147483648", true, -2147483647 - 1},           {u"2147483648", false, 0},
        {u"", false, 0},          {u"abc", false, 0},     {u"5.0", false, 0},
        {u"12 ", false, 0},       {u"-", false, 0},       {u"1e3", false, 0},
    };
    for (const auto& c : cases) {
        // The value -99 shows that a rejected string leaves the output untouched. Leading spaces
        // and a sign are accepted, but trailing spaces, decimals, exponents and values beyond the
        // int range are not.
        int v = -99;
        EXPECT_EQ(morse::TryStrToInt(QStringView(c.text), v), c.ok) << QStringView(c.text).toString().toStdString();
        if (c.ok)
            EXPECT_EQ(v, c.value);
        else
            EXPECT_EQ(v, -99);
    }
    // StrToInt throws where TryStrToInt returns false.
    EXPECT_THROW(morse::StrToInt(u"abc"), morse::EConvertError);
}
