#include "output/ReportPreview.h"

#include "app/Prompts.h"
#include "output/WordExport.h"
#include "store/DataFolder.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QToolBar>

namespace
{

// Empty: the file dialog.
ReportPreview::FileChooser &chooser()
{
    static ReportPreview::FileChooser c;
    return c;
}

} // namespace

ReportPreview::ReportPreview(const ReportBook &book, QWidget *parent)
    : QPrintPreviewDialog(parent)
    , m_book(book)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(QStringLiteral("پرينت"));
    printer()->setPageLayout(ReportBook::pageLayout());
    printer()->setResolution(600);
    printer()->setDocName(QStringLiteral("Pallora"));
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *p) { m_book.render(p); });

    if (auto *bar = findChild<QToolBar *>()) {
        bar->addSeparator();
        auto *pdf = bar->addAction(QStringLiteral("ذخيره PDF"));
        pdf->setObjectName(QStringLiteral("SavePdf"));
        pdf->setToolTip(QStringLiteral("ذخيره صفحه ها در فايل PDF"));
        connect(pdf, &QAction::triggered, this, &ReportPreview::askAndSavePdf);
    }
    resize(900, 560); // fits a 1366 × 768 screen at 125 %
}

ReportPreview *ReportPreview::open(const ReportBook &book)
{
    auto *preview = new ReportPreview(book);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowModality(Qt::NonModal);
    preview->show();
    preview->raise();
    preview->activateWindow();
    return preview;
}

void ReportPreview::setFileChooser(FileChooser c)
{
    chooser() = std::move(c);
}

void ReportPreview::askAndSavePdf()
{
    const QString suggested = QDir(WordExport::documentsFolder()).filePath(QStringLiteral("pallora-report.pdf"));
    QString path = chooser()
        ? chooser()(this, suggested)
        : QFileDialog::getSaveFileName(this, QStringLiteral("ذخيره PDF"), suggested, QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    // The file dialog asked about replacing the name it was given, not about
    // the one the suffix makes.
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".pdf");
        if (QFileInfo::exists(path)
            && Prompts::message(this, QMessageBox::Question, QStringLiteral("ذخيره PDF"),
                   QStringLiteral("فايل %1 وجود دارد. آيا ميخواهيد آن را جايگزين کنيد؟")
                       .arg(DataFolder::displayPath(path)),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                != QMessageBox::Yes)
            return;
    }
    if (savePdf(path))
        ShowNotice(this, QStringLiteral("فايل PDF ذخيره شد"));
}

bool ReportPreview::savePdf(const QString &path)
{
    QString error;
    if (m_book.writePdf(path, &error))
        return true;
    Prompts::message(this, QMessageBox::Critical, QStringLiteral("پيام"),
        QStringLiteral("فايل PDF ذخيره نشد.") + QStringLiteral("\n\n") + DataFolder::displayPath(path)
            + QStringLiteral("\n") + error);
    return false;
}
