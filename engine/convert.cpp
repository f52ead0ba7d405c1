/*
 * Parses decimal text into an int as strictly as the number controls need, with a throwing wrapper
 * whose message names the text.
 */
#include "engine/convert.h"

#include <cstdint>

namespace morse {

bool TryStrToInt(QStringView text, int& value) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Only spaces before the sign are skipped; blanks after the digits make the parse fail.
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // A text of only blanks, or a lone sign, fails here.
    if (i == n)
        return false;
    std::int64_t magnitude = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        magnitude = magnitude * 10 + (c - u'0');
        // Stopping once the magnitude passes 2^31 keeps the 64-bit sum from overflowing on long
        // digit runs; 2^31 itself still passes so that "-2147483648" parses.
        if (magnitude > std::int64_t{1} << 31)
            return false;
    }
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT32_MAX || signedValue < INT32_MIN)
        return false;
    value = static_cast<int>(signedValue);
    return true;
}

int StrToInt(QStringView text) {
    int value = 0;
    if (!TryStrToInt(text, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

} // namespace morse
