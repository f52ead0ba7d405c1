#include "app/textfile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morse {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Windows-1252 differs from Latin-1 only in 0x80..0x9F. The five bytes the code page leaves
// unassigned (81, 8D, 8F, 90, 9D) keep their value, as the Windows conversion does, so a
// file read and written back in this code page keeps every byte.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98..9F
};

/// Owns one POSIX file descriptor and closes it once.
class ReadFd {
public:
    explicit ReadFd(int fd) : fd_(fd) {}
    ~ReadFd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ReadFd(const ReadFd&) = delete;
    ReadFd& operator=(const ReadFd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

[[noreturn]] void throwFileError(const char* what, const QString& path, const QString& reason) {
    throw EFileError(QStringLiteral("%1 \"%2\". %3").arg(QLatin1StringView(what), path, reason));
}

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QByteArray readFileBytes(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty())
        throwFileError("Cannot open file", path, errnoText(ENOENT));
    // Non-blocking only so that a named pipe without a writer cannot hang the window at open;
    // anything but a regular file is refused below.
    ReadFd fd(::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        throwFileError("Cannot open file", path, errnoText(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        throwFileError("Cannot open file", path, errnoText(errno));
    // Opening a folder succeeds on Linux; say what is wrong before reading fails obscurely.
    if (S_ISDIR(st.st_mode))
        throwFileError("Cannot open file", path, errnoText(EISDIR));
    // Devices and pipes never end (/dev/zero) or wait for a writer; no text file is one.
    if (!S_ISREG(st.st_mode))
        throwFileError("Cannot open file", path, QStringLiteral("Not a regular file"));
    const QString tooLarge = QStringLiteral("The file is larger than %1 MB, too large for a text")
                                 .arg(kMaxTextFileBytes / (1024 * 1024));
    if (st.st_size > kMaxTextFileBytes)
        throwFileError("Cannot open file", path, tooLarge);

    // The size is only a hint: a file may grow while it is read, and some file systems
    // (/proc) report 0 for files that hold text.
    QByteArray bytes;
    bytes.resize(st.st_size > 0 ? qsizetype(st.st_size) + 1 : 65536);
    qsizetype used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used > kMaxTextFileBytes)
                throwFileError("Cannot open file", path, tooLarge);
            bytes.resize(used * 2);
        }
        const ssize_t got = ::read(fd.get(), bytes.data() + used, size_t(bytes.size() - used));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throwFileError("Cannot read file", path, errnoText(errno));
        }
        if (got == 0)
            break;
        used += got;
    }
    if (used > kMaxTextFileBytes)
        throwFileError("Cannot open file", path, tooLarge);
    bytes.truncate(used);
    return bytes;
}

bool isAsciiTextByte(std::uint8_t b) {
    return (b >= 0x20 && b < 0x7F) || b == '\t' || b == '\n' || b == '\r';
}

// A file without a mark is taken for UTF-16 only when it clearly is: most 16-bit units hold a
// printable ASCII character with a zero high byte, and hardly any unit looks like the other
// byte order. Other UTF-16 (all Cyrillic, say) is not recognised without a mark.
bool looksLikeUtf16(QByteArrayView bytes, bool& littleEndian) {
    const qsizetype pairs = std::min<qsizetype>(bytes.size(), 65536) / 2;
    if (pairs == 0)
        return false;
    qsizetype le = 0;
    qsizetype be = 0;
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    for (qsizetype i = 0; i < pairs; ++i) {
        const std::uint8_t even = p[2 * i];
        const std::uint8_t odd = p[2 * i + 1];
        if (odd == 0 && isAsciiTextByte(even))
            ++le;
        else if (even == 0 && isAsciiTextByte(odd))
            ++be;
    }
    const auto clearly = [pairs](qsizetype hits, qsizetype others) {
        return hits * 10 >= pairs * 6 && others * 10 <= hits;
    };
    if (clearly(le, be)) {
        littleEndian = true;
        return true;
    }
    if (clearly(be, le)) {
        littleEndian = false;
        return true;
    }
    return false;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, nothing cut off.
bool isValidUtf8(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        // Skip ASCII eight bytes at a time; most text is mostly ASCII.
        while (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            if (word & 0x8080808080808080ULL)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        const std::uint8_t b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int more;
        std::uint8_t lo = 0x80;
        std::uint8_t hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            more = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            more = 2;
            if (b == 0xE0)
                lo = 0xA0;
            else if (b == 0xED)
                hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            more = 3;
            if (b == 0xF0)
                lo = 0x90;
            else if (b == 0xF4)
                hi = 0x8F;
        } else {
            return false;
        }
        if (i + more >= n) // cut off at the end of the file
            return false;
        if (p[i + 1] < lo || p[i + 1] > hi)
            return false;
        for (int k = 2; k <= more; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        }
        i += more + 1;
    }
    return true;
}

QString decodeUtf16(QByteArrayView bytes, bool littleEndian) {
    const qsizetype units = bytes.size() / 2;
    const bool oddByte = bytes.size() % 2 != 0;
    QString text(units + (oddByte ? 1 : 0), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    for (qsizetype i = 0; i < units; ++i) {
        const std::uint8_t a = p[2 * i];
        const std::uint8_t b = p[2 * i + 1];
        out[i] = littleEndian ? char16_t(a | (b << 8)) : char16_t((a << 8) | b);
    }
    if (oddByte)
        out[units] = kReplacement; // a file cut in the middle of a unit
    // A lone surrogate would upset every later step that walks code points.
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t c = out[i];
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < units && QChar::isLowSurrogate(out[i + 1]))
                ++i;
            else
                out[i] = kReplacement;
        } else if (QChar::isLowSurrogate(c)) {
            out[i] = kReplacement;
        }
    }
    return text;
}

QString decodeWindows1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = Windows1252ToUnicode(p[i]);
    return text;
}

// NUL is the one character a text box and every C interface treat as an end; a binary file
// would otherwise show up cut short or not at all. Other control characters are kept.
void replaceNuls(QString& text) {
    const qsizetype at = text.indexOf(QChar(u'\0'));
    if (at < 0)
        return;
    char16_t* p = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = at; i < text.size(); ++i) {
        if (p[i] == 0)
            p[i] = kReplacement;
    }
}

bool startsWith(QByteArrayView bytes, const char* mark, qsizetype length) {
    return bytes.size() >= length && std::memcmp(bytes.data(), mark, size_t(length)) == 0;
}

} // namespace

char16_t Windows1252ToUnicode(std::uint8_t byte) {
    return byte >= 0x80 && byte <= 0x9F ? kCp1252High[byte - 0x80] : char16_t(byte);
}

int UnicodeToWindows1252(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i) {
        if (kCp1252High[i] == c)
            return 0x80 + i;
    }
    return -1;
}

TextFileContent DecodeText(QByteArrayView bytes) {
    TextFileContent result;
    bool littleEndian = true;
    if (startsWith(bytes, "\xEF\xBB\xBF", 3)) {
        result.encoding = TextEncoding::Utf8Bom;
        result.text = QString::fromUtf8(bytes.sliced(3));
    } else if (startsWith(bytes, "\xFF\xFE", 2)) {
        result.encoding = TextEncoding::Utf16LE;
        result.text = decodeUtf16(bytes.sliced(2), true);
    } else if (startsWith(bytes, "\xFE\xFF", 2)) {
        result.encoding = TextEncoding::Utf16BE;
        result.text = decodeUtf16(bytes.sliced(2), false);
    } else if (looksLikeUtf16(bytes, littleEndian)) {
        // Checked before UTF-8: ASCII in UTF-16 is valid UTF-8 full of NULs.
        result.encoding = littleEndian ? TextEncoding::Utf16LENoMark : TextEncoding::Utf16BENoMark;
        result.text = decodeUtf16(bytes, littleEndian);
    } else if (isValidUtf8(bytes)) {
        result.encoding = TextEncoding::Utf8;
        result.text = QString::fromUtf8(bytes);
    } else {
        result.encoding = TextEncoding::Windows1252;
        result.text = decodeWindows1252(bytes);
    }
    replaceNuls(result.text);
    return result;
}

QStringList SplitLines(QStringView text, int maxLineLength) {
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    const auto add = [&](qsizetype end) {
        qsizetype length = end - start;
        if (maxLineLength > 0 && length > maxLineLength) {
            length = maxLineLength;
            if (text[start + length - 1].isHighSurrogate())
                --length;
        }
        lines.append(text.sliced(start, length).toString());
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'\n' && c != u'\r')
            continue;
        add(i);
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        add(n);
    return lines;
}

QString NormalizeLineEnds(QStringView text) {
    if (!text.contains(u'\r'))
        return text.toString();
    QString out(text.size(), Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    qsizetype w = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r') {
            o[w++] = u'\n';
            if (i + 1 < n && text[i + 1] == u'\n')
                ++i;
        } else {
            o[w++] = c;
        }
    }
    out.truncate(w);
    return out;
}

TextFileLines ReadTextLines(const QString& path, int maxLineLength) {
    const QByteArray bytes = readFileBytes(path);
    TextFileContent content = DecodeText(bytes);
    return {SplitLines(content.text, maxLineLength), content.encoding};
}

TextFileContent ReadTextWhole(const QString& path) {
    const QByteArray bytes = readFileBytes(path);
    TextFileContent content = DecodeText(bytes);
    content.text = NormalizeLineEnds(content.text);
    return content;
}

TextEncoding EncodingForRewrite(TextEncoding found) {
    return HasByteOrderMark(found) ? found : TextEncoding::Utf8;
}

bool HasByteOrderMark(TextEncoding encoding) {
    return encoding == TextEncoding::Utf8Bom || encoding == TextEncoding::Utf16LE ||
           encoding == TextEncoding::Utf16BE;
}

const char* EncodingName(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8:
        return "UTF-8";
    case TextEncoding::Utf8Bom:
        return "UTF-8 with mark";
    case TextEncoding::Utf16LE:
        return "UTF-16 LE with mark";
    case TextEncoding::Utf16BE:
        return "UTF-16 BE with mark";
    case TextEncoding::Utf16LENoMark:
        return "UTF-16 LE";
    case TextEncoding::Utf16BENoMark:
        return "UTF-16 BE";
    case TextEncoding::Windows1252:
        return "Windows-1252";
    }
    return "unknown";
}

} // namespace morse
