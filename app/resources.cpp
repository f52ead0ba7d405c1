#include "app/resources.h"

#include <QFont>
#include <QStringList>
#include <QtGlobal>

// Q_INIT_RESOURCE must be expanded outside any namespace.
static void initCompiledResources() { Q_INIT_RESOURCE(resources); }

namespace morse {

void InitResources() { initCompiledResources(); }

void InstallFontSubstitutes() {
    // Liberation Sans has Arial's metrics, which the old sans-serif faces are close to;
    // the system's default sans is much wider and would cut captions off.
    const QString sans = QStringLiteral("Liberation Sans");
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), {sans});
    QFont::insertSubstitutions(QStringLiteral("Arial"), {sans});
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), {sans});
    QFont::insertSubstitutions(QStringLiteral("Consolas"),
                               {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")});
}

} // namespace morse
