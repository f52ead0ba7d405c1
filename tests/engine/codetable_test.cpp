/*
 * Checks the Morse code table: after CodeTableInitialize, CharToCode turns the first character of
 * a string into a pattern with '1' for a dit and '3' for a dah, or an empty string for a silent
 * character. Expected patterns are written independently as dots and dashes and converted by
 * fromDitsAndDahs. The remaining checks pin the Fbase offset and the number of sounding entries,
 * case folding through AsciiUpper, and which characters stay silent.
 */
#include "engine/codetable.h"

#include <gtest/gtest.h>

using morse::MorseCodeTable;

namespace {

class CodeTableTest : public ::testing::Test {
protected:
    // Each test gets a fresh fixture, so the table is filled anew and no test sees another's
    // lookups.
    void SetUp() override { table.CodeTableInitialize(); }
    QString code(QString s) const { return table.CharToCode(morse::AsciiUpper(s)); }
    MorseCodeTable table;
};

struct Row {
    char16_t c;
    const char* elements;
};

// Every sounding character, written as dits and dahs so the table is checked independently.
const Row kSounding[] = {
    {u'*', "...-.-"}, {u'+', "-.--."},  {u',', "--..--"}, {u'-', "-...-"}, {u'.', ".-.-.-"},
    {u'/', "-..-."},  {u'0', "-----"},  {u'1', ".----"},  {u'2', "..---"}, {u'3', "...--"},
    {u'4', "....-"},  {u'5', "....."},  {u'6', "-...."},  {u'7', "--..."}, {u'8', "---.."},
    {u'9', "----."},  {u':', "-.-.-"},  {u';', ".-.-."},  {u'=', "-...-"}, {u'?', "..--.."},
    {u'A', ".-"},     {u'B', "-..."},   {u'C', "-.-."},   {u'D', "-.."},   {u'E', "."},
    {u'F', "..-."},   {u'G', "--."},    {u'H', "...."},   {u'I', ".."},    {u'J', ".---"},
    {u'K', "-.-"},    {u'L', ".-.."},   {u'M', "--"},     {u'N', "-."},    {u'O', "---"},
    {u'P', ".--."},   {u'Q', "--.-"},   {u'R', ".-."},    {u'S', "..."},   {u'T', "-"},
    {u'U', "..-"},    {u'V', "...-"},   {u'W', ".--"},    {u'X', "-..-"},  {u'Y', "-.--"},
    {u'Z', "--.."},
};

// Maps '.' to '1' and anything else to '3', e.g. "-.-." gives "3131".
QString fromDitsAndDahs(const char* pattern) {
    QString s;
    for (const char* p = pattern; *p; ++p)
        s.append(*p == '.' ? u'1' : u'3');
    return s;
}

} // namespace

TEST_F(CodeTableTest, EverySoundingCharacterHasItsPattern) {
    for (const Row& row : kSounding)
        EXPECT_EQ(table.CharToCode(QString(QChar(row.c))), fromDitsAndDahs(row.elements))
            << "character " << char(row.c);
    // '@' is not among the rows above; it sounds as twenty dits.
    EXPECT_EQ(table.CharToCode(u"@"), QString(20, u'1'));
}

TEST_F(CodeTableTest, ExactlyFortySevenEntriesSound) {
    // If entries are indexed by character code minus Fbase, index 0 is ')', 19 and 21 are '<' and
    // '>', and 50 to 55 are '[' to '`', matching the characters the silent test expects.
    EXPECT_EQ(table.Fbase, 41);
    int sounding = 0;
    for (const QString& e : table.CodeTable)
        sounding += e.isEmpty() ? 0 : 1;
    // The 46 rows of kSounding plus '@' make 47.
    EXPECT_EQ(sounding, 47);
    for (int i : {0, 19, 21})
        EXPECT_TRUE(table.CodeTable[i].isEmpty()) << i;
    for (int i = 50; i <= 63; ++i)
        EXPECT_TRUE(table.CodeTable[i].isEmpty()) << i;
}

TEST_F(CodeTableTest, LowerCaseSoundsLikeItsCapital) {
    EXPECT_EQ(code("a"), "13");
    EXPECT_EQ(code("A"), "13");
    EXPECT_EQ(code("z"), "3311");
    for (char16_t c = u'a'; c <= u'z'; ++c)
        EXPECT_EQ(code(QString(QChar(c))), table.CharToCode(QString(QChar(c - 32))));
}

TEST_F(CodeTableTest, HyphenAndEqualsShareOnePattern) {
    // Both are written "-...-" in kSounding, so they share one pattern.
    EXPECT_EQ(code("-"), code("="));
}

TEST_F(CodeTableTest, SilentCharactersInsideAndOutsideTheRange) {
    const char16_t silent[] = {
        u')', u'<', u'>',                              // inside, never filled
        u'(', u'!', u'"', u'&', u'\'', u' ', u'\r', u'\n', u'\t', // below the range
        u'[', u'\\', u']', u'^', u'_', u'`',           // inside, codes 91..96
        u'{', u'|', u'}', u'~', u'\u00e9', u'\u00df', u'\u00c9', // above after upper-casing
    };
    for (char16_t c : silent)
        EXPECT_TRUE(code(QString(QChar(c))).isEmpty()) << int(c);
}

TEST_F(CodeTableTest, OnlyTheFirstCharacterIsLookedUpAndEmptyGivesNothing) {
    EXPECT_TRUE(table.CharToCode(u"").isEmpty());
    // Only 'E' is looked up; the 'T' is ignored, giving a single dit.
    EXPECT_EQ(table.CharToCode(u"ET"), "1");
}

TEST(AsciiUpper, LeavesEverythingButAsciiLettersAlone) {
    EXPECT_EQ(morse::AsciiUpper(QStringView(u"abz AZ 09 \u00e9\u00df\u00ff{")),
              QStringView(u"ABZ AZ 09 \u00e9\u00df\u00ff{").toString());
    // AsciiLower also changes only ASCII letters, so an accented capital comes back as it was.
    EXPECT_EQ(morse::AsciiLower(QChar(u'Q')), QChar(u'q'));
    EXPECT_EQ(morse::AsciiLower(QChar(u'\u00c9')), QChar(u'\u00c9'));
}
