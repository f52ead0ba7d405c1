/*
 * Tests LearningModel, which teaches characters of a teaching order. It keeps an error level for
 * each position in Errors (positions 1 to 40; slot 0 is never touched), a current position ichar,
 * the count in use Numusing, and an answer clock made of Delaytime and StartDelayTime. The fixture
 * prepares the model on order 0. It holds scripted random draws, so any draw a test did not list
 * fails it, and a view that records the transcript, clears, shown counts and quickscreen hides.
 * Tests follow the window's cycle: Start, OpenAnswerWindow, then JudgeKeystroke or
 * AnswerClockTick, then ComputeErrorStats and IntroductionCheck, and ChooseNextChar. Each step is
 * checked against exact binary64 values.
 */
#include "teach/learningmodel.h"
#include "teach/teachorders.h"
#include "support/scripted_draws.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

using morse::LearningModel;

namespace {

// Error levels as the binary64 arithmetic of the model produces them.
constexpr double L5 = 1.0;
constexpr double L4 = 0.8;
// Taking Delerror 0.2 from 0.8 in binary64 gives 0.6000000000000001, not 0.6. The rounding carries
// into every lower level, which is why exact equality needs these constants.
constexpr double L3 = 0.6000000000000001;
constexpr double L2 = 0.4000000000000001;
// 0.2 + 0.2 is exactly 0.4, so a character raised from the starting value lands on a different
// double than one stepped down from 1.0.
constexpr double L2s = 0.4; // level 2 when reached by raising the starting value
constexpr double L1 = 0.20000000000000007;
constexpr double L1s = 0.2; // the starting value Delerror

/// Records what the model shows.
class RecordingView final : public morse::TeachView {
public:
    void AppendTranscript(const QString& text) override { transcript += text; }
    void ClearTranscript() override {
        transcript.clear();
        ++clears;
    }
    void ShowUsing(int numusing) override { shownUsing.push_back(numusing); }
    void HideQuickscreen() override { ++quickscreenHides; }

    QString transcript;
    int clears = 0;
    std::vector<int> shownUsing;
    int quickscreenHides = 0;
};

/// A model on the Ostrel order ("q7zg098o1j...") with scripted draws and a recording view.
class Model : public ::testing::Test {
protected:
    // The raw pointer is taken before ownership moves into the model, so tests can still queue
    // draws and count seeds. The Prepare call here seeds once.
    Model() {
        auto source = std::make_unique<morse::test::ScriptedDraws>();
        random = source.get();
        model = std::make_unique<LearningModel>(&view, std::move(source));
        model->Prepare(morse::TeachOrderString(0), 1);
    }

    /// Plays nothing but does what the window does after playing: opens the answer window.
    void Played() { model->OpenAnswerWindow(); }

    /// Ticks the answer clock `n` times, expecting no advance.
    void Ticks(int n) {
        for (int i = 0; i < n; ++i)
            ASSERT_FALSE(model->AnswerClockTick()) << "tick " << i + 1;
    }

    /// Ticks until the run advances; returns the number of ticks.
    int TicksToAdvance() {
        // The limit of 20 is well beyond the 8 ticks a fresh window at StartDelayTime 8 needs. −1
        // means the run never advanced.
        for (int ticks = 1; ticks <= 20; ++ticks)
            if (model->AnswerClockTick())
                return ticks;
        return -1;
    }

    char16_t Current() const { return model->CurrentChar().unicode(); }
    // Returns a reference, so a test can set the current character's level just before an event.
    double& ErrorOfCurrent() { return model->Errors[static_cast<std::size_t>(model->ichar)]; }

    RecordingView view;
    morse::test::ScriptedDraws* random = nullptr;
    std::unique_ptr<LearningModel> model;
};

} // namespace

TEST_F(Model, PrepareGivesThePreparedValuesAndKeepsTheLastAverage) {
    // These non-default values show what Prepare resets (ResponseFlag and Errors) and what it
    // keeps (both statistics).
    model->AverageError = 0.37;
    model->MaxCharError = 0.6;
    model->ResponseFlag = true;
    model->Errors[7] = 0.2;
    model->Prepare(morse::TeachOrderString(1), 5);

    EXPECT_EQ(model->Teachstring, QStringLiteral("kmrsuaptlowi.njef0y,vg5/q9zh38b?427c1d6x"));
    EXPECT_EQ(model->Numusing, 5);
    EXPECT_EQ(model->Numtotal, 40);
    EXPECT_EQ(model->ichar, 1);
    EXPECT_EQ(model->Newflag, 2.0);
    EXPECT_EQ(model->StartDelayTime, 8.0);
    EXPECT_EQ(model->Delaytime, 8.0);
    EXPECT_EQ(model->Delerror, 0.2);
    EXPECT_EQ(model->Emax, 1.0);
    EXPECT_EQ(model->Emin, 0.39);
    EXPECT_EQ(model->Eavtrig, 0.5);
    EXPECT_EQ(model->Emaxtrig, 0.6);
    for (int p = 1; p <= 40; ++p)
        EXPECT_EQ(model->Errors[static_cast<std::size_t>(p)], 1.0) << p;
    EXPECT_FALSE(model->ResponseFlag);
    EXPECT_EQ(model->AverageError, 0.37); // a stop while Prepared rates from the last run
    EXPECT_EQ(model->MaxCharError, 0.6);
    EXPECT_EQ(random->seeds, 2); // once in the fixture, once here
}

TEST_F(Model, StartSetsStartersAndComputesTheStatistics) {
    struct Case {
        int count, numusing;
        double starterError;
    };
    // The count is clamped to 1..40, so 45 gives 40 and both 0 and −3 give 1. A single starter
    // keeps 1.0; with several, the starters begin at 0.2. MaxCharError covers only the positions
    // in use, so it equals the starter value.
    for (const Case c : {Case{1, 1, L5}, Case{5, 5, L1s}, Case{40, 40, L1s}, Case{45, 40, L1s},
                         Case{0, 1, L5}, Case{-3, 1, L5}}) {
        SCOPED_TRACE(c.count);
        model->Prepare(morse::TeachOrderString(0), 1);
        model->Start(c.count);
        EXPECT_EQ(model->Numusing, c.numusing);
        EXPECT_EQ(model->ichar, c.numusing); // the first character played is the last starter
        for (int p = 1; p <= 40; ++p)
            EXPECT_EQ(model->Errors[static_cast<std::size_t>(p)],
                      p <= c.numusing ? c.starterError : 1.0);
        EXPECT_EQ(model->MaxCharError, c.starterError);
    }
}

TEST_F(Model, CorrectAnswersWalkDownTheLevelsToTheFloor) {
    model->Start(1);
    // Each correct answer lowers the level by one step until the floor L1, where it stays.
    const double expected[] = {L4, L3, L2, L1, L1, L1};
    for (const double e : expected) {
        Played();
        EXPECT_TRUE(model->JudgeKeystroke(u'q'));
        EXPECT_EQ(model->Errors[1], e);
        EXPECT_FALSE(model->ResponseFlag);
    }
    EXPECT_EQ(view.transcript, QStringLiteral("qqqqqq"));
}

// One level per event, from every value a character can hold.
TEST_F(Model, EachEventMovesOneLevelWithinTheBounds) {
    struct Case {
        double before, afterCorrect, afterWrong, afterTimeout;
    };
    // A correct answer lowers one step and stops at the floor. A wrong key or a timeout raises one
    // step but goes no higher than 0.8; a level already at 1.0 stays at 1.0.
    const Case cases[] = {
        {L5, L4, L5, L5},   {L4, L3, L4, L4}, {L3, L2, L4, L4},     {L2, L1, L3, L3},
        {L2s, L1s, L3, L3}, {L1, L1, L2, L2}, {L1s, L1s, L2s, L2s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        model->Start(3);

        ErrorOfCurrent() = c.before;
        Played();
        model->JudgeKeystroke(u'z'); // position 3 of the order
        EXPECT_EQ(ErrorOfCurrent(), c.afterCorrect);

        ErrorOfCurrent() = c.before;
        Played();
        EXPECT_FALSE(model->JudgeKeystroke(u'x'));
        EXPECT_EQ(ErrorOfCurrent(), c.afterWrong);
        EXPECT_TRUE(model->ResponseFlag); // a wrong key leaves the window open

        ErrorOfCurrent() = c.before;
        Played();
        // At StartDelayTime 8 the window times out on the eighth tick.
        EXPECT_EQ(TicksToAdvance(), 8);
        EXPECT_EQ(ErrorOfCurrent(), c.afterTimeout);
    }
}

TEST_F(Model, TwoWrongKeysThenATimeoutRaiseThreeLevelsWithinTheBounds) {
    struct Case {
        double before, afterOne, afterTwo, afterTimeout;
    };
    // Each wrong key, backspace included, raises one step, and so does the timeout. The cap is
    // 0.8, so starting from L3 every later event gives L4.
    for (const Case c : {Case{L1s, L2s, L3, L4}, Case{L1, L2, L3, L4}, Case{L2, L3, L4, L4},
                         Case{L3, L4, L4, L4}}) {
        SCOPED_TRACE(c.before);
        model->Start(2);
        ErrorOfCurrent() = c.before;
        Played();
        model->JudgeKeystroke(u'a');
        EXPECT_EQ(ErrorOfCurrent(), c.afterOne);
        model->JudgeKeystroke(u'\b');
        EXPECT_EQ(ErrorOfCurrent(), c.afterTwo);
        EXPECT_EQ(TicksToAdvance(), 8);
        EXPECT_EQ(ErrorOfCurrent(), c.afterTimeout);
    }
}

TEST_F(Model, BackspaceIsAWrongAnswer) {
    model->Start(2);
    Played();
    EXPECT_FALSE(model->JudgeKeystroke(u'\b'));
    // The starting value 0.2 is raised to exactly 0.4. A wrong key adds nothing to the transcript.
    EXPECT_EQ(model->Errors[2], L2s);
    EXPECT_TRUE(model->ResponseFlag);
    EXPECT_TRUE(view.transcript.isEmpty());
}

TEST_F(Model, ACorrectAnswerAfterTheWindowClosedIsScoredAgain) {
    model->Start(1);
    Played();
    // The first correct key closes the window. The second is still judged correct: it lowers the
    // level again, from L4 to L3, and is added to the transcript.
    model->JudgeKeystroke(u'q');
    model->JudgeKeystroke(u'q');
    EXPECT_EQ(model->Errors[1], L3);
    EXPECT_FALSE(model->ResponseFlag);
    EXPECT_EQ(view.transcript, QStringLiteral("qq"));
    EXPECT_TRUE(model->AnswerClockTick()); // the window is closed: the next tick advances
}

TEST_F(Model, TranscriptShowsAnswersAsTypedOrInUpperCase) {
    struct Case {
        bool upper;
        char16_t typed;
        const char* shown;
    };
    // Koch order: position 1 is "k"; Ostrel position 2 is "7".
    for (const Case c : {Case{false, u'k', "k"}, Case{false, u'K', "K"}, Case{true, u'k', "K"},
                         Case{true, u'K', "K"}}) {
        SCOPED_TRACE(c.shown);
        view.transcript.clear();
        model->Prepare(morse::TeachOrderString(1), 1);
        model->Start(1);
        model->Upperflag = c.upper;
        Played();
        EXPECT_TRUE(model->JudgeKeystroke(c.typed));
        EXPECT_EQ(view.transcript, QString::fromLatin1(c.shown));
    }
    view.transcript.clear();
    model->Prepare(morse::TeachOrderString(0), 2);
    model->Start(2);
    model->Upperflag = true;
    Played();
    EXPECT_TRUE(model->JudgeKeystroke(u'7'));
    EXPECT_EQ(view.transcript, QStringLiteral("7"));
}

TEST_F(Model, ATimeoutShowsTheMissedCharacterAndPlaysItTwiceMore) {
    for (const bool upper : {false, true}) {
        SCOPED_TRACE(upper);
        view.transcript.clear();
        model->Prepare(morse::TeachOrderString(0), 3);
        model->Start(3);
        model->Upperflag = upper;
        // Newflag is cleared first, so that the timeout setting it to 2 can be seen.
        model->Newflag = 0;
        Played();
        EXPECT_EQ(TicksToAdvance(), 8);
        EXPECT_FALSE(model->ResponseFlag);
        EXPECT_EQ(view.transcript, upper ? QStringLiteral("Z") : QStringLiteral("z"));
        EXPECT_EQ(model->Newflag, 2.0);
        // While Newflag counts down from 2, each choice repeats the current character without
        // drawing.
        model->ChooseNextChar(); // no draws: the scripted source would fail the test
        model->ChooseNextChar();
        EXPECT_EQ(Current(), u'z');
        EXPECT_EQ(model->Newflag, 0.0);
    }
}

TEST_F(Model, AnswerTimeAdaptsToTheTicksAnAnswerTook) {
    struct Case {
        int ticks;
        double startDelayTime;
    };
    // Delaytime left: 8 (no change), 7, 3, 2 (not above 2: no change), 1.
    for (const Case c : {Case{0, 8.0}, Case{1, 7.75}, Case{5, 6.75}, Case{6, 8.0}, Case{7, 8.0}}) {
        SCOPED_TRACE(c.ticks);
        model->Start(1);
        model->StartDelayTime = 8.0;
        Played();
        Ticks(c.ticks);
        model->JudgeKeystroke(u'q');
        EXPECT_EQ(model->StartDelayTime, c.startDelayTime);
    }
}

TEST_F(Model, AnswerTimeCountsWholeTicksAndATimeoutMovesHalfwayBack) {
    struct Case {
        double startDelayTime;
        int ticksToTimeout;
        double afterTimeout;
    };
    // The number of ticks to a timeout is the window rounded up (7.75 → 8, 2.5 → 3). The timeout
    // then moves StartDelayTime halfway back to 8: (6.75 + 8) / 2 = 7.375.
    for (const Case c :
         {Case{8.0, 8, 8.0}, Case{7.75, 8, 7.875}, Case{6.75, 7, 7.375}, Case{2.5, 3, 5.25}}) {
        SCOPED_TRACE(c.startDelayTime);
        model->Start(1);
        model->StartDelayTime = c.startDelayTime;
        Played();
        EXPECT_EQ(TicksToAdvance(), c.ticksToTimeout);
        EXPECT_EQ(model->StartDelayTime, c.afterTimeout);
    }
}

TEST_F(Model, AKeyDuringTheGapAfterATimeoutGivesBackTheFullTime) {
    struct Case {
        double startDelayTime;
        int ticks;
        double afterTimeout, delaytimeLeft;
    };
    // The remainder is what was left when the window ran out: 6.75 − 7 = −0.25 and 7 − 7 = 0.
    for (const Case c : {Case{6.75, 7, 7.375, -0.25}, Case{7.0, 7, 7.5, 0.0}}) {
        SCOPED_TRACE(c.startDelayTime);
        model->Start(1);
        model->StartDelayTime = c.startDelayTime;
        Played();
        EXPECT_EQ(TicksToAdvance(), c.ticks);
        EXPECT_EQ(model->StartDelayTime, c.afterTimeout);
        EXPECT_EQ(model->Delaytime, c.delaytimeLeft);
        model->JudgeKeystroke(u'q'); // correct, but with no time left it changes nothing else
        EXPECT_EQ(model->StartDelayTime, 8.0);
    }
}

TEST_F(Model, AClosedAnswerWindowAdvancesAtOnce) {
    // With no OpenAnswerWindow call the window is closed. The tick advances at once, takes no time
    // and shows nothing.
    model->Start(1);
    model->Delaytime = 5;
    EXPECT_TRUE(model->AnswerClockTick());
    EXPECT_EQ(model->Delaytime, 5.0);
    EXPECT_TRUE(view.transcript.isEmpty());
}

TEST_F(Model, WeightedChoiceFollowsTheDraws) {
    model->Start(2);
    model->Errors[1] = 0.2;
    model->Errors[2] = 1.0;
    model->Newflag = 0;
    // 0.5 -> position 2, d = 1.8; 1.0 <= 1.8, d = 0.8; 0.0004 -> 0 -> position 1;
    // 0.2 <= 0.8, d ~ 0.6; 0.0011 -> 1 -> position 2; 1.0 > 0.6: chosen.
    random->draws = {0.5, 0.9, 0.0004, 0.0011};
    model->ChooseNextChar();
    EXPECT_EQ(model->ichar, 2);
    EXPECT_TRUE(random->draws.empty());

    // A threshold equal to the candidate's value rejects it: 0.1 x 2 is exactly 0.2.
    random->draws = {0.0, 0.1, 0.0011};
    model->ChooseNextChar();
    EXPECT_EQ(model->ichar, 2);
    EXPECT_TRUE(random->draws.empty());
}

TEST_F(Model, CandidateDrawsRoundHalvesToEven) {
    struct Case {
        double draw;
        int position; // (round(draw x 1000) mod 40) + 1
    };
    // 0.0625 × 1000 = 62.5 rounds to 62, mod 40 is 22, giving 23. 0.0025 gives 2.5 → 2 → 3. 0.0005
    // gives 0.5 → 0 → 1. 0.9999 gives 1000, mod 40 is 0, giving 1. 0.0391 gives 39 → 40.
    for (const Case c : {Case{0.0625, 23}, Case{0.0635, 25}, Case{0.0005, 1}, Case{0.0025, 3},
                         Case{0.9999, 1}, Case{0.0391, 40}}) {
        SCOPED_TRACE(c.draw);
        model->Start(40);
        model->Newflag = 0;
        // Position 1 (0.2) is rejected against d = 0.24; the next candidate is accepted.
        random->draws = {0.0, 0.006, c.draw};
        model->ChooseNextChar();
        EXPECT_EQ(model->ichar, c.position);
        EXPECT_TRUE(random->draws.empty());
    }
}

TEST_F(Model, OneCharacterInUseIsAlwaysChosen) {
    model->Start(1);
    model->Newflag = 0;
    random->draws = {0.999, 0.999, 0.3, 0.7};
    model->ChooseNextChar(); // d = 0.999 < 1.0: position 1 at once
    EXPECT_EQ(model->ichar, 1);
    model->ChooseNextChar();
    EXPECT_EQ(model->ichar, 1);
}

TEST_F(Model, NewflagRepeatsTheCurrentCharacterTwice) {
    model->Start(5);
    // Start leaves Newflag at 2, so the first two choices repeat position 5 and use no draws. Only
    // the third one draws.
    model->ChooseNextChar();
    model->ChooseNextChar();
    EXPECT_EQ(model->ichar, 5);
    EXPECT_TRUE(random->draws.empty());
    random->draws = {0.0, 0.0};
    model->ChooseNextChar();
    EXPECT_EQ(model->ichar, 1);
    EXPECT_TRUE(random->draws.empty());
}

TEST_F(Model, ChoiceEndsEvenWithErrorValuesNoRunCouldReach) {
    model->Start(3);
    model->Newflag = 0;
    model->Errors.fill(0.0);
    // With every level at 0.0, the choice must still end within the 20000 queued draws; otherwise
    // the scripted source fails the test.
    random->draws = std::deque<double>(20000, 0.5);
    model->ChooseNextChar();
    EXPECT_GE(model->ichar, 1);
    EXPECT_LE(model->ichar, 3);
}

TEST_F(Model, OneStarterIsJoinedAfterItReachesLevelTwo) {
    model->Start(1);
    // One starter at 1.0 drops to 0.8, then 0.6, then 0.4000000000000001. Only at this third level
    // does the next character join. The newcomer becomes current at 1.0, with Newflag 2 and the
    // transcript cleared.
    const bool expected[] = {false, false, true};
    for (const bool introduced : expected) {
        Played();
        model->JudgeKeystroke(u'q');
        EXPECT_TRUE(model->AnswerClockTick());
        model->ComputeErrorStats();
        EXPECT_EQ(model->IntroductionCheck(), introduced);
    }
    EXPECT_EQ(model->Numusing, 2);
    EXPECT_EQ(model->ichar, 2);
    EXPECT_EQ(model->Newflag, 2.0);
    EXPECT_EQ(model->Errors[2], 1.0);
    EXPECT_EQ(view.shownUsing, std::vector<int>{2});
    EXPECT_EQ(view.clears, 1);
    EXPECT_TRUE(view.transcript.isEmpty());
    EXPECT_EQ(view.quickscreenHides, 0); // only beyond two characters
}

TEST_F(Model, SeveralStartersAreJoinedAtOnceUnlessOneRoseTwoLevels) {
    struct Case {
        int starters, wrongKeys;
        bool timeout; // otherwise answered correctly after the wrong keys
        bool introduced;
    };
    // Starters begin at 0.2. One net step up still lets a character join, but two or more steps
    // stop it. With all 40 in use, nothing is left to join.
    const Case cases[] = {
        {2, 0, false, true},  {5, 0, false, true},  {5, 2, false, true}, // net one level up
        {5, 0, true, true},   {5, 1, true, false},  {5, 2, true, false},
        {5, 3, false, false}, {39, 0, false, true}, {40, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.starters << " starters, " << c.wrongKeys
                                        << " wrong, timeout " << c.timeout);
        view.shownUsing.clear();
        view.quickscreenHides = 0;
        model->Prepare(morse::TeachOrderString(0), c.starters);
        model->Start(c.starters);
        Played();
        for (int i = 0; i < c.wrongKeys; ++i)
            model->JudgeKeystroke(u'#');
        if (c.timeout)
            ASSERT_EQ(TicksToAdvance(), 8);
        else
            ASSERT_TRUE(model->JudgeKeystroke(Current()) && model->AnswerClockTick());
        model->ComputeErrorStats();
        EXPECT_EQ(model->IntroductionCheck(), c.introduced);
        const int inUse = c.introduced ? c.starters + 1 : c.starters;
        EXPECT_EQ(model->Numusing, inUse);
        EXPECT_EQ(view.shownUsing, c.introduced ? std::vector<int>{inUse} : std::vector<int>{});
        // The quickscreen is hidden only when joining brings the count above two.
        EXPECT_EQ(view.quickscreenHides, c.introduced && inUse > 2 ? 1 : 0);
    }
}

TEST_F(Model, ANewcomerHoldsBackTheNextUntilItIsKnown) {
    // Four starters at 0.2 let the fifth character join at once, at 1.0. It must then be lowered
    // three times, to 0.4000000000000001, before another may join.
    model->Start(4);
    model->ComputeErrorStats();
    ASSERT_TRUE(model->IntroductionCheck());
    ASSERT_EQ(model->Numusing, 5);
    for (int answers = 0; answers < 2; ++answers) {
        model->Errors[5] -= model->Delerror;
        model->ComputeErrorStats();
        EXPECT_FALSE(model->IntroductionCheck()) << "after " << answers + 1 << " answers";
    }
    model->Errors[5] -= model->Delerror; // 0.4000000000000001
    model->ComputeErrorStats();
    EXPECT_TRUE(model->IntroductionCheck());
}

TEST_F(Model, StatisticsCoverTheCharactersInUseOnly) {
    model->Start(3);
    model->Errors[2] = L3;
    model->Errors[4] = 1.0; // not in use
    model->ComputeErrorStats();
    EXPECT_EQ(model->MaxCharError, L3);
    // The average covers positions 1 to 3 only. Position 4, at 1.0, is left out.
    EXPECT_EQ(model->AverageError, (0.2 + L3 + 0.2) / 3);
}

TEST_F(Model, CountsWrittenFromOutsideStayInsideTheArray) {
    model->Start(3);
    // Numusing 0 is read as 1, so the average is Errors[1]. Numusing 55 is read as 40: three
    // starters at 0.2 and 37 positions at 1.0.
    model->Numusing = 0;
    model->ComputeErrorStats(); // no division by zero: read as one character
    EXPECT_EQ(model->AverageError, 0.2);
    model->Numusing = 55;
    model->ComputeErrorStats();
    EXPECT_DOUBLE_EQ(model->AverageError, (0.2 * 3 + 37.0) / 40);
    EXPECT_FALSE(model->IntroductionCheck());

    // ichar 99 is read as position 40, which is '/' in this order. ichar −4 is read as position 1,
    // and the wrong key raises that position from 0.2 to 0.4.
    model->ichar = 99;
    EXPECT_EQ(model->CurrentChar(), QChar(u'/')); // read as position 40
    model->ichar = -4;
    EXPECT_FALSE(model->JudgeKeystroke(u'x'));
    EXPECT_EQ(model->Errors[1], 0.4);
    EXPECT_EQ(model->Errors[0], 1.0); // the unused slot is never touched
}

TEST(LearningModelAlone, WorksWithoutAViewOrATeachingString) {
    // Without a teaching string there is no current character and no key counts. The default
    // answer window gives 7 ticks that do not advance, then one that does. Three starters at 0.2
    // then let a fourth join.
    LearningModel model; // clock-seeded source, no view
    EXPECT_TRUE(model.CurrentChar().isNull());
    EXPECT_FALSE(model.JudgeKeystroke(u'\0'));
    model.OpenAnswerWindow();
    int ticks = 0;
    while (!model.AnswerClockTick())
        ++ticks;
    EXPECT_EQ(ticks, 7);
    model.Prepare(morse::TeachOrderString(2), 3);
    model.Start(3);
    model.Newflag = 0;
    for (int i = 0; i < 1000; ++i) {
        model.ChooseNextChar();
        ASSERT_GE(model.ichar, 1);
        ASSERT_LE(model.ichar, 3);
    }
    EXPECT_TRUE(model.IntroductionCheck());
}

TEST(ClockRandomSource, DrawsStayInTheirRanges) {
    // A fixed seed makes the run repeatable. NextBelow(1) can only return 0.
    morse::ClockRandom random(12345);
    for (int i = 0; i < 10000; ++i) {
        const double u = random.NextUniform();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        const int k = random.NextBelow(100);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 100);
    }
    EXPECT_EQ(random.NextBelow(1), 0);
}
