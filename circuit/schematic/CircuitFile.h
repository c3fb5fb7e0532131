#pragma once
// The circuit file ".ckt": the notes, each as "*" and its text with a line
// break, then the component lines separated by line breaks, none after the
// last. Numbers are written with ".".
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace schematic {

struct CircuitText {
    std::vector<std::string> notes;
    std::vector<std::string> lines;
    bool operator==(const CircuitText&) const = default;
};

// The file's bytes for a circuit.
std::string FormatCircuit(const CircuitText& circuit);

// What a line holds wrong for its letter (field count, a coordinate that is
// no whole number, a value that is no number, a data-file part without its
// closing quote), "" for a sound component line.
std::string LineFault(std::string_view line);

// Whether a generator line with times its panel refuses refuses the text
// too: so for a user's file; a circuit a dialog hands over opens, to be
// mended in the panel.
enum class GeneratorTimes { Refused, Kept };

struct CircuitRead {
    std::optional<CircuitText> circuit; // none when the text was refused
    std::string error;                  // names the file and the line
};
// The circuit a file's text holds: the leading "*" lines are the notes, every
// further line must be a sound component line (trimmed, upper-case type
// letter); blank lines may only end the file. Anything else is refused with
// the line and what is wrong: a circuit is read whole or not at all. `name`
// only serves the message.
CircuitRead ParseCircuit(std::string_view text, const std::string& name = "circuit",
                         GeneratorTimes times = GeneratorTimes::Refused);

// Writes the circuit atomically; an empty text on success, else the reason.
std::string SaveCircuit(const std::filesystem::path& file, const CircuitText& circuit);

enum class LoadFailure { None, Missing, Unreadable };
struct LoadResult {
    LoadFailure failure = LoadFailure::None;
    CircuitText circuit; // empty on failure
    std::string error;   // an unreadable file: where and why
    // The message number: 30 "The file couldn't be found", 35 "The file couldn't be read".
    int Message() const;
};
LoadResult LoadCircuit(const std::filesystem::path& file,
                       GeneratorTimes times = GeneratorTimes::Refused);

// Whether the circuit differs from the file's: the file is missing or
// unreadable, or its lines are not those the circuit would be saved as.
bool IsModified(const CircuitText& circuit, const std::filesystem::path& file);

} // namespace schematic
