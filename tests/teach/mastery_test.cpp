/*
 * Checks the mastery rating and the 80-bit extended arithmetic that computes it. Expected ratings
 * follow ((0.2 - average) * 125 + 100) * numusing / 40, rounded half to even and held in 0 to 100,
 * with averages taken from a LearningModel driven by wrong keystrokes. Where that value lands on a
 * binary64 tie, the wider precision decides the rating. The emulation tests compare each emulated
 * step, and the whole term, bit for bit against hardware long double; the per-step test is skipped
 * where long double is not the 80-bit format.
 */
#include "teach/learningmodel.h"
#include "teach/mastery.h"
#include "teach/teachorders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

using morse::LearningModel;
using morse::MasteryRating;

namespace {

// The rating computed in plain binary64, to show where the precision decides.
int Binary64Rating(double average, int numusing) {
    // nearbyint uses the current rounding mode, ties to even by default, and each operation here
    // rounds to 53 bits: average 0.2 with 20 in use gives 100 * 20 / 40 = 50.
    return static_cast<int>(std::nearbyint(((0.2 - average) * 125 + 100) * numusing / 40));
}

/// The average error of a run started with `starters` characters, each raised to `level`
/// (1 = the starting value) by wrong keystrokes, as the model computes it.
double AverageThroughTheModel(int starters, int level) {
    LearningModel model;
    model.Prepare(morse::TeachOrderString(0), starters);
    model.Start(starters);
    for (int position = 1; position <= starters; ++position) {
        // ichar selects the position the following wrong keystrokes count against, so level - 1 of
        // them carry it from the starting value to level.
        model.ichar = position;
        for (int up = 1; up < level; ++up)
            model.JudgeKeystroke(u'#');
    }
    model.ComputeErrorStats();
    return model.AverageError;
}

bool SameValue(const morse::detail::Extended80& a, const morse::detail::Extended80& b) {
    if (a.significand == 0 || b.significand == 0)
        return a.significand == b.significand; // +0 and -0 rate alike
    // Nonzero values must match in sign, significand and exponent, so one number written with two
    // different normalizations counts as different.
    return a.negative == b.negative && a.significand == b.significand && a.exponent == b.exponent;
}

using morse::detail::Extended80;

// True where long double has a 64-bit significand, the x87 extended format.
constexpr bool NativeExtended = std::numeric_limits<long double>::digits == 64;

long double ToLongDouble(const Extended80& v) {
    // The value is significand x 2^exponent; the cast is exact only when NativeExtended holds,
    // since a narrower long double rounds the 64-bit significand.
    const long double magnitude = std::ldexp(static_cast<long double>(v.significand), v.exponent);
    return v.negative ? -magnitude : magnitude;
}

Extended80 FromLongDouble(long double x) {
    if (x == 0)
        return {};
    int exponent = 0;
    // frexp gives a fraction in [0.5, 1) with |x| = fraction x 2^exponent, so scaling by 2^64
    // yields an integer with its top bit set; 1.0 is 0.5 x 2^1, stored as 2^63 x 2^-63.
    const long double fraction = std::frexp(std::fabs(x), &exponent);
    return {x < 0, static_cast<std::uint64_t>(std::ldexp(fraction, 64)), exponent - 64};
}

/// Operands that reach the rounding corners: random bits, a few bits just above or below a
/// power of two, and double-like significands with their low bits clear.
class Operands {
public:
    Extended80 Next(int exponent) {
        const std::uint64_t top = std::uint64_t{1} << 63;
        std::uint64_t significand = bits_(engine_) | top;
        // With the top bit forced every operand is normalized; pick 0 gives at most 15 above 2^63,
        // pick 1 at most 15 below 2^64 - 1, pick 2 clears the 11 bits a 53-bit double significand
        // lacks, and picks 3 to 5 keep the random bits.
        switch (pick_(engine_)) {
        case 0:
            significand = top + (bits_(engine_) & 0xF);
            break;
        case 1:
            significand = ~(bits_(engine_) & 0xF);
            break;
        case 2:
            significand &= ~std::uint64_t{0x7FF};
            break;
        default:
            break;
        }
        return {pick_(engine_) % 2 == 0, significand, exponent};
    }
    int Distance() { return distance_(engine_); }
    long long Factor() { return static_cast<long long>(bits_(engine_) % 2000001) - 1000000; }

private:
    std::mt19937_64 engine_{42};
    std::uniform_int_distribution<std::uint64_t> bits_;
    std::uniform_int_distribution<int> pick_{0, 5};
    // The second operand's exponent lies 0 to 140 places below the first, far past 64 bits, so
    // distant operands reach a sum only through its rounding bits.
    std::uniform_int_distribution<int> distance_{0, 140};
};

} // namespace

TEST(MasteryRating, RatesRunsAsTheExtendedArithmeticDoes) {
    struct Case {
        int starters, level;
        int rating, binary64Rating;
    };
    const Case cases[] = {
        {3, 1, 7, 8},      // average 0.20000000000000004: 7.5 exactly, just below in extended
        {9, 1, 23, 22},    // average 0.19999999999999998: 22.5 exactly, just above in extended
        {1, 5, 0, 0},      // a single starter keeps 1.0
        {40, 1, 100, 100}, // everything known
        {10, 4, 6, 6},     // all at 0.8: 6.25
        {20, 1, 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.starters << " at level " << c.level);
        // A single starter begins at 1.0 (level 5): no raising needed.
        const double average = AverageThroughTheModel(c.starters, c.starters == 1 ? 1 : c.level);
        EXPECT_EQ(MasteryRating(average, c.starters), c.rating);
        EXPECT_EQ(Binary64Rating(average, c.starters), c.binary64Rating);
    }
}

TEST(MasteryRating, AStopRightAfterStartUpRatesFromAnAverageOfZero) {
    LearningModel model;
    // Prepare without Start leaves AverageError at 0, so one character in use rates (0.2 x 125 +
    // 100) x 1 / 40 = 3.125, rounded to 3.
    model.Prepare(morse::TeachOrderString(0), 1);
    EXPECT_EQ(model.AverageError, 0.0);
    EXPECT_EQ(MasteryRating(model.AverageError, model.Numusing), 3); // 125 / 40
}

TEST(MasteryRating, StaysBetweenZeroAndHundred) {
    struct Case {
        double average;
        int numusing, rating;
    };
    // Results over 100 are held at 100 (0.0 with 33 gives 103.125) and results below zero at 0
    // (5.0 with 10 gives -500 x 10 / 40 = -125); NaN, infinity and counts of zero or below give 0.
    for (const Case c : {Case{0.0, 40, 100}, Case{0.0, 33, 100}, Case{5.0, 10, 0}, Case{NAN, 5, 0},
                         Case{INFINITY, 5, 0}, Case{0.2, 0, 0}, Case{0.2, -7, 0}}) {
        SCOPED_TRACE(testing::Message() << c.average << " with " << c.numusing);
        EXPECT_EQ(MasteryRating(c.average, c.numusing), c.rating);
    }
}

TEST(MasteryRating, ReportLines) {
    EXPECT_EQ(morse::MasteryReport(7),
              QStringList({QStringLiteral("Your current mastery rating is 7"),
                           QStringLiteral("When this is 100, you will have mastered all of the "
                                          "characters.")}));
    EXPECT_EQ(morse::MasteryReport(100).front(),
              QStringLiteral("Your current mastery rating is 100"));
}

// The emulation stands in for long double on machines without the 80-bit format; here it
// must agree with the hardware bit for bit, every step rounded the same way.
TEST(MasteryRatingEmulation, AgreesWithTheHardwareOnEveryRunState) {
    for (int starters = 1; starters <= 40; ++starters) {
        for (int level = 1; level <= 4; ++level) {
            const double average = AverageThroughTheModel(starters, level);
            SCOPED_TRACE(testing::Message() << starters << " at level " << level);
            EXPECT_TRUE(SameValue(morse::detail::MasteryTermEmulated(average, starters),
                                  morse::detail::MasteryTermNative(average, starters)));
        }
    }
}

TEST(MasteryRatingEmulation, AgreesWithTheHardwareOnArbitraryInputs) {
    std::mt19937_64 engine(20240601);
    std::uniform_real_distribution<double> near(-0.5, 1.5);
    std::uniform_int_distribution<int> counts(-50, 50);
    std::uniform_int_distribution<int> exponents(-1100, 1000);
    std::uniform_int_distribution<int> sign(0, 1);
    int mismatches = 0;
    for (int i = 0; i < 200000; ++i) {
        double average = near(engine);
        if (i % 4 == 0) // far-away magnitudes exercise the sticky paths
            average = std::ldexp(average, exponents(engine));
        if (i % 8 == 1) // exact levels and sums of them
            average = 0.2 * (sign(engine) + 1) / (counts(engine) | 1);
        const int numusing = i % 16 == 3 ? (sign(engine) ? INT32_MAX : INT32_MIN) : counts(engine);
        const auto emulated = morse::detail::MasteryTermEmulated(average, numusing);
        const auto native = morse::detail::MasteryTermNative(average, numusing);
        // Only the first five bit mismatches are printed but each is counted, and a disagreement
        // after RoundHalfEven adds one more.
        if (!SameValue(emulated, native) && ++mismatches <= 5)
            ADD_FAILURE() << std::hexfloat << average << " x " << numusing << ": emulated "
                          << emulated.significand << "p" << emulated.exponent << ", native "
                          << native.significand << "p" << native.exponent;
        if (morse::detail::RoundHalfEven(emulated) != morse::detail::RoundHalfEven(native))
            ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(MasteryRatingEmulation, RoundsHalvesToEven) {
    using morse::detail::Extended80;
    const std::uint64_t one = std::uint64_t{1} << 63; // 1.0 is one x 2^-63
    struct Case {
        Extended80 value;
        int rounded;
    };
    // 2^63 and -2^103 lie beyond int, so the rounding saturates to INT32_MAX and INT32_MIN; 0.5
    // and 2.5 tie and go to the even neighbour.
    const Case cases[] = {
        {{false, one | (one >> 1), -63}, 2}, // 1.5
        {{false, one | (one >> 2), -62}, 2}, // 2.5
        {{false, one | (one >> 1), -62}, 3}, // 3.0
        {{true, one | (one >> 2), -62}, -2}, // -2.5
        {{false, one, -64}, 0},              // 0.5
        {{false, one + 1, -64}, 1},          // just above 0.5
        {{false, one, -65}, 0},              // 0.25
        {{false, 0, 0}, 0},                  // zero
        {{false, one, 0}, INT32_MAX},        // 2^63
        {{true, one, 40}, INT32_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(morse::detail::RoundHalfEven(c.value), c.rounded)
            << c.value.significand << "p" << c.value.exponent;
}

TEST(MasteryRatingEmulation, EachStepRoundsLikeTheHardware) {
    // ToLongDouble and FromLongDouble are exact only in the native format; elsewhere the
    // comparison would measure conversion, not the step.
    if (!NativeExtended)
        GTEST_SKIP() << "long double is not the 80-bit format here";
    Operands operands;
    int mismatches = 0;
    auto check = [&](const char* step, const Extended80& emulated, long double native) {
        if (!SameValue(emulated, FromLongDouble(native)) && ++mismatches <= 5)
            ADD_FAILURE() << step << ": emulated " << emulated.significand << "p"
                          << emulated.exponent << ", native " << std::hexfloat << native;
    };
    for (int i = 0; i < 100000; ++i) {
        // a is in [1, 2) in magnitude and b lies 0 to 140 places lower, so sums range from
        // equal-scale cancellation to a far operand that only decides rounding.
        const Extended80 a = operands.Next(-63);
        const Extended80 b = operands.Next(-63 - operands.Distance());
        check("add", morse::detail::ExtendedAdd(a, b), ToLongDouble(a) + ToLongDouble(b));
        check("add", morse::detail::ExtendedAdd(b, a), ToLongDouble(b) + ToLongDouble(a));
        const long long k = operands.Factor();
        check("multiply", morse::detail::ExtendedMultiply(a, k),
              ToLongDouble(a) * static_cast<long double>(k));
        check("divide", morse::detail::ExtendedDivideBy40(b), ToLongDouble(b) / 40);
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(MasteryRatingEmulation, FarSubtrahendJustAboveAHalfStepRoundsDown) {
    // 1 - (2^-65 + 2^-128): just below the midpoint between 1 - 2^-64 and 1.
    const std::uint64_t top = std::uint64_t{1} << 63;
    const Extended80 one{false, top, -63};
    const Extended80 small{true, top + 1, -128};
    // Without the 2^-128 part the sum would be an exact tie, which goes to the even neighbour 1.0;
    // kept as a sticky bit it pulls the sum below the midpoint, giving the all-ones significand at
    // -64, which is 1 - 2^-64.
    const Extended80 sum = morse::detail::ExtendedAdd(one, small);
    EXPECT_FALSE(sum.negative);
    EXPECT_EQ(sum.significand, ~std::uint64_t{0});
    EXPECT_EQ(sum.exponent, -64);
}

TEST(MasteryRatingEmulation, ReadsDoublesExactly) {
    // The smallest subnormal and the largest finite double test both ends of the exponent range,
    // which the conversion must hold without rounding.
    for (const double x : {0.2, -0.7999999999999999, 1.0, 5e-324, 1.7976931348623157e308}) {
        const Extended80 e = morse::detail::ExtendedFromDouble(x);
        EXPECT_EQ(ToLongDouble(e), static_cast<long double>(x)) << x;
    }
    EXPECT_EQ(morse::detail::ExtendedFromDouble(0.0).significand, 0u);
}
