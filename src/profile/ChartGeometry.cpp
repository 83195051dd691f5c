/*
 * Holds the caption and letter lists that label the chart rows. Each list is built once, on first
 * call, as a function-local static and returned by reference, so every caller shares the same
 * list.
 */
#include "profile/ChartGeometry.h"

namespace ChartGeometry
{

const QStringList &factorLetters()
{
    // Sixteen letters in factor row order; InterpretationGenerator maps Tafsir row id to entry id
    // - 1.
    static const QStringList l { "A", "B", "C", "E", "F", "G", "H", "I", "L", "M", "N", "O", "Q1", "Q2", "Q3", "Q4" };
    return l;
}

const QStringList &poleCaptions()
{
    // Sixteen captions, one per factor row, in the same order as factorLetters().
    static const QStringList l { QStringLiteral("مردم آميزي- مردم گريزي"), QStringLiteral("استدلال انتزاعي - عيني"),
        QStringLiteral("نيرومندي - ناپايداري هيجاني "), QStringLiteral("سلطه - اطاعت"),
        QStringLiteral("سر زندگي - دل مردگي"), QStringLiteral("خلق استوار - خلق وابسته"), QStringLiteral("جسور - ترسو"),
        QStringLiteral("حساسيت هيجاني - کله شق"), QStringLiteral("شکاک - زودباور"),
        QStringLiteral("خيال پرداز - اهل عمل"), QStringLiteral("ظرافت کاري - سادگي"),
        QStringLiteral("بي اعتمادي - اعتماد کامل"), QStringLiteral("محافظه کاري"),
        QStringLiteral("خودکفايي - متکي به ديگران"), QStringLiteral("مهار کردن اراده"),
        QStringLiteral("مضطرب - آرام") };
    return l;
}

const QStringList &secondOrderLow()
{
    // Five entries whose indexes match secondOrderHigh(), one per second-order row.
    static const QStringList l { QStringLiteral("درونگرا"), QStringLiteral("اضطراب پايين"), QStringLiteral("پذيرندگي"),
        QStringLiteral("وابسته"), QStringLiteral("کنترل پايين") };
    return l;
}

const QStringList &secondOrderHigh()
{
    static const QStringList l { QStringLiteral("برونگرا"), QStringLiteral("اضطراب بالا"), QStringLiteral("يکدندگي"),
        QStringLiteral("مستقل"), QStringLiteral("خويشتن دار") };
    return l;
}

} // namespace ChartGeometry
