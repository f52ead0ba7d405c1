#pragma once
// The main window of the trainer.

#include <QMainWindow>

namespace morse {

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
};

} // namespace morse
