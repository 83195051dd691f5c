#include "capture/TestSubjectPanel.h"

#include "app/CaptionLabel.h"
#include "app/FieldBinder.h"
#include "capture/DigitKeyFilter.h"
#include "store/Fonts.h"
#include "store/RecordSet.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

TestSubjectPanel::TestSubjectPanel(RecordSet *subjects, QWidget *parent)
    : QFrame(parent)
    , m_binder(new FieldBinder(this))
{
    setObjectName(QStringLiteral("Frame1"));
    setFrameShape(QFrame::StyledPanel);
    setProperty("skinPanel", true);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);

    struct Field {
        const char *label;
        const char *column;
        const char *name;
        int width;
    };
    // Laid out right to left in two lines, as on the registration form.
    const Field fields[] = {
        { ":کدآزمودني", "Code", "Text11", 50 },
        { ":نام", "FName", "Text6", 80 },
        { ":نام خانوادگي", "LName", "Text5", 90 },
        { ":سن", "Sen", "Text7", 30 },
        { ":تاهل", "Taahol", "Text15", 60 },
        { ":تحصيلات", "Tahsil", "Text8", 80 },
        { ":تاريخ", "Date", "Text99", 80 },
        { ":ساعت", "Time", "Text9", 60 },
    };
    const QFont font = Fonts::nazanin(12, true);
    int i = 0;
    for (const Field &f : fields) {
        auto *label = new CaptionLabel(QString::fromUtf8(f.label), this);
        label->setFont(font);
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Subject%1").arg(QString::fromLatin1(f.name)));
        edit->setReadOnly(true);
        edit->setFont(font);
        edit->setMinimumWidth(f.width);
        if (QLatin1String(f.column) == QLatin1String("Sen"))
            DigitKeyFilter::install(edit);
        m_binder->bind(edit, subjects, QString::fromLatin1(f.column));
        const int row = i / 5, col = (i % 5) * 2;
        grid->addWidget(label, row, col, Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        grid->addWidget(edit, row, col + 1);
        ++i;
    }
    auto *sexLabel = new CaptionLabel(QStringLiteral(":جنس"), this);
    sexLabel->setFont(font);
    sexLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_sex = new QComboBox(this);
    m_sex->setObjectName(QStringLiteral("Combo2"));
    m_sex->setFont(font);
    m_sex->addItems({ QStringLiteral("مرد"), QStringLiteral("زن") });
    m_sex->setToolTip(QStringLiteral("جنسيت را انتخاب كنيد"));
    m_binder->bind(m_sex, subjects, QStringLiteral("Jens"));
    grid->addWidget(sexLabel, 1, 8, Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    grid->addWidget(m_sex, 1, 9);
}
