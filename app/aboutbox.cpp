/*
 * Builds a fixed-size About dialog that does not block the main window. A framed panel covering
 * the whole client area holds two pictures, four labels and a default Close button. Two local
 * helpers create each picture and label with its object name, position and font, so the
 * constructor only supplies positions and texts. OKButtonClick only hides the dialog, so the same
 * instance and its children can be shown again.
 */
#include "app/aboutbox.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace morse {

namespace {

// Every picture gets the same 65 by 70 box at top 8; only x differs, e.g. 8 for the left picture
// and 282 for the right one.
QLabel* picture(QWidget* parent, const char* name, const char* resource, int x) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setPixmap(QPixmap(QString::fromLatin1(resource)));
    l->setScaledContents(true); // the pictures are drawn larger and stretched to fit
    l->setGeometry(x, 8, 65, 70);
    return l;
}

// With points left at 0 the label keeps the size of the font it inherits from the dialog, 8 points
// here.
QLabel* text(QWidget* parent, const char* name, const char* caption, int x, int y, bool bold,
             int points = 0) {
    auto* l = new QLabel(QString::fromLatin1(caption), parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setBold(bold);
    if (points > 0)
        f.setPointSize(points);
    l->setFont(f);
    // Must follow setFont, because a bold or larger font needs a wider label than the default one
    // would get.
    l->adjustSize();
    // Moved after sizing, so x and y give the top-left corner of the finished label.
    l->move(x, y);
    return l;
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About  this version of Dravo"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setModal(false);
    // The panel below is given the same 364 by 193, so its border runs along the window edge.
    setFixedSize(364, 193);
    // Closing the main window ends the program even while this window is open.
    setAttribute(Qt::WA_QuitOnClose, false);

    // A sunken line outside a raised one: the etched border of the panel.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setMidLineWidth(0);
    Panel1->setGeometry(0, 0, 364, 193);

    ProgramIcon = picture(Panel1, "ProgramIcon", ":/images/about-left.png", 8);
    Image1 = picture(Panel1, "Image1", ":/images/about-right.png", 282);
    ProductName = text(Panel1, "ProductName", "Morse teaching program", 106, 18, true, 10);
    Version = text(Panel1, "Version", "Version 8 :  May 2021", 120, 40, false);
    Label4 = text(Panel1, "Label4", "Vendrok(SK)", 9, 84, true);
    Label5 = text(Panel1, "Label5", "Quillat", 296, 84, true);

    OKButton = new QPushButton(QStringLiteral("&Close"), Panel1);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    // It ends at 356 by 185, leaving 8 pixels to the right and bottom edges of the 364 by 193
    // panel.
    OKButton->setGeometry(281, 160, 75, 25);
    // As the default button it is pressed by Enter as well as by a click.
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
}

void TAboutBox::OKButtonClick() { hide(); }

} // namespace morse
