#pragma once
// The About window: the program's name, version and authors with two pictures.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace morse {

/// The About window; shown without blocking the main window, hidden again by "&Close" or Enter.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton* OKButton = nullptr;

    void OKButtonClick();
};

} // namespace morse
