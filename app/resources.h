#pragma once
// The pictures compiled into the program, and the fonts that stand in for missing faces.

namespace morse {

/// Registers the compiled-in pictures (":/images/..."); safe to call more than once.
void InitResources();

/// Maps the faces the windows ask for to close relatives where the system lacks them, so
/// captions fit their controls; a control still reports the face it asked for.
void InstallFontSubstitutes();

} // namespace morse
