// "Random Chars" and "Generate String" on the main window: the controls shown and hidden, both
// output forms and their lengths, no character three times in a row, and the refusals.
#include "support/app_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>

using namespace morse;
using morse::test::WindowTest;

namespace {

// Drives the random-character generator. SetUp opens and shows the window so isVisible reports the
// controls. Generate triggers RandChars1, fills Edit3, seGroups2Gen and cbTeachingGroups, clicks
// Button3 and returns what Memo1 holds. ExpectGeneratorShown checks the five generator controls
// together, and TripleAt finds a run of three equal characters in a result. Triggering RandChars1
// shows the controls and the instructions; a successful generation hides them again, while a
// refusal leaves them shown.
class RandomGroupsWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Open().show();
    }
    QList<QWidget*> GeneratorControls() const {
        return {window->Button3, window->Edit3, window->cbTeachingGroups, window->seGroups2Gen,
                window->Label15};
    }
    void ExpectGeneratorShown(bool shown) {
        for (QWidget* w : GeneratorControls())
            EXPECT_EQ(w->isVisible(), shown) << w->objectName().toStdString();
    }
    // RandChars1 is triggered on every call because a successful generation hides the controls.
    QString Generate(const QString& characters, int groups, bool teaching) {
        window->RandChars1->trigger();
        window->Edit3->setText(characters);
        window->seGroups2Gen->setValue(groups);
        window->cbTeachingGroups->setChecked(teaching);
        window->Button3->click();
        return window->Memo1->toPlainText();
    }
    /// The first place where a character stands three times in a row, counting a space before
    /// the text; -1 when there is none.
    static qsizetype TripleAt(const QString& drawn) {
        // In s each character sits one place later than in drawn, so returning i - 1 gives drawn's
        // index of the third equal character: for "aaab", s is " aaab", the match is found at i =
        // 3 and the result is 2.
        const QString s = u' ' + drawn;
        for (qsizetype i = 2; i < s.size(); ++i)
            if (s[i] == s[i - 1] && s[i] == s[i - 2])
                return i - 1;
        return -1;
    }
};

} // namespace

TEST_F(RandomGroupsWindowTest, RandomCharsShowsTheGeneratorWithItsInstructions) {
    window->CheckBox2->setChecked(true);
    window->Memo2->show();
    window->Memo1->setPlainText(QStringLiteral("old"));
    ExpectGeneratorShown(false);
    window->RandChars1->trigger();
    ExpectGeneratorShown(true);
    EXPECT_TRUE(window->Memo2->isHidden());
    EXPECT_FALSE(window->CheckBox2->isChecked());
    EXPECT_EQ(window->Memo1->toPlainText(),
              "Enter characters, no spaces, in the `Enter Characters' box.\n"
              "Then click the button labelled `Generate'\n"
              "A random string of them will appear in this box.\n"
              "After they appear, click the `send text' button to send them");
    EXPECT_EQ(window->focusWidget(), window->Edit3);
}

TEST_F(RandomGroupsWindowTest, PlainFormIsGroupsOfFiveEachFollowedByASpace) {
    struct Case {
        const char* characters;
        int groups;
        const char* pattern;
    } cases[] = {
        {"ab", 1, "^[ab]{5} $"},
        {"ab", 3, "^([ab]{5} ){3}$"},
        {"a b", 4, "^([a b]{5} ){4}$"}, // a typed space is drawn like any character
        {"xY", 2, "^([xY]{5} ){2}$"},   // letters as typed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.characters);
        const QString text = Generate(QString::fromLatin1(c.characters), c.groups, false);
        EXPECT_TRUE(QRegularExpression(QString::fromLatin1(c.pattern)).match(text).hasMatch())
            << text.toStdString();
        // RandString keeps the characters exactly as typed, blanks and letter case included.
        EXPECT_EQ(window->RandString, c.characters);
    }
    EXPECT_TRUE(dialogs->messages.isEmpty());
    ExpectGeneratorShown(false);
}

TEST_F(RandomGroupsWindowTest, TeachingFormRepeatsEveryGroupAfterTheFirst) {
    const QString two = Generate(QStringLiteral("ab"), 2, true);
    // 5 characters and a dot for the first group, then 5, a space, the same 5 again and a dot: 6 +
    // 12 = 18.
    ASSERT_EQ(two.size(), 18);
    const QRegularExpression form(QStringLiteral("^([ab]{5})\\.([ab]{5}) \\2\\.$"));
    EXPECT_TRUE(form.match(two).hasMatch()) << two.toStdString();

    const QString three = Generate(QStringLiteral("abc"), 3, true);
    const QRegularExpression form3(
        QStringLiteral("^([abc]{5})\\.([abc]{5}) \\2\\.([abc]{5}) \\3\\.$"));
    EXPECT_TRUE(form3.match(three).hasMatch()) << three.toStdString();
    EXPECT_EQ(three.size(), 6 + 12 + 12);
}

TEST_F(RandomGroupsWindowTest, NoCharacterThreeTimesInARow) {
    // Besides an even pair, these lists weight one character heavily, so a run of it would be most
    // likely.
    for (const char* characters : {"ab", "aab", "abbbbbbbbb"}) {
        SCOPED_TRACE(characters);
        const QString text = Generate(QString::fromLatin1(characters), 2000, false);
        QString drawn = text;
        // Spaces are removed so a run crossing a group boundary counts too; 2000 groups of 5 give
        // 10 000 characters.
        drawn.remove(u' ');
        ASSERT_EQ(drawn.size(), 10000);
        EXPECT_EQ(TripleAt(drawn), -1) << drawn.mid(TripleAt(drawn) - 3, 8).toStdString();
    }
}

TEST_F(RandomGroupsWindowTest, RefusedCharactersLeaveEverythingAsItWas) {
    const QString hundredAsThenB = QString(100, u'a') + u'b';
    // Each of these inputs is refused with the same message, the box keeps its text and the
    // controls stay shown.
    for (const QString& characters :
         {QString(), QStringLiteral("a"), QStringLiteral("aa"), QStringLiteral("     "),
          hundredAsThenB}) {
        SCOPED_TRACE(characters.toStdString());
        dialogs->messages.clear();
        window->RandChars1->trigger();
        window->Memo1->setPlainText(QStringLiteral("untouched"));
        window->Edit3->setText(characters);
        window->Button3->click();
        EXPECT_EQ(dialogs->messages, QStringList{"Please enter at least 2 characters."});
        EXPECT_EQ(window->Memo1->toPlainText(), "untouched");
        ExpectGeneratorShown(true);
    }
}

TEST_F(RandomGroupsWindowTest, GroupCounts) {
    struct Case {
        int groups;
        bool refused;
    } cases[] = {{0, false}, {-5, false}, {INT_MIN, false}, {1'000'001, true}, {INT_MAX, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.groups);
        dialogs->messages.clear();
        window->RandChars1->trigger();
        window->Memo1->setPlainText(QStringLiteral("untouched"));
        window->Edit3->setText(QStringLiteral("abc"));
        window->seGroups2Gen->setValue(c.groups);
        window->Button3->click();
        if (c.refused) {
            EXPECT_EQ(dialogs->messages,
                      QStringList{"Please enter at most 1000000 groups to generate."});
            EXPECT_EQ(window->Memo1->toPlainText(), "untouched");
            ExpectGeneratorShown(true);
        } else {
            EXPECT_TRUE(dialogs->messages.isEmpty());
            EXPECT_EQ(window->Memo1->toPlainText(), "") << "emptied, nothing generated";
            ExpectGeneratorShown(false);
        }
    }
}
