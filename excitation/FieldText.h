#pragma once
// Numbers as the excitation forms show them in their fields: general format
// with a given number of significant digits, "." whatever the locale.
#include "platform/base/Numbers.h"

#include <QString>

namespace excitation {

inline QString General(double v, int digits) {
    return QString::fromStdString(base::FormatG(v, digits));
}

} // namespace excitation
