// The help viewer: switching between the help page and the version history, the captions,
// a fresh load at every opening, pages taken from the start-up folder, and a missing page.
#include "support/app_fixture.h"

#include "app/helpviewer.h"
#include "app/notepad.h"
#include "app/program.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTextBrowser>

using namespace morse;
using morse::test::WindowTest;

namespace {

// The captions the tests expect as the viewer's window title, compared exactly: one for the help
// page and one for the version history.
const QString kHelpCaption = QStringLiteral("Help File for TOVIK morse tester");
const QString kHistoryCaption = QStringLiteral("Version History of TOVIK morse tester");

// Writes a small HTML page whose only visible text is body, overwriting any earlier file; relative
// paths land in the test's current directory. The ASSERT_TRUE leaves only this void helper, so a
// failed open ends the helper but lets the calling test carry on without the page.
void WritePage(const QString& path, const QString& body) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(QStringLiteral("<html><body><h1>%1</h1></body></html>").arg(body).toUtf8());
}

// Both pages are written before Open() and before the viewer is built with window->StartDir.
// SetSideWindows hands the viewer to the window in its last slot, with the other three left null,
// and every test below opens it through the window's menu handlers.
class HelpViewerTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        WritePage(QStringLiteral("help.htm"), QStringLiteral("Help page"));
        WritePage(QStringLiteral("history.html"), QStringLiteral("History page"));
        Open();
        help = std::make_unique<TFormHelp>(window->StartDir);
        window->SetSideWindows(nullptr, nullptr, nullptr, help.get());
    }
    void TearDown() override {
        // The viewer is destroyed before the base tear-down, while the window it was handed to
        // still exists.
        help.reset();
        WindowTest::TearDown();
    }
    // Reads the text the browser renders, trimmed, so a page from WritePage compares equal to its
    // body text alone.
    QString Shown() const { return help->HelpBrowser->toPlainText().trimmed(); }

    std::unique_ptr<TFormHelp> help;
};

// History first and then help, so the second opening has to replace both the page and the caption.
// FileStr is expected to hold the page name with a leading slash. The browser source is expected
// to be a file URL in the start folder.
TEST_F(HelpViewerTest, MenuItemsSwitchPagesAndCaptions) {
    window->NewHistory1Click();
    ASSERT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), kHistoryCaption);
    EXPECT_EQ(help->FileStr, QStringLiteral("/history.html"));
    EXPECT_EQ(Shown(), QStringLiteral("History page"));

    window->NewHelp1Click();
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), kHelpCaption);
    EXPECT_EQ(help->FileStr, QStringLiteral("/help.htm"));
    EXPECT_EQ(Shown(), QStringLiteral("Help page"));
    EXPECT_EQ(help->HelpBrowser->source(),
              QUrl::fromLocalFile(QDir(window->StartDir).filePath(QStringLiteral("help.htm"))));

    // Hidden, the viewer keeps its last page.
    help->close();
    // close() only hides the viewer, so the document stays loaded.
    EXPECT_EQ(Shown(), QStringLiteral("Help page"));
}

// The page is rewritten while the viewer is still shown; the second menu click must read it from
// disk again rather than keep the loaded copy.
TEST_F(HelpViewerTest, EveryOpeningReadsThePageAgain) {
    window->NewHelp1Click();
    ASSERT_EQ(Shown(), QStringLiteral("Help page"));
    WritePage(QStringLiteral("help.htm"), QStringLiteral("Edited help"));
    window->NewHelp1Click(); // still open: hidden and shown again
    EXPECT_EQ(Shown(), QStringLiteral("Edited help"));
}

TEST_F(HelpViewerTest, PageNameIsMatchedWithoutLetterCase) {
    // The only history page on disk is History.HTML, so the lookup must ignore letter case to find
    // it.
    ASSERT_TRUE(QFile::remove(QStringLiteral("history.html")));
    WritePage(QStringLiteral("History.HTML"), QStringLiteral("Upper-case history"));
    window->NewHistory1Click();
    EXPECT_EQ(Shown(), QStringLiteral("Upper-case history"));
}

// A missing page says so in the viewer instead of showing the last page under a new caption;
// once the page is back, the next opening shows it.
TEST_F(HelpViewerTest, MissingPageShowsANotFoundText) {
    window->NewHelp1Click();
    ASSERT_EQ(Shown(), QStringLiteral("Help page"));
    ASSERT_TRUE(QFile::remove(QStringLiteral("help.htm")));
    window->NewHelp1Click();
    EXPECT_EQ(help->windowTitle(), kHelpCaption);
    EXPECT_TRUE(Shown().contains(QStringLiteral("was not found"))) << Shown().toStdString();
    EXPECT_TRUE(Shown().contains(QStringLiteral("help.htm"))) << Shown().toStdString();
    EXPECT_FALSE(Shown().contains(QStringLiteral("Help page")));
    // The missing page is reported only inside the viewer, with no message box through the dialogs
    // fake.
    EXPECT_TRUE(dialogs->messages.isEmpty()) << "the program reports nothing";

    WritePage(QStringLiteral("help.htm"), QStringLiteral("Help is back"));
    window->NewHelp1Click();
    EXPECT_EQ(Shown(), QStringLiteral("Help is back"));

    // The mkdir, remove and rename steps leave a directory named history.html, which must be
    // handled like a missing page.
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("history.html.d")));
    ASSERT_TRUE(QFile::remove(QStringLiteral("history.html")));
    ASSERT_TRUE(QDir().rename(QStringLiteral("history.html.d"), QStringLiteral("history.html")));
    window->NewHistory1Click();
    EXPECT_TRUE(Shown().contains(QStringLiteral("was not found"))) << "a folder is no page";
}

// The default size is 1110 by 690. The browser must cover the whole client area before and after a
// resize; processEvents delivers the resize so the layout can follow.
TEST_F(HelpViewerTest, BrowserFillsTheWindow) {
    window->NewHelp1Click();
    EXPECT_EQ(help->size(), QSize(1110, 690));
    EXPECT_EQ(help->HelpBrowser->geometry(), help->rect());
    help->resize(700, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(help->HelpBrowser->geometry(), help->rect());
}

// The whole program: pages come from the folder the program started in, the notepad file from
// the current directory at the moment of use.
class ProgramTest : public WindowTest {};

TEST_F(ProgramTest, HelpStaysWithTheStartFolderWhileTheNotepadFollowsTheCurrentDirectory) {
    // The start folder is read before the Program is built, so it can be compared with
    // Form1->StartDir. The second folder holds a wrong help.htm and the notepad file, written with
    // CR LF.
    const QString startDir = QDir::currentPath();
    WritePage(QStringLiteral("help.htm"), QStringLiteral("Start folder help"));
    QTemporaryDir later;
    ASSERT_TRUE(later.isValid());
    WritePage(later.filePath(QStringLiteral("help.htm")), QStringLiteral("Wrong help"));
    {
        QFile notes(later.filePath(QStringLiteral("Notepad.txt")));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("notes from the later folder\r\n");
    }

    Program program(Services());
    ASSERT_EQ(program.Form1->StartDir, startDir);
    program.Form1->show();
    // From here on, the current directory is the later folder. Help must still come from StartDir,
    // while the notepad reads from the new current directory.
    QDir::setCurrent(later.path());

    program.Form1->NewHelp1->trigger();
    EXPECT_TRUE(program.FormHelp->isVisible());
    EXPECT_EQ(program.FormHelp->HelpBrowser->toPlainText().trimmed(),
              QStringLiteral("Start folder help"));

    program.Form1->Notepad1->trigger();
    EXPECT_TRUE(program.Form2->isVisible());
    // The CR LF written to the file comes back as a single newline in the memo.
    EXPECT_EQ(program.Form2->Memo1->toPlainText(),
              QStringLiteral("notes from the later folder\n"));
    // Restores the directory for the next tests. It is skipped if an ASSERT above fails first.
    QDir::setCurrent(startDir);
}

} // namespace
