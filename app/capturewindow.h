#pragma once
// The hidden capture window: records what the output device plays and follows the master
// volume. It is never shown.

#include <QWidget>

namespace morse {

class TfmMain : public QWidget {
    Q_OBJECT
public:
    explicit TfmMain(QWidget* parent = nullptr);
    /// False when the platform cannot record its output; the program then ends.
    bool Available() const { return available_; }

private:
    bool available_ = true;
};

} // namespace morse
