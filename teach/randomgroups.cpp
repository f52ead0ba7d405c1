/*
 * Builds practice text of five-character groups drawn from the learner's characters, never letting
 * one character appear three times in a row. GenerateGroups first checks the input with
 * RandomGroupsRefusal, then draws through CandidateDrawer. The drawer maps each draw in 0..99 onto
 * the input modulo its length and, after too many rejected draws, chooses directly among the
 * acceptable values. As each fifth character lands, the group is followed by a space in plain
 * form, or punctuated and repeated in teaching form.
 */
#include "teach/randomgroups.h"

#include <algorithm>
#include <array>

namespace morse {

namespace {

constexpr int GroupLength = 5;
constexpr int MaxRedraws = 100;

// Folds any returned value into [0, bound); for example, -3 with bound 10 gives 7.
int DrawBelow(IntegerSource& random, int bound) {
    const int draw = random.NextBelow(bound);
    // A source that breaks its promise must not send us outside the input.
    return ((draw % bound) + bound) % bound;
}

class CandidateDrawer {
public:
    explicit CandidateDrawer(const QString& RandString) : text_(RandString) {}

    QChar Draw(IntegerSource& random) const {
        return CharacterOf(DrawBelow(random, RandomGroupsDrawRange));
    }

    // One draw among the values 0..99 whose character is not `refused`; at least one such
    // value exists for input that RandomGroupsRefusal accepts.
    QChar DrawOtherThan(IntegerSource& random, QChar refused) const {
        // Every value whose character differs is listed, so a character that sits at several
        // positions among the first 100 keeps its proportionate weight.
        std::array<int, RandomGroupsDrawRange> accepted{};
        int count = 0;
        for (int value = 0; value < RandomGroupsDrawRange; ++value) {
            if (CharacterOf(value) != refused)
                accepted[static_cast<std::size_t>(count++)] = value;
        }
        return CharacterOf(accepted[static_cast<std::size_t>(DrawBelow(random, count))]);
    }

private:
    // Characters past the first 100 can never be reached, and shorter input repeats: with 3
    // characters, value 7 maps to index 1.
    [[nodiscard]] QChar CharacterOf(int value) const { return text_[value % text_.size()]; }

    // This refers to the caller's string, which must outlive the drawer.
    const QString& text_;
};

} // namespace

std::optional<QString> RandomGroupsRefusal(const QString& RandString) {
    const QString refusal = QStringLiteral("Please enter at least 2 characters.");
    if (RandString.size() < 2)
        return refusal;
    // Only the first 100 characters count, so 100 copies of one letter followed by a different one
    // are refused, because the last character can never be drawn.
    const QStringView drawable =
        QStringView(RandString)
            .first(std::min<qsizetype>(RandString.size(), RandomGroupsDrawRange));
    const QChar first = drawable.front();
    if (std::all_of(drawable.begin(), drawable.end(), [first](QChar c) { return c == first; }))
        return refusal;
    return std::nullopt;
}

QString GenerateGroups(const QString& RandString, int groups, bool teachingForm,
                       IntegerSource& random) {
    QString text;
    if (groups <= 0 || RandomGroupsRefusal(RandString))
        return text;
    const CandidateDrawer drawer(RandString);
    // The total is computed in long long so that a large group count cannot overflow int when
    // multiplied by 5.
    const long long total = static_cast<long long>(groups) * GroupLength;
    long long count = 0;
    // Starting from a space means that a space drawn first already counts as the second in a row.
    QChar previous = u' ';
    int repeats = 0;
    QString group;
    bool firstGroup = true;
    while (count < total) {
        QChar candidate = drawer.Draw(random);
        // repeats counts the equal characters just before this one: for "aa" the second a has 1,
        // so a third a would reach 2 and be redrawn.
        repeats = candidate == previous ? repeats + 1 : 0;
        for (int redraw = 0; repeats >= 2; ++redraw) {
            candidate =
                redraw < MaxRedraws ? drawer.Draw(random) : drawer.DrawOtherThan(random, previous);
            repeats = candidate == previous ? repeats + 1 : 0;
        }
        ++count;
        text += candidate;
        group += candidate;
        // previous is not reset at the end of a group, so the rule spans groups, and the space or
        // period added to the text does not count.
        previous = candidate;
        if (group.size() == GroupLength) {
            // In teaching form, groups abcde and fghij give "abcde.fghij fghij.".
            if (!teachingForm) {
                text += u' ';
            } else if (!firstGroup) {
                text += u' ';
                text += group;
                text += u'.';
            } else {
                text += u'.';
                firstGroup = false;
            }
            group.clear();
        }
    }
    return text;
}

QString GenerateGroups(const QString& RandString, int groups, bool teachingForm) {
    // The source is seeded from the clock by its constructor.
    ClockRandom random;
    return GenerateGroups(RandString, groups, teachingForm, random);
}

} // namespace morse
