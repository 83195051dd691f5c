#include "registry/SubjectCodes.h"

#include "store/RecordSet.h"
#include "store/TextRules.h"

#include <cmath>

namespace SubjectCodes
{

namespace
{
QString nextOf(const QString &code)
{
    const double v = TextRules::leadingValue(code);
    const qint64 whole = std::isfinite(v) && std::fabs(v) < 9e15 ? qint64(std::floor(v)) : 0;
    return QString::number(whole + 1);
}
} // namespace

QString find(RecordSet &subjects, const QString &typed)
{
    subjects.setFilter(QStringLiteral("code"), typed);
    if (subjects.hasCurrent())
        return typed;
    const QString plain = TextRules::toAsciiDigits(typed.trimmed());
    if (plain.isEmpty() || plain == typed)
        return {};
    subjects.setFilter(QStringLiteral("code"), plain);
    return subjects.hasCurrent() ? plain : QString();
}

bool isTaken(RecordSet &subjects, const QString &code)
{
    subjects.setFilter(QStringLiteral("code"), code);
    return subjects.recordCount() > 0;
}

QString suggest(RecordSet &subjects)
{
    subjects.refresh();
    if (subjects.recordCount() == 0)
        return {};
    subjects.moveLast();
    QString code = nextOf(subjects.value(QStringLiteral("Code")));
    while (isTaken(subjects, code))
        code = nextOf(subjects.value(QStringLiteral("Code")));
    return code;
}

} // namespace SubjectCodes
