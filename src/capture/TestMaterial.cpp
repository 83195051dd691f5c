/*
 * Holds the fixed Persian texts of the test session as functions that return string literals. The
 * three practice items are built once in a function-local static and returned by reference, so
 * every caller sees the same entries in the order A, B, C. That order is also the row index that
 * the instructions panel reports for each item.
 */
#include "capture/TestMaterial.h"

namespace TestMaterial
{

const QList<PracticeItem> &practiceItems()
{
    // The list is initialised on the first call, which the language makes thread-safe for a
    // function-local static. The reference stays valid for the rest of the program. Each entry
    // holds the column letter, the statement and exactly three choice captions, first to last.
    static const QList<PracticeItem> items = {
        { QStringLiteral("A"), QStringLiteral("الف) تماشاي مسابقات ورزشي را دوست دارم."),
            { QStringLiteral("الف : بله \" غالباً\""), QStringLiteral("ب : گاهي"),
                QStringLiteral("ج : نه \" هرگز\"") } },
        { QStringLiteral("B"), QStringLiteral("ب) ديگران فکر مي کنند من حوصله ام سر رفته يا بي تابم."),
            { QStringLiteral("الف : درست"), QStringLiteral("ب : نامطمئن"), QStringLiteral("ج : غلط") } },
        { QStringLiteral("C"), QStringLiteral("ج) دوستاني را ترجيح مي دهم که:"),
            { QStringLiteral("الف : آرام هستند"), QStringLiteral("ب : بين اين دو"),
                QStringLiteral("ج : معاشرتي و سرزنده هستند") } },
    };
    return items;
}

// The leading colon belongs to the text, as with the field captions, for display from right to
// left.
QString title()
{
    return QStringLiteral(": پرسشنامه شخصيتي 16 عاملي پالورا");
}

QString introduction()
{
    // The item count named here is plain text; nothing in this code checks it against the answer
    // sheet.
    return QStringLiteral(
        "اين آزمون 187 سؤال دارد که علايق و احساسات شما را نشان مي دهند. بيشتر سؤالها پاسخ درست يا غلط "
        "ندارند؛ فقط بگوييد چه چيزي درباره خود شما درست است.");
}

QString practiceHeading()
{
    return QStringLiteral("ابتدا به سه سؤال نمونه زير پاسخ دهيد و براي هر کدام يکي از سه گزينه را انتخاب کنيد:");
}

QString instructionsLead()
{
    return QStringLiteral("وقتي آزماينده گفت از سؤال 1 شروع کنيد، چهار نکته را به خاطر بسپاريد:");
}

// A new list is built on each call. The texts carry their own numbers 1 to 4, so their order here
// must stay the order in which they are shown.
QStringList fourPoints()
{
    return {
        QStringLiteral("1. فقط پاسخي را انتخاب کنيد که درباره شما درست است و آنچه را واقعاً فکر مي کنيد بگوييد."),
        QStringLiteral("2. وقت خود را صرف فکر کردن زياد درباره يک سؤال نکنيد؛ اولين پاسخ طبيعي را بدهيد. سؤالها "
                       "کوتاه تر از آن هستند که همه اطلاعاتي را که مي خواهيد در اختيارتان بگذارند."),
        QStringLiteral("3. به همه سؤالها به ترتيب پاسخ دهيد و هيچ سؤالي را جا نيندازيد."),
        QStringLiteral("4. بيشتر گزينه «الف» يا «ج» را انتخاب کنيد و فقط وقتي «ب» را برگزينيد که هيچ يک از آن دو "
                       "مناسب نباشد."),
    };
}

} // namespace TestMaterial
