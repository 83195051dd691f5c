/*
 * Holds the one fixed list of tables of the four files and answers lookups into it, and maps test
 * items to their table and column and answer choices to their stored text.
 */
#include "store/Schema.h"

namespace Schema
{

// Column names "from" to "to" inclusive, e.g. (1, 3) gives "1", "2", "3"; empty when from is
// greater than to.
static QStringList itemColumns(int from, int to)
{
    QStringList cols;
    for (int i = from; i <= to; ++i)
        cols << QString::number(i);
    return cols;
}

const QList<TableDef> &tables()
{
    // Built once, on the first call; every later call returns the same list.
    static const QList<TableDef> defs = [] {
        // Answer holds Code, A, B, C, then "1".."100"; Answer2 holds Code, then "101".."187".
        const QStringList answer = QStringList { "Code", "A", "B", "C" } + itemColumns(1, FirstHalfLast);
        const QStringList answer2 = QStringList { "Code" } + itemColumns(FirstHalfLast + 1, ItemCount);
        return QList<TableDef> {
            { MainFile, IDE, { "Code", "FName", "LName", "Sen", "Tahsil", "Date", "Time", "Taahol", "Jens", "Group" } },
            { MainFile, Answer, answer },
            { MainFile, Answer2, answer2 },
            { MainFile, Qu, { "QUS", "A", "B", "C" } },
            { ThemeFile, Theme, { "Name", "Adress", "T1", "T2", "T3", "T4", "T5", "T6", "Check1" } },
            { ThemeBFile, Tafsir, { "id", "up", "Down", "radown" } },
            { ThemeBFile, TafSave, { "Code", "Comment", "Taf" } },
            { LogoFile, Answer, answer },
            { LogoFile, Answer2, answer2 },
        };
    }();
    return defs;
}

QStringList tablesOf(const QString &file)
{
    QStringList out;
    for (const auto &t : tables())
        if (t.file == file)
            out << t.table;
    return out;
}

// The first table whose name matches exactly (case counts); an empty list for an unknown name.
QStringList columnsOf(const QString &table)
{
    for (const auto &t : tables())
        if (t.table == table)
            return t.columns;
    return {};
}

// For example, 100 gives Answer "100", 101 gives Answer2 "101", and 0 or 188 gives an empty place.
ItemPlace itemPlace(int item)
{
    if (item >= 1 && item <= FirstHalfLast)
        return { Answer, QString::number(item) };
    if (item > FirstHalfLast && item <= ItemCount)
        return { Answer2, QString::number(item) };
    return {};
}

QString answerText(int choice)
{
    // 0 gives "3", 1 gives "2", 2 gives "1"; any other choice gives empty text.
    return choice >= 0 && choice <= 2 ? QString::number(3 - choice) : QString();
}

QString practiceText(int choice)
{
    return choice >= 0 && choice <= 2 ? QString::number(2 - choice) : QString();
}

} // namespace Schema
