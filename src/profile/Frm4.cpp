/*
 * Paired chart window: creates the hidden holders the scoring window fills for two subjects, three
 * output buttons, and two record sets that are refreshed as the window opens. draw() reads the 32
 * sten boxes and both subjects' five second-order labels, and lays the two profiles out together.
 * It also builds each subject's summary line from its Lbl8 fields and stores the lines, fields and
 * unanswered counts in the sheet.
 */
#include "profile/Frm4.h"

#include "profile/SubjectSummary.h"
#include "scoring/NormSet.h"
#include "scoring/Unanswered.h"
#include "store/RecordSet.h"
#include "store/Schema.h"
#include "store/Twips.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace
{

// Expands the %1 pattern once per index, in the given order. For example, Lbl8 with {17, 16} gives
// Lbl8(17), Lbl8(16).
QStringList names(const QString &pattern, std::initializer_list<int> indexes)
{
    QStringList out;
    for (int i : indexes)
        out << pattern.arg(i);
    return out;
}

const QString Lbl8 = QStringLiteral("Lbl8(%1)");

} // namespace

Frm4::Frm4(QWidget *scoringWindow, QWidget *parent)
    : ChartWindow(ProfileSheet::Paired, scoringWindow, parent)
    , m_theme(new RecordSet(Schema::ThemeFile, Schema::Theme, this))
    , m_tafsir(new RecordSet(Schema::ThemeBFile, Schema::Tafsir, this))
{
    setObjectName(QStringLiteral("Frm4"));
    setWindowTitle(QStringLiteral("نمودار زوجي"));
    // Subject 1's fields are Lbl8(0…9) and subject 2's are Lbl8(11…17), read in reverse. draw()
    // writes the built summary lines into Lbl8(10) and Lbl8(18).
    for (int i = 0; i <= 18; ++i)
        addLabel(Lbl8.arg(i));
    addLabel(QStringLiteral("Label18(10)"), QStringLiteral("آزمودني1"));
    addLabel(QStringLiteral("Label18(11)"), QStringLiteral("آزمودني2"));
    for (int k = 0; k < 32; ++k)
        addBox(QStringLiteral("Text2(%1)").arg(k));
    // LblA(0)…LblE(0) hold subject 1's five second-order scores, and LblA(1)…LblE(1) hold subject
    // 2's.
    for (const char *c : { "A", "B", "C", "D", "E" })
        for (int s = 0; s < 2; ++s)
            addLabel(QStringLiteral("Lbl%1(%2)").arg(QLatin1String(c)).arg(s));
    // draw() fills these sixteen labels with copies of subject 1's stens.
    for (int k = 0; k < 16; ++k)
        addLabel(QStringLiteral("LblN2(%1)").arg(k));
    addLabel(QStringLiteral("LblNo(0)")); // the subjects' unanswered items
    addLabel(QStringLiteral("LblNo(1)"));
    // The title does not depend on the holders, so it is set once here and not in draw().
    m_sheet.title = pairedChartTitle();

    auto *word = addButton(QStringLiteral("Cmdword"), QStringLiteral("خروجي Word "), 0, 0, 1650);
    auto *print = addButton(QStringLiteral("Cmdprint"), QStringLiteral("پرينت"), 0, 0, 1650);
    auto *exit = addButton(QStringLiteral("Command6"), QStringLiteral("خروج"), 0, 0, 1650);
    // The pixel height is converted back to twips, and the button row sits 660 twips above the
    // bottom edge.
    placeButtons({ word, print, exit }, height() * Twips::PerPixel - 660);
    connect(word, &QPushButton::clicked, this, &ChartWindow::wordExportRequested);
    connect(print, &QPushButton::clicked, this, &ChartWindow::printRequested);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);

    m_theme->setObjectName(QStringLiteral("Adodc1"));
    m_tafsir->setObjectName(QStringLiteral("Adodc2"));
    // Both record sets are loaded as the window opens.
    m_theme->refresh();
    m_tafsir->refresh();
}

QStringList Frm4::texts(const QStringList &list) const
{
    // A missing holder gives an empty string at its position, so the output keeps the same length
    // and order as the names.
    QStringList out;
    for (const QString &n : list)
        out << holderText(n);
    return out;
}

void Frm4::draw()
{
    QStringList stens1, stens2;
    for (int k = 0; k < 16; ++k) {
        stens1 << holderText(QStringLiteral("Text2(%1)").arg(k));
        // Subject 2's factor k sits at Text2(31 - k). For example, k = 0 reads Text2(31) and k =
        // 15 reads Text2(16).
        stens2 << holderText(QStringLiteral("Text2(%1)").arg(31 - k)); // subject 2 runs backwards
    }
    const QStringList second1 = texts({ "LblA(0)", "LblB(0)", "LblC(0)", "LblD(0)", "LblE(0)" });
    const QStringList second2 = texts({ "LblA(1)", "LblB(1)", "LblC(1)", "LblD(1)", "LblE(1)" });
    m_sheet.layout.drawPaired(stens1, second1, stens2, second2);

    const QString line1 = SubjectSummary::pairedLine(texts(names(Lbl8, { 0, 1, 2, 3, 4, 5, 6 })));
    // Subject 2's seven summary fields run from Lbl8(17) down to Lbl8(11), in the same order as
    // subject 1's Lbl8(0) to Lbl8(6).
    const QString line2 = SubjectSummary::pairedLine(texts(names(Lbl8, { 17, 16, 15, 14, 13, 12, 11 })));
    findChild<QLabel *>(Lbl8.arg(10))->setText(line1);
    findChild<QLabel *>(Lbl8.arg(18))->setText(line2);
    m_sheet.summary1 = line1;
    m_sheet.summary2 = line2;
    // Subject 1 carries three more fields, Lbl8(7…9), than subject 2.
    m_sheet.fields = texts(names(Lbl8, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
    m_sheet.fields2 = texts(names(Lbl8, { 17, 16, 15, 14, 13, 12, 11 }));
    m_sheet.stens = stens1;
    // The unanswered counts are parsed from the LblNo label texts each time the chart is drawn.
    m_sheet.unanswered = Unanswered::fromText(holderText(QStringLiteral("LblNo(0)")));
    m_sheet.unanswered2 = Unanswered::fromText(holderText(QStringLiteral("LblNo(1)")));

    for (int k = 0; k < 16; ++k)
        findChild<QLabel *>(QStringLiteral("LblN2(%1)").arg(k))->setText(stens1[k]);
    // summaryText() returns this combined text of both subjects' lines.
    m_txtid->setPlainText(SubjectSummary::pairedText(line1, line2));
}
