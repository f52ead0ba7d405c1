#pragma once
// The Morse code table: from a character of text to its element string.

#include <QChar>
#include <QString>
#include <QStringView>
#include <array>

namespace morse {

/// Characters with codes Fbase .. Fbase + 63 and their element strings ("1" dit, "3" dah).
/// Filled once by CodeTableInitialize; an empty entry means the character makes no sound.
class MorseCodeTable {
public:
    static constexpr int TableSize = 64;

    /// Sets Fbase to 41 (")") and stores the 47 sounding entries.
    void CodeTableInitialize();

    /// Element string of the first character of `s` (already upper-cased by the caller),
    /// or an empty string for an empty argument or a character outside the table.
    QString CharToCode(QStringView s) const;

    int Fbase = 0;
    std::array<QString, TableSize> CodeTable;
};

/// ASCII-only upper-casing: "a" to "z" become "A" to "Z", everything else stays, accents included.
constexpr char16_t AsciiUpper(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - (u'a' - u'A')) : c;
}
inline QChar AsciiUpper(QChar c) { return QChar(AsciiUpper(c.unicode())); }
QString AsciiUpper(QStringView s);

/// ASCII-only lower-casing, the mirror of AsciiUpper.
constexpr char16_t AsciiLower(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}
inline QChar AsciiLower(QChar c) { return QChar(AsciiLower(c.unicode())); }

} // namespace morse
