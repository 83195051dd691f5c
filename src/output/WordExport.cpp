#include "output/WordExport.h"

#include "output/DocxWriter.h"
#include "store/ProcessInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    if (!document(content).write(&file, error)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

QString writeNew(const QString &folder, const Content &content, QString *error)
{
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot make the folder %1").arg(QDir::toNativeSeparators(folder));
        return {};
    }
    const QByteArray package = document(content).toByteArray(error);
    if (package.isEmpty())
        return {};
    // Written whole under a name of its own first, then given its name.  What
    // an export killed in between left is removed first.
    const QDir dir(folder);
    ProcessInfo::removeLeftovers(folder,
        QRegularExpression(QStringLiteral("^\\.%1-(\\d+)-[0-9a-f]{8}\\.part$").arg(BaseName)));
    QFile temp;
    for (int i = 0; !temp.isOpen(); ++i) {
        temp.setFileName(dir.filePath(QStringLiteral(".%1-%2-%3.part")
                                          .arg(BaseName)
                                          .arg(QCoreApplication::applicationPid())
                                          .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))));
        if (!temp.open(QIODevice::WriteOnly | QIODevice::NewOnly) && (i > 20 || temp.exists() == false)) {
            *error = temp.errorString();
            return {};
        }
    }
    const bool written = temp.write(package) == package.size() && temp.flush();
    if (!written) {
        *error = temp.errorString();
        temp.close();
        temp.remove();
        return {};
    }
    temp.close();
    for (int n = 1; n < 10000; ++n) {
        const QString name
            = n == 1 ? BaseName + QStringLiteral(".docx") : QStringLiteral("%1-%2.docx").arg(BaseName).arg(n);
        const QString path = dir.filePath(name);
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            continue;
        // The rename never replaces a file that appeared meanwhile.
        if (temp.rename(path))
            return path;
        if (!QFileInfo::exists(path))
            break;
    }
    *error = temp.errorString();
    temp.remove();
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
    QSaveFile file(QDir(folder).filePath(pictureFileName(code)));
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    if (!picture.convertToFormat(QImage::Format_RGB888).save(&file, "BMP")) {
        *error = QStringLiteral("the picture could not be written");
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace WordExport
