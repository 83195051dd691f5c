#pragma once

#include <QString>
#include <QStringList>

// Names of the database files, their tables and columns, and the answer
// coding shared by every window.
namespace Schema
{

inline const QString MainFile = QStringLiteral("DBpalor.mdb");
inline const QString ThemeFile = QStringLiteral("Theme.skn");
inline const QString ThemeBFile = QStringLiteral("ThemeB.skn");
inline const QString LogoFile = QStringLiteral("Logo.skn");

inline const QString IDE = QStringLiteral("IDE");
inline const QString Answer = QStringLiteral("Answer");
inline const QString Answer2 = QStringLiteral("Answer2");
inline const QString Qu = QStringLiteral("Qu");
inline const QString Theme = QStringLiteral("Theme");
inline const QString Tafsir = QStringLiteral("Tafsir");
inline const QString TafSave = QStringLiteral("TafSave");

constexpr int ItemCount = 187;
constexpr int FirstHalfLast = 100; // items 1..100 in Answer, 101..187 in Answer2

struct TableDef {
    QString file;
    QString table;
    QStringList columns; // without ID
};

// Every table of the four files with its columns, in creation order.
const QList<TableDef> &tables();
QStringList tablesOf(const QString &file);
QStringList columnsOf(const QString &table);

// Storage place of item n: the table (Answer or Answer2) and the column name.
// Returns an empty table for n outside 1..187.
struct ItemPlace {
    QString table;
    QString column;
    bool isValid() const { return !table.isEmpty(); }
};
ItemPlace itemPlace(int item);

// Answer value texts: "3" choice a, "2" choice b, "1" choice c.
QString answerText(int choice); // choice 0,1,2 -> "3","2","1"
// Practice items A, B, C: "2" first, "1" middle, "0" last.
QString practiceText(int choice);

} // namespace Schema
