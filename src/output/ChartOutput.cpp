#include "output/ChartOutput.h"

#include "app/Prompts.h"
#include "output/ChartPicture.h"
#include "output/ClinicDetails.h"
#include "output/ReportContent.h"
#include "output/ReportPreview.h"
#include "output/SaveDialog.h"
#include "profile/ChartWindow.h"
#include "store/DataFolder.h"
#include "store/RecordSet.h"
#include "store/Schema.h"

#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QUrl>

namespace ChartOutput
{

namespace
{

DocumentOpener &opener()
{
    static DocumentOpener o = [](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    return o;
}

bool isPaired(ChartWindow *w)
{
    return w->sheet().kind == ProfileSheet::Paired;
}

// The subject the window shows (the second one of the paired chart, whose
// code names the picture file); before anything was pushed, the scoring
// window's subject.
QString shownCode(ChartWindow *w)
{
    const QString code = w->holderText(isPaired(w) ? QStringLiteral("Lbl8(17)") : QStringLiteral("Lbl8(0)"));
    return code.isEmpty() ? w->scoringText(QStringLiteral("Text3(0)")) : code;
}

QString storedDate(const QString &code)
{
    RecordSet ide(Schema::MainFile, Schema::IDE);
    if (code.isEmpty() || !ide.setFilter(QStringLiteral("Code"), code) || ide.bof())
        return {};
    return ide.value(QStringLiteral("Date"));
}

// The test date of the scoring window's date box, as long as that box
// still belongs to the subject shown; otherwise that subject's own date.
QString testDate(ChartWindow *w)
{
    const QString code = shownCode(w);
    if (w->scoringText(QStringLiteral("Text3(0)")) == code)
        return w->scoringText(QStringLiteral("Text3(23)"));
    return isPaired(w) ? storedDate(code) : w->holderText(QStringLiteral("Lbl8(7)"));
}

// Keeps a wait cursor while a report or a document is made, and takes it
// away again whatever happens.
struct BusyCursor {
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// A path shown inside right-to-left text keeps its own order.
QString isolated(const QString &path)
{
    return QChar(0x2066) + QDir::toNativeSeparators(path) + QChar(0x2069);
}

// The codes of the subjects shown, for a file name.
QString codesPart(ChartWindow *w)
{
    if (!isPaired(w))
        return WordExport::fileNamePart(shownCode(w));
    return WordExport::fileNamePart(w->holderText(QStringLiteral("Lbl8(0)"))) + QLatin1Char('-')
        + WordExport::fileNamePart(w->holderText(QStringLiteral("Lbl8(17)")));
}

} // namespace

void setDocumentOpener(DocumentOpener o)
{
    opener() = std::move(o);
}

ProfileReport profileReport(ChartWindow *w)
{
    w->drawChart();
    ProfileReport r;
    r.clinic = ClinicDetails::load();
    r.testDate = testDate(w);
    r.summary = w->summaryText();
    r.chart = w->pictureSheet(ChartWindow::ForPrint);
    if (!isPaired(w))
        r.interpretation = ReportContent::savedInterpretation(shownCode(w));
    return r;
}

QString reportFileName(ChartWindow *w)
{
    return QStringLiteral("pallora-%1.pdf").arg(codesPart(w));
}

QString documentFileName(ChartWindow *w)
{
    return QStringLiteral("%1-%2.docx").arg(WordExport::BaseName, codesPart(w));
}

ReportPreview *print(ChartWindow *w)
{
    ReportBook book;
    {
        BusyCursor busy;
        book.add(profileReport(w));
    }
    return ReportPreview::open(book, reportFileName(w));
}

WordExport::Content documentContent(ChartWindow *w)
{
    w->drawChart();
    QString summary = w->summaryText();
    summary.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return WordExport::content(w->sheet(), ClinicDetails::load(), testDate(w), summary,
        isPaired(w) ? QString() : ReportContent::savedInterpretation(shownCode(w)));
}

QString exportToWord(ChartWindow *w)
{
    const QString path
        = SaveDialog::ask(w, QStringLiteral("ذخيره فايل Word"), documentFileName(w), QStringLiteral("Word (*.docx)"));
    if (path.isEmpty())
        return {};
    QString error;
    bool written = false;
    {
        BusyCursor busy;
        written = WordExport::writeTo(path, documentContent(w), &error);
    }
    if (!written) {
        Prompts::message(w, QMessageBox::Critical, QStringLiteral("پيام"),
            QStringLiteral("فايل Word ساخته نشد.") + QStringLiteral("\n\n") + isolated(path) + QStringLiteral("\n")
                + error);
        return {};
    }
    const bool opened = opener()(path);
    QString text = QStringLiteral(": فايل شما") + QStringLiteral("\n") + isolated(path) + QStringLiteral("\n\n")
        + (isPaired(w) ? QStringLiteral("\n") : QString()) + QStringLiteral(". ساخته شد");
    if (!opened)
        text += QStringLiteral("\n\n")
            + QStringLiteral("برنامه اي براي باز کردن اين فايل پيدا نشد؛ آن را از همين مسير باز کنيد.");
    Prompts::message(w, QMessageBox::Information, QStringLiteral("پيام"), text);
    return path;
}

} // namespace ChartOutput
