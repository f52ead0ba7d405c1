#pragma once
// The random group generator: five-character groups drawn from the characters the learner
// typed, written as practice text for the sender.

#include "teach/randomsource.h"

#include <QString>
#include <optional>

namespace morse {

/// Only the first this many characters of the input can ever be drawn.
inline constexpr int RandomGroupsDrawRange = 100;

/// The refusal "Please enter at least 2 characters." for input with fewer than 2 characters
/// or whose drawable characters (the first 100) are all the same one, which could never give
/// a group without three equal characters in a row; nothing for input the generator accepts.
std::optional<QString> RandomGroupsRefusal(const QString& RandString);

/// `groups` groups of five characters drawn from RandString, as one line. Plain form: every
/// group followed by a space. Teaching form: the first group followed by ".", every later
/// group by a space, itself again and ".". No character appears three times in a row,
/// counting a space before the first. 0 or fewer groups, or input that RandomGroupsRefusal
/// refuses, give an empty text. The caller seeds `random` (the window does so from the clock
/// before each generation).
///
/// Always ends: a character is drawn as the generator always drew it, uniformly in [0, 100)
/// and taken modulo the input length, with a rejected draw drawn again; should 100 draws in a
/// row be rejected, the next draw is taken straight among the draws that would be accepted,
/// which gives each character the same chance the endless redrawing would have given it.
QString GenerateGroups(const QString& RandString, int groups, bool teachingForm,
                       IntegerSource& random);

/// GenerateGroups with a fresh clock-seeded source.
QString GenerateGroups(const QString& RandString, int groups, bool teachingForm);

} // namespace morse
