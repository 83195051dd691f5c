#pragma once

#include <QString>

class RecordSet;

// A subject's saved interpretation: the Comment column of its IDE row when
// that table has one, otherwise of its TafSave row.
class SavedInterpretation
{
public:
    SavedInterpretation(RecordSet *ide, RecordSet *tafSave);

    // Selects the subject's row.  With createRow, a missing TafSave row is
    // added at once (holding only the code).
    bool bind(const QString &code, bool createRow);
    QString code() const { return m_code; }
    bool isBound() const { return m_bound; }
    bool hasRow() const;

    // The stored text of the bound row (empty when there is none).
    QString text() const;

    // Stores text as the subject's saved interpretation, adding the TafSave
    // row when it is missing.  False (see lastError) when nothing was stored;
    // the stored text is then unchanged.
    bool save(const QString &text);
    QString lastError() const { return m_error; }

    RecordSet *store() const { return m_store; }

private:
    bool createRow();

    RecordSet *m_ide;
    RecordSet *m_tafSave;
    RecordSet *m_store = nullptr;
    QString m_code;
    bool m_bound = false;
    QString m_error;
};
