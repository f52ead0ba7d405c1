// Random five-character groups from characters the learner chooses.
#include "app/mainwindow.h"

#include "teach/randomgroups.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace morse {

namespace {

/// The group box has no limits of its own; beyond this many groups the text (eleven
/// characters a group in the teaching form) would take more memory than a text box can lay
/// out, so larger counts are refused instead of freezing or ending the program.
constexpr int kMaxRandomGroups = 1'000'000;

} // namespace

void TForm1::RandChars1Click() {
    if (!Memo2->isHidden()) {
        Memo2->hide();
        CheckBox2->setChecked(false);
    }
    for (QWidget* w : {static_cast<QWidget*>(Button3), static_cast<QWidget*>(Edit3),
                       static_cast<QWidget*>(cbTeachingGroups),
                       static_cast<QWidget*>(seGroups2Gen), static_cast<QWidget*>(Label15)})
        w->show();
    Memo2->hide();
    CheckBox2->setChecked(false);
    Memo1->setPlainText(QStringLiteral(
        "Enter characters, no spaces, in the `Enter Characters' box.\n"
        "Then click the button labelled `Generate'\n"
        "A random string of them will appear in this box.\n"
        "After they appear, click the `send text' button to send them"));
    Edit3->setFocus();
}

void TForm1::Button3Click() {
    const auto generatorControls = {static_cast<QWidget*>(Button3), static_cast<QWidget*>(Edit3),
                                    static_cast<QWidget*>(cbTeachingGroups),
                                    static_cast<QWidget*>(seGroups2Gen),
                                    static_cast<QWidget*>(Label15)};
    for (QWidget* w : generatorControls)
        w->show();
    RandString = Edit3->text();
    if (const std::optional<QString> refusal = RandomGroupsRefusal(RandString)) {
        services_.dialogs->ShowMessage(this, *refusal);
        return;
    }
    const int groups = seGroups2Gen->value();
    if (groups > kMaxRandomGroups) {
        services_.dialogs->ShowMessage(
            this, QStringLiteral("Please enter at most %1 groups to generate.").arg(kMaxRandomGroups));
        return;
    }
    Memo1->clear();
    // A fresh clock-seeded source for every generation, so no two runs repeat each other.
    setLoadedMemo1Text(GenerateGroups(RandString, groups, cbTeachingGroups->isChecked()));
    for (QWidget* w : generatorControls)
        w->hide();
}

} // namespace morse
