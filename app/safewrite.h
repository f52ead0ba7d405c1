#pragma once
// Writing text files so that a crash, a full disk or a bad folder never leaves a half-written
// file: the text goes to a temporary file beside the target, is flushed to the disk, and only
// then takes the target's place by a rename. On any failure the old file stays as it was.

#include "app/textfile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace morse {

/// The bytes of `lines` in `encoding`, the mark first where the encoding has one, and CR LF
/// after every line (the last included). Throws EFileError naming `path` when a line holds a
/// character that Windows-1252 cannot store; the other encodings store every character.
QByteArray EncodeTextLines(const QStringList& lines, TextEncoding encoding,
                           const QString& path = QString());

/// Replaces the file `path` by `bytes` safely. A symbolic link is followed, and the
/// permissions of an existing file are kept. Throws EFileError
/// "Cannot create file \"<path>\". <reason>" when the target is a folder, its folder does not
/// exist, or the temporary file cannot be created, written, flushed or renamed; the temporary
/// file is then removed and the old file is untouched.
void WriteFileSafely(const QString& path, QByteArrayView bytes);

/// Writes `lines` to `path` in `encoding` with CR LF after every line, safely as above.
void WriteTextLines(const QString& path, const QStringList& lines, TextEncoding encoding);

/// Writes the text of a text box: split into lines as SplitLines does (so "a\nb\n" is two
/// lines, and reading the file back gives the same text), then as WriteTextLines.
void WriteTextWhole(const QString& path, QStringView text, TextEncoding encoding);

/// The temporary file WriteFileSafely uses for `path`: ".<name>.tmp" in the same folder.
QString SafeWriteTempName(const QString& path);

} // namespace morse
