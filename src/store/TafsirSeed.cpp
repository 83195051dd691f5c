#include "store/SeedData.h"

namespace SeedData {

Paragraphs tafsir(int id)
{
    // Filled with the real paragraphs below.
    return {QStringLiteral("نمره بالا در مقياس %1").arg(id), QStringLiteral("نمره پايين در مقياس %1").arg(id)};
}

} // namespace SeedData
