/*
 * Collects the forms that each library registers into one shared table, keeping the first entry
 * for a name, and hands out a copy sorted by `Order`.
 */
#include "platform/forms/StartUpForms.h"

#include <algorithm>
#include <string>

namespace {

std::vector<StartUpForm>& Table() {
    // Built on first use, so forms can be added even while other files' static objects are being
    // initialised.
    static std::vector<StartUpForm> table;
    return table;
}

} // namespace

void AddStartUpForms(const std::vector<StartUpForm>& forms) {
    for (const StartUpForm& f : forms) {
        auto& table = Table();
        const bool known = std::any_of(table.begin(), table.end(), [&](const StartUpForm& t) {
            return std::string(t.Name) == f.Name;
        });
        if (!known)
            table.push_back(f);
    }
}

std::vector<StartUpForm> StartUpForms() {
    std::vector<StartUpForm> table = Table();
    std::stable_sort(table.begin(), table.end(),
                     [](const StartUpForm& a, const StartUpForm& b) { return a.Order < b.Order; });
    return table;
}
