/*
 * Keeps one subject's saved interpretation in the Comment column of one record set: IDE when its
 * columns include Comment, otherwise TafSave. bind() picks that store and filters it on the code,
 * text() reads the current row, and save() filters again and writes, adding a TafSave row when
 * none exists. Each failure records a message for lastError().
 */
#include "profile/SavedInterpretation.h"

#include "store/RecordSet.h"

namespace
{
const QString Code = QStringLiteral("Code");
const QString Comment = QStringLiteral("Comment");
} // namespace

SavedInterpretation::SavedInterpretation(RecordSet *ide, RecordSet *tafSave)
    : m_ide(ide)
    , m_tafSave(tafSave)
{
}

bool SavedInterpretation::bind(const QString &code, bool create)
{
    m_code = code;
    m_error.clear();
    m_bound = false;
    // An unopened IDE set is refreshed first so that hasColumn can see its columns.
    if (m_ide && !m_ide->isOpen())
        m_ide->refresh();
    if (m_ide && m_ide->hasColumn(Comment)) {
        m_store = m_ide;
    } else {
        m_store = m_tafSave;
    }
    if (!m_store) {
        m_error = QStringLiteral("no store");
        return false;
    }
    if (!m_store->setFilter(Code, code)) {
        m_error = m_store->lastError();
        return false;
    }
    m_bound = true;
    // Rows are only created in TafSave, and only when the filter found none and the code is not
    // empty.
    if (create && m_store == m_tafSave && m_store->bof() && !code.isEmpty())
        return createRow();
    return true;
}

bool SavedInterpretation::hasRow() const
{
    return m_bound && m_store && m_store->hasCurrent();
}

QString SavedInterpretation::text() const
{
    return hasRow() ? m_store->value(Comment) : QString();
}

bool SavedInterpretation::createRow()
{
    m_store->addNew();
    m_store->setValue(Code, m_code);
    if (!m_store->update()) {
        m_error = m_store->lastError();
        // After a failed update the pending row is cancelled and the filter is applied again, so
        // the set points at the subject's stored row rather than a half-added one.
        m_store->cancelUpdate();
        m_store->setFilter(Code, m_code);
        return false;
    }
    // Read back the row as stored.
    m_store->refresh();
    return m_store->setFilter(Code, m_code);
}

bool SavedInterpretation::save(const QString &text)
{
    m_error.clear();
    if (!m_bound || !m_store || m_code.isEmpty()) {
        m_error = QStringLiteral("no subject");
        return false;
    }
    // Another window may have added or removed the row meanwhile.
    if (!m_store->setFilter(Code, m_code)) {
        m_error = m_store->lastError();
        return false;
    }
    // No row for the code: an IDE row is never added here, so the save fails unless the store is
    // TafSave.
    if (m_store->bof()) {
        if (m_store != m_tafSave) {
            m_error = QStringLiteral("no subject row");
            return false;
        }
        m_store->addNew();
        m_store->setValue(Code, m_code);
    }
    m_store->setValue(Comment, text);
    if (!m_store->update()) {
        m_error = m_store->lastError();
        m_store->cancelUpdate();
        m_store->setFilter(Code, m_code);
        return false;
    }
    return true;
}
