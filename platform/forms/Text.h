#pragma once
// A text argument of the dialog calls: takes a QString, a UTF-8 std::string
// (what base::Msg gives) or a literal alike, so callers need no conversions.
#include <QString>
#include <string>
#include <string_view>

namespace forms {

class Text {
public:
    Text() = default;
    Text(const QString& s) : q_(s) {}
    Text(const char* s) : q_(QString::fromUtf8(s)) {}
    Text(std::string_view s) : q_(QString::fromUtf8(s.data(), qsizetype(s.size()))) {}
    Text(const std::string& s) : q_(QString::fromStdString(s)) {}

    const QString& q() const { return q_; }
    operator const QString&() const { return q_; }

private:
    QString q_;
};

} // namespace forms
