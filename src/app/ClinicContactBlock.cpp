/*
 * Joins the non-empty values of columns T1 to T6 of the settings row, each ending in CR LF; a row
 * with all six empty gives an empty string.
 */
#include "app/ClinicContactBlock.h"

#include "store/RecordSet.h"

namespace ClinicContactBlock
{

QString build(const RecordSet &settings)
{
    QString block;
    for (int i = 1; i <= 6; ++i) {
        const QString text = settings.value(QStringLiteral("T%1").arg(i));
        if (!text.isEmpty())
            block += text + QStringLiteral("\r\n");
    }
    return block;
}

} // namespace ClinicContactBlock
