#pragma once
// Writing a file whole or not at all: it is written beside its place and
// takes it only once complete, so a failed write never leaves a half-written
// file, nor replaces an existing one. Pictures and scene files are saved so.

#include <QIODevice>
#include <QString>

#include <functional>
#include <optional>

// What writes a file's contents into the device; the reason when it could
// not.
using FileContents = std::function<std::optional<QString>(QIODevice &)>;

// Writes the file through write. Returns the reason when it could not, in the
// system's words where it gave them.
std::optional<QString> WriteWholeFile(const QString &fileName, const FileContents &write);
