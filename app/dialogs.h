#pragma once
// Every modal dialog of the program goes through this interface, so tests can answer them
// without a dialog ever blocking.

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

class QWidget;

namespace morse {

/// A font as the text boxes use it: face, size, style and colour.
struct FontChoice {
    QFont font;
    QColor color; ///< invalid: the palette's default text colour
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    /// A message box with an OK button: errors, refusals and notices.
    virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
    /// A confirmation box with Yes and No; true for Yes.
    virtual bool AskYesNo(QWidget* parent, const QString& question) = 0;
    /// The file-open dialog; nothing when cancelled.
    virtual std::optional<QString> OpenFileName(QWidget* parent, const QString& directory,
                                                const QString& filter) = 0;
    /// The file-save dialog; nothing when cancelled. Replaces an existing file without asking.
    virtual std::optional<QString> SaveFileName(QWidget* parent, const QString& defaultSuffix,
                                                const QString& filter) = 0;
    /// The font dialog preset with `initial`; nothing when cancelled.
    virtual std::optional<FontChoice> ChooseFont(QWidget* parent, const FontChoice& initial) = 0;
};

/// The real dialogs of the desktop.
class QtDialogs final : public Dialogs {
public:
    void ShowMessage(QWidget* parent, const QString& text) override;
    bool AskYesNo(QWidget* parent, const QString& question) override;
    std::optional<QString> OpenFileName(QWidget* parent, const QString& directory,
                                        const QString& filter) override;
    std::optional<QString> SaveFileName(QWidget* parent, const QString& defaultSuffix,
                                        const QString& filter) override;
    std::optional<FontChoice> ChooseFont(QWidget* parent, const FontChoice& initial) override;
};

} // namespace morse
