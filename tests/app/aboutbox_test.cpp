// The About window: shown without blocking the main window, its controls as laid out, and
// Enter or "&Close" hiding it.
#include "support/app_fixture.h"

#include "app/aboutbox.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// The pictures live in a static library: register them as the program does at start.
static void InitPictures() { Q_INIT_RESOURCE(resources); }

using namespace morse;
using morse::test::WindowTest;

namespace {

// Each test gets a shown main window whose About action is wired to this test's own About box.
class AboutBoxTest : public WindowTest {
protected:
    void SetUp() override {
        // Registering the pictures comes first, so the box built below finds its pixmaps and the
        // picture checks see non-null images.
        InitPictures();
        WindowTest::SetUp();
        Open().show();
        about = std::make_unique<TAboutBox>();
        // Only the second of the four side windows is given; the tests rely on the main window
        // showing it for About1.
        window->SetSideWindows(nullptr, about.get(), nullptr, nullptr);
    }
    void TearDown() override {
        // The box is destroyed before the fixture tears down the main window that was handed a
        // pointer to it.
        about.reset();
        WindowTest::TearDown();
    }
    std::unique_ptr<TAboutBox> about;
};

TEST_F(AboutBoxTest, AboutShowsTheWindowWithoutBlocking) {
    window->About1->trigger(); // a modal window would not return here until it closed
    EXPECT_TRUE(about->isVisible());
    EXPECT_FALSE(about->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About  this version of Dravo"));
    // The box must be exactly 364 x 193, the same rectangle that Panel1 fills in the layout test.
    EXPECT_EQ(about->size(), QSize(364, 193));
    EXPECT_EQ(about->minimumSize(), about->maximumSize()) << "fixed size";
    EXPECT_FALSE(about->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(about->windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(AboutBoxTest, ControlsAsLaidOut) {
    EXPECT_EQ(about->Panel1->geometry(), QRect(0, 0, 364, 193));
    EXPECT_EQ(about->Panel1->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(about->Panel1->frameShape(), QFrame::Box) << "sunken outside, raised inside";

    // Both pictures share one size and scale their contents to fill it.
    for (QLabel* picture : {about->ProgramIcon, about->Image1}) {
        SCOPED_TRACE(picture->objectName().toStdString());
        EXPECT_EQ(picture->size(), QSize(65, 70));
        EXPECT_TRUE(picture->hasScaledContents());
        EXPECT_FALSE(picture->pixmap().isNull());
    }
    EXPECT_EQ(about->ProgramIcon->pos(), QPoint(8, 8));
    EXPECT_EQ(about->Image1->pos(), QPoint(282, 8));

    struct Text {
        QLabel* label;
        const char* caption;
        QPoint pos;
        bool bold;
    };
    // Each entry gives the expected caption, position and boldness of one label, checked by the
    // loop below with the caption as trace.
    const Text texts[] = {
        {about->ProductName, "Morse teaching program", {106, 18}, true},
        {about->Version, "Version 8 :  May 2021", {120, 40}, false},
        {about->Label4, "Vendrok(SK)", {9, 84}, true},
        {about->Label5, "Quillat", {296, 84}, true},
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(t.caption);
        EXPECT_EQ(t.label->text(), QString::fromLatin1(t.caption));
        EXPECT_EQ(t.label->pos(), t.pos);
        EXPECT_EQ(t.label->font().bold(), t.bold);
    }
    // Only ProductName has its point size and family pinned.
    EXPECT_EQ(about->ProductName->font().pointSize(), 10);
    EXPECT_EQ(about->ProductName->font().family(), QStringLiteral("MS Sans Serif"));

    EXPECT_EQ(about->OKButton->text(), QStringLiteral("&Close"));
    EXPECT_EQ(about->OKButton->geometry(), QRect(281, 160, 75, 25));
    // As the default button, Close is what Return and Enter press in the next test.
    EXPECT_TRUE(about->OKButton->isDefault());
}

TEST_F(AboutBoxTest, EnterOrCloseHidesTheWindow) {
    // Both the main Return key and the keypad Enter key must close the box, and About1Click
    // reopens it each time.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        window->About1Click();
        ASSERT_TRUE(about->isVisible());
        QTest::keyClick(about.get(), key);
        EXPECT_FALSE(about->isVisible()) << "key " << key;
    }
    window->About1Click();
    about->OKButton->click();
    EXPECT_FALSE(about->isVisible());
    // Hiding keeps the object, so reopening shows the same instance again.
    window->About1Click();
    EXPECT_TRUE(about->isVisible()) << "the same window shows again";
}

} // namespace
