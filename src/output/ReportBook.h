#pragma once

#include "output/ProfileReport.h"
#include "output/ScoringSheet.h"

#include <QPageLayout>
#include <functional>
#include <variant>
#include <vector>

class QPagedPaintDevice;
class QPainter;

// The pages of one print job: profile reports and scoring sheets in the
// order they were added.  The same pages go to a printer, the print preview
// or a PDF file.
class ReportBook
{
public:
    void add(const ProfileReport &report) { m_items.emplace_back(report); }
    void add(const ScoringSheet &sheet) { m_items.emplace_back(sheet); }
    bool isEmpty() const { return m_items.empty(); }
    int itemCount() const { return int(m_items.size()); }

    // A4 portrait with 10 mm margins.
    static QPageLayout pageLayout();

    int pageCount(const QSizeF &page) const;
    // Paints every page on the device, starting on its current page.
    bool render(QPagedPaintDevice *device) const;
    // Paints every page into the painter, one page rectangle after the
    // other; newPage is called between pages.
    void paint(QPainter &painter, const QRectF &page, const std::function<bool()> &newPage) const;

    // Writes the pages as a PDF file: under a temporary name first, so
    // that a failure leaves no half-written file and keeps an earlier one.
    bool writePdf(const QString &path, QString *error) const;

    // Told the number of reports painted so far, as they are painted.
    void setProgress(std::function<void(int reports)> progress) { m_progress = std::move(progress); }

private:
    std::vector<std::variant<ProfileReport, ScoringSheet>> m_items;
    std::function<void(int)> m_progress;
};
