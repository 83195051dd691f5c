#include "capture/XlsReader.h"

#include <QFile>
#include <freexl.h>

namespace Workbook
{

namespace
{
// Closes the FreeXL handle however the reading ends.
struct Handle {
    const void *h = nullptr;
    ~Handle()
    {
        if (h)
            freexl_close(h);
    }
};

Result failed(Error error, const QString &detail)
{
    Result r;
    r.error = error;
    r.detail = detail;
    return r;
}

// The index of the worksheet, or -1.
int findSheet(const void *h, const QString &sheetName, QString *name)
{
    unsigned int count = 0;
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        return -1;
    for (unsigned int i = 0; i < count; ++i) {
        const char *utf8 = nullptr;
        if (freexl_get_worksheet_name(h, i, &utf8) != FREEXL_OK || !utf8)
            continue;
        const QString n = QString::fromUtf8(utf8);
        if (sheetName.isEmpty() || n.compare(sheetName, Qt::CaseInsensitive) == 0) {
            *name = n;
            return int(i);
        }
    }
    return -1;
}
} // namespace

Result readXls(const QString &path, const QString &sheetName, Range keep)
{
    const QByteArray local = QFile::encodeName(path);
    QString name;
    int index = -1;
    {
        // Metadata first: FreeXL sets aside room for every cell a sheet
        // claims to have, so a file claiming millions is refused before.
        Handle info;
        const int rc = freexl_open_info(local.constData(), &info.h);
        if (rc != FREEXL_OK)
            return failed(Error::Damaged, QStringLiteral("FreeXL error %1").arg(rc));
        // FreeXL opens an encrypted or obfuscated workbook "successfully"
        // but gives no handle.
        if (!info.h)
            return failed(Error::Encrypted, QStringLiteral("password protected"));
        unsigned int password = 0;
        if (freexl_get_info(info.h, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED)
            return failed(Error::Encrypted, QStringLiteral("password protected"));
        unsigned int count = 0;
        freexl_get_info(info.h, FREEXL_BIFF_SHEET_COUNT, &count);
        qint64 cells = 0;
        for (unsigned int i = 0; i < count; ++i) {
            unsigned int rows = 0;
            unsigned short columns = 0;
            if (freexl_select_active_worksheet(info.h, i) == FREEXL_OK
                && freexl_worksheet_dimensions(info.h, &rows, &columns) == FREEXL_OK)
                cells += qint64(rows) * columns;
        }
        if (cells > MaxCells)
            return failed(Error::TooLarge, QStringLiteral("%1 cells").arg(cells));
        index = findSheet(info.h, sheetName, &name);
        if (index < 0)
            return failed(Error::NoSheet, QStringLiteral("no sheet %1").arg(sheetName));
    }

    Handle xls;
    const int rc = freexl_open(local.constData(), &xls.h);
    if (rc != FREEXL_OK || !xls.h)
        return failed(Error::Damaged, QStringLiteral("FreeXL error %1").arg(rc));
    if (freexl_select_active_worksheet(xls.h, unsigned(index)) != FREEXL_OK)
        return failed(Error::Damaged, QStringLiteral("sheet %1 cannot be selected").arg(index));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(xls.h, &rows, &columns) != FREEXL_OK)
        return failed(Error::Damaged, QStringLiteral("sheet dimensions"));

    Result r;
    r.sheet.name = name;
    const unsigned int lastRow = qMin<unsigned int>(rows, unsigned(qMax(0, keep.rows)));
    const auto lastColumn = static_cast<unsigned short>(qMin<int>(columns, qBound(0, keep.columns, 65535)));
    for (unsigned int row = 0; row < lastRow; ++row) {
        for (unsigned short col = 0; col < lastColumn; ++col) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(xls.h, row, col, &cell) != FREEXL_OK)
                continue;
            QString text;
            switch (cell.type) {
            case FREEXL_CELL_INT:
                text = QString::number(cell.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                text = numberText(cell.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                text = cell.value.text_value ? QString::fromUtf8(cell.value.text_value) : QString();
                break;
            default:
                break;
            }
            r.sheet.setText(int(row) + 1, int(col) + 1, text);
        }
    }
    return r;
}

} // namespace Workbook
