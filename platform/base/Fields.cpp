/*
 * Cuts text lines into fields by the rules a caller passes. One scanner finds, trims and hands out
 * the fields in order; splitting collects them all, while looking one up by number stops the scan
 * as soon as it can. Text and number lookups build on that, working on a copy in which decimal
 * commas may be replaced. The views handed out point into the caller's line and last only as long
 * as it does.
 */
#include "platform/base/Fields.h"

#include "platform/base/Exception.h"
#include "platform/base/Numbers.h"

#include <algorithm>

namespace base {

namespace {

bool IsSeparator(char c, FieldRules::Separators s) {
    switch (s) {
    case FieldRules::Separators::Blanks:
        return c == ' ';
    case FieldRules::Separators::Whitespace:
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    case FieldRules::Separators::BlanksAndTabs:
        break;
    }
    return c == ' ' || c == '\t';
}

bool IsTrimmed(char c, FieldRules::Trim t) {
    switch (t) {
    case FieldRules::Trim::BlanksAndTabs:
        return c == ' ' || c == '\t';
    case FieldRules::Trim::Controls:
        // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 letters, would be
        // negative and get trimmed as controls.
        return static_cast<unsigned char>(c) <= ' ';
    case FieldRules::Trim::Nothing:
        break;
    }
    return false;
}

// Calls take(field) for every field in turn while it returns true.
template <class Take> void ForEachField(std::string_view line, const FieldRules& rules, Take take) {
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSeparator(line[i], rules.separators))
            ++i;
        const size_t start = i;
        while (i < line.size() && !IsSeparator(line[i], rules.separators))
            ++i;
        std::string_view f = line.substr(start, i - start);
        while (!f.empty() && IsTrimmed(f.front(), rules.trim))
            f.remove_prefix(1);
        while (!f.empty() && IsTrimmed(f.back(), rules.trim))
            f.remove_suffix(1);
        // Tested after trimming, so a field trimmed to nothing takes no number: with Blanks and
        // BlanksAndTabs, "a", a lone tab and "b" parted by blanks give "b" as field 2.
        if (!f.empty() && !take(f))
            return;
    }
}

// Field k (from 1) as a view, with rules.beyond applied.
std::string_view FieldView(std::string_view line, int k, const FieldRules& rules) {
    std::string_view found;
    int n = 0;
    if (k >= 1)
        ForEachField(line, rules, [&](std::string_view f) {
            // Under LastField each field overwrites the one before, so a line that ends early
            // leaves its last: k = 5 on "a b c" gives "c".
            if (++n == k || rules.beyond == FieldRules::Beyond::LastField)
                found = f;
            return n < k;
        });
    // For k below 1 nothing was scanned, so the result is empty even under LastField.
    return n >= k || rules.beyond == FieldRules::Beyond::LastField ? found : std::string_view();
}

} // namespace

std::string_view BlankSeparatedField(std::string_view line, int k) {
    return FieldView(line, k, {});
}

std::vector<std::string_view> SplitFields(std::string_view line, const FieldRules& rules) {
    std::vector<std::string_view> fields;
    ForEachField(line, rules, [&](std::string_view f) {
        fields.push_back(f);
        return true;
    });
    return fields;
}

std::string Field(std::string_view line, int k, const FieldRules& rules) {
    std::string f(FieldView(line, k, rules));
    // Replaces every comma in the field, not just the first: "1,5" becomes "1.5", but "1,234,5"
    // becomes "1.234.5".
    if (rules.decimalComma)
        std::replace(f.begin(), f.end(), ',', '.');
    return f;
}

double RealField(std::string_view line, int k, const FieldRules& rules) {
    const std::string f = Field(line, k, rules);
    const std::optional<double> v = ParseDouble(f);
    // The message quotes the field after trimming and comma replacement, so it can differ from the
    // text in the line.
    if (!v)
        throw Exception("'" + f + "' is not a valid floating point value");
    return *v;
}

int IntegerField(std::string_view line, int k, const FieldRules& rules) {
    const std::string f = Field(line, k, rules);
    const std::optional<int> v = ParseInt(f);
    if (!v)
        throw Exception("'" + f + "' is not a valid integer value");
    return *v;
}

} // namespace base
