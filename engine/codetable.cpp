/*
 * Fills the Morse code table, looks characters up in it by character code minus Fbase, and
 * upper-cases text in ASCII only. CodeTableInitialize must run before CharToCode; until then every
 * entry is empty.
 */
#include "engine/codetable.h"

namespace morse {

void MorseCodeTable::CodeTableInitialize() {
    Fbase = 41;
    // Clearing first leaves every unlisted slot empty, so characters such as '<' make no sound.
    for (auto& entry : CodeTable)
        entry.clear();

    // Five signs differ from the international code on purpose: "*", "+", "-"
    // (which sounds like "="), ":" and ";"; "@" is a run of twenty dits.
    struct Entry {
        char c;
        const char* elements;
    };
    static constexpr Entry entries[] = {
        {'*', "111313"}, {'+', "31331"},  {',', "331133"}, {'-', "31113"},
        {'.', "131313"}, {'/', "31131"},  {'0', "33333"},  {'1', "13333"},
        {'2', "11333"},  {'3', "11133"},  {'4', "11113"},  {'5', "11111"},
        {'6', "31111"},  {'7', "33111"},  {'8', "33311"},  {'9', "33331"},
        {':', "31313"},  {';', "13131"},  {'=', "31113"},  {'?', "113311"},
        {'@', "11111111111111111111"},
        {'A', "13"},     {'B', "3111"},   {'C', "3131"},   {'D', "311"},
        {'E', "1"},      {'F', "1131"},   {'G', "331"},    {'H', "1111"},
        {'I', "11"},     {'J', "1333"},   {'K', "313"},    {'L', "1311"},
        {'M', "33"},     {'N', "31"},     {'O', "333"},    {'P', "1331"},
        {'Q', "3313"},   {'R', "131"},    {'S', "111"},    {'T', "3"},
        {'U', "113"},    {'V', "1113"},   {'W', "133"},    {'X', "3113"},
        {'Y', "3133"},   {'Z', "3311"},
    };
    for (const Entry& e : entries)
        CodeTable[static_cast<std::size_t>(e.c - Fbase)] = QString::fromLatin1(e.elements);
}

QString MorseCodeTable::CharToCode(QStringView s) const {
    if (s.isEmpty())
        return {};
    // Only the first code unit counts; a lower-case 'a' (97) gives 56, which is inside the table
    // but an empty slot, which is why callers upper-case first.
    const int index = static_cast<int>(s[0].unicode()) - Fbase;
    if (index < 0 || index >= TableSize)
        return {};
    return CodeTable[static_cast<std::size_t>(index)];
}

QString AsciiUpper(QStringView s) {
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        out.append(AsciiUpper(c));
    return out;
}

} // namespace morse
