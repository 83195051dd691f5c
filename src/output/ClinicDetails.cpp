/*
 * Builds the clinic details from the Theme settings row and the logo file. When the refresh fails,
 * load reports the error and leaves the text fields empty. When it succeeds, load clears the error
 * and fills the fields only if there is a current row. The logo file is read in every case,
 * whatever happened to the row.
 */
#include "output/ClinicDetails.h"

#include "app/ClinicContactBlock.h"
#include "store/DataFolder.h"
#include "store/RecordSet.h"
#include "store/Schema.h"

#include <QImageReader>

ClinicDetails ClinicDetails::load(QString *error)
{
    ClinicDetails d;
    RecordSet theme(Schema::ThemeFile, Schema::Theme);
    if (!theme.refresh()) {
        if (error)
            *error = theme.lastError();
    } else {
        if (error)
            error->clear();
        if (theme.hasCurrent()) {
            d.name = theme.value(QStringLiteral("Name"));
            d.address = theme.value(QStringLiteral("Adress"));
            d.contacts = ClinicContactBlock::build(theme);
            d.showLogo = isTicked(theme.value(QStringLiteral("Check1")));
        }
    }
    d.logo = readLogo(logoPath());
    return d;
}

bool ClinicDetails::isTicked(const QString &stored)
{
    const QString s = stored.trimmed().toLower();
    // For example, " -1 " and "TRUE" give true, while "yes" and "0" give false.
    return s == QLatin1String("true") || s == QLatin1String("1") || s == QLatin1String("-1");
}

QImage ClinicDetails::readLogo(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    return image;
}

QString ClinicDetails::logoPath()
{
    return DataFolder::path(QStringLiteral("PalloraLogo.jpg"));
}
