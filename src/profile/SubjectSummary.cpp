/*
 * Builds the caption/value texts that describe a subject from a positional field list;
 * QStringList::value makes any missing field read as empty.
 */
#include "profile/SubjectSummary.h"

namespace SubjectSummary
{

namespace
{

// Pairs each caption with the value at the same index and joins the pairs with four spaces; with
// three captions and two values, the third pair is its caption and a space with nothing after.
QString join(const QStringList &captions, const QStringList &values)
{
    QStringList pairs;
    for (int i = 0; i < captions.size(); ++i)
        pairs << captions[i] + QLatin1Char(' ') + values.value(i);
    return pairs.join(QStringLiteral("    "));
}

} // namespace

QString profileLine(const QStringList &f)
{
    static const QStringList captions { QStringLiteral("کدآزمودني:"), QStringLiteral("نام:"),
        QStringLiteral(" نام خانوادگي:"), QStringLiteral("جنس:"), QStringLiteral("سن:"), QStringLiteral("گروه:"),
        QStringLiteral("وضعيت تاهل:"), QStringLiteral("ميزان تحصيلات:") };
    // The group (field 9) comes sixth, right after age, and fields 7 and 8 are skipped, so the
    // values come from indices 0–4, 9, 5, 6.
    return join(
        captions, { f.value(0), f.value(1), f.value(2), f.value(3), f.value(4), f.value(9), f.value(5), f.value(6) });
}

QString pairedLine(const QStringList &f)
{
    static const QStringList captions { QStringLiteral("کد:"), QStringLiteral("نام:"), QStringLiteral("نام خانوادگي:"),
        QStringLiteral("جنس:"), QStringLiteral("سن:"), QStringLiteral("وضعيت تاهل:"),
        QStringLiteral("ميزان تحصيلات:") };
    // mid(0, 7) takes at most seven fields; a shorter list leaves its last captions without
    // values.
    return join(captions, f.mid(0, 7));
}

QString pairedText(const QString &line1, const QString &line2)
{
    // The two subject lines are separated by "\r\n", and each is prefixed with its subject caption
    // and ": ".
    return QStringLiteral("آزمودني1") + QStringLiteral(": ") + line1 + QStringLiteral("\r\n")
        + QStringLiteral("آزمودني2") + QStringLiteral(": ") + line2;
}

QList<QStringList> headerRows(const QStringList &f)
{
    // Unlike profileLine, the first row ends with the group, and the second row also carries date
    // and time (fields 7 and 8).
    return { { QStringLiteral("کدآزمودني:"), f.value(0), QStringLiteral("نام:"), f.value(1),
                 QStringLiteral(" نام خانوادگي:"), f.value(2), QStringLiteral("جنس:"), f.value(3),
                 QStringLiteral("سن:"), f.value(4), QStringLiteral("گروه:"), f.value(9) },
        { QStringLiteral("وضعيت تاهل:"), f.value(5), QStringLiteral("ميزان تحصيلات:"), f.value(6),
            QStringLiteral("تاريخ:"), f.value(7), QStringLiteral("ساعت:"), f.value(8) } };
}

} // namespace SubjectSummary
