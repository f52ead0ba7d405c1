#include "app/settingsformat.h"

#include <iterator>

namespace morse {

namespace {

// Which palette colour plays the part of each Windows system colour (index = COLOR_*).
// The program itself only ever writes index 8; the others can come from a file written
// elsewhere and are mapped to the nearest role rather than refused.
struct SystemColourRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

constexpr SystemColourRole kSystemColours[] = {
    {QPalette::Active, QPalette::Button},          // 0 scroll bar
    {QPalette::Active, QPalette::Dark},            // 1 desktop
    {QPalette::Active, QPalette::Highlight},       // 2 active caption
    {QPalette::Inactive, QPalette::Highlight},     // 3 inactive caption
    {QPalette::Active, QPalette::Window},          // 4 menu
    {QPalette::Active, QPalette::Base},            // 5 window background
    {QPalette::Active, QPalette::Shadow},          // 6 window frame
    {QPalette::Active, QPalette::WindowText},      // 7 menu text
    {QPalette::Active, QPalette::Text},            // 8 window text: the default
    {QPalette::Active, QPalette::HighlightedText}, // 9 caption text
    {QPalette::Active, QPalette::Button},          // 10 active border
    {QPalette::Inactive, QPalette::Button},        // 11 inactive border
    {QPalette::Active, QPalette::Dark},            // 12 application workspace
    {QPalette::Active, QPalette::Highlight},       // 13 highlight
    {QPalette::Active, QPalette::HighlightedText}, // 14 highlighted text
    {QPalette::Active, QPalette::Button},          // 15 button face
    {QPalette::Active, QPalette::Dark},            // 16 button shadow
    {QPalette::Disabled, QPalette::Text},          // 17 grey text
    {QPalette::Active, QPalette::ButtonText},      // 18 button text
    {QPalette::Inactive, QPalette::HighlightedText}, // 19 inactive caption text
    {QPalette::Active, QPalette::Light},           // 20 button highlight
    {QPalette::Active, QPalette::Shadow},          // 21 3D dark shadow
    {QPalette::Active, QPalette::Midlight},        // 22 3D light
    {QPalette::Active, QPalette::ToolTipText},     // 23 info text
    {QPalette::Active, QPalette::ToolTipBase},     // 24 info background
    {QPalette::Active, QPalette::Text},            // 25 unused
    {QPalette::Active, QPalette::Link},            // 26 hot light
    {QPalette::Active, QPalette::Highlight},       // 27 gradient active caption
    {QPalette::Inactive, QPalette::Highlight},     // 28 gradient inactive caption
    {QPalette::Active, QPalette::Highlight},       // 29 menu highlight
    {QPalette::Active, QPalette::Window},          // 30 menu bar
};

constexpr std::uint32_t kSystemTopByte = 0xFF000000u;

} // namespace

QStringList DefaultSettingsLines() {
    return {QStringLiteral("0"),  QStringLiteral("1"),       QStringLiteral("5"),
            QStringLiteral("12"), QStringLiteral("800"),     QStringLiteral("1"),
            QStringLiteral("1"),  QStringLiteral("1"),       QStringLiteral("0"),
            QStringLiteral("12"), QStringLiteral("Consolas"), QStringLiteral("32"),
            QStringLiteral("0"),  QStringLiteral("0"),       QString::number(kDefaultTextColourCode),
            QStringLiteral("0"),  QStringLiteral("1")};
}

ColourCode ColourCodeFromColor(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return ColourCode(rgb.red() + 256 * rgb.green() + 65536 * rgb.blue());
}

ColourCode SystemColourCode(int index) {
    return ColourCode(kSystemTopByte | std::uint32_t(index & 0xFF));
}

bool IsSystemColourCode(ColourCode code) {
    return (std::uint32_t(code) & kSystemTopByte) == kSystemTopByte;
}

bool IsDefaultTextColour(ColourCode code) { return code == kDefaultTextColourCode; }

QColor ColorFromCode(ColourCode code, const QPalette& palette) {
    const std::uint32_t bits = std::uint32_t(code);
    if (IsSystemColourCode(code)) {
        const std::uint32_t index = bits & 0xFF;
        const SystemColourRole part = index < std::size(kSystemColours)
                                          ? kSystemColours[index]
                                          : kSystemColours[8];
        return palette.color(part.group, part.role);
    }
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

int FontStyleCode(const QFont& font) {
    return (font.bold() ? kStyleBold : 0) | (font.italic() ? kStyleItalic : 0) |
           (font.underline() ? kStyleUnderline : 0) | (font.strikeOut() ? kStyleStrikeOut : 0);
}

void ApplyFontStyleCode(QFont& font, int code) {
    font.setBold((code & kStyleBold) != 0);
    font.setItalic((code & kStyleItalic) != 0);
    font.setUnderline((code & kStyleUnderline) != 0);
    font.setStrikeOut((code & kStyleStrikeOut) != 0);
}

} // namespace morse
