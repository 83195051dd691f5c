/*
 * Keeps two values for the life of the program: the folder of the last save and an optional
 * chooser that answers in place of the file dialog. ask builds the proposed path from startFolder
 * and the given name, and gets a path from the chooser or the dialog. It appends the proposed
 * name's suffix when the chosen path lacks it, asks before replacing a file under that longer
 * name, and then records the chosen folder for the next call.
 */
#include "output/SaveDialog.h"

#include "app/Prompts.h"
#include "output/WordExport.h"
#include "store/DataFolder.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace SaveDialog
{

namespace
{

SaveDialog::Chooser &chooser()
{
    static SaveDialog::Chooser c;
    return c;
}

QString &lastFolder()
{
    static QString folder;
    return folder;
}

} // namespace

QString startFolder()
{
    return lastFolder().isEmpty() ? WordExport::documentsFolder() : lastFolder();
}

void setChooser(Chooser c)
{
    chooser() = std::move(c);
}

void forgetLastFolder()
{
    lastFolder().clear();
}

QString ask(QWidget *parent, const QString &title, const QString &fileName, const QString &filter)
{
    const QString proposed = QDir(startFolder()).filePath(fileName);
    QString path
        = chooser() ? chooser()(parent, proposed) : QFileDialog::getSaveFileName(parent, title, proposed, filter);
    if (path.isEmpty())
        return {};
    // The file dialog asked about replacing the name it was given, not about
    // the one the suffix makes.
    const QString suffix = QFileInfo(fileName).suffix();
    // The suffix comparison ignores case. Example: with "sheet.pdf" proposed, a typed "b" becomes
    // ".../b.pdf", while "b.PDF" is kept as it is.
    if (!suffix.isEmpty() && QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) != 0) {
        path += QLatin1Char('.') + suffix;
        if (QFileInfo::exists(path)
            && Prompts::message(parent, QMessageBox::Question, title,
                   QStringLiteral("فايل %1 وجود دارد. آيا ميخواهيد آن را جايگزين کنيد؟")
                       .arg(DataFolder::displayPath(path)),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                != QMessageBox::Yes)
            return {};
    }
    lastFolder() = QFileInfo(path).absolutePath();
    return path;
}

} // namespace SaveDialog
