#pragma once
// Where the program's windows appear.

class QWidget;

namespace morse {

/// Moves a top-level window so that its frame stands in the middle of the primary screen.
void MoveToScreenCentre(QWidget* window);

} // namespace morse
