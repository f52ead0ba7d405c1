/*
 * Tests the random-group generator and its input check by feeding GenerateGroups integer sources
 * that are scripted, stuck on one value or seeded. The plain form writes each group of five drawn
 * characters and a space; the teaching form writes the first group and a full stop, then each
 * later group twice as "group group.". TripleAt and DrawnCharacters strip the separators off so
 * tests can check which characters were drawn and that none appears three times running.
 */
#include "teach/randomgroups.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <deque>
#include <random>

using morse::GenerateGroups;
using morse::RandomGroupsRefusal;

namespace {

const QString Refusal = QStringLiteral("Please enter at least 2 characters.");

/// Hands out listed draws (each must be below the bound asked for), then fails the test.
class ScriptedIntegers final : public morse::IntegerSource {
public:
    ScriptedIntegers(std::initializer_list<int> d) : draws(d) {}
    void SeedFromClock() override {}
    // Each call consumes the next listed draw; tests check draws is empty afterwards to show every
    // listed draw was used.
    int NextBelow(int bound) override {
        if (draws.empty()) {
            ADD_FAILURE() << "unexpected draw";
            return 0;
        }
        const int d = draws.front();
        draws.pop_front();
        EXPECT_LT(d, bound);
        return d;
    }
    std::deque<int> draws;
};

/// Always the same draw: the worst case for the rule against three in a row.
class StuckIntegers final : public morse::IntegerSource {
public:
    explicit StuckIntegers(int v) : value(v) {}
    void SeedFromClock() override {}
    int NextBelow(int) override {
        // Counting calls lets a test bound the redraws, or show that no draw was made.
        ++draws;
        return value;
    }
    int value;
    long draws = 0;
};

/// The first run of three equal characters, counting a space before the text; -1 if none.
qsizetype TripleAt(const QString& text) {
    // The leading space makes a text opening with two spaces count as a triple; the result is the
    // index in text of the third equal character, so "aaa" gives 2 and "  x" gives 1.
    const QString withLead = QLatin1Char(' ') + text;
    for (qsizetype i = 2; i < withLead.size(); ++i)
        if (withLead[i] == withLead[i - 1] && withLead[i] == withLead[i - 2])
            return i - 1;
    return -1;
}

/// The drawn characters of a generated text, without the separators the forms add.
QString DrawnCharacters(const QString& text, bool teachingForm) {
    QString drawn;
    if (!teachingForm) {
        for (qsizetype i = 0; i < text.size(); i += 6)
            drawn += text.mid(i, 5);
        return drawn;
    }
    // The teaching form gives the first group 6 characters and each later group 12, so the first
    // copies of later groups start at 6, 18, 30.
    drawn += text.mid(0, 5);
    for (qsizetype i = 6; i < text.size(); i += 12)
        drawn += text.mid(i, 5);
    return drawn;
}

} // namespace

TEST(RandomGroupsRefusal, RefusesInputThatCannotMakeGroups) {
    struct Case {
        QString input;
        bool refused;
    };
    // These cases expect refusal when the first hundred characters hold fewer than two different
    // ones, cases apart and space counting; the 150-character input has only x in its first
    // hundred.
    const Case cases[] = {
        {QString(), true},
        {QStringLiteral("a"), true},
        {QStringLiteral("aa"), true},
        {QStringLiteral("  "), true},
        {QString(100, u'x') + QStringLiteral("yz") + QString(48, u'q'),
         true}, // 150, drawable all x
        {QStringLiteral("ab"), false},
        {QStringLiteral("a "), false},
        {QStringLiteral("aA"), false},
        {QString(99, u'x') + QStringLiteral("y"), false},
        {QString(99, u'x') + QStringLiteral("yzz"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.size());
        const auto refusal = RandomGroupsRefusal(c.input);
        EXPECT_EQ(refusal.has_value(), c.refused);
        if (refusal) {
            EXPECT_EQ(*refusal, Refusal);
        }
    }
}

TEST(GenerateGroups, RefusedInputAndNoGroupsGiveNoText) {
    StuckIntegers stuck(0);
    EXPECT_TRUE(GenerateGroups(QStringLiteral("aa"), 3, false, stuck).isEmpty());
    EXPECT_TRUE(GenerateGroups(QStringLiteral("a"), 3, true, stuck).isEmpty());
    EXPECT_TRUE(GenerateGroups(QString(), 3, false, stuck).isEmpty());
    EXPECT_TRUE(
        GenerateGroups(QString(100, u'x') + QStringLiteral("y"), 3, false, stuck).isEmpty());
    EXPECT_TRUE(GenerateGroups(QStringLiteral("ab"), 0, false, stuck).isEmpty());
    EXPECT_TRUE(GenerateGroups(QStringLiteral("ab"), -5, true, stuck).isEmpty());
    // Refused input and group counts of zero or below must return before any draw.
    EXPECT_EQ(stuck.draws, 0);
}

TEST(GenerateGroups, BothFormsHaveTheirShapeAndLength) {
    struct Case {
        int groups;
        bool teachingForm;
        qsizetype length;
        const char* shape;
    };
    // Plain length is 6 per group; teaching length is 12 per group less 6, as the first group is
    // written once.
    const Case cases[] = {
        {1, false, 6, "^[ab]{5} $"},
        {3, false, 18, "^(?:[ab]{5} ){3}$"},
        {1, true, 6, "^[ab]{5}\\.$"},
        {2, true, 18, "^[ab]{5}\\.([ab]{5}) \\1\\.$"},
        {4, true, 42, "^[ab]{5}\\.(?:([ab]{5}) \\1\\.){3}$"},
    };
    // A fixed engine seeds each case's ClockRandom, so texts differ between cases yet repeat
    // between runs.
    std::mt19937 engine(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.groups << " groups, teaching " << c.teachingForm);
        morse::ClockRandom random(engine());
        const QString text = GenerateGroups(QStringLiteral("ab"), c.groups, c.teachingForm, random);
        EXPECT_EQ(text.size(), c.length);
        EXPECT_TRUE(QRegularExpression(QString::fromLatin1(c.shape)).match(text).hasMatch())
            << text.toStdString();
    }
}

TEST(GenerateGroups, WritesTheDrawsInOrderAndRepeatsLaterGroups) {
    // Draws are taken modulo the length: 99 % 2 = 1 is "b".
    ScriptedIntegers draws{0, 99, 1, 0, 0, 1, 1, 0, 2, 3};
    // Draws 0, 99, 1, 0, 0 give abbaa and 1, 1, 0, 2, 3 give bbaab; 99 passing the bound check
    // shows the bound asked for exceeds 99.
    EXPECT_EQ(GenerateGroups(QStringLiteral("ab"), 2, true, draws),
              QStringLiteral("abbaa.bbaab bbaab."));
    EXPECT_TRUE(draws.draws.empty());
}

TEST(GenerateGroups, NeverWritesACharacterThreeTimesInARow) {
    // A third "a" is drawn again; so is a second leading space, the space before the text
    // counting as the first.
    ScriptedIntegers letters{0, 0, 0, 2, 1, 1, 1, 0};
    // Traced: a, a, a refused, 2 (a) refused, b, b, b refused, a; eight draws for five characters.
    EXPECT_EQ(GenerateGroups(QStringLiteral("ab"), 1, false, letters), QStringLiteral("aabba "));
    EXPECT_TRUE(letters.draws.empty());

    // Traced: space, space refused, a, space, space, space refused, a.
    ScriptedIntegers spaces{0, 0, 1, 0, 0, 0, 1};
    EXPECT_EQ(GenerateGroups(QStringLiteral(" a"), 1, false, spaces), QStringLiteral(" a  a "));
    EXPECT_TRUE(spaces.draws.empty());
}

TEST(GenerateGroups, KeepsCaseAndDrawsSpacesLikeOtherCharacters) {
    ScriptedIntegers draws{0, 1, 2, 3, 1};
    // Draws 0 to 3 copy "aB c" in order and 1 picks B again.
    EXPECT_EQ(GenerateGroups(QStringLiteral("aB c"), 1, false, draws), QStringLiteral("aB cB "));
}

TEST(GenerateGroups, OnlyTheFirstHundredCharactersAreDrawn) {
    const QString input = QString(99, u'x') + QStringLiteral("yz") + QString(49, u'w');
    // Draw 99 picks y, the last of the first hundred; z and the w run lie past it.
    ScriptedIntegers draws{99, 0, 99, 0, 0};
    EXPECT_EQ(GenerateGroups(input, 1, false, draws), QStringLiteral("yxyxx "));
}

TEST(GenerateGroups, RandomTextsKeepTheRulesForManyInputs) {
    const QString inputs[] = {
        QStringLiteral("ab"),
        QStringLiteral("a b"),
        QStringLiteral("aab"),
        QString(99, u'x') + QStringLiteral("y"), // the other character has one chance in 100
        QStringLiteral("KkMmRr.,?/0123456789"),
    };
    morse::ClockRandom random(99);
    for (const QString& input : inputs) {
        for (const bool teaching : {false, true}) {
            SCOPED_TRACE(testing::Message() << input.toStdString() << ", teaching " << teaching);
            const QString text = GenerateGroups(input, 200, teaching, random);
            // 200 teaching groups take 200 x 12 - 6 = 2394 characters and plain ones 1200, both
            // carrying 1000 drawn characters.
            ASSERT_EQ(text.size(), teaching ? 200 * 12 - 6 : 200 * 6);
            const QString drawn = DrawnCharacters(text, teaching);
            ASSERT_EQ(drawn.size(), 1000);
            EXPECT_EQ(TripleAt(drawn), -1) << drawn.toStdString();
            for (const QChar c : drawn)
                EXPECT_TRUE(input.left(100).contains(c));
        }
    }
}

TEST(GenerateGroups, EndsEvenWhenTheSourceRepeatsItselfForEver) {
    for (const int stuckAt : {0, 1, 57}) {
        SCOPED_TRACE(stuckAt);
        // A stuck source repeats one character (57 % 2 = 1 picks b), so after two of them every
        // redraw is refused; the text must still reach 120 characters with no triple, within 10200
        // draws.
        StuckIntegers stuck(stuckAt);
        const QString text = GenerateGroups(QStringLiteral("ab"), 20, false, stuck);
        ASSERT_EQ(text.size(), 120);
        EXPECT_EQ(TripleAt(DrawnCharacters(text, false)), -1);
        EXPECT_LE(stuck.draws, 100 * (1 + 100 + 1));
    }
}
