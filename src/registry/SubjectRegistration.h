#pragma once

#include <QString>

class RecordSet;

// Writes a new subject: the started new row of the subjects record set
// (IDE) and one Answer and one Answer2 row holding only the code, all three
// in one transaction on the database file.  Either all three rows are
// stored, or none is: then the subjects record set again holds a new,
// unsaved row with every value the user had entered, so nothing typed is
// lost and the save can be tried again.
namespace SubjectRegistration
{
bool write(RecordSet &subjects, RecordSet &answer2, RecordSet &answer, const QString &code, QString *error);
}
