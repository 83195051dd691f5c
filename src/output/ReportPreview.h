#pragma once

#include "output/ReportBook.h"

#include <QPrintPreviewDialog>

// The print preview of a report, titled "پرينت": the user looks at the
// pages, prints them or saves them as a PDF file.  It holds its own copy
// of the pages, so it stays valid when the window it came from changes or
// closes.
class ReportPreview : public QPrintPreviewDialog
{
    Q_OBJECT
public:
    // fileName: the name "ذخيره PDF" proposes (it carries the subject's code).
    explicit ReportPreview(const ReportBook &book, const QString &fileName = QString(), QWidget *parent = nullptr);

    // A new preview, not modal, deleted when it closes.
    static ReportPreview *open(const ReportBook &book, const QString &fileName = QString());

    const ReportBook &book() const { return m_book; }

    // Writes the pages to a PDF file; a failure is told to the user.
    bool savePdf(const QString &path);

private:
    void askAndSavePdf();

    ReportBook m_book;
    QString m_fileName;
};
