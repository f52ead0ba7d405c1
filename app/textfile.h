#pragma once
// Reading text files: the practice texts, the settings file, the notepad file and any file the
// user loads. The encoding is found from a byte-order mark or from the bytes themselves, line
// ends may be CR LF, LF or CR, and a file that is not text at all still loads without harm.

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <stdexcept>

namespace morse {

/// A file that cannot be opened, read, created or written. The message names the file and the
/// reason, e.g. "Cannot open file \"P3\". No such file or directory"; the window shows it as is.
class EFileError : public std::runtime_error {
public:
    explicit EFileError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

/// How the bytes of a text file stand for its characters. The UTF-16 values without "NoMark"
/// carry a byte-order mark; writing uses the same names (see safewrite.h).
enum class TextEncoding {
    Utf8,            ///< UTF-8 without a mark (plain ASCII included)
    Utf8Bom,         ///< UTF-8 after the mark EF BB BF
    Utf16LE,         ///< UTF-16 little-endian after the mark FF FE
    Utf16BE,         ///< UTF-16 big-endian after the mark FE FF
    Utf16LENoMark,   ///< UTF-16 little-endian recognised without a mark
    Utf16BENoMark,   ///< UTF-16 big-endian recognised without a mark
    Windows1252,     ///< 8-bit text that is not valid UTF-8
};

/// Lines longer than this are cut when the settings file or a practice file is read.
inline constexpr int kMaxFileLineLength = 4096;

/// Files larger than this are refused: loading them into a text box would only freeze the window.
inline constexpr std::int64_t kMaxTextFileBytes = 64 * 1024 * 1024;

/// Lines of a file and the encoding they were found in.
struct TextFileLines {
    QStringList lines;
    TextEncoding encoding = TextEncoding::Utf8;
};

/// The whole text of a file, line ends made "\n", and the encoding it was found in.
struct TextFileContent {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

/// Reads `path` as lines; each line longer than `maxLineLength` (when above 0) is cut to it.
/// The text after the last line end counts as a line only when it is not empty.
/// Throws EFileError when the file cannot be opened or read, is a folder, a device or a pipe,
/// or is larger than kMaxTextFileBytes.
TextFileLines ReadTextLines(const QString& path, int maxLineLength = kMaxFileLineLength);

/// Reads `path` as one text for a text box, every CR LF and lone CR turned into "\n".
/// Throws EFileError as ReadTextLines does.
TextFileContent ReadTextWhole(const QString& path);

/// The encoding in which a file read in `found` is written back: an encoding with a mark is
/// kept (the mark written again), anything else becomes UTF-8 without a mark.
TextEncoding EncodingForRewrite(TextEncoding found);

/// True for the encodings whose files begin with a byte-order mark.
bool HasByteOrderMark(TextEncoding encoding);

/// A short English name ("UTF-16 LE with mark", ...) for messages and test output.
const char* EncodingName(TextEncoding encoding);

// The steps of the readers, open for tests and for texts that do not come from a file.

/// Decodes file bytes, finding the encoding as the readers do. Line ends are left as they are;
/// NUL characters and broken UTF-16 become U+FFFD, so a binary file gives harmless text.
TextFileContent DecodeText(QByteArrayView bytes);

/// Splits a text at CR LF, LF and CR; the text after the last line end counts as a line only
/// when it is not empty. Lines longer than `maxLineLength` (when above 0) are cut to it, one
/// character shorter where the cut would split a surrogate pair.
QStringList SplitLines(QStringView text, int maxLineLength = 0);

/// The text with every CR LF and lone CR turned into "\n".
QString NormalizeLineEnds(QStringView text);

/// The character Windows-1252 gives to `byte` (the five unassigned bytes keep their value).
char16_t Windows1252ToUnicode(std::uint8_t byte);

/// The Windows-1252 byte for `c`, or -1 when the code page has no byte for it.
int UnicodeToWindows1252(char16_t c);

} // namespace morse
