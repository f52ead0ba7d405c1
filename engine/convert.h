#pragma once
// Whole-number parsing shared by every control whose text the program reads as a number.

#include <QString>
#include <QStringView>
#include <stdexcept>

namespace morse {

/// A text that should hold a number but does not; the message names the text.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

/// Reads a signed decimal 32-bit integer: optional leading blanks, an optional sign, digits.
/// Anything else (a fraction, trailing text, an empty text, overflow) throws
/// EConvertError "'<text>' is not a valid integer value".
int StrToInt(QStringView text);

/// StrToInt without the exception: returns false and leaves `value` alone on failure.
bool TryStrToInt(QStringView text, int& value);

} // namespace morse
