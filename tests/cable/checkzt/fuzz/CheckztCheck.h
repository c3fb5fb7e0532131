#pragma once
// What must hold for any file chosen as a shield's transfer impedance: the
// test answers one of its three results without throwing, and a refusal says why.
#include "cable/checkzt/checkzt.h"
#include "tests/support/FuzzScratch.h"

#include <string>
#include <string_view>

namespace checkztcheck {

inline std::string Check(std::string_view bytes) {
    const kabel::ZtFileCheck r = kabel::checkzt(fuzzscratch::File("zt.ztr", bytes));
    if (r.K < 0 || r.K > 2)
        return "a result outside 0..2";
    if ((r.K == 0) == r.reason.empty())
        return "a refusal without reason or a reason without refusal";
    return {};
}

} // namespace checkztcheck
