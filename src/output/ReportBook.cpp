/*
 * Collects profile reports and scoring sheets into one run of pages for a printer, the preview or
 * a PDF file. A profile report may take several pages, which it counts and paints itself; a
 * scoring sheet always takes one. paint() walks the items in order and asks for a new page before
 * every page but the first. render() and writePdf() set up the painter, the device and the file
 * around that walk.
 */
#include "output/ReportBook.h"

#include "store/DurableFile.h"
#include "store/Language.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

QPageLayout ReportBook::pageLayout()
{
    return QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

// The total must match what paint() produces for the same page size, since both ask each report
// for its own count.
int ReportBook::pageCount(const QSizeF &page) const
{
    int n = 0;
    for (const auto &item : m_items) {
        if (const auto *r = std::get_if<ProfileReport>(&item))
            n += r->pageCount(page);
        else
            ++n;
    }
    return n;
}

void ReportBook::paint(QPainter &painter, const QRectF &page, const std::function<bool()> &newPage) const
{
    bool first = true;
    // The first page is the device's current one, so newPage is called only from the second page
    // on; a false return stops painting.
    auto next = [&] {
        const bool ok = first || newPage();
        first = false;
        return ok;
    };
    int done = 0;
    for (const auto &item : m_items) {
        if (const auto *r = std::get_if<ProfileReport>(&item)) {
            const int pages = r->pageCount(page.size());
            for (int i = 0; i < pages; ++i) {
                if (!next())
                    return;
                r->paint(painter, page, i);
            }
        } else {
            if (!next())
                return;
            std::get<ScoringSheet>(item).paint(painter, page);
        }
        // The count goes up once per item, a scoring sheet included, and only after all of that
        // item's pages are painted.
        if (m_progress)
            m_progress(++done);
    }
}

bool ReportBook::render(QPagedPaintDevice *device) const
{
    QPainter painter;
    if (!painter.begin(device))
        return false;
    // The device's paint area: the page inside its margins.
    const QRectF page(0, 0, device->width(), device->height());
    paint(painter, page, [device] { return device->newPage(); });
    return painter.end();
}

bool ReportBook::writePdf(const QString &path, QString *error) const
{
    DurableFile file(path);
    if (!file.open(error))
        return false;
    {
        QPdfWriter pdf(&file);
        pdf.setPageLayout(pageLayout());
        pdf.setResolution(600);
        pdf.setCreator(QStringLiteral("Pallora"));
        pdf.setTitle(QStringLiteral("Pallora"));
        if (!render(&pdf)) {
            if (error)
                *error = Language::pick(
                    QStringLiteral("صفحه ها کشيده نشد"), QStringLiteral("the pages could not be drawn"));
            return false;
        }
    }
    return file.commit(error);
}
