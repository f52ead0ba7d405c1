/*
 * Checks the case-insensitive file lookups: FindFileNoCase returns the real spelling of a file or
 * folder, or else the name as given. FileExistsNoCase and RemoveFileNoCase act only on files. Each
 * test starts from a fresh temporary folder holding four empty files, one with a non-ASCII capital
 * letter. The cases cover exact spellings winning over others, the current folder as default with
 * a relative result, only the last path part being matched, missing folders and dangling links.
 */
#include "app/filenames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

using morse::FileExistsNoCase;
using morse::FindFileNoCase;
using morse::RemoveFileNoCase;

namespace {

class FileNamesTest : public ::testing::Test {
protected:
    // The four names include mixed case and Ä, so matching must fold case beyond ASCII.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (const char* name : {"P3", "Dravoinit.txt", "Notepad.txt", "Ärger.txt"})
            touch(name);
    }
    // Creates an empty file under the temporary folder; the name may include a subfolder that
    // already exists.
    void touch(const QString& name) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Builds the full path that the lookups are expected to return.
    QString in(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(FileNamesTest, FindsTheFileWhateverTheLetterCase) {
    struct Case {
        const char* asked;
        const char* found;
    };
    // Each case pairs a requested spelling with the name expected on disk; names with no match
    // come back unchanged inside the folder.
    const std::vector<Case> cases = {
        {"P3", "P3"},
        {"p3", "P3"},
        {"DravoInit.Txt", "Dravoinit.txt"},
        {"DRAVOINIT.TXT", "Dravoinit.txt"},
        {"notepad.txt", "Notepad.txt"},
        {"ärger.TXT", "Ärger.txt"},
        // No match: the name as the program gives it, so a new file is created with it.
        {"P4", "P4"},
        {"Notepad.txt.bak", "Notepad.txt.bak"},
        {"notepad", "notepad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(FindFileNoCase(c.asked, dir.path()), in(c.found));
    }
}

TEST_F(FileNamesTest, PrefersExactThenFirstInCodeUnitOrder) {
    // Three spellings of one name: the exact one wins, and otherwise the lowest in code-unit order
    // wins.
    for (const char* name : {"abc", "Abc", "ABC"})
        touch(name);
    EXPECT_EQ(FindFileNoCase("Abc", dir.path()), in("Abc"));
    EXPECT_EQ(FindFileNoCase("abc", dir.path()), in("abc"));
    EXPECT_EQ(FindFileNoCase("aBc", dir.path()), in("ABC")); // "ABC" < "Abc" < "abc"
}

TEST_F(FileNamesTest, CurrentDirectoryByDefaultWithRelativeResult) {
    const QString before = QDir::currentPath();
    // Without a folder argument, the lookup uses the current folder, which is restored at the end.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // The result stays relative, with no folder prefixed.
    EXPECT_EQ(FindFileNoCase("p3"), "P3");
    EXPECT_EQ(FindFileNoCase("new.txt"), "new.txt");
    EXPECT_TRUE(FileExistsNoCase("notepad.txt"));
    EXPECT_FALSE(FileExistsNoCase("p5"));
    QDir::setCurrent(before);
}

TEST_F(FileNamesTest, FolderPartsAreKeptAndOnlyTheNameIsMatched) {
    // Only the final part is matched case-insensitively; the folder part must already be spelt
    // correctly.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Texts"));
    touch("Texts/ReadMe.txt");
    EXPECT_EQ(FindFileNoCase("Texts/readme.TXT", dir.path()), in("Texts/ReadMe.txt"));
    EXPECT_EQ(FindFileNoCase(in("Texts/README.txt")), in("Texts/ReadMe.txt"));
    // The folder part is not searched for: a wrongly spelt folder gives the name as given.
    EXPECT_EQ(FindFileNoCase("texts/readme.txt", dir.path()), in("texts/readme.txt"));
    // An absolute name ignores the folder argument.
    EXPECT_EQ(FindFileNoCase(in("p3"), "/nonexistent"), in("P3"));
}

TEST_F(FileNamesTest, FoldersAreFoundButDoNotCountAsFiles) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("Help"));
    // The lookup finds the folder, but the file checks reject it and it survives the removal
    // attempt.
    EXPECT_EQ(FindFileNoCase("help", dir.path()), in("Help"));
    EXPECT_FALSE(FileExistsNoCase("help", dir.path()));
    EXPECT_FALSE(RemoveFileNoCase("help", dir.path()));
    EXPECT_TRUE(QFileInfo(in("Help")).isDir());
}

TEST_F(FileNamesTest, MissingFolderGivesTheNameAsGiven) {
    // A folder that does not exist gives the joined name unchanged, and the file is not reported
    // as existing.
    const QString missing = in("gone");
    EXPECT_EQ(FindFileNoCase("P3", missing), missing + "/P3");
    EXPECT_FALSE(FileExistsNoCase("P3", missing));
}

TEST_F(FileNamesTest, RemoveDeletesTheFileOfAnotherSpelling) {
    // Removal works through another spelling, a second removal of the same name fails, and other
    // files are untouched.
    EXPECT_TRUE(FileExistsNoCase("DravoInit.Txt", dir.path()));
    EXPECT_TRUE(RemoveFileNoCase("DravoInit.Txt", dir.path()));
    EXPECT_FALSE(QFile::exists(in("Dravoinit.txt")));
    EXPECT_FALSE(RemoveFileNoCase("DravoInit.Txt", dir.path()));
    EXPECT_TRUE(QFile::exists(in("Notepad.txt")));
}

TEST_F(FileNamesTest, DanglingLinkIsTheExactName) {
    // A link whose target is missing still counts as the exact name, ahead of the other spelling
    // LINK.
    ASSERT_TRUE(QFile::link(in("nowhere"), in("link")));
    touch("LINK");
    EXPECT_EQ(FindFileNoCase("link", dir.path()), in("link"));
}

} // namespace
