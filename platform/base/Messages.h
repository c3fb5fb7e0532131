#pragma once
// The program's message table: texts by number, English at n and Swedish at
// n + 1000. Texts are UTF-8.
#include <cstddef>
#include <string>

namespace base {

// Chooses the interface language; false (English) unless the main window sets it.
extern bool SwedishUI;

// Text number n exactly as the table holds it; empty when the table has none.
std::string LoadStr(int n);

// Text n in the interface language: n + 1000 when SwedishUI is set and the
// table holds a Swedish text there, otherwise n.
std::string Msg(int n);

// True when the table holds a text of number n.
bool HasMessage(int n);

// `text` naming the file and, from 1, the line in it where reading stopped:
// "<text>: <path>, line <n>" (", rad <n>" in Swedish).
std::string NamingFileAndLine(const std::string& text, const std::string& path,
                              std::size_t line = 0);
// Message 36 "Error in reading file" so: what a reader says of a damaged or
// cut file.
std::string ReadErrorText(const std::string& path, std::size_t line = 0);
// The same followed by what is wrong with that line (": <why>"), when known.
std::string ReadErrorText(const std::string& path, std::size_t line, const std::string& why);

// "Not available yet" in the interface language: the hint of a command whose
// work comes later, for the forms and the Qt-free code behind them alike.
std::string NotAvailableText();

} // namespace base
