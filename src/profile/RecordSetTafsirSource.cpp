/*
 * Reads a scale's up and Down paragraphs from the Tafsir record set, filtered by scale id; a null
 * record set yields nothing.
 */
#include "profile/RecordSetTafsirSource.h"

#include "store/RecordSet.h"

RecordSetTafsirSource::RecordSetTafsirSource(RecordSet *tafsir)
    : m_rs(tafsir)
{
}

void RecordSetTafsirSource::reread()
{
    if (m_rs)
        m_rs->refresh();
}

bool RecordSetTafsirSource::paragraphs(int id, QString *up, QString *down)
{
    // Both outputs are cleared first, so every false return leaves them empty.
    up->clear();
    down->clear();
    if (!m_rs || !m_rs->setFilter(QStringLiteral("id"), QString::number(id)) || m_rs->bof())
        return false;
    *up = m_rs->value(QStringLiteral("up"));
    *down = m_rs->value(QStringLiteral("Down"));
    return true;
}
