#pragma once
// The learning model of a teaching run: one error value per character of the teaching order,
// the rules that move those values on correct answers, wrong keystrokes and timeouts, the
// answer time that adapts to the learner, the weighted choice of the next character and the
// introduction of the next character of the teaching order.
//
// Plain logic on the user-interface thread: the main window calls these operations from its
// keystroke hook and its two timers and owns the timers, the flags TeachFlag and TeachGoFlag,
// the pause and the histogram. What the model shows goes through TeachView.

#include "teach/randomsource.h"

#include <QChar>
#include <QString>
#include <array>
#include <memory>

namespace morse {

/// The parts of the main window the learning model writes to.
class TeachView {
public:
    virtual ~TeachView() = default;
    /// Extends the transcript (Memo1) by `text`, with no separator.
    virtual void AppendTranscript(const QString& text) = 0;
    /// Empties the transcript.
    virtual void ClearTranscript() = 0;
    /// Shows the number of characters in use (UsingEdit).
    virtual void ShowUsing(int numusing) = 0;
    /// Hides the quickstart box Memo2 and unchecks CheckBox2.
    virtual void HideQuickscreen() = 0;
};

/// The teaching state and its rules. Field names are the program's own; all arithmetic is
/// binary64 in a fixed order, so an error value is always exactly one of the error levels
/// (1.0, 0.8, 0.6000000000000001, 0.4 or 0.4000000000000001, 0.2 or 0.20000000000000007).
///
/// Counts are clamped, never trusted: Prepare and Start store Numusing limited to 1..40, and
/// every operation reads Numusing, ichar and Numtotal through the same limits, so even a field
/// written from outside can neither divide by zero nor index outside positions 1..40.
class LearningModel {
public:
    static constexpr int MaxPositions = 40;

    /// `view` may be null (nothing is shown) and must outlive the model; a null `random`
    /// gives the clock-seeded ClockRandom.
    explicit LearningModel(TeachView* view = nullptr,
                           std::unique_ptr<UniformSource> random = nullptr);

    void SetView(TeachView* view) { view_ = view; }

    /// Gives the run its prepared values: the scoring parameters, ichar 1, Newflag 2, an
    /// answer time of 8 ticks, every error value 1.0; reseeds the random source from the clock.
    /// AverageError and MaxCharError keep the values of the previous run.
    void Prepare(const QString& teachstring, int numusing);

    /// Starts the prepared run with `startCount` characters (limited to 1..40 here): Numusing
    /// and ichar become the count, so the first character played is the last starter; with
    /// more than one starter they all begin at Delerror. Ends with ComputeErrorStats.
    void Start(int startCount);

    /// Sets ichar to the character to play next: the current one again while Newflag is
    /// above 0, otherwise a draw weighted by the error values.
    void ChooseNextChar();

    /// Opens the answer window of the character just played: ResponseFlag set, Delaytime from
    /// StartDelayTime.
    void OpenAnswerWindow();

    /// Judges one typed character against the current one, whether or not the answer window
    /// is open. Returns true for a correct answer.
    bool JudgeKeystroke(char16_t Charin);

    /// One tick of the answer clock (the caller skips it while paused). Returns true when the
    /// run advances: at once when the answer window is already closed, otherwise when the
    /// answer time runs out, after the timeout scoring.
    bool AnswerClockTick();

    /// Scores a missed character: shows it in the transcript, raises its error value, plays it
    /// again on the next two choices and moves StartDelayTime halfway back towards 8.
    void TimeoutScoring();

    /// Recomputes AverageError and MaxCharError over the characters in use.
    void ComputeErrorStats();

    /// Adds the next character of the teaching order when the characters in use are known
    /// well enough; returns true when one was added.
    bool IntroductionCheck();

    /// The character at position ichar of Teachstring, or a null character when Teachstring
    /// has no such position.
    [[nodiscard]] QChar CurrentChar() const;

    QString Teachstring;
    int Numtotal = MaxPositions;
    int Numusing = 1;
    int ichar = 1;
    double Newflag = 2.0;
    /// Error value per position 1..40; index 0 is unused so positions read as in the program.
    std::array<double, MaxPositions + 1> Errors{};
    double Delaytime = 8.0;
    double StartDelayTime = 8.0;
    double Emax = 1.0;
    double Emin = 0.39;
    double Delerror = 0.2;
    double Eavtrig = 0.5;
    double Emaxtrig = 0.6;
    /// 0 until the first run starts: a stop right after start-up rates from this 0.
    double AverageError = 0.0;
    double MaxCharError = 0.0;

    /// The answer window is open.
    bool ResponseFlag = false;
    /// Show the transcript in upper case.
    bool Upperflag = false;

private:
    [[nodiscard]] int UsingCount() const;
    [[nodiscard]] int CurrentPosition() const;
    double& ErrorAt(int position);
    void RaiseError(int position);
    [[nodiscard]] QString TranscriptForm(char16_t c) const;

    TeachView* view_;
    std::unique_ptr<UniformSource> random_;
};

} // namespace morse
