#pragma once
// File names matched without regard to letter case, on Linux as well: "p3" finds "P3",
// "DravoInit.Txt" finds "Dravoinit.txt". Every file the program opens, creates, tests or
// deletes goes through FindFileNoCase first.

#include <QString>

namespace morse {

/// The path of the existing entry in `folder` whose name matches the last part of `name`
/// without regard to letter case; `name` as given (inside `folder`) when nothing matches, so a
/// new file gets the program's own spelling. An exact match wins; among several others the first
/// in code-unit order. `folder` empty means the current directory, and the result then stays
/// relative ("P3", not "./P3"). Folder parts inside `name` are taken as they are spelled.
QString FindFileNoCase(const QString& name, const QString& folder = QString());

/// True when FindFileNoCase finds an existing file (a folder of that name does not count).
bool FileExistsNoCase(const QString& name, const QString& folder = QString());

/// Deletes the file FindFileNoCase finds; false when there is none or it cannot be deleted.
bool RemoveFileNoCase(const QString& name, const QString& folder = QString());

} // namespace morse
