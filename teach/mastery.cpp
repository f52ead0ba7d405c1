/*
 * Computes the mastery rating so that it comes out the same whether or not long double is the x87
 * 80-bit format. On x86 the formula runs in long double and the result is unpacked into
 * Extended80. Elsewhere the same five steps run on 128-bit integers, and each step passes its
 * exact result through RoundPack so that it rounds as the hardware would. RoundHalfEven then turns
 * the value into an int, and MasteryRating limits that int to 0..100. MasteryReport only formats a
 * rating it is given.
 */
#include "teach/mastery.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <limits>

#if defined(__x86_64__) || defined(__i386__)
// An x86 build whose long double has any other width stops here instead of taking the native path
// and rating differently from the emulation.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the mastery rating needs long double to be the x87 80-bit extended format");
#define MORSE_NATIVE_EXTENDED80 1
#else
#define MORSE_NATIVE_EXTENDED80 0
#endif

#ifndef __SIZEOF_INT128__
#error "the extended-precision emulation of the mastery rating needs unsigned __int128"
#endif

namespace morse {

namespace detail {

namespace {

using U128 = unsigned __int128;

// Returns the position of the highest set bit plus one, or 0 for 0; for example, 2^64 gives 65
// through the high half.
int BitLength(U128 v) {
    const auto high = static_cast<std::uint64_t>(v >> 64);
    if (high != 0)
        return 64 + std::bit_width(high);
    return std::bit_width(static_cast<std::uint64_t>(v));
}

// Rounds magnitude x 2^exponent to a 64-bit significand, to nearest with ties to even.
// `sticky` says the exact value lies a little above the magnitude; callers set it only when
// the magnitude has 125 bits or more, so it never lands on the round bit itself.
Extended80 RoundPack(bool negative, U128 magnitude, int exponent, bool sticky) {
    if (magnitude == 0)
        return {};
    const int length = BitLength(magnitude);
    // A magnitude of 64 bits or fewer is exact: it is shifted up until bit 63 is set, and the
    // exponent drops by the same amount, so 5 x 2^0 becomes (5 x 2^61) x 2^-61.
    if (length <= 64) {
        const int shift = 64 - length;
        return {negative, static_cast<std::uint64_t>(magnitude << shift), exponent - shift};
    }
    // Otherwise the low `shift` bits are dropped. They round the kept part up when they are above
    // half, or exactly half when sticky puts the true value beyond half or the kept part is odd.
    int shift = length - 64;
    U128 kept = magnitude >> shift;
    const U128 rest = magnitude & ((U128{1} << shift) - 1);
    const U128 half = U128{1} << (shift - 1);
    if (rest > half || (rest == half && (sticky || (kept & 1) != 0))) {
        ++kept;
        // Rounding 2^64 - 1 up gives 2^64, which has 65 bits; halving it is exact because its low
        // bit is 0, and the exponent takes the extra shift.
        if ((kept >> 64) != 0) {
            kept >>= 1;
            ++shift;
        }
    }
    return {negative, static_cast<std::uint64_t>(kept), exponent + shift};
}

// Subtracting from 0 in unsigned arithmetic gives |k| even for the most negative long long, whose
// signed negation would overflow.
Extended80 FromInt(long long k) {
    const bool negative = k < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(k) : static_cast<std::uint64_t>(k);
    return RoundPack(negative, magnitude, 0, false);
}

// Zero keeps its sign flag clear, so it stays the all-default value that every other function
// returns for zero.
Extended80 Negate(Extended80 a) {
    if (a.significand != 0)
        a.negative = !a.negative;
    return a;
}

// The extended value nearest to 0.2: 0xCCCCCCCCCCCCCCCD x 2^-66.
constexpr Extended80 ExtendedPointTwo{false, 0xCCCCCCCCCCCCCCCDull, -66};

#if MORSE_NATIVE_EXTENDED80
// frexp gives a fraction in [0.5, 1), so scaling it by 2^64 yields an integer with bit 63 set,
// exact because long double has 64 significand bits here.
Extended80 FromLongDouble(long double x) {
    if (x == 0)
        return {};
    int exponent = 0;
    const long double fraction = std::frexp(std::fabs(x), &exponent);
    return {x < 0, static_cast<std::uint64_t>(std::ldexp(fraction, 64)), exponent - 64};
}
#endif

} // namespace

Extended80 ExtendedFromDouble(double x) {
    if (x == 0)
        return {};
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(x), &exponent);
    const auto significand53 = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    return {x < 0, significand53 << 11, exponent - 64};
}

Extended80 ExtendedAdd(const Extended80& a, const Extended80& b) {
    if (a.significand == 0)
        return b;
    if (b.significand == 0)
        return a;
    // x holds the larger exponent, and the result is built on x's grid shifted 62 bits down.
    const Extended80& x = a.exponent >= b.exponent ? a : b;
    const Extended80& y = a.exponent >= b.exponent ? b : a;
    // Both significands sit 62 bits up, leaving room for the carry; a far smaller addend is
    // cut to the same grid and what falls off is kept as the sticky bit.
    const long long distance = static_cast<long long>(x.exponent) - y.exponent;
    const U128 big = U128{x.significand} << 62;
    U128 small = 0;
    bool sticky = false;
    if (distance <= 62) {
        small = U128{y.significand} << (62 - distance);
    } else if (distance - 62 < 128) {
        const int cut = static_cast<int>(distance - 62);
        small = U128{y.significand} >> cut;
        sticky = (U128{y.significand} & ((U128{1} << cut) - 1)) != 0;
    } else {
        // A distance of 190 or more leaves none of y on the grid, yet y is nonzero, so it still
        // counts through sticky.
        sticky = true;
    }
    const int exponent = x.exponent - 62;
    if (x.negative == y.negative)
        return RoundPack(x.negative, big + small, exponent, sticky);
    if (sticky) // big >= 2^125 > small: big - (small + f) = (big - small - 1) + (1 - f)
        return RoundPack(x.negative, big - small - 1, exponent, true);
    // Exact cancellation gives positive zero.
    if (big == small)
        return {};
    if (big > small)
        return RoundPack(x.negative, big - small, exponent, false);
    // When y is larger in magnitude, the result takes y's sign, so 1 + (-3) gives -2.
    return RoundPack(y.negative, small - big, exponent, false);
}

// The significand and |k| are both below 2^64, so their product fits in 128 bits and only the
// final rounding loses anything.
Extended80 ExtendedMultiply(const Extended80& a, long long k) {
    if (a.significand == 0 || k == 0)
        return {};
    const std::uint64_t magnitude =
        k < 0 ? 0 - static_cast<std::uint64_t>(k) : static_cast<std::uint64_t>(k);
    return RoundPack(a.negative != (k < 0), U128{a.significand} * magnitude, a.exponent, false);
}

Extended80 ExtendedDivideBy40(const Extended80& a) {
    if (a.significand == 0)
        return {};
    // x / 40 = (x / 5) x 2^-3, and the power of two is exact.
    const U128 numerator = U128{a.significand} << 64;
    // A significand shifted up 64 bits gives a quotient of at least 2^127 / 5, which has 125 bits,
    // as RoundPack needs for the remainder to act as sticky.
    return RoundPack(a.negative, numerator / 5, a.exponent - 64 - 3, numerator % 5 != 0);
}

// With AverageError 0.2 and Numusing 2, the difference is tiny, so the term comes out near 100 x 2
// / 40 = 5.
Extended80 MasteryTermEmulated(double AverageError, int Numusing) {
    Extended80 t = ExtendedAdd(ExtendedPointTwo, Negate(ExtendedFromDouble(AverageError)));
    t = ExtendedMultiply(t, 125);
    t = ExtendedAdd(t, FromInt(100));
    t = ExtendedMultiply(t, Numusing);
    return ExtendedDivideBy40(t);
}

Extended80 MasteryTermNative(double AverageError, int Numusing) {
#if MORSE_NATIVE_EXTENDED80
    // One statement per step: each result is stored in the 80-bit format before the next.
    long double t = 0.2L - static_cast<long double>(AverageError);
    t = t * 125;
    t = t + 100;
    t = t * Numusing;
    t = t / 40;
    return FromLongDouble(t);
#else
    return MasteryTermEmulated(AverageError, Numusing);
#endif
}

int RoundHalfEven(const Extended80& value) {
    if (value.significand == 0)
        return 0;
    // A set top bit with a non-negative exponent means at least 2^63, which is beyond any int.
    if (value.exponent >= 0)
        return value.negative ? INT_MIN : INT_MAX;
    const int shift = -value.exponent;
    if (shift > 64) // below 2^64 x 2^-65 = 0.5
        return 0;
    const U128 significand = value.significand;
    // Rounding 1.5 (significand 3 x 2^62, exponent -63): whole is 1 and rest equals half, and
    // because whole is odd it rounds up to 2.
    U128 whole = significand >> shift;
    const U128 rest = significand & ((U128{1} << shift) - 1);
    const U128 half = U128{1} << (shift - 1);
    if (rest > half || (rest == half && (whole & 1) != 0))
        ++whole;
    // A large rounded result, such as 3 x 10^9, saturates in the same way as the large-exponent
    // case.
    if (whole > static_cast<U128>(INT_MAX))
        return value.negative ? INT_MIN : INT_MAX;
    const int magnitude = static_cast<int>(whole);
    return value.negative ? -magnitude : magnitude;
}

} // namespace detail

int MasteryRating(double AverageError, int Numusing) {
    if (!std::isfinite(AverageError))
        return 0;
    // Clamping comes after rounding: an average of 0 with Numusing 40 gives (25 + 100) x 40 / 40 =
    // 125, reported as 100, and a large average goes negative and is reported as 0.
    const int rating = detail::RoundHalfEven(detail::MasteryTermNative(AverageError, Numusing));
    return std::clamp(rating, 0, 100);
}

QStringList MasteryReport(int rating) {
    // The rating fills %1 in the first line; the second line is fixed.
    return {QStringLiteral("Your current mastery rating is %1").arg(rating),
            QStringLiteral("When this is 100, you will have mastered all of the characters.")};
}

} // namespace morse
