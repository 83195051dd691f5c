#pragma once

#include <QString>

// The two norm sets a raw score is converted against.
enum class NormSet { Iranian, Foreign };

// "هنجار ايراني" / "هنجار خارجي"
QString normSetCaption(NormSet set);
