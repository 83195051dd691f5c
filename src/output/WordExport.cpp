#include "output/WordExport.h"

#include "output/DocxWriter.h"
#include "store/DurableFile.h"
#include "store/ProcessInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace WordExport
{

namespace
{

DocxWriter document(const Content &c)
{
    DocxWriter doc;
    doc.setTitle(QStringLiteral("Pallora"));
    // As the document is built by hand in the word processor: an empty
    // paragraph, the picture, an empty paragraph, then the text.
    doc.addParagraph(QString());
    doc.addPicture(c.picture, c.pictureWidthTwips);
    doc.addParagraph(QString());
    if (!c.text.isEmpty())
        doc.addText(c.text);
    return doc;
}

} // namespace

QString text(const QString &summary, const QString &interpretation)
{
    return summary + QStringLiteral("\r\n\r\n") + interpretation;
}

bool writeTo(const QString &path, const Content &content, QString *error)
{
    DurableFile file(path);
    return file.open(error) && document(content).write(&file, error) && file.commit(error);
}

QString writeNew(const QString &folder, const Content &content, QString *error)
{
    if (!DurableFile::makeFolder(folder, error))
        return {};
    const QByteArray package = document(content).toByteArray(error);
    if (package.isEmpty())
        return {};
    // Written whole under a name of its own first, then given a name no file
    // has (never over one that appeared meanwhile).  What an export killed in
    // between left is removed first (earlier releases named it so).
    ProcessInfo::removeLeftovers(
        folder, QRegularExpression(QStringLiteral("^\\.%1-(\\d+)-[0-9a-f]{8}\\.part$").arg(BaseName)));
    const QDir dir(folder);
    for (int n = 1; n < 10000; ++n) {
        const QString name
            = n == 1 ? BaseName + QStringLiteral(".docx") : QStringLiteral("%1-%2.docx").arg(BaseName).arg(n);
        const QString path = dir.filePath(name);
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            continue;
        DurableFile file(path, DurableFile::Publish::OnlyIfFree);
        if (!file.open(error) || file.write(package) != package.size()) {
            if (file.isOpen())
                *error = file.errorString();
            return {};
        }
        if (file.commit(error))
            return path;
        if (!file.nameTaken())
            return {};
    }
    *error = QStringLiteral("no free name for the document in %1").arg(QDir::toNativeSeparators(folder));
    return {};
}

QString documentsFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return folder;
}

QString pictureFileName(const QString &code)
{
    QString name;
    for (const QChar c : code) {
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))
            name += c;
        else
            name += QLatin1Char('_');
    }
    name = name.left(64);
    bool meaningful = false;
    for (const QChar c : name)
        meaningful = meaningful || c.isLetterOrNumber();
    if (!meaningful)
        name = QStringLiteral("subject") + name;
    return name + QStringLiteral(".bmp");
}

bool savePicture(const QString &folder, const QString &code, const QImage &picture, QString *error)
{
    DurableFile file(QDir(folder).filePath(pictureFileName(code)));
    if (!file.open(error))
        return false;
    if (!picture.convertToFormat(QImage::Format_RGB888).save(&file, "BMP")) {
        *error = QStringLiteral("the picture could not be written");
        return false;
    }
    return file.commit(error);
}

} // namespace WordExport
