#pragma once

#include <QString>
#include <functional>

class QWidget;

// Where a report (PDF) or a document (Word) is saved: the file dialog opens,
// the first time after the program starts, in the user's documents folder,
// and then where the last file was saved; it proposes a name carrying the
// subject's code.  A name given without the suffix gets it, and a file that
// name would replace is asked about.
namespace SaveDialog
{

// fileName: the proposed name, with its suffix (".pdf", ".docx").  Returns
// the path to write, or empty when the user cancelled.
QString ask(QWidget *parent, const QString &title, const QString &fileName, const QString &filter);

// The folder the next dialog opens in.
QString startFolder();

// Answers the dialog instead of the user (tests); an empty chooser brings
// the dialog back.  It gets the proposed path (start folder and name).
using Chooser = std::function<QString(QWidget *parent, const QString &proposed)>;
void setChooser(Chooser chooser);
// Forgets the last folder, as after a start of the program (tests).
void forgetLastFolder();

} // namespace SaveDialog
