#include "engine/timing.h"

#include "engine/convert.h"

namespace morse {

namespace {

void computeDurations(SpeedTiming& t) {
    t.FDitLength = SecondsPerUnitAtOneWpm / t.Speed;
    t.Charspace = 2 * t.FDitLength;
    t.Wdspace = 4 * t.FDitLength;
    if (t.Speed >= t.Fspeed)
        return; // plain timing: the larger speed, the text speed, sets the dit

    t.Nchar = 3;
    t.Nword = 7;
    t.FDitLength = SecondsPerUnitAtOneWpm / t.Fspeed;
    const double T = FarnsworthSpacingUnits(t.Fspeed, t.Speed);
    t.Charspace = (T * (t.Nchar / 19) - 1) * t.FDitLength;
    t.Wdspace = T * (t.Nword / 19) * t.FDitLength - 2 * t.Charspace - t.FDitLength;
}

} // namespace

double FarnsworthSpacingUnits(double Fspeed, double Speed) {
    // 31 of PARIS's 50 units are its elements and their one-unit gaps.
    return 50 * Fspeed / Speed - 31;
}

void SetSpeed(SpeedTiming& t, int charWpm, int textWpm, int frequency) {
    t.Fspeed = charWpm;
    t.Speed = textWpm;
    t.FFrequency = frequency;
    computeDurations(t);
}

void SetSpeed(SpeedTiming& t, QStringView charSpeedText, QStringView textSpeedText,
              QStringView frequencyText) {
    t.Fspeed = StrToInt(charSpeedText);
    t.Speed = StrToInt(textSpeedText);
    t.FFrequency = StrToInt(frequencyText);
    computeDurations(t);
}

} // namespace morse
