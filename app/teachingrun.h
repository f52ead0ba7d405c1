#pragma once
// The teaching run's state owned by the main window: the learning model with its source of
// draws, the model's view onto the window's controls, and the error histogram.

#include "app/histogram.h"
#include "teach/learningmodel.h"
#include "teach/randomsource.h"

#include <memory>

namespace morse {

class TForm1;

/// What the main window keeps beside its flags for a teaching run. The window's handlers
/// (mainwindow_teach.cpp) drive it; it shows the model's transcript and in-use count in the
/// window's controls and keeps the histogram chart that fills Chart1.
class TeachingRun final : private TeachView {
    class SwappableSource;
    // Before Model: the model is built with the source this points to.
    SwappableSource* random_ = nullptr;

public:
    /// Needs the window's controls built, Chart1 included.
    explicit TeachingRun(TForm1& window);
    ~TeachingRun() override;
    TeachingRun(const TeachingRun&) = delete;
    TeachingRun& operator=(const TeachingRun&) = delete;

    /// The "Toggle Uppercase" menu item: the transcript's case from the next character on.
    void ToggleUppercase() { Model.Upperflag = !Model.Upperflag; }

    /// Replaces the source of the model's draws (tests script them); null restores a clock-
    /// seeded one. The model reseeds it whenever a run is prepared.
    void UseRandomSource(std::unique_ptr<UniformSource> source);

    /// Redraws the histogram from the error values; `labelled` puts the upper-case characters
    /// of the teaching order under the bars, otherwise there are none.
    void ShowHistogram(bool labelled);

    [[nodiscard]] ErrorHistogram& Histogram() { return *histogram_; }

    LearningModel Model;

    /// A character is being played: PlayTeachChar is on the stack. Events served between its
    /// samples can stop the run meanwhile, and what the stop would enable waits for the end.
    bool Playing = false;
    /// A stop came while a character was playing; the buttons it enables follow at the end.
    bool StoppedWhilePlaying = false;

private:
    // TeachView
    void AppendTranscript(const QString& text) override;
    void ClearTranscript() override;
    void ShowUsing(int numusing) override;
    void HideQuickscreen() override;

    TForm1& window_;
    std::unique_ptr<ErrorHistogram> histogram_;
};

} // namespace morse
