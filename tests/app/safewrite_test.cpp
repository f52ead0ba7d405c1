/*
 * Tests the text-file writer and reader from app/safewrite.h, each test in its own temporary
 * folder: the exact bytes of each encoding, round trips through ReadTextLines, and how
 * WriteTextLines fails. The fixture's entries() lists hidden names too, so a dot-named temporary
 * file left beside the target shows up in the before-and-after comparison that expectCleanFailure
 * makes. Failures are caused by a folder where the target or its temporary file must go, by a
 * missing parent folder, by a file-size limit, and by a character that Windows-1252 cannot store.
 * Each failure case expects the exact EFileError text and the old contents kept.
 */
#include "app/safewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace morse {
// Lets GoogleTest print a TextEncoding by its name in failure output instead of as raw bytes.
inline void PrintTo(TextEncoding e, std::ostream* os) { *os << EncodingName(e); }
} // namespace morse

using morse::EFileError;
using morse::ReadTextLines;
using morse::SafeWriteTempName;
using morse::TextEncoding;
using morse::WriteTextLines;

namespace {

// Passes the length explicitly, so strings that hold zero bytes, as the UTF-16 cases do, are
// copied whole and not cut at the first zero.
QByteArray bytesOf(const std::string& s) { return QByteArray(s.data(), qsizetype(s.size())); }

class SafeWriteTest : public ::testing::Test {
protected:
    // Every test writes only inside this folder, which QTemporaryDir deletes when the fixture
    // ends.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString in(const QString& name) const { return dir.filePath(name); }

    void put(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Returns a marker when the file cannot be opened, so a missing file never compares equal to
    // an empty one.
    static QByteArray contents(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    // Hidden entries are included so a dot-named temporary file is seen, and the listing is sorted
    // by name so two listings compare element by element.
    QStringList entries() const {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                          QDir::Name);
    }

    /// Runs `write`, expects it to fail with `message`, and the folder to look as before.
    template <typename F>
    void expectCleanFailure(F&& write, const QString& message) {
        // The snapshot is taken before the write, so the check below catches a stray new file as
        // well as a removed one.
        const QStringList before = entries();
        try {
            write();
            // Reached only if write() returned without throwing.
            ADD_FAILURE() << "no error";
        } catch (const EFileError& e) {
            EXPECT_EQ(QString::fromStdString(e.what()), message);
        }
        EXPECT_EQ(entries(), before) << "a file was left behind or removed";
    }

    QTemporaryDir dir;
};

TEST(EncodeTextLines, ExactBytesOfEveryEncoding) {
    struct Case {
        TextEncoding encoding;
        QByteArray bytes;
    };
    // Each line is followed by CR LF in every encoding, the last line included.
    const QStringList lines = {"ab", "é"};
    // The UTF-16 strings are built with explicit lengths (16, or 14 without the two-byte mark)
    // because they contain zero bytes.
    const std::vector<Case> cases = {
        {TextEncoding::Utf8, bytesOf("ab\r\n\xC3\xA9\r\n")},
        {TextEncoding::Utf8Bom, bytesOf("\xEF\xBB\xBF" "ab\r\n\xC3\xA9\r\n")},
        {TextEncoding::Utf16LE, bytesOf(std::string("\xFF\xFE" "a\0b\0\r\0\n\0\xE9\0\r\0\n\0", 16))},
        {TextEncoding::Utf16BE, bytesOf(std::string("\xFE\xFF\0a\0b\0\r\0\n\0\xE9\0\r\0\n", 16))},
        {TextEncoding::Utf16LENoMark, bytesOf(std::string("a\0b\0\r\0\n\0\xE9\0\r\0\n\0", 14))},
        {TextEncoding::Windows1252, bytesOf("ab\r\n\xE9\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(morse::EncodingName(c.encoding));
        EXPECT_EQ(morse::EncodeTextLines(lines, c.encoding).toHex(' '), c.bytes.toHex(' '));
    }
    // Edge cases: no lines give no bytes, one empty line gives a lone CR LF, and the UTF-8 mark is
    // written even when there are no lines.
    EXPECT_EQ(morse::EncodeTextLines({}, TextEncoding::Utf8), QByteArray());
    EXPECT_EQ(morse::EncodeTextLines({""}, TextEncoding::Utf8), QByteArray("\r\n"));
    EXPECT_EQ(morse::EncodeTextLines({}, TextEncoding::Utf8Bom), bytesOf("\xEF\xBB\xBF"));
}

// What is written reads back as the same lines and is recognised as the same encoding.
TEST_F(SafeWriteTest, EveryEncodingRoundTripsThroughTheReader) {
    const QStringList wide = {"CQ CQ DE DL1ABC", "", "café €", "日本語 Привет", "\U0001F600 end"};
    const QStringList ascii = {"VVV VVV", "CQ CQ DE K1ABC K1ABC K", "", "73"};
    const QStringList western = {"café €", "“quoted” – dash", "", "Œuvre"};
    struct Case {
        TextEncoding encoding;
        QStringList lines;
    };
    // The UTF-16 cases without a mark use only ASCII lines, and the Windows-1252 case uses only
    // characters that encoding can store.
    const std::vector<Case> cases = {
        {TextEncoding::Utf8, wide},          {TextEncoding::Utf8Bom, wide},
        {TextEncoding::Utf16LE, wide},       {TextEncoding::Utf16BE, wide},
        {TextEncoding::Utf16LENoMark, ascii}, {TextEncoding::Utf16BENoMark, ascii},
        {TextEncoding::Windows1252, western},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(morse::EncodingName(c.encoding));
        // The same name is reused, so each case replaces the previous case's file, and the listing
        // check confirms that no temporary file stays behind.
        const QString path = in("Notepad.txt");
        WriteTextLines(path, c.lines, c.encoding);
        const morse::TextFileLines back = ReadTextLines(path);
        EXPECT_EQ(back.lines, c.lines);
        EXPECT_EQ(back.encoding, c.encoding);
        EXPECT_EQ(entries(), QStringList{"Notepad.txt"});
    }
}

TEST_F(SafeWriteTest, ReplacesOldFileAndLeavesNothingElse) {
    const QString path = in("Dravoinit.txt");
    // The old content is longer than the new, so a leftover tail would show if the file were not
    // replaced whole.
    put(path, "old content that is longer than the new one\r\n");
    WriteTextLines(path, {"0", "1"}, TextEncoding::Utf8);
    EXPECT_EQ(contents(path), "0\r\n1\r\n");
    EXPECT_EQ(entries(), QStringList{"Dravoinit.txt"});
}

TEST_F(SafeWriteTest, TextOfATextBoxReadsBackUnchanged) {
    const QString path = in("Notepad.txt");
    for (const QString& text : {QStringLiteral("a\nb\n"), QStringLiteral("\n\nx\n")}) {
        morse::WriteTextWhole(path, text, TextEncoding::Utf8);
        EXPECT_EQ(morse::ReadTextWhole(path).text, text);
    }
    // A last line without a line end gains one, once; later rounds keep the text as it is.
    morse::WriteTextWhole(path, u"a\nb", TextEncoding::Utf16LE);
    // The size is 2 bytes of mark plus 6 UTF-16 units: a, CR, LF, b, CR, LF. So the LF became CR
    // LF and a final line end was added.
    EXPECT_EQ(contents(path).size(), 2 + 2 * 6);
    const QString once = morse::ReadTextWhole(path).text;
    morse::WriteTextWhole(path, once, TextEncoding::Utf16LE);
    EXPECT_EQ(morse::ReadTextWhole(path).text, once);
}

TEST_F(SafeWriteTest, FolderAtTheTargetFailsCleanly) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("Notepad.txt"));
    const QString path = in("Notepad.txt");
    // The message has no temporary-file suffix, so the folder at the target is reported before any
    // temporary file is tried, and the folder must survive.
    expectCleanFailure([&] { WriteTextLines(path, {"x"}, TextEncoding::Utf8); },
                       "Cannot create file \"" + path + "\". Is a directory");
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST_F(SafeWriteTest, FolderAtTheTemporaryNameFailsAndKeepsTheOldFile) {
    const QString path = in("Dravoinit.txt");
    put(path, "old\r\n");
    // A folder with the temporary file's name blocks the write while the target is an ordinary
    // file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(".Dravoinit.txt.tmp"));
    expectCleanFailure([&] { WriteTextLines(path, {"new"}, TextEncoding::Utf8); },
                       "Cannot create file \"" + path +
                           "\". Is a directory (temporary file \".Dravoinit.txt.tmp\")");
    EXPECT_EQ(contents(path), "old\r\n");
}

TEST_F(SafeWriteTest, MissingFolderFailsCleanly) {
    const QString path = in("gone/Notepad.txt");
    expectCleanFailure([&] { WriteTextLines(path, {"x"}, TextEncoding::Utf8); },
                       "Cannot create file \"" + path +
                           "\". No such file or directory (temporary file \".Notepad.txt.tmp\")");
    // The writer must not create the missing folder.
    EXPECT_FALSE(QFileInfo::exists(in("gone")));
}

// The file-size limit makes write() fail part-way (EFBIG instead of the signal), as a full
// disk would; the limit is restored before anything else runs.
TEST_F(SafeWriteTest, FailureWhileWritingKeepsTheOldFile) {
    const QString path = in("Notepad.txt");
    put(path, "my notes\r\n");
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // 100 bytes is far below what is needed: 50 lines of 15 characters plus CR LF come to 850
    // bytes.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QStringList many(50, QStringLiteral("a line of notes"));
    QString message;
    try {
        WriteTextLines(path, many, TextEncoding::Utf8);
    } catch (const EFileError& e) {
        message = QString::fromStdString(e.what());
    }
    // Restored whether or not WriteTextLines threw, and before any check, so later tests run
    // without the limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(message, "Cannot create file \"" + path +
                           "\". File too large (temporary file \".Notepad.txt.tmp\")");
    EXPECT_EQ(contents(path), "my notes\r\n");
    EXPECT_EQ(entries(), QStringList{"Notepad.txt"});
}

TEST_F(SafeWriteTest, CharacterOutsideWindows1252FailsBeforeWriting) {
    const QString path = in("Notepad.txt");
    put(path, "old\r\n");
    // The message names the character and its code point, and the listing shows that no file was
    // created.
    expectCleanFailure(
        [&] { WriteTextLines(path, {"ok", "Ā"}, TextEncoding::Windows1252); },
        "Cannot create file \"" + path +
            "\". The character \"Ā\" (U+0100) cannot be stored in Windows-1252");
    EXPECT_EQ(contents(path), "old\r\n");
}

TEST_F(SafeWriteTest, StaleTemporaryFileIsReplaced) {
    const QString path = in("Notepad.txt");
    // A file already at the temporary name, as a crash could leave, must not block the write and
    // must not remain afterwards.
    put(SafeWriteTempName(path), "left over from a crash");
    WriteTextLines(path, {"fresh"}, TextEncoding::Utf8);
    EXPECT_EQ(contents(path), "fresh\r\n");
    EXPECT_EQ(entries(), QStringList{"Notepad.txt"});
}

TEST_F(SafeWriteTest, KeepsPermissionsAndFollowsLinks) {
    const QString real = in("real.txt");
    put(real, "old\r\n");
    // Owner read and write only (mode 0600), so the test can check that the writer keeps these
    // permissions.
    ASSERT_TRUE(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner));
    // Notepad.txt becomes a symbolic link to real.txt: writing through it must change real.txt and
    // leave the link a link.
    ASSERT_TRUE(QFile::link(real, in("Notepad.txt")));
    WriteTextLines(in("Notepad.txt"), {"new"}, TextEncoding::Utf8);
    EXPECT_TRUE(QFileInfo(in("Notepad.txt")).isSymLink());
    EXPECT_EQ(contents(real), "new\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(SafeWriteTempName, SitsBesideTheTarget) {
    // The temporary name adds a leading dot and a .tmp suffix and stays in the target's own
    // folder.
    EXPECT_EQ(SafeWriteTempName("Notepad.txt"), ".Notepad.txt.tmp");
    EXPECT_EQ(SafeWriteTempName("/a/b/P3"), "/a/b/.P3.tmp");
}

} // namespace
