#pragma once
// The one reader of fields in the program's text lines. Each file format names
// its own rules here instead of cutting lines by hand.
#include <string>
#include <string_view>
#include <vector>

namespace base {

struct FieldRules {
    // What ends a field. A run of separators counts as one; separators at the
    // ends of the line give no empty field.
    enum class Separators {
        BlanksAndTabs, // " " and "\t"
        Blanks,        // " " only: a tab belongs to the field
        Whitespace,    // " ", "\t", "\n", "\v", "\f" and "\r"
    };
    // What each field loses at its ends; a field that loses everything is no field.
    enum class Trim {
        Nothing,
        BlanksAndTabs,
        Controls, // every character up to " "
    };
    // What a field number beyond the last field gives.
    enum class Beyond {
        Empty,
        LastField,
    };

    Separators separators = Separators::BlanksAndTabs;
    Trim trim = Trim::Nothing;
    Beyond beyond = Beyond::Empty;
    // "," is a decimal mark: Field gives it back as ".".
    bool decimalComma = false;
};

// The k-th field (from 1) of a line whose fields are separated by blanks and
// tabs; empty when there is none.
std::string_view BlankSeparatedField(std::string_view line, int k);

// Every field of the line, as views into it (decimalComma does not apply).
std::vector<std::string_view> SplitFields(std::string_view line, const FieldRules& rules = {});

// Field k (from 1); empty for k < 1 and, unless rules.beyond says otherwise,
// beyond the last field.
std::string Field(std::string_view line, int k, const FieldRules& rules = {});

// Field k as a number ("." as the decimal mark, see ParseDouble / ParseInt).
// Throws base::Exception "'<field>' is not a valid floating point value" (or
// "... integer value") when it is none.
double RealField(std::string_view line, int k, const FieldRules& rules = {});
int IntegerField(std::string_view line, int k, const FieldRules& rules = {});

} // namespace base
