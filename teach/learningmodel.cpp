#include "teach/learningmodel.h"

#include "engine/codetable.h"

#include <algorithm>
#include <cmath>

namespace morse {

namespace {

constexpr double FullAnswerTime = 8.0;
constexpr double RepeatChoices = 2.0;

// Valid states need at most about 5 x 40 rejected candidates (every error value is at least
// 0.2 and the threshold starts below 40); the bound only stops a state written from outside
// with error values of 0 or below from looping for ever.
constexpr int MaxRejectedCandidates = 10000;

// Rounds half to even without depending on the floating-point rounding mode in force.
double RoundHalfEven(double x) {
    const double whole = std::floor(x);
    const double fraction = x - whole; // exact for the magnitudes drawn here
    if (fraction > 0.5)
        return whole + 1.0;
    if (fraction < 0.5)
        return whole;
    return std::fmod(whole, 2.0) == 0.0 ? whole : whole + 1.0;
}

} // namespace

LearningModel::LearningModel(TeachView* view, std::unique_ptr<UniformSource> random)
    : view_(view), random_(random ? std::move(random) : std::make_unique<ClockRandom>()) {
    Errors.fill(1.0);
}

void LearningModel::Prepare(const QString& teachstring, int numusing) {
    Teachstring = teachstring;
    Numusing = std::clamp(numusing, 1, MaxPositions);
    StartDelayTime = FullAnswerTime;
    Delaytime = StartDelayTime;
    Delerror = 0.2;
    Numtotal = MaxPositions;
    Eavtrig = 0.5;
    Emaxtrig = 0.6;
    Newflag = RepeatChoices;
    ichar = 1;
    Emax = 1.0;
    Emin = 0.39;
    random_->SeedFromClock();
    Errors.fill(1.0);
    // No answer window belongs to a run that has not played anything yet.
    ResponseFlag = false;
}

void LearningModel::Start(int startCount) {
    const int n = std::clamp(startCount, 1, MaxPositions);
    Numusing = n;
    ichar = n;
    // A single starter stays at 1.0, so it must be learnt before the second one joins.
    if (n > 1)
        std::fill(Errors.begin() + 1, Errors.begin() + 1 + n, Delerror);
    ComputeErrorStats();
}

void LearningModel::ChooseNextChar() {
    if (Newflag > 0) {
        Newflag -= 1;
        return;
    }
    const int n = UsingCount();
    const double r1 = random_->NextUniform();
    ichar = std::clamp(static_cast<int>(r1 * n) + 1, 1, n);
    double d = random_->NextUniform() * n;
    // Walk from candidate to candidate, spending the threshold on each rejected one: a
    // character is chosen with a chance that grows with its error value.
    for (int rejected = 0; ErrorAt(ichar) <= d && rejected < MaxRejectedCandidates; ++rejected) {
        d -= ErrorAt(ichar);
        const double drawn = RoundHalfEven(random_->NextUniform() * 1000);
        ichar = static_cast<int>(std::fmod(drawn, n)) + 1;
        ichar = std::clamp(ichar, 1, n);
    }
}

void LearningModel::OpenAnswerWindow() {
    ResponseFlag = true;
    Delaytime = StartDelayTime;
}

bool LearningModel::JudgeKeystroke(char16_t Charin) {
    // A key after a timeout, before the next answer window opens, gives back the full time.
    if (Delaytime <= 0)
        StartDelayTime = FullAnswerTime;
    const int position = CurrentPosition();
    const bool correct =
        position <= Teachstring.size() && AsciiLower(Charin) == Teachstring[position - 1];
    if (correct) {
        // Only a quick answer shortens the time, by a quarter of the ticks it took.
        if (Delaytime > 2.0 && Delaytime < FullAnswerTime)
            StartDelayTime = (3 * StartDelayTime + Delaytime) / 4;
        if (view_)
            view_->AppendTranscript(TranscriptForm(Charin));
        if (ErrorAt(position) > Emin)
            ErrorAt(position) -= Delerror;
        ResponseFlag = false;
    } else {
        RaiseError(position);
    }
    return correct;
}

bool LearningModel::AnswerClockTick() {
    if (!ResponseFlag)
        return true;
    Delaytime -= 1;
    if (Delaytime > 0)
        return false;
    TimeoutScoring();
    return true;
}

void LearningModel::TimeoutScoring() {
    StartDelayTime = (StartDelayTime + FullAnswerTime) / 2;
    Newflag = RepeatChoices;
    ResponseFlag = false;
    const QChar missed = CurrentChar();
    if (view_ && !missed.isNull())
        view_->AppendTranscript(TranscriptForm(missed.unicode()));
    RaiseError(CurrentPosition());
}

void LearningModel::ComputeErrorStats() {
    const int n = UsingCount();
    AverageError = 0;
    MaxCharError = 0;
    // Summed in position order: the average of equal values carries the rounding of this
    // order, and the mastery rating depends on it.
    for (int position = 1; position <= n; ++position) {
        AverageError += Errors[static_cast<std::size_t>(position)];
        if (Errors[static_cast<std::size_t>(position)] > MaxCharError)
            MaxCharError = Errors[static_cast<std::size_t>(position)];
    }
    AverageError /= n;
}

bool LearningModel::IntroductionCheck() {
    const int total = std::clamp(Numtotal, 1, MaxPositions);
    if (!(AverageError < Eavtrig && MaxCharError < Emaxtrig && UsingCount() < total))
        return false;
    Numusing = UsingCount() + 1;
    if (Numusing > 2 && view_)
        view_->HideQuickscreen();
    ichar = Numusing;
    Newflag = RepeatChoices;
    if (view_) {
        view_->ShowUsing(Numusing);
        view_->ClearTranscript();
    }
    return true;
}

QChar LearningModel::CurrentChar() const {
    const int position = CurrentPosition();
    return position <= Teachstring.size() ? Teachstring[position - 1] : QChar();
}

int LearningModel::UsingCount() const {
    return std::clamp(Numusing, 1, MaxPositions);
}

int LearningModel::CurrentPosition() const {
    return std::clamp(ichar, 1, MaxPositions);
}

double& LearningModel::ErrorAt(int position) {
    return Errors[static_cast<std::size_t>(std::clamp(position, 1, MaxPositions))];
}

void LearningModel::RaiseError(int position) {
    // Refused when the sum would reach the top: a value never climbs back to 1.0.
    if (ErrorAt(position) + Delerror < Emax)
        ErrorAt(position) = ErrorAt(position) + Delerror;
}

QString LearningModel::TranscriptForm(char16_t c) const {
    return {QChar(Upperflag ? AsciiUpper(c) : c)};
}

} // namespace morse
