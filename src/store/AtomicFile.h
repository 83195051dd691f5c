#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Replaces a file as a whole: the new content goes to a temporary file
// beside it, is flushed to disk, and only then takes the file's name.  A
// crash or a failure at any point leaves either the old file or the new
// one, never a part of either.
namespace AtomicFile
{

bool write(const QString &path, const QByteArray &content, QString *error = nullptr);

// Runs after the new content is on disk and before it replaces the file;
// returning false abandons the write.  Lets tests stop a write at its most
// delicate moment.  An empty function removes the hook.
using CommitHook = std::function<bool(const QString &path)>;
void setCommitHook(CommitHook hook);

} // namespace AtomicFile
