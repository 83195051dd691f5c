#pragma once

#include "profile/TafsirSource.h"

class RecordSet;

// Tafsir paragraphs read through a chart window's record set on the table.
class RecordSetTafsirSource : public TafsirSource
{
public:
    explicit RecordSetTafsirSource(RecordSet *tafsir);

    void reread() override;
    bool paragraphs(int id, QString *up, QString *down) override;

private:
    RecordSet *m_rs;
};
