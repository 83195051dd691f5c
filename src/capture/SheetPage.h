#pragma once

#include <QGroupBox>
#include <QHash>
#include <QList>

class SheetItemRow;

// One page of the answer sheet: columns of up to 20 item rows under the
// header "الف ب ج", the first page also with the three practice rows.
class SheetPage : public QGroupBox
{
    Q_OBJECT
public:
    // Items first..last, in columns of 20 from right to left.
    SheetPage(
        const QString &name, const QString &caption, int first, int last, bool practice, QWidget *parent = nullptr);

    SheetItemRow *itemRow(int item) const { return m_items.value(item); }
    QList<SheetItemRow *> practiceRows() const { return m_practice; }
    int firstItem() const { return m_first; }
    int lastItem() const { return m_last; }

private:
    QWidget *header();
    int m_first;
    int m_last;
    QHash<int, SheetItemRow *> m_items;
    QList<SheetItemRow *> m_practice;
};
