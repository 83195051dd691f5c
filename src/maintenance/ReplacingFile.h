#pragma once

#include <QFile>
#include <QString>

// Writes a file under a temporary name in the folder of its final name and
// puts it in place in one step (a rename), so that the final name only ever
// holds a complete file: a crash, a full disk or a cancelled write leaves an
// earlier file of that name as it was.  The temporary name is the final name
// followed by ".<process id>-<random>.part"; such files left by a writer that
// was killed are removed when the next file of that kind is written there.
class ReplacingFile
{
public:
    explicit ReplacingFile(const QString &target);
    ~ReplacingFile(); // removes the temporary file unless committed
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    QString target() const { return m_target; }
    QString temporaryPath() const { return m_temp; }

    // Creates the temporary file (the folder must exist).
    bool open(QString *error);
    QFile &file() { return m_file; }

    // Flushes the written bytes to the disk and closes the temporary file.
    bool finish(QString *error);
    // Moves the finished temporary file over the final name.
    bool commit(QString *error);
    // Removes the temporary file.
    void discard();

    // Renames from over to, replacing to in one step, and makes the rename
    // itself durable.
    static bool replace(const QString &from, const QString &to, QString *error);

    // Removes temporary files of killed writers beside target whose final
    // name has target's extension.
    static void removeLeftovers(const QString &target);

private:
    QString m_target;
    QString m_temp;
    QFile m_file;
    bool m_finished = false;
    bool m_committed = false;
};
