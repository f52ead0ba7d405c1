#pragma once
// Putting long texts into a text box without freezing the window.

#include <QString>

class QPlainTextEdit;

namespace morse {

/// Sets a text box's text, wrapping it anywhere instead of at word boundaries when it holds a
/// run without blanks too long for word wrapping to lay out in reasonable time.
void SetPlainTextWrapped(QPlainTextEdit* box, const QString& text);

} // namespace morse
