#pragma once

#include "output/ReportBook.h"

#include <QPrintPreviewDialog>
#include <functional>

// The print preview of a report, titled "پرينت": the user looks at the
// pages, prints them or saves them as a PDF file.  It holds its own copy
// of the pages, so it stays valid when the window it came from changes or
// closes.
class ReportPreview : public QPrintPreviewDialog
{
    Q_OBJECT
public:
    explicit ReportPreview(const ReportBook &book, QWidget *parent = nullptr);

    // A new preview, not modal, deleted when it closes.
    static ReportPreview *open(const ReportBook &book);

    const ReportBook &book() const { return m_book; }

    // Writes the pages to a PDF file; a failure is told to the user.
    bool savePdf(const QString &path);

    // Asks for the PDF file name instead of the file dialog (tests answer it
    // themselves); an empty chooser brings the file dialog back.
    using FileChooser = std::function<QString(QWidget *parent, const QString &suggested)>;
    static void setFileChooser(FileChooser chooser);

private:
    void askAndSavePdf();

    ReportBook m_book;
};
