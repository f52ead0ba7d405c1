/*
 * Checks how a file's bytes become text and lines. DecodeText picks the encoding: a leading mark
 * first, then UTF-8 only if the whole text is valid, then UTF-16 without a mark, and otherwise
 * Windows-1252. SplitLines and NormalizeLineEnds then treat CR, LF and CR LF alike. ReadTextLines
 * and ReadTextWhole do these steps on real files and throw EFileError naming the file and the
 * reason. The fixture writes each file into a temporary folder, and EncodingForRewrite picks the
 * encoding used when a file is written back.
 */
#include "app/textfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>
#include <sys/stat.h>
#include <string>
#include <vector>

namespace morse {
// Readable names in failure messages.
inline void PrintTo(TextEncoding e, std::ostream* os) { *os << EncodingName(e); }
} // namespace morse

using morse::DecodeText;
using morse::EFileError;
using morse::NormalizeLineEnds;
using morse::ReadTextLines;
using morse::ReadTextWhole;
using morse::SplitLines;
using morse::TextEncoding;

namespace {

// Builds from pointer and size, so NUL bytes inside the string, as in std::string("A\0", 2), are
// kept; building from a plain C string would stop at the first NUL.
QByteArray bytesOf(const std::string& s) { return QByteArray(s.data(), qsizetype(s.size())); }

// Writes each UTF-16 code unit as two bytes with no mark, so callers add one when a case needs it.
// For example, 'A' (0x0041) becomes 41 00 when little-endian and 00 41 when big-endian. A
// character above U+FFFF is already two code units in QString, so its surrogate pair comes out as
// two units.
QByteArray utf16(const QString& text, bool littleEndian) {
    QByteArray out;
    for (const QChar c : text) {
        const char lo = char(c.unicode() & 0xFF);
        const char hi = char(c.unicode() >> 8);
        out.append(littleEndian ? lo : hi);
        out.append(littleEndian ? hi : lo);
    }
    return out;
}

class TextFileTest : public ::testing::Test {
protected:
    // A failed open is a non-fatal EXPECT, so the path is still returned. The QFile closes at the
    // end of the scope, so the bytes are on disk before a reader opens the path.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // The folder and everything in it are deleted when the fixture is destroyed.
    QTemporaryDir dir;
};

struct DecodeCase {
    const char* name;
    QByteArray bytes;
    QString text;
    TextEncoding encoding;
};

// One row per way a file's bytes can stand for its text.
TEST(DecodeText, FindsEncodingAndText) {
    const QString hello = QStringLiteral("Hello, world!\r\nCQ DE K1ABC é");
    // Every row that breaks UTF-8 expects the whole text as Windows-1252, not as a mix. Empty
    // input counts as Utf8. A NUL stays in UTF-8 text but becomes U+FFFD. Two bytes, a letter then
    // a zero, are enough to be read as UTF-16 little-endian without a mark.
    const std::vector<DecodeCase> cases = {
        {"empty", QByteArray(), QString(), TextEncoding::Utf8},
        {"ascii", "CQ CQ", QStringLiteral("CQ CQ"), TextEncoding::Utf8},
        {"utf8", bytesOf("caf\xC3\xA9 \xE2\x82\xAC"), QStringLiteral("café €"), TextEncoding::Utf8},
        {"utf8 four bytes", bytesOf("a\xF0\x9F\x98\x80"), QStringLiteral("a\U0001F600"),
         TextEncoding::Utf8},
        {"utf8 mark", bytesOf("\xEF\xBB\xBF" "caf\xC3\xA9"), QStringLiteral("café"),
         TextEncoding::Utf8Bom},
        {"utf8 mark only", bytesOf("\xEF\xBB\xBF"), QString(), TextEncoding::Utf8Bom},
        {"utf16le mark", "\xFF\xFE" + utf16(hello, true), hello, TextEncoding::Utf16LE},
        {"utf16be mark", "\xFE\xFF" + utf16(hello, false), hello, TextEncoding::Utf16BE},
        {"utf16le mark, Cyrillic", "\xFF\xFE" + utf16(QStringLiteral("Привет"), true),
         QStringLiteral("Привет"), TextEncoding::Utf16LE},
        {"utf16le without mark", utf16(hello, true), hello, TextEncoding::Utf16LENoMark},
        {"utf16be without mark", utf16(hello, false), hello, TextEncoding::Utf16BENoMark},
        {"utf16 without mark, one character", bytesOf(std::string("A\0", 2)), QStringLiteral("A"),
         TextEncoding::Utf16LENoMark},
        {"1252 e acute", bytesOf("caf\xE9"), QStringLiteral("café"), TextEncoding::Windows1252},
        {"1252 euro", bytesOf("\x80"), QStringLiteral("€"), TextEncoding::Windows1252},
        {"1252 quotes and dashes", bytesOf("\x93" "CQ\x94 \x96 \x97"),
         QStringLiteral("“CQ” – —"), TextEncoding::Windows1252},
        {"1252 unassigned byte kept", bytesOf("\x81x\x9D"), QStringLiteral("\u0081x\u009D"),
         TextEncoding::Windows1252},
        {"overlong utf8 is not utf8", bytesOf("\xC0\xAF"), QStringLiteral("À¯"),
         TextEncoding::Windows1252},
        {"encoded surrogate is not utf8", bytesOf("\xED\xA0\x80"), QStringLiteral("í\u00A0€"),
         TextEncoding::Windows1252},
        {"utf8 cut off at the end", bytesOf("ab\xE2\x82"), QStringLiteral("abâ‚"),
         TextEncoding::Windows1252},
        {"above U+10FFFF is not utf8", bytesOf("\xF4\x90\x80\x80"), QStringLiteral("ô\u0090€€"),
         TextEncoding::Windows1252},
        {"nul in 8-bit text", bytesOf(std::string("abc\0def", 7)), QStringLiteral("abc\uFFFDdef"),
         TextEncoding::Utf8},
        {"utf16 odd last byte", bytesOf(std::string("\xFF\xFE" "a\0b", 5)),
         QStringLiteral("a\uFFFD"), TextEncoding::Utf16LE},
        {"utf16 lone surrogate", bytesOf(std::string("\xFF\xFE" "a\0\x00\xD8" "b\0", 8)),
         QStringLiteral("a\uFFFDb"), TextEncoding::Utf16LE},
        {"utf16 nul", bytesOf(std::string("\xFE\xFF\0\0\0z", 6)), QStringLiteral("\uFFFDz"),
         TextEncoding::Utf16BE},
    };
    // SCOPED_TRACE adds the row name to every failure inside the loop.
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const morse::TextFileContent got = DecodeText(c.bytes);
        EXPECT_EQ(got.encoding, c.encoding);
        EXPECT_EQ(got.text, c.text);
    }
}

// Long UTF-8 text with its first non-ASCII byte far into the file must still be checked whole.
TEST(DecodeText, InvalidByteLateInLongUtf8FallsBackTo1252) {
    // The first non-ASCII bytes come 200000 bytes in, so only a check of the whole file finds
    // them. The lone byte added afterwards makes the file invalid UTF-8, so the earlier two bytes
    // are decoded one character each as well.
    QByteArray bytes(200000, 'x');
    bytes.append("\xC3\xA9");
    EXPECT_EQ(DecodeText(bytes).encoding, TextEncoding::Utf8);
    bytes.append("\xE9");
    const morse::TextFileContent got = DecodeText(bytes);
    EXPECT_EQ(got.encoding, TextEncoding::Windows1252);
    EXPECT_TRUE(got.text.endsWith(QStringLiteral("Ã©é")));
}

// All 256 bytes must come back unchanged, including the unassigned ones, which decode to the
// control character of the same value. A character with no byte gives -1.
TEST(Windows1252, EveryByteMapsBackToItself) {
    for (int b = 0; b < 256; ++b) {
        const char16_t c = morse::Windows1252ToUnicode(std::uint8_t(b));
        EXPECT_EQ(morse::UnicodeToWindows1252(c), b) << "byte " << b;
    }
    EXPECT_EQ(morse::UnicodeToWindows1252(u'\u0100'), -1);
    EXPECT_EQ(morse::UnicodeToWindows1252(u'\u65E5'), -1);
}

struct SplitCase {
    const char* name;
    QString text;
    QStringList lines;
};

// A final line end adds no empty line, and a lone line end gives one empty line. CR LF is a single
// end, but LF CR and CR CR LF count as two.
TEST(SplitLines, AllLineEndKinds) {
    const std::vector<SplitCase> cases = {
        {"empty", QString(), {}},
        {"one line without end", QStringLiteral("abc"), {"abc"}},
        {"CR LF", QStringLiteral("a\r\nb\r\n"), {"a", "b"}},
        {"LF", QStringLiteral("a\nb\n"), {"a", "b"}},
        {"CR", QStringLiteral("a\rb\r"), {"a", "b"}},
        {"final line without end", QStringLiteral("a\r\nb"), {"a", "b"}},
        {"mixed", QStringLiteral("a\rb\nc\r\nd"), {"a", "b", "c", "d"}},
        {"empty lines", QStringLiteral("a\r\n\r\nb\n\nc\r\rd"), {"a", "", "b", "", "c", "", "d"}},
        {"LF CR is two ends", QStringLiteral("a\n\rb"), {"a", "", "b"}},
        {"CR CR LF is two ends", QStringLiteral("a\r\r\nb"), {"a", "", "b"}},
        {"only a line end", QStringLiteral("\r\n"), {""}},
        {"tabs and spaces kept", QStringLiteral(" a\tb \n"), {" a\tb "}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitLines(c.text), c.lines);
    }
}

// The second argument is the longest line allowed, in UTF-16 units. The rest of a longer line is
// dropped, not wrapped, so the 5000 y's keep 4096 and the next line is still "short".
TEST(SplitLines, CutsLongLinesWithoutSplittingSurrogatePairs) {
    const QString exact(4096, u'x');
    const QString longer(5000, u'y');
    const QStringList lines = SplitLines(exact + "\n" + longer + "\nshort", 4096);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], exact);
    EXPECT_EQ(lines[1], QString(4096, u'y'));
    EXPECT_EQ(lines[2], "short");

    // An emoji straddling the cut is dropped whole rather than leaving half of it.
    const QString straddle = QString(4095, u'z') + QStringLiteral("\U0001F600") + "tail";
    // The emoji sits at units 4095 and 4096, so a cut at 4096 would split its pair. The whole pair
    // is dropped and 4095 units remain.
    const QStringList cut = SplitLines(straddle, 4096);
    ASSERT_EQ(cut.size(), 1);
    EXPECT_EQ(cut[0], QString(4095, u'z'));

    EXPECT_EQ(SplitLines(longer, 0)[0].size(), 5000); // 0: no cut
}

// CR CR LF becomes two LFs, the same count of ends that SplitLines finds.
TEST(NormalizeLineEnds, EveryKindBecomesLf) {
    EXPECT_EQ(NormalizeLineEnds(u"a\r\nb\rc\nd\r\r\n"), QStringLiteral("a\nb\nc\nd\n\n"));
    EXPECT_EQ(NormalizeLineEnds(u"plain\n"), QStringLiteral("plain\n"));
    EXPECT_EQ(NormalizeLineEnds(u""), QString());
}

// The file readers put the steps together: every encoding, with every line-end kind.
TEST_F(TextFileTest, ReadsLinesInEveryEncoding) {
    // The text mixes all three line-end kinds. The é makes the UTF-8 and 1252 rows differ in their
    // bytes; toLatin1 writes it as the single byte that 1252 uses for é.
    const QString text = QStringLiteral("first é\r\nsecond\nthird\rfourth");
    const QStringList expected = {"first é", "second", "third", "fourth"};
    struct FileCase {
        const char* name;
        QByteArray bytes;
        TextEncoding encoding;
    };
    const std::vector<FileCase> cases = {
        {"utf8", text.toUtf8(), TextEncoding::Utf8},
        {"utf8 mark", "\xEF\xBB\xBF" + text.toUtf8(), TextEncoding::Utf8Bom},
        {"utf16le mark", "\xFF\xFE" + utf16(text, true), TextEncoding::Utf16LE},
        {"utf16be mark", "\xFE\xFF" + utf16(text, false), TextEncoding::Utf16BE},
        {"utf16le", utf16(text, true), TextEncoding::Utf16LENoMark},
        {"utf16be", utf16(text, false), TextEncoding::Utf16BENoMark},
        {"1252", text.toLatin1(), TextEncoding::Windows1252},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(QString::fromLatin1(c.name), c.bytes);
        const morse::TextFileLines lines = ReadTextLines(path);
        EXPECT_EQ(lines.encoding, c.encoding);
        EXPECT_EQ(lines.lines, expected);
        const morse::TextFileContent whole = ReadTextWhole(path);
        EXPECT_EQ(whole.encoding, c.encoding);
        // ReadTextWhole turns every line end into LF and does not split the text.
        EXPECT_EQ(whole.text, QStringLiteral("first é\nsecond\nthird\nfourth"));
    }
}

TEST_F(TextFileTest, EmptyFileHasNoLines) {
    const QString path = write("empty", QByteArray());
    EXPECT_TRUE(ReadTextLines(path).lines.isEmpty());
    EXPECT_EQ(ReadTextWhole(path).text, QString());
}

// ReadTextLines cuts at 4096 unless told otherwise, and ReadTextWhole never cuts. Its text is 5000
// e's, LF, "next", LF: 5006 characters, since each CR LF became one LF.
TEST_F(TextFileTest, CutsPracticeLinesAt4096ByDefault) {
    const QString path = write("P0", QByteArray(5000, 'e') + "\r\nnext\r\n");
    const QStringList lines = ReadTextLines(path).lines;
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].size(), 4096);
    EXPECT_EQ(lines[1], "next");
    EXPECT_EQ(ReadTextLines(path, 10).lines[0].size(), 10);
    EXPECT_EQ(ReadTextWhole(path).text.size(), 5000 + 1 + 4 + 1); // the whole text is not cut
}

// Arbitrary bytes (NULs, control bytes, broken sequences) load as some text and never as a
// text holding NUL, which a text box would show cut short.
TEST_F(TextFileTest, BinaryFileLoadsHarmlessly) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(12345);
    QByteArray bytes(300000, Qt::Uninitialized);
    for (char& b : bytes)
        b = char(random() & 0xFF);
    // These two bytes rule out a leading mark, so the encoding must be found from the content.
    bytes[0] = 'M'; // no mark by chance
    bytes[1] = 'Z';
    const QString path = write("program.bin", bytes);
    const morse::TextFileContent whole = ReadTextWhole(path);
    EXPECT_EQ(whole.encoding, TextEncoding::Windows1252);
    EXPECT_FALSE(whole.text.contains(QChar(u'\0')));
    EXPECT_FALSE(whole.text.contains(u'\r'));
    // Nearly every byte stays one character; only CR LF pairs shrink to one LF.
    EXPECT_GT(whole.text.size(), 290000);
    const QStringList lines = ReadTextLines(path).lines;
    EXPECT_GT(lines.size(), 1);
    for (const QString& line : lines)
        ASSERT_LE(line.size(), 4096);

    // Mostly zero bytes, as in an image of uninitialised memory.
    QByteArray zeros(100000, '\0');
    // A single non-zero byte among zeros; the NULs must still not reach the text.
    zeros[5000] = 'x';
    const morse::TextFileContent z = ReadTextWhole(write("zeros.bin", zeros));
    EXPECT_FALSE(z.text.contains(QChar(u'\0')));
}

TEST_F(TextFileTest, ErrorsNameTheFileAndTheReason) {
    struct ErrorCase {
        const char* name;
        QString path;
        QString message;
    };
    QDir(dir.path()).mkdir("folder");
    const QString folder = dir.filePath("folder");
    const QString missing = dir.filePath("P3");
    const QString fifo = dir.filePath("pipe");
    // A named pipe: opening it for reading would wait for a writer, so it must be refused before
    // it is read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const std::vector<ErrorCase> cases = {
        {"missing", missing, "Cannot open file \"" + missing + "\". No such file or directory"},
        {"folder", folder, "Cannot open file \"" + folder + "\". Is a directory"},
        {"empty name", QString(), "Cannot open file \"\". No such file or directory"},
        // Neither may hang the window: one never ends, the other waits for a writer.
        {"device", "/dev/zero", "Cannot open file \"/dev/zero\". Not a regular file"},
        {"pipe", fifo, "Cannot open file \"" + fifo + "\". Not a regular file"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Tries ReadTextLines first and then ReadTextWhole, so each reader must give the same
        // message.
        for (int whole = 0; whole < 2; ++whole) {
            try {
                if (whole)
                    ReadTextWhole(c.path);
                else
                    ReadTextLines(c.path);
                // Reached only when the read did not throw.
                ADD_FAILURE() << "no error";
            } catch (const EFileError& e) {
                EXPECT_EQ(QString::fromStdString(e.what()), c.message);
            }
        }
    }
}

// Changes the current folder for the whole process and sets it back at the end.
TEST_F(TextFileTest, RelativeNameAppearsAsGivenInTheMessage) {
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    try {
        // The message must show the name as given, not turned into a full path.
        ReadTextLines("P3");
        ADD_FAILURE() << "no error";
    } catch (const EFileError& e) {
        EXPECT_STREQ(e.what(), "Cannot open file \"P3\". No such file or directory");
    }
    QDir::setCurrent(before);
}

// A file far too large for a text box is refused before it is read; a sparse file costs no disk.
TEST_F(TextFileTest, RefusesHugeFile) {
    const QString path = dir.filePath("huge.iso");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte more than kMaxTextFileBytes. The file closes at the brace, before the read.
        ASSERT_TRUE(f.resize(morse::kMaxTextFileBytes + 1));
    }
    // Only the size is checked, so the refusal does not depend on the file's content.
    EXPECT_THROW(ReadTextWhole(path), EFileError);
}

TEST_F(TextFileTest, LargeTextLoadsCompletely) {
    QByteArray bytes;
    const QByteArray line = "CQ CQ CQ DE DL1ABC DL1ABC PSE K\r\n";
    // Appends whole lines, so the size is always an exact multiple of the line length and count
    // below is exact.
    while (bytes.size() < 3 * 1024 * 1024)
        bytes.append(line);
    const qsizetype count = bytes.size() / line.size();
    const morse::TextFileLines lines = ReadTextLines(write("big.txt", bytes));
    EXPECT_EQ(lines.lines.size(), count);
    EXPECT_EQ(lines.lines.last(), "CQ CQ CQ DE DL1ABC DL1ABC PSE K");
}

// Each pair maps the encoding found to the encoding written. Utf8 and the two marked UTF-16 kinds
// are kept. UTF-16 without a mark and Windows-1252 become Utf8.
TEST(EncodingForRewrite, KeepsMarkedEncodingsOnly) {
    const std::vector<std::pair<TextEncoding, TextEncoding>> cases = {
        {TextEncoding::Utf8, TextEncoding::Utf8},
        {TextEncoding::Utf8Bom, TextEncoding::Utf8Bom},
        {TextEncoding::Utf16LE, TextEncoding::Utf16LE},
        {TextEncoding::Utf16BE, TextEncoding::Utf16BE},
        {TextEncoding::Utf16LENoMark, TextEncoding::Utf8},
        {TextEncoding::Utf16BENoMark, TextEncoding::Utf8},
        {TextEncoding::Windows1252, TextEncoding::Utf8},
    };
    // EncodingName in the message shows which row failed.
    for (const auto& [found, written] : cases)
        EXPECT_EQ(morse::EncodingForRewrite(found), written) << morse::EncodingName(found);
}

} // namespace
