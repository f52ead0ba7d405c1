// The practice texts beside the program: P0 .. P9 hold texts 1 to 950, one per line, and every
// character of them either sounds in the code table or is a space.

#include "engine/codetable.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using morse::MorseCodeTable;

// Ten data files P0 to P9 together hold 950 texts.
constexpr int kFiles = 10;
constexpr int kTexts = 950;

// MORSE_DATA_DIR is a string literal joined to the pattern at compile time, so %1 becomes the file
// number.
QString dataFile(int n) { return QStringLiteral(MORSE_DATA_DIR "/P%1").arg(n); }

// A file that cannot be opened gives an empty array, so a missing file and an empty one are
// reported alike.
QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

/// The lines of one practice file, split at LF; the file must end with one.
QList<QByteArray> linesOf(const QByteArray& bytes) {
    // Splitting "a\nb\n" gives "a", "b" and a trailing empty element; dropping that element leaves
    // two lines, while an empty line inside the file stays as an empty text.
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// P0 to P8 hold 100 lines each and P9 holds the remaining 950 - 900 = 50.
int expectedLines(int file) { return file < kFiles - 1 ? 100 : kTexts - 100 * (kFiles - 1); }

class PracticeTexts : public ::testing::Test {
protected:
    void SetUp() override {
        table.CodeTableInitialize();
        // Each file is read once per test, and a missing one still appends an entry, so index n
        // stays aligned with file Pn.
        for (int n = 0; n < kFiles; ++n)
            files.append(readAll(dataFile(n)));
    }
    MorseCodeTable table;
    QList<QByteArray> files;
};

TEST_F(PracticeTexts, TenFilesHoldTheNineHundredFiftyTextsOnePerLfLine) {
    int total = 0;
    for (int n = 0; n < kFiles; ++n) {
        const QByteArray& bytes = files[n];
        // A missing file stops the test at once, since the checks after it would only repeat the
        // failure.
        ASSERT_FALSE(bytes.isEmpty()) << "missing or empty " << dataFile(n).toStdString();
        EXPECT_TRUE(bytes.endsWith('\n')) << "P" << n << " must end with a line feed";
        EXPECT_FALSE(bytes.contains('\r')) << "P" << n << " must use LF line ends only";
        // These three bytes are the UTF-8 byte order mark.
        EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")) << "P" << n << " must be plain ASCII, no mark";
        const int count = int(linesOf(bytes).size());
        EXPECT_EQ(count, expectedLines(n)) << "P" << n;
        total += count;
    }
    EXPECT_EQ(total, kTexts);
}

TEST_F(PracticeTexts, EveryTextIsBetweenOneHundredAndFourHundredCharacters) {
    for (int n = 0; n < kFiles; ++n) {
        const QList<QByteArray> lines = linesOf(files[n]);
        for (int i = 0; i < lines.size(); ++i) {
            // Text numbers are 1-based and run on across files: line i of Pn is 100n + i + 1, so
            // the first line of P3 is text 301.
            const int number = 100 * n + i + 1;
            EXPECT_GE(lines[i].size(), 100) << "text " << number;
            EXPECT_LE(lines[i].size(), 400) << "text " << number;
            // trimmed() strips leading and trailing whitespace, so equality means the text has
            // none.
            EXPECT_EQ(lines[i].trimmed(), lines[i]) << "text " << number << " has outer spaces";
        }
    }
}

// "|" would pause the sender and "@" would play twenty dits; neither belongs in a text to copy.
TEST_F(PracticeTexts, EveryCharacterSoundsOrIsASpace) {
    for (int n = 0; n < kFiles; ++n) {
        const QList<QByteArray> lines = linesOf(files[n]);
        for (int i = 0; i < lines.size(); ++i) {
            for (char byte : lines[i]) {
                // The cast keeps bytes above 127 from turning negative, so the ASCII check below
                // catches them.
                const auto c = static_cast<unsigned char>(byte);
                ASSERT_LT(c, 128) << "text " << 100 * n + i + 1 << " is not ASCII";
                if (c == ' ')
                    continue;
                // Upper-casing first lets lower-case letters be checked against their capitals'
                // entries.
                const QChar ch = morse::AsciiUpper(QChar(c));
                EXPECT_NE(ch, u'@') << "text " << 100 * n + i + 1;
                EXPECT_FALSE(table.CharToCode(QString(ch)).isEmpty())
                    << "text " << 100 * n + i + 1 << " holds the silent character '" << byte << "'";
            }
        }
    }
}

TEST_F(PracticeTexts, NoTwoTextsAreTheSameAndBothLetterCasesOccur) {
    QSet<QByteArray> seen;
    int withLower = 0;
    int withUpper = 0;
    for (int n = 0; n < kFiles; ++n) {
        for (const QByteArray& line : linesOf(files[n])) {
            EXPECT_FALSE(seen.contains(line)) << "repeated text: " << line.toStdString();
            seen.insert(line);
            // A line differs from its upper-cased form only if it holds a lower-case letter; the
            // next line counts upper-case letters the same way.
            withLower += line != line.toUpper();
            withUpper += line != line.toLower();
        }
    }
    // Plain-language passages are written in mixed case, radio exchanges in capitals.
    EXPECT_GT(withLower, kTexts / 2);
    EXPECT_GT(withUpper, kTexts / 2);
}

TEST(PracticeTextGenerator, WritesTheSameFilesAgain) {
    // A missing interpreter skips the test rather than failing it.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());

    QProcess gen;
    // The generator writes into a temporary directory, so the checked-in files are never
    // overwritten.
    gen.start(python, {QStringLiteral(MORSE_SOURCE_DIR "/tools/gen_practice_texts.py"), out.path()});
    // A generous bound only so that a hung interpreter cannot stall the suite.
    ASSERT_TRUE(gen.waitForFinished(120000)) << gen.errorString().toStdString();
    ASSERT_EQ(gen.exitStatus(), QProcess::NormalExit);
    // On a non-zero exit, the generator's error output is shown with the failure.
    ASSERT_EQ(gen.exitCode(), 0) << gen.readAllStandardError().toStdString();

    for (int n = 0; n < kFiles; ++n) {
        const QByteArray fresh = readAll(QDir(out.path()).filePath(QStringLiteral("P%1").arg(n)));
        ASSERT_FALSE(fresh.isEmpty()) << "generator wrote no P" << n;
        // Compared byte for byte, so even a changed line end or trailing space counts as a
        // difference.
        EXPECT_EQ(fresh, readAll(dataFile(n)))
            << "P" << n << " differs from a fresh run of tools/gen_practice_texts.py";
    }
}

} // namespace
