// The settings file: save, load, auto-load at start, reset. Every value read goes back into
// the control it came from, so that control's own reaction applies it to the rest of the
// program (the speed bars recompute the timing, Show Progress hides the progress box, ...).
#include "app/mainwindow.h"

#include "app/filenames.h"
#include "app/safewrite.h"
#include "app/settingsformat.h"
#include "app/textfile.h"
#include "engine/convert.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSpinBox>

#include <algorithm>

namespace morse {

namespace {

/// A font size read from the file is held in this range: below it the boxes would break, above
/// it a single glyph would take more memory than the text box is worth.
constexpr int kMaxFontPoints = 1000;

QString flag(bool checked) { return checked ? QStringLiteral("1") : QStringLiteral("0"); }

/// The point size the file stores; a font sized in pixels is converted at 96 dots per inch.
int pointsOf(const QFont& font) {
    if (font.pointSize() > 0)
        return font.pointSize();
    return font.pixelSize() > 0 ? (font.pixelSize() * 72 + 48) / 96 : 12;
}

/// The lines of the settings file as read, with the line numbers the user sees in messages.
class SettingsLines {
public:
    explicit SettingsLines(QStringList lines) : lines_(std::move(lines)) {}

    /// Line `index` (from 0) as text; a missing line reads as empty.
    QString Text(int index) const { return index < lines_.size() ? lines_[index] : QString(); }

    /// Line `index` as a signed decimal integer; a failure names the line.
    int Integer(int index) const {
        try {
            return StrToInt(Text(index));
        } catch (const EConvertError& e) {
            throw EConvertError(QStringLiteral("Settings file \"%1\", line %2: %3")
                                    .arg(QLatin1StringView(kSettingsFileName))
                                    .arg(index + 1)
                                    .arg(QString::fromStdString(e.what())));
        }
    }

    /// A flag line: only exactly "1" counts as checked.
    bool Flag(int index) const { return Text(index) == u"1"; }

private:
    QStringList lines_;
};

} // namespace

void TForm1::SaveEnv1Click() {
    Memo3->clear();
    QStringList lines(kSettingsLineCount);
    lines[kLineAutoSave] = flag(cbSaveSettings->isChecked());
    lines[kLinePracticeNumber] = Edit1->text();
    lines[kLineTextSpeed] = QString::number(CspeedScrollbar->value());
    lines[kLineCharacterSpeed] = QString::number(SpeedScrollBar->value());
    lines[kLinePitch] = QString::number(Freqscrollbar->value());
    lines[kLineStartNumber] = StartNumEdit->text();
    lines[kLineUsing] = UsingEdit->text();
    lines[kLineShowProgress] = flag(cbShowProgress->isChecked());
    lines[kLinePauseValue] = QString::number(sePauseValue->value());
    lines[kLineTextFontSize] = QString::number(pointsOf(Memo1->font()));
    lines[kLineTextFontFace] = Memo1->font().family();
    lines[kLineClockFontSize] = QString::number(pointsOf(lbClock->font()));
    lines[kLineClearAfterPause] = flag(cbClearAfterPause->isChecked());
    lines[kLineClearAfterChars] = QString::number(seClearAfterChars->value());
    lines[kLineTextFontColour] = QString::number(
        Memo1FontColor.isValid() ? ColourCodeFromColor(Memo1FontColor) : kDefaultTextColourCode);
    lines[kLineTextFontStyle] = QString::number(FontStyleCode(Memo1->font()) & 0xFF);
    lines[kLineShowClock] = flag(cbShowClock->isChecked());
    Memo3->setPlainText(lines.join(u'\n'));

    // Temporary file and rename: a failed write leaves the old settings as they were.
    WriteTextLines(FindFileNoCase(QString::fromLatin1(kSettingsFileName)), lines,
                   TextEncoding::Utf8);
    SetStatus(QStringLiteral("Current Settings saved."));
}

void TForm1::LoadEnv1Click() {
    Memo3->clear();
    const QStringList lines =
        ReadTextLines(FindFileNoCase(QString::fromLatin1(kSettingsFileName))).lines;
    Memo3->setPlainText(lines.join(u'\n'));
    const SettingsLines file(lines);

    // The order matters: each step stands once done, so a bad line stops the load with
    // everything before it applied, as the user would have set it by hand.
    cbSaveSettings->setChecked(file.Flag(kLineAutoSave));
    Edit1->setText(file.Text(kLinePracticeNumber));
    CspeedScrollbar->setValue(file.Integer(kLineTextSpeed)); // the bars hold their range ends
    SpeedScrollBar->setValue(file.Integer(kLineCharacterSpeed));
    Freqscrollbar->setValue(file.Integer(kLinePitch));
    StartNumEdit->setText(file.Text(kLineStartNumber));
    UsingEdit->setText(file.Text(kLineUsing));
    cbShowProgress->setChecked(file.Flag(kLineShowProgress));
    {
        // The box reads a text that is no number as 0, its minimum, and holds its range.
        int pause = 0;
        (void)TryStrToInt(file.Text(kLinePauseValue), pause); // leaves 0 on failure
        sePauseValue->setValue(pause);
    }

    for (QPlainTextEdit* box : {Memo1, edit2}) {
        QColor& colour = box == Memo1 ? Memo1FontColor : edit2FontColor;
        QFont font = box->font();
        font.setPointSize(std::clamp(file.Integer(kLineTextFontSize), int(MinFontPoints),
                                     kMaxFontPoints));
        setTextFont(box, font, colour);
        const QString face = file.Text(kLineTextFontFace);
        if (!face.isEmpty()) {
            font.setFamily(face);
            setTextFont(box, font, colour);
        }
        const ColourCode code = file.Integer(kLineTextFontColour);
        // The default colour stays "default" rather than a fixed copy of today's palette, so
        // it is written back as it was read.
        setTextFont(box, font, IsDefaultTextColour(code) ? QColor() : ColorFromCode(code, QPalette()));
        ApplyFontStyleCode(font, file.Integer(kLineTextFontStyle));
        setTextFont(box, font, colour);
    }

    {
        QFont clock = lbClock->font();
        clock.setPointSize(std::clamp(file.Integer(kLineClockFontSize), int(MinFontPoints),
                                      kMaxFontPoints));
        lbClock->setFont(clock);
        fitClock();
    }
    cbClearAfterPause->setChecked(file.Flag(kLineClearAfterPause));
    seClearAfterChars->setValue(file.Integer(kLineClearAfterChars)); // held at 0..500
    // Only an explicit "0" hides the clock; the box's reaction toggles, so a hidden clock
    // is never shown by a "1".
    if (file.Text(kLineShowClock) == u"0")
        cbShowClock->setChecked(false);

    QCoreApplication::processEvents();
    SetStatus(QStringLiteral("Saved Settings loaded and appplied."));
}

void TForm1::AutoLoadSettings() {
    Memo3->clear();
    const QString name = QString::fromLatin1(kSettingsFileName);
    if (!FileExistsNoCase(name))
        return;
    const QStringList lines = ReadTextLines(FindFileNoCase(name)).lines;
    Memo3->setPlainText(lines.join(u'\n'));
    if (!lines.isEmpty() && lines.front() == u"1")
        LoadEnv1Click();
}

void TForm1::ResetSavedSettings1Click() {
    const QString name = QString::fromLatin1(kSettingsFileName);
    // A file that stays behind would be applied again at the next start, the opposite of a
    // reset; so a failed deletion stops here and the window stays open.
    if (FileExistsNoCase(name) && !RemoveFileNoCase(name))
        throw EFileError(QStringLiteral("Cannot delete file \"%1\".").arg(FindFileNoCase(name)));
    cbSaveSettings->setChecked(false);
    close();
}

} // namespace morse
