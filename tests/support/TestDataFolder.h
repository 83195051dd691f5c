#pragma once

#include <QString>
#include <QTemporaryDir>
#include <functional>

// A fresh, provisioned data folder made current for one test (or one test
// function).  Closes every database connection when it goes away.
class TestDataFolder
{
public:
    explicit TestDataFolder(bool provision = true);
    ~TestDataFolder();

    bool isValid() const { return m_ok; }
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const;

    // Runs SQL on a file through a connection of its own (not the program's),
    // e.g. to read back what a window wrote or to make a table refuse writes.
    bool exec(const QString &fileName, const QString &sql, QString *error = nullptr) const;
    QString scalar(const QString &fileName, const QString &sql) const;

    // Makes every write to a table fail from now on (a trigger aborts it).
    bool failWrites(const QString &fileName, const QString &table) const;

    // Adds a subject directly: IDE, Answer and Answer2 rows with the code.
    bool addSubject(const QString &code, const QString &jens = QStringLiteral("مرد")) const;

    // Adds subjects with the codes 1..count (rows holding only the code), fast.
    bool addSubjects(int count) const;

    // Stores answer(n) as the subject's answer to item n, 1 to 187 (an empty
    // text leaves it unanswered).
    bool setAnswers(const QString &code, const std::function<QString(int item)> &answer) const;

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
};
