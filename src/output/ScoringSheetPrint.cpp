/*
 * Builds a ScoringSheet from the texts shown in named child widgets of the scoring window,
 * whatever kind of box each one is. It then opens that sheet alone in a print preview, and the
 * proposed PDF name carries the code read from the window's box 0.
 */
#include "output/ScoringSheetPrint.h"

#include "output/ReportPreview.h"
#include "output/WordExport.h"
#include "scoring/ScoringKey.h"
#include "scoring/Unanswered.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace ScoringSheetPrint
{

namespace
{

// Finds the child by object name and reads a line edit's text, a combo box's current text or a
// label's text; a missing child or any other kind of widget gives an empty string.
QString text(const QWidget *w, const QString &name)
{
    const QWidget *c = w->findChild<QWidget *>(name);
    if (auto *e = qobject_cast<const QLineEdit *>(c))
        return e->text();
    if (auto *b = qobject_cast<const QComboBox *>(c))
        return b->currentText();
    if (auto *l = qobject_cast<const QLabel *>(c))
        return l->text();
    return {};
}

QString box(const QWidget *w, const char *array, int index)
{
    return text(w, QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index));
}

} // namespace

ScoringSheet fromWindow(const QWidget *w)
{
    ScoringSheet s;
    s.clinicName = box(w, "Text3", 26);
    s.firstName = box(w, "Text3", 17);
    s.lastName = box(w, "Text3", 18);
    s.age = box(w, "Text3", 20);
    s.sex = text(w, QStringLiteral("Combo2"));
    s.maritalStatus = text(w, QStringLiteral("Combo1"));
    s.group = text(w, QStringLiteral("Combo3"));
    s.date = box(w, "Text3", 23);
    s.education = box(w, "Text3", 22);
    // Boxes 39 down to 32 fill the second-order list in the sheet's order, so the first score
    // comes from box 39.
    for (int i = 39; i >= 32; --i)
        s.secondOrder << box(w, "Txthir", i);
    for (int k = 0; k < Factor::Count; ++k) {
        s.raw << text(w, QStringLiteral("Text") + Factor::name(k));
        // Iranian stens come from boxes 0 to 15 and foreign stens from boxes 31 down to 16, both
        // in factor order.
        s.iranian << box(w, "Txthir", k);
        s.foreign << box(w, "Txthir", 31 - k);
    }
    s.address = box(w, "Text3", 25);
    s.unanswered = Unanswered::fromText(text(w, QStringLiteral("Labelno")));
    return s;
}

ReportPreview *open(const QWidget *scoringWindow)
{
    ReportBook book;
    book.add(fromWindow(scoringWindow));
    return ReportPreview::open(
        book, QStringLiteral("pallora-sheet-%1.pdf").arg(WordExport::fileNamePart(box(scoringWindow, "Text3", 0))));
}

} // namespace ScoringSheetPrint
