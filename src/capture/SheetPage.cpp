/*
 * Builds one page of the sheet as a group box of columns: for the first page a column of the
 * practice rows, then one column for each 20 items with a header of الف, ب and ج. Rows are kept by
 * item number in m_items and in order in m_practice, so the dialog can find and connect them.
 */
#include "capture/SheetPage.h"

#include "capture/ChoiceButton.h"
#include "capture/SheetItemRow.h"
#include "capture/TestMaterial.h"
#include "store/Fonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

SheetPage::SheetPage(const QString &name, const QString &caption, int first, int last, bool practice, QWidget *parent)
    : QGroupBox(caption, parent)
    , m_first(first)
    , m_last(last)
{
    setObjectName(name);
    setFont(Fonts::nazanin(11, true));
    auto *columns = new QHBoxLayout(this);
    columns->setContentsMargins(6, 4, 6, 4);
    columns->setSpacing(8);

    if (practice) {
        auto *v = new QVBoxLayout;
        v->setSpacing(6);
        auto *title = new QLabel(QStringLiteral("سؤالهاي نمونه"), this);
        title->setFont(Fonts::nazanin(10, true));
        title->setAlignment(Qt::AlignCenter);
        v->addWidget(title);
        // A practice row is labelled with its column name, and its choices become the stacked
        // button captions.
        for (const TestMaterial::PracticeItem &p : TestMaterial::practiceItems()) {
            auto *row = new SheetItemRow(p.column, p.choices, this);
            row->setObjectName(QStringLiteral("FramePractice(%1)").arg(p.column));
            for (int c = 0; c < 3; ++c)
                row->buttons()[c]->setObjectName(QStringLiteral("Opt%1(%2)").arg(p.column).arg(c));
            row->setFixedWidth(168);
            v->addWidget(row);
            m_practice << row;
        }
        v->addStretch(1);
        columns->addLayout(v);
    }
    // The range is cut into columns of 20: items 41..100 give 41–60, 61–80 and 81–100, and
    // 161..187 gives 161–180 and 181–187.
    for (int top = first; top <= last; top += 20) {
        auto *v = new QVBoxLayout;
        v->setSpacing(1);
        v->addWidget(header());
        for (int i = top; i <= qMin(last, top + 19); ++i) {
            auto *row = new SheetItemRow(QString::number(i), {}, this);
            row->setObjectName(QStringLiteral("Frame1(%1)").arg(i));
            row->label()->setObjectName(QStringLiteral("SknLbl3(%1)").arg(i));
            for (int c = 0; c < 3; ++c)
                row->buttons()[c]->setObjectName(QStringLiteral("Opt%1(%2)").arg(c + 1).arg(i));
            v->addWidget(row);
            m_items.insert(i, row);
        }
        v->addStretch(1);
        columns->addLayout(v);
    }
    // The trailing stretch keeps the columns packed at the start of the box instead of spread over
    // its width.
    columns->addStretch(1);
}

// A blank of the row label's width comes first, so each letter sits over its button column; the
// header is fixed to the size of an item row.
QWidget *SheetPage::header()
{
    auto *w = new QWidget(this);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(2, 0, 2, 0);
    h->setSpacing(2);
    auto *blank = new QLabel(w);
    blank->setFixedWidth(SheetItemRow::LabelWidth);
    h->addWidget(blank);
    for (const QString &t : { QStringLiteral("الف"), QStringLiteral("ب"), QStringLiteral("ج") }) {
        auto *l = new QLabel(t, w);
        l->setFont(Fonts::nazanin(10, true));
        l->setAlignment(Qt::AlignCenter);
        l->setFixedWidth(SheetItemRow::ButtonWidth);
        h->addWidget(l);
    }
    w->setFixedSize(SheetItemRow::ItemRowWidth, SheetItemRow::RowHeight);
    return w;
}
