/*
 * Matches file names without regard to letter case. FindFileNoCase settles the spelling, and the
 * existence test and delete both resolve through it, so they act on the path it returns.
 */
#include "app/filenames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace morse {

QString FindFileNoCase(const QString& name, const QString& folder) {
    const QString full =
        folder.isEmpty() || QDir::isAbsolutePath(name) ? name : QDir(folder).filePath(name);
    const qsizetype slash = full.lastIndexOf(u'/');
    // For "p3" with no folder, slash is -1, so dirPart is empty and leaf is "p3".
    const QString dirPart = full.left(slash + 1); // keeps the slash; empty for a bare name
    const QString leaf = full.mid(slash + 1);
    if (leaf.isEmpty() || leaf == u"." || leaf == u"..")
        return full;

    // The common case costs one stat; a dangling link still counts as the exact name.
    const QFileInfo exact(full);
    if (exact.exists() || exact.isSymLink())
        return full;

    const QDir dir(dirPart.isEmpty() ? QStringLiteral(".") : dirPart);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDir::NoSort);
    QString best;
    for (const QString& entry : entries) {
        if (entry.compare(leaf, Qt::CaseInsensitive) != 0)
            continue;
        // Among several matches the smallest wins, e.g. "P3" over "p3", since capitals have lower
        // code units.
        if (best.isNull() || entry.compare(best, Qt::CaseSensitive) < 0)
            best = entry;
    }
    return best.isNull() ? full : dirPart + best;
}

bool FileExistsNoCase(const QString& name, const QString& folder) {
    const QFileInfo info(FindFileNoCase(name, folder));
    return info.exists() && !info.isDir();
}

bool RemoveFileNoCase(const QString& name, const QString& folder) {
    const QString path = FindFileNoCase(name, folder);
    const QFileInfo info(path);
    // A dangling link still counts, so it is removed rather than reported missing.
    if (info.isDir() || !(info.exists() || info.isSymLink()))
        return false;
    return QFile::remove(path);
}

} // namespace morse
