#pragma once
// The timing model: from character speed, text speed and pitch to the durations every
// player reads afresh for each tone and silence. Plain timing sends everything at the
// text speed; Farnsworth timing forms characters at the character speed and stretches
// the gaps so that the reference word PARIS takes 50 units of the text speed.

#include <QStringView>

namespace morse {

/// Seconds per unit at 1 WPM: one 50-unit reference word per minute.
inline constexpr double SecondsPerUnitAtOneWpm = 1.2;

struct SpeedTiming {
    double Fspeed = 0;     ///< character speed, WPM
    double Speed = 0;      ///< text speed, WPM
    double FFrequency = 0; ///< tone pitch, Hz
    double FDitLength = 0; ///< one unit, seconds
    double Charspace = 0;  ///< silence after each character but "@", seconds
    double Wdspace = 0;    ///< silence for a space or carriage return, seconds
    double Nchar = 0;      ///< share of the 19 spacing units per character gap (Farnsworth)
    double Nword = 0;      ///< share of the 19 spacing units for the word gap (Farnsworth)
};

/// Recomputes `t` from three whole numbers.
void SetSpeed(SpeedTiming& t, int charWpm, int textWpm, int frequency);

/// Recomputes `t` from the texts of the three number fields, read in this order. A text that
/// is not a whole number throws EConvertError; the fields read before it keep their new
/// values and everything else keeps its old one.
void SetSpeed(SpeedTiming& t, QStringView charSpeedText, QStringView textSpeedText,
              QStringView frequencyText);

/// Spacing of the reference word in units when it takes 50 units at the text speed while its
/// characters are formed at the character speed.
double FarnsworthSpacingUnits(double Fspeed, double Speed);

} // namespace morse
