/*
 * A print preview of a ReportBook with an extra toolbar action that saves the same pages as a PDF
 * file. The printer gets the book's page layout and resolution, and the preview repaints by
 * rendering the book whenever it asks. open() shows a non-modal preview that deletes itself when
 * closed.
 */
#include "output/ReportPreview.h"

#include "app/Prompts.h"
#include "output/SaveDialog.h"
#include "store/DataFolder.h"

#include <QAction>
#include <QFileInfo>
#include <QPrinter>
#include <QToolBar>

ReportPreview::ReportPreview(const ReportBook &book, const QString &fileName, QWidget *parent)
    : QPrintPreviewDialog(parent)
    , m_book(book)
    , m_fileName(fileName.isEmpty() ? QStringLiteral("pallora-report.pdf") : fileName)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(QStringLiteral("پرينت"));
    printer()->setPageLayout(ReportBook::pageLayout());
    printer()->setResolution(600);
    printer()->setDocName(QFileInfo(m_fileName).completeBaseName()); // also the name printing to a file proposes
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *p) { m_book.render(p); });

    // If the dialog has no toolbar, no PDF action is added.
    if (auto *bar = findChild<QToolBar *>()) {
        bar->addSeparator();
        auto *pdf = bar->addAction(QStringLiteral("ذخيره PDF"));
        pdf->setObjectName(QStringLiteral("SavePdf"));
        pdf->setToolTip(QStringLiteral("ذخيره صفحه ها در فايل PDF"));
        connect(pdf, &QAction::triggered, this, &ReportPreview::askAndSavePdf);
    }
    resize(900, 560); // fits a 1366 × 768 screen at 125 %
}

ReportPreview *ReportPreview::open(const ReportBook &book, const QString &fileName)
{
    auto *preview = new ReportPreview(book, fileName);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowModality(Qt::NonModal);
    preview->show();
    preview->raise();
    preview->activateWindow();
    return preview;
}

void ReportPreview::askAndSavePdf()
{
    const QString path = SaveDialog::ask(this, QStringLiteral("ذخيره PDF"), m_fileName, QStringLiteral("PDF (*.pdf)"));
    // An empty path means the dialog was cancelled; the notice appears only when saving succeeded.
    if (!path.isEmpty() && savePdf(path))
        ShowNotice(this, QStringLiteral("فايل PDF ذخيره شد"));
}

bool ReportPreview::savePdf(const QString &path)
{
    QString error;
    if (m_book.writePdf(path, &error))
        return true;
    // The message names the file's path and the writer's own error text.
    Prompts::message(this, QMessageBox::Critical, QStringLiteral("پيام"),
        QStringLiteral("فايل PDF ذخيره نشد.") + QStringLiteral("\n\n") + DataFolder::displayPath(path)
            + QStringLiteral("\n") + error);
    return false;
}
