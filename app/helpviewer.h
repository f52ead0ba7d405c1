#pragma once
// The help viewer: shows the help page or the version history beside the program.

#include <QWidget>

namespace morse {

class TFormHelp : public QWidget {
    Q_OBJECT
public:
    explicit TFormHelp(QWidget* parent = nullptr);
};

} // namespace morse
