/*
 * Implements the Dialogs interface with Qt's standard dialogs, each run modally with exec so the
 * caller waits for the answer. A cancelled choice comes back as std::nullopt rather than as an
 * empty string. The font chooser builds its own dialog around an embedded QFontDialog without
 * buttons, adding a colour button and swatch because the colour is part of the result.
 */
#include "app/dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace morse {

void QtDialogs::ShowMessage(QWidget* parent, const QString& text) {
    // Titled with the application's display name and drawn without an icon.
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, parent);
    box.exec();
}

bool QtDialogs::AskYesNo(QWidget* parent, const QString& question) {
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), question,
                    QMessageBox::Yes | QMessageBox::No, parent);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtDialogs::OpenFileName(QWidget* parent, const QString& directory,
                                               const QString& filter) {
    const QString name = QFileDialog::getOpenFileName(parent, QString(), directory, filter);
    // getOpenFileName returns an empty string when cancelled, which becomes nothing here.
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> QtDialogs::SaveFileName(QWidget* parent, const QString& defaultSuffix,
                                               const QString& filter) {
    // The dialog opens in the current directory.
    QFileDialog dialog(parent, QString(), QDir::currentPath(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    // Matches the interface's rule that an existing file is replaced without asking.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // The empty check guards constFirst below.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

// Qt's font dialog has no colour choice, so it is embedded next to a colour button.
std::optional<FontChoice> QtDialogs::ChooseFont(QWidget* parent, const FontChoice& initial) {
    // On the stack: every widget created with it as parent is freed when this function returns.
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Font"));
    auto* fonts = new QFontDialog(initial.font, &dialog);
    fonts->setOption(QFontDialog::NoButtons);
    // Turns the font dialog into a plain child widget, so it is laid out inside this dialog
    // instead of opening as a window of its own.
    fonts->setWindowFlags(Qt::Widget);

    // The lambdas capture this by reference; that is sound because they can only run during exec
    // below.
    QColor color = initial.color;
    auto* colorButton = new QPushButton(QStringLiteral("Colour..."), &dialog);
    auto* swatch = new QLabel(&dialog);
    swatch->setFixedSize(40, 20);
    const auto showColor = [&] {
        // An invalid colour is only shown as the palette's text colour; it stays invalid unless
        // the user picks one, so the default survives OK.
        const QColor shown = color.isValid() ? color : dialog.palette().color(QPalette::Text);
        swatch->setStyleSheet(QStringLiteral("background:%1;border:1px solid gray;")
                                  .arg(shown.name()));
    };
    showColor();
    QObject::connect(colorButton, &QPushButton::clicked, &dialog, [&] {
        const QColor chosen = QColorDialog::getColor(
            color.isValid() ? color : dialog.palette().color(QPalette::Text), &dialog);
        // getColor returns an invalid colour when cancelled, leaving the choice unchanged.
        if (chosen.isValid()) {
            color = chosen;
            showColor();
        }
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(colorButton);
    colorRow->addWidget(swatch);
    colorRow->addStretch();
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(fonts);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return FontChoice{fonts->currentFont(), color};
}

} // namespace morse
