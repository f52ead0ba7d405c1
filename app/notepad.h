#pragma once
// The notepad window, where the learner keeps notes on progress in "Notepad.txt".

#include <QWidget>

namespace morse {

class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
};

} // namespace morse
