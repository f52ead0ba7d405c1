/*
 * Ties the learning model to the main window. TeachingRun serves as the model's TeachView, passing
 * transcript text, the in-use count and quick-screen hiding on to TForm1's controls, and it owns
 * the histogram drawn into Chart1. The model's draws come from a wrapper whose address is captured
 * while the model is being built, so tests can swap the inner source later.
 */
#include "app/teachingrun.h"

#include "app/mainwindow.h"
#include "engine/codetable.h"

#include <QChartView>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace morse {

/// The model's source of draws, whose inner source can be exchanged after the model is built.
class TeachingRun::SwappableSource final : public UniformSource {
public:
    void SeedFromClock() override { inner().SeedFromClock(); }
    double NextUniform() override { return inner().NextUniform(); }
    void Use(std::unique_ptr<UniformSource> source) { inner_ = std::move(source); }

private:
    UniformSource& inner() {
        // With no source given, or after Use(nullptr), a ClockRandom is made here on first use, so
        // draws never go through an empty pointer.
        if (!inner_)
            inner_ = std::make_unique<ClockRandom>();
        return *inner_;
    }
    std::unique_ptr<UniformSource> inner_;
};

TeachingRun::TeachingRun(TForm1& window)
    : Model(this,
            [this] {
                auto source = std::make_unique<SwappableSource>();
                // random_ is declared before Model, so its nullptr initialiser runs first and does
                // not overwrite this assignment.
                random_ = source.get();
                return source;
            }()),
      window_(window),
      histogram_(std::make_unique<ErrorHistogram>(*qobject_cast<QChartView*>(window.Chart1))) {
    ShowHistogram(false);
}

TeachingRun::~TeachingRun() = default;

void TeachingRun::UseRandomSource(std::unique_ptr<UniformSource> source) {
    random_->Use(std::move(source));
}

void TeachingRun::ShowHistogram(bool labelled) {
    histogram_->SetValues(Model.Errors);
    histogram_->SetLabels(labelled ? AsciiUpper(Model.Teachstring) : QString());
}

void TeachingRun::AppendTranscript(const QString& text) {
    QPlainTextEdit* memo = window_.Memo1;
    QTextCursor end(memo->document());
    // The text goes in at the document's end wherever the user's caret was, and that cursor then
    // becomes the box's own.
    end.movePosition(QTextCursor::End);
    end.insertText(text);
    memo->setTextCursor(end);
}

void TeachingRun::ClearTranscript() {
    window_.Memo1->clear();
}

void TeachingRun::ShowUsing(int numusing) {
    window_.UsingEdit->setText(QString::number(numusing));
}

void TeachingRun::HideQuickscreen() {
    window_.Memo2->hide();
    window_.CheckBox2->setChecked(false);
}

} // namespace morse
