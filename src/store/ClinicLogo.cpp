/*
 * Reads, imports and stores the logo picture. load checks a user-chosen file and shrinks it to
 * MaxSide. encode flattens a picture into BMP bytes, and save writes those bytes under FileName in
 * the data folder through DurableFile. read decodes whatever is stored there by its content.
 */
#include "store/ClinicLogo.h"

#include "store/DurableFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace
{
QString tr(const char *text)
{
    return QCoreApplication::translate("ClinicLogo", text);
}

void tell(QString *error, const QString &text)
{
    if (error)
        *error = text;
}
} // namespace

namespace ClinicLogo
{

QImage read(const QString &dataFolder)
{
    QImageReader reader(QDir(dataFolder).filePath(FileName));
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

QImage load(const QString &pictureFile, QString *error)
{
    QImageReader reader(pictureFile);
    reader.setDecideFormatFromContent(true);
    if (!QFileInfo(pictureFile).isFile() || !reader.canRead()) {
        tell(error, tr("فايل انتخاب شده تصوير نيست يا قالب آن شناخته نمي شود"));
        return {};
    }
    // Large pictures are decoded straight to the stored size where the
    // format allows it (JPEG, SVG); the reader's allocation limit refuses
    // the rest before they can exhaust memory.
    const QSize size = reader.size();
    // Example: a 4000x3000 picture is decoded as 2000x1500; expandedTo keeps a very thin picture
    // from scaling to zero width or height.
    if (size.isValid() && (size.width() > MaxSide || size.height() > MaxSide))
        reader.setScaledSize(size.scaled(MaxSide, MaxSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (image.isNull()) {
        // An unknown header size, a header larger than MaxSide squared pixels, or neither of these
        // decides which message the user sees.
        if (!size.isValid())
            tell(error, tr("تصوير انتخاب شده خوانده نشد (فايل خراب است يا تصوير بسيار بزرگ است)"));
        else if (qint64(size.width()) * size.height() > qint64(MaxSide) * MaxSide)
            tell(error, tr("تصوير انتخاب شده بسيار بزرگ است؛ لطفا تصوير کوچکتري انتخاب کنيد"));
        else
            tell(error, tr("تصوير انتخاب شده خوانده نشد (فايل ناقص يا خراب است)"));
        return {};
    }
    // Formats that ignore setScaledSize still arrive at full size and are shrunk here.
    if (image.width() > MaxSide || image.height() > MaxSide)
        image = image.scaled(MaxSide, MaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QByteArray encode(const QImage &picture)
{
    // RGB32 has no alpha, so painting onto a white fill turns transparent parts white.
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        // Scoped so the painter finishes before flat is saved.
        QPainter p(&flat);
        p.drawImage(0, 0, picture);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return flat.save(&buffer, "BMP") ? bytes : QByteArray();
}

bool save(const QString &dataFolder, const QImage &picture, QString *error)
{
    if (picture.isNull()) {
        tell(error, tr("تصويري براي ذخيره نيست"));
        return false;
    }
    const QByteArray bytes = encode(picture);
    if (bytes.isEmpty()) {
        tell(error, tr("تصوير به قالب bitmap تبديل نشد"));
        return false;
    }
    QString why;
    // The reason DurableFile gives is appended to the user's message.
    if (!DurableFile::save(QDir(dataFolder).filePath(FileName), bytes, &why)) {
        tell(error, tr("فايل آرم نوشته نشد: %1").arg(why));
        return false;
    }
    return true;
}

} // namespace ClinicLogo
