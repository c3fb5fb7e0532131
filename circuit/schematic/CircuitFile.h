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

// The circuit a file's text holds: the leading "*" lines are the notes, every
// further line must be a component line (trimmed, upper-case type letter);
// blank lines may only end the file. nullopt for anything else: a circuit is
// read whole or not at all.
std::optional<CircuitText> ParseCircuit(std::string_view text);

// Writes the circuit atomically; an empty text on success, else the reason.
std::string SaveCircuit(const std::filesystem::path& file, const CircuitText& circuit);

enum class LoadFailure { None, Missing, Unreadable };
struct LoadResult {
    LoadFailure failure = LoadFailure::None;
    CircuitText circuit; // empty on failure
    // The message number: 30 "The file couldn't be found", 35 "The file couldn't be read".
    int Message() const;
};
LoadResult LoadCircuit(const std::filesystem::path& file);

// Whether the circuit differs from the file's: the file is missing or
// unreadable, or its lines are not those the circuit would be saved as.
bool IsModified(const CircuitText& circuit, const std::filesystem::path& file);

} // namespace schematic
