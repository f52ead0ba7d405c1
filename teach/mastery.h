#pragma once
// The mastery rating: 0 to 100 from the average error value and the characters in use, and
// the two report lines written when a run stops.

#include <QStringList>
#include <cstdint>

namespace morse {

/// ((0.2 - AverageError) x 125 + 100) x Numusing / 40, every step rounded to the 64-bit
/// significand of 80-bit extended precision, then rounded to the nearest integer, halves to
/// even. The precision matters: the exact rating often lies on a half, and the small
/// representation error of the average decides the side (three starters at 0.2 rate 7 here,
/// 8 in binary64). The result is limited to 0..100, so that a stop before the first run
/// (average still 0) cannot rate above 100; a non-finite average rates 0.
int MasteryRating(double AverageError, int Numusing);

/// "Your current mastery rating is <n>" and "When this is 100, you will have mastered all of
/// the characters.".
QStringList MasteryReport(int rating);

namespace detail {

/// A value sign x significand x 2^exponent with a 64-bit significand whose top bit is set
/// (or 0 for zero): the finite values of the 80-bit extended format.
struct Extended80 {
    bool negative = false;
    std::uint64_t significand = 0;
    int exponent = 0;
};

/// The rating's five steps before the final rounding, done in integer arithmetic with the
/// extended format's rounding (to nearest, ties to even) after each step. Used where long
/// double is not the 80-bit format; exposed so the tests can hold it against the hardware.
Extended80 MasteryTermEmulated(double AverageError, int Numusing);

/// The same steps in long double where that is the 80-bit format (x86), otherwise the
/// emulation. MasteryRating rounds this value.
Extended80 MasteryTermNative(double AverageError, int Numusing);

/// The emulation's steps, each rounded to nearest with ties to even like the 80-bit format.
Extended80 ExtendedFromDouble(double x);
Extended80 ExtendedAdd(const Extended80& a, const Extended80& b);
Extended80 ExtendedMultiply(const Extended80& a, long long k);
Extended80 ExtendedDivideBy40(const Extended80& a);

/// Nearest integer to `value`, halves to even, limited to the int range.
int RoundHalfEven(const Extended80& value);

} // namespace detail

} // namespace morse
