#pragma once
// How the settings file "Dravoinit.txt" stores its values: the line order, the defaults of a
// fresh start, the font colour as a colour code and the font style as a sum of flags.
// Saving and loading through the controls is the main window's part; this is plain encoding.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QStringList>

#include <cstdint>

namespace morse {

/// The settings file's name; look it up with FindFileNoCase.
inline constexpr char kSettingsFileName[] = "Dravoinit.txt";

/// Number of lines the settings file holds.
inline constexpr int kSettingsLineCount = 17;

/// Index (from 0) of each value in the list of settings lines; the file's line is one more.
enum SettingsLine : int {
    kLineAutoSave = 0,         ///< line 1: "1" or "0", cbSaveSettings
    kLinePracticeNumber,       ///< line 2: text of Edit1
    kLineTextSpeed,            ///< line 3: CspeedScrollbar
    kLineCharacterSpeed,       ///< line 4: SpeedScrollBar
    kLinePitch,                ///< line 5: Freqscrollbar
    kLineStartNumber,          ///< line 6: text of StartNumEdit
    kLineUsing,                ///< line 7: text of UsingEdit
    kLineShowProgress,         ///< line 8: "1" or "0", cbShowProgress
    kLinePauseValue,           ///< line 9: text of sePauseValue
    kLineTextFontSize,         ///< line 10: Memo1's font size
    kLineTextFontFace,         ///< line 11: Memo1's font face
    kLineClockFontSize,        ///< line 12: lbClock's font size
    kLineClearAfterPause,      ///< line 13: "1" or "0", cbClearAfterPause
    kLineClearAfterChars,      ///< line 14: seClearAfterChars
    kLineTextFontColour,       ///< line 15: colour code of Memo1's font
    kLineTextFontStyle,        ///< line 16: style code of Memo1's font
    kLineShowClock,            ///< line 17: "1" or "0", cbShowClock
};

/// The 17 lines a fresh start saves.
QStringList DefaultSettingsLines();

/// A font colour as the settings file stores it: a signed 32-bit number that is either an
/// explicit colour, red + 256 x green + 65536 x blue, or a system colour, top byte all ones and
/// the system-colour index in the lowest byte. The program keeps font colours in this form so
/// that the default colour is written back as it was read.
using ColourCode = std::int32_t;

/// The default text colour (system colour 8, the text colour of windows).
inline constexpr ColourCode kDefaultTextColourCode = -16777208;

/// The explicit code of an RGB colour (the alpha channel is not stored).
ColourCode ColourCodeFromColor(const QColor& colour);

/// The code of system colour `index` (0..255).
ColourCode SystemColourCode(int index);

/// True for a system colour code (top byte all ones).
bool IsSystemColourCode(ColourCode code);

/// True when `code` stands for the default text colour, so the caller may keep the palette's.
bool IsDefaultTextColour(ColourCode code);

/// The colour to show for `code`: an explicit code gives its RGB; a system code gives the
/// colour of `palette` that plays that part (index 8, the default, gives the palette's text
/// colour; an index with no counterpart gives it too). A code with another top byte, which
/// the program never writes, is read as the explicit colour of its lower 24 bits.
QColor ColorFromCode(ColourCode code, const QPalette& palette);

/// Font style flags as the settings file sums them.
enum FontStyleFlag : int {
    kStyleBold = 1,
    kStyleItalic = 2,
    kStyleUnderline = 4,
    kStyleStrikeOut = 8,
};

/// The style code of `font`: the sum of the flags it has.
int FontStyleCode(const QFont& font);

/// Sets bold, italic, underline and strike-out of `font` from `code`; only the four flag bits
/// count, the rest of the code is ignored.
void ApplyFontStyleCode(QFont& font, int code);

} // namespace morse
