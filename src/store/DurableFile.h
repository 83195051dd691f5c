#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>

// Every file the program writes goes through here.  The content goes to a
// temporary file beside the final name ("<name>.<process id>-<random>.part",
// readable and writable by its owner only), is synced to the disk, and only
// then takes the final name in one step; the folder is synced after that, so
// the name survives a power cut too.  A crash, a full disk or a cancelled
// write leaves an earlier file of that name exactly as it was, and the final
// name never holds part of a file.  Temporary files that a writer killed
// midway left (its process has ended) are removed when the next file of that
// kind is written in that folder.
//
// The object is the temporary file itself, a write-only random-access
// device: what fails is told with the system's own reason (a full disk says
// so).  Destroyed without commit(), it removes the temporary file.
class DurableFile : public QIODevice
{
    Q_OBJECT
public:
    enum class Publish {
        Replace, // an earlier file of the name is replaced (its permissions kept)
        OnlyIfFree, // the name is taken only when nothing has it; never over a file
    };

    explicit DurableFile(const QString &target, Publish how = Publish::Replace);
    ~DurableFile() override;

    QString target() const { return m_target; }
    QString temporaryPath() const { return m_temp; }

    // Creates the temporary file (the folder must exist) and opens it.
    bool open(QString *error);
    // Creates the temporary file empty and closed, for a writer that takes a
    // path (the database engine); commit() then syncs it.
    bool reserve(QString *error);

    // Syncs the written bytes to the disk and closes the temporary file.
    bool finish(QString *error);
    // Closes the temporary file without syncing it, for a writer that goes
    // on through its path and syncs it itself (the database engine);
    // commit() syncs it all the same.
    bool handOver(QString *error);
    // Finishes if needed and puts the temporary file in place under the
    // final name.  With OnlyIfFree, a name taken meanwhile makes it fail
    // with nameTaken() set; the file of that name is left untouched.
    bool commit(QString *error);
    bool nameTaken() const { return m_nameTaken; }
    // Removes the temporary file.
    void discard();

    // QIODevice
    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool seek(qint64 pos) override;

    // The whole file in one call.
    static bool save(
        const QString &path, const QByteArray &content, QString *error = nullptr, Publish how = Publish::Replace);

    // Makes a folder and the missing folders above it, each readable by its
    // owner only.
    static bool makeFolder(const QString &path, QString *error = nullptr);
    // Makes the renames and removals done in a folder durable.
    static void syncFolder(const QString &folder);
    // Syncs a closed file's content to the disk.
    static bool syncFile(const QString &path, QString *error);
    // Renames from over to in one step (to replaced when present) and syncs
    // the folder of to.
    static bool replace(const QString &from, const QString &to, QString *error);

    // Removes the temporary files of killed writers beside target whose final
    // name has target's extension (target's own name when it has none).
    static void removeLeftovers(const QString &target);

    // Runs after the content is on the disk and before it takes its name;
    // returning false abandons the write.  Lets tests stop a write at its most
    // delicate moment, or make another writer take the name just then.  An
    // empty function removes the hook.
    using CommitHook = std::function<bool(const QString &target)>;
    static void setCommitHook(CommitHook hook);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool create(QString *error);
    bool publish(QString *error);
    bool fail(QString *error, const QString &why);

    QString m_target;
    QString m_temp;
    Publish m_how;
    int m_fd = -1;
    bool m_synced = false;
    bool m_committed = false;
    bool m_nameTaken = false;
};
