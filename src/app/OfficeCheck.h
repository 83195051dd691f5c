#pragma once

#include <QStringList>

// Is there an application on this system that opens word-processor
// documents (.docx)?  The program writes and reads its office files itself;
// the user needs such an application only to open what it exports.
namespace OfficeCheck
{

inline const QString DocxMimeType
    = QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document");

// The system's answer: the default handler known to xdg-mime, else any
// desktop entry in the system's application folders that declares the type.
bool docxHandlerPresent();

// Desktop entries (*.desktop, also in sub-folders) in the given folders
// whose MimeType line lists the .docx type.
bool docxHandlerIn(const QStringList &applicationFolders);

} // namespace OfficeCheck
