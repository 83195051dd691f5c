/*
 * Shows a subject's record in two right-to-left lines of captioned, read-only fields, plus an
 * editable sex list. Each value widget is tied to a column of the subjects record set through one
 * FieldBinder owned by the panel. A table of fields drives the construction: each entry gives its
 * caption, the column it binds, an object-name suffix, its line and its stretch share. The sex
 * list is added by hand after the loop, at the end of the second line.
 */
#include "capture/TestSubjectPanel.h"

#include "app/CaptionLabel.h"
#include "app/FieldBinder.h"
#include "capture/DigitKeyFilter.h"
#include "store/Fonts.h"
#include "store/RecordSet.h"

#include <QComboBox>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

TestSubjectPanel::TestSubjectPanel(RecordSet *subjects, QWidget *parent)
    : QFrame(parent)
    , m_binder(new FieldBinder(this))
{
    setObjectName(QStringLiteral("Frame1"));
    setFrameShape(QFrame::StyledPanel);
    setProperty("skinPanel", true);
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(8, 4, 8, 4);
    rows->setSpacing(4);
    QHBoxLayout *line[2] = { new QHBoxLayout, new QHBoxLayout };
    for (QHBoxLayout *l : line) {
        l->setSpacing(6);
        rows->addLayout(l);
    }

    struct Field {
        const char *label;
        const char *column;
        const char *name;
        int line, stretch;
    };
    // Right to left in two lines, as on the registration form; each value
    // gets room in proportion to the texts it usually holds.
    const Field fields[] = {
        { ":کدآزمودني", "Code", "Text11", 0, 2 },
        { ":نام", "FName", "Text6", 0, 3 },
        { ":نام خانوادگي", "LName", "Text5", 0, 4 },
        { ":سن", "Sen", "Text7", 0, 1 },
        { ":تاهل", "Taahol", "Text15", 0, 2 },
        { ":تحصيلات", "Tahsil", "Text8", 1, 5 },
        { ":تاريخ", "Date", "Text99", 1, 3 },
        { ":ساعت", "Time", "Text9", 1, 3 },
    };
    const QFont font = Fonts::nazanin(12, true);
    auto addCaption = [&](const QString &text, int l) {
        auto *label = new CaptionLabel(text, this);
        label->setFont(font);
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        line[l]->addWidget(label);
    };
    for (const Field &f : fields) {
        addCaption(QString::fromUtf8(f.label), f.line);
        auto *edit = new QLineEdit(this);
        // The object names are built from the table's name column, e.g. "SubjectText11" for the
        // code.
        edit->setObjectName(QStringLiteral("Subject%1").arg(QString::fromLatin1(f.name)));
        edit->setReadOnly(true);
        edit->setFont(font);
        // Numbers as well as words stand against the caption on their right.
        edit->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        // The small minimum width lets a narrow window squeeze the fields instead of forcing the
        // panel wider.
        edit->setMinimumWidth(30);
        // A text longer than its field shows its beginning; the whole text
        // is in the tooltip.
        connect(edit, &QLineEdit::textChanged, edit, [edit](const QString &text) {
            edit->setCursorPosition(0);
            edit->setToolTip(text);
        });
        // Only the age column "Sen" gets the digit key filter.
        if (QLatin1String(f.column) == QLatin1String("Sen"))
            DigitKeyFilter::install(edit);
        m_binder->bind(edit, subjects, QString::fromLatin1(f.column));
        line[f.line]->addWidget(edit, f.stretch);
    }
    addCaption(QStringLiteral(":جنس"), 1);
    m_sex = new QComboBox(this);
    m_sex->setObjectName(QStringLiteral("Combo2"));
    m_sex->setFont(font);
    m_sex->addItems({ QStringLiteral("مرد"), QStringLiteral("زن") });
    m_sex->setToolTip(QStringLiteral("جنسيت را انتخاب كنيد"));
    // The list is bound to the "Jens" column like the fields but, unlike them, is left editable.
    // Its entries are in the order given just above.
    m_binder->bind(m_sex, subjects, QStringLiteral("Jens"));
    line[1]->addWidget(m_sex, 2);
}
