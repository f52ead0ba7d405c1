#include "app/safewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morse {

namespace {

/// Owns one POSIX file descriptor; close() reports the result once, the destructor is the
/// fallback for an early exit.
class WriteFd {
public:
    explicit WriteFd(int fd) : fd_(fd) {}
    ~WriteFd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    WriteFd(const WriteFd&) = delete;
    WriteFd& operator=(const WriteFd&) = delete;
    int get() const { return fd_; }
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

/// Removes the temporary file unless the rename has made it the target.
class TempFileGuard {
public:
    explicit TempFileGuard(QByteArray path) : path_(std::move(path)) {}
    ~TempFileGuard() {
        if (!path_.isEmpty())
            ::unlink(path_.constData());
    }
    TempFileGuard(const TempFileGuard&) = delete;
    TempFileGuard& operator=(const TempFileGuard&) = delete;
    void release() { path_.clear(); }

private:
    QByteArray path_;
};

[[noreturn]] void throwCreateError(const QString& path, const QString& reason) {
    throw EFileError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason));
}

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

[[noreturn]] void throwTempError(const QString& path, const QString& temp, int error) {
    throwCreateError(path, QStringLiteral("%1 (temporary file \"%2\")")
                               .arg(errnoText(error), QFileInfo(temp).fileName()));
}

// Follows a chain of symbolic links so that the rename replaces the file, not the link.
QString followLinks(const QString& path) {
    QString target = path;
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            break;
        target = info.symLinkTarget();
    }
    return target;
}

void appendUtf16(QByteArray& out, QStringView text, bool littleEndian) {
    const qsizetype at = out.size();
    out.resize(at + text.size() * 2);
    char* p = out.data() + at;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const char lo = char(c & 0xFF);
        const char hi = char(c >> 8);
        p[2 * i] = littleEndian ? lo : hi;
        p[2 * i + 1] = littleEndian ? hi : lo;
    }
}

} // namespace

QByteArray EncodeTextLines(const QStringList& lines, TextEncoding encoding, const QString& path) {
    QByteArray out;
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        out.append("\xEF\xBB\xBF");
        [[fallthrough]];
    case TextEncoding::Utf8:
        for (const QString& line : lines) {
            out.append(line.toUtf8());
            out.append("\r\n");
        }
        break;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
    case TextEncoding::Utf16LENoMark:
    case TextEncoding::Utf16BENoMark: {
        const bool littleEndian =
            encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16LENoMark;
        if (HasByteOrderMark(encoding))
            appendUtf16(out, u"\uFEFF", littleEndian);
        for (const QString& line : lines) {
            appendUtf16(out, line, littleEndian);
            appendUtf16(out, u"\r\n", littleEndian);
        }
        break;
    }
    case TextEncoding::Windows1252:
        for (const QString& line : lines) {
            for (const QChar c : line) {
                const int byte = UnicodeToWindows1252(c.unicode());
                // Storing a '?' instead would lose the user's text without a word.
                if (byte < 0)
                    throwCreateError(path, QStringLiteral("The character \"%1\" (U+%2) cannot be "
                                                          "stored in Windows-1252")
                                               .arg(c)
                                               .arg(c.unicode(), 4, 16, QChar(u'0')));
                out.append(char(byte));
            }
            out.append("\r\n");
        }
        break;
    }
    return out;
}

QString SafeWriteTempName(const QString& path) {
    const QFileInfo info(path);
    const QString name = QStringLiteral(".%1.tmp").arg(info.fileName());
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? name : path.left(slash + 1) + name;
}

void WriteFileSafely(const QString& path, QByteArrayView bytes) {
    if (path.isEmpty())
        throwCreateError(path, errnoText(ENOENT));
    if (path.endsWith(u'/'))
        throwCreateError(path, errnoText(EISDIR));
    const QString target = followLinks(path);
    const QByteArray nativeTarget = QFile::encodeName(target);
    const QString temp = SafeWriteTempName(target);
    const QByteArray nativeTemp = QFile::encodeName(temp);

    struct stat old {};
    const bool existed = ::stat(nativeTarget.constData(), &old) == 0;
    // Caught here so no temporary file is written for nothing; the rename would refuse too.
    if (existed && S_ISDIR(old.st_mode))
        throwCreateError(path, errnoText(EISDIR));

    // A stale temporary file from an earlier crash is ours to replace; a folder is not.
    struct stat stale {};
    if (::lstat(nativeTemp.constData(), &stale) == 0) {
        if (S_ISDIR(stale.st_mode))
            throwTempError(path, temp, EISDIR);
        ::unlink(nativeTemp.constData());
    }

    WriteFd fd(::open(nativeTemp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.get() < 0)
        throwTempError(path, temp, errno);
    TempFileGuard guard(nativeTemp);
    if (existed)
        (void)::fchmod(fd.get(), old.st_mode & 07777); // best effort, as an editor would

    const char* p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t done = ::write(fd.get(), p, size_t(left));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            throwTempError(path, temp, errno);
        }
        p += done;
        left -= done;
    }
    // Without the flush a crash right after the rename could leave an empty file in place.
    if (::fsync(fd.get()) != 0)
        throwTempError(path, temp, errno);
    if (fd.close() != 0)
        throwTempError(path, temp, errno);
    if (::rename(nativeTemp.constData(), nativeTarget.constData()) != 0)
        throwCreateError(path, errnoText(errno));
    guard.release();

    // Makes the rename itself durable; the new file is complete either way, so a failure
    // here is not worth an error.
    const QString folder = QFileInfo(target).absolutePath();
    WriteFd dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        (void)::fsync(dir.get());
}

void WriteTextLines(const QString& path, const QStringList& lines, TextEncoding encoding) {
    WriteFileSafely(path, EncodeTextLines(lines, encoding, path));
}

void WriteTextWhole(const QString& path, QStringView text, TextEncoding encoding) {
    WriteTextLines(path, SplitLines(text), encoding);
}

} // namespace morse
