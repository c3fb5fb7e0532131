#pragma once
// The per-user settings store of both programs: sections of named string
// values, one INI file per program in the user's config folder
// (<config>/YRLA/YRLA.ini, <config>/Quillex/Quillex.ini; the folder follows
// sys::WorkingFolders). Values are kept as text so the file stays readable:
// integers in decimal, booleans "0"/"1", floats as the shortest text with ".".
//
// Reading follows the old registry wrapper: a missing section or value gives
// the caller's default, a number that does not parse gives the default, and a
// boolean is true for any integer other than 0. Section names may be nested
// with "\" ("Settings\Colours"). Names are stored as given and looked up
// without regard to case, as the registry did, so "LastProject" and
// "Lastproject" are the same section. Value names hold no "\" or "/".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sys {

// The two programs' stores.
inline constexpr std::string_view kMainProgramKey = "YRLA";
inline constexpr std::string_view kSolverKey = "Quillex";

class RegistryKey;

class Registry {
public:
    // Opens the store of `program` (its file need not exist yet). A file that
    // cannot be parsed is copied to "<file>.damaged" before anything can
    // overwrite it; Damaged() then tells. A store whose file is there but
    // cannot be read, whose working copy cannot be made (a full temporary
    // folder) or whose damaged file cannot be copied is not opened: it reads
    // its defaults (or what could be parsed) and never writes the file;
    // OpenFailure() says why. Every later store of that file in the process
    // is then not opened either: the program runs on its defaults until it
    // ends, and saving them would replace the user's settings.
    explicit Registry(std::string_view program = kMainProgramKey);
    ~Registry(); // writes pending changes; call Sync() first to learn of a failure
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // A view bound to one section; the section is created on first write.
    RegistryKey OpenKey(std::string_view section);

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view name) const;

    std::string ReadString(std::string_view section, std::string_view name,
                           std::string_view def = {}) const;
    int ReadInteger(std::string_view section, std::string_view name, int def) const;
    bool ReadBool(std::string_view section, std::string_view name, bool def) const;
    // Accepts "." or "," as the decimal mark.
    double ReadFloat(std::string_view section, std::string_view name, double def) const;

    void WriteString(std::string_view section, std::string_view name, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view name, int value);
    void WriteBool(std::string_view section, std::string_view name, bool value);
    void WriteFloat(std::string_view section, std::string_view name, double value);

    // Removes one value; the section's other values and sub-sections stay.
    void DeleteValue(std::string_view section, std::string_view name);
    // Removes a section with all its values and sub-sections. An empty
    // section name is refused (it would clear the whole store).
    void EraseSection(std::string_view section);

    // The value names of a section (not of its sub-sections), as stored.
    std::vector<std::string> ValueNames(std::string_view section) const;
    // The names of the sub-sections of a section ("" for the top level).
    std::vector<std::string> SectionNames(std::string_view section = {}) const;

    // Writes pending changes to disk. Returns an empty text on success,
    // otherwise the reason: "The settings file ... could not be written" and
    // why (for a store that was not opened, why it was not).
    std::string Sync();

    // The INI file behind the store.
    std::string FilePath() const;
    // True when the file could not be parsed when the store was opened and a
    // copy of it was kept.
    bool Damaged() const;
    // Why the store was not opened (message 972, the file and the reason);
    // empty when it was.
    std::string OpenFailure() const;
    // The OpenFailure() of the first store of this process that was not
    // opened, once; empty ever after, and while every store opened. The
    // program says once that it runs on its defaults.
    static std::string UntoldOpenFailure();
    // The kept copy ("<file>.damaged") of the first damaged settings file of
    // this process, once; empty ever after and while none was damaged.
    static std::string UntoldDamagedCopy();
    // What a program says once, at start, of its settings: the untold
    // OpenFailure(), and of a damaged file the message 987 naming its kept
    // copy. Both programs show them (or print them, without a window).
    static std::vector<std::string> UntoldStartNotices();
    // Test hook: forgets the stores this process could not open and the
    // notices, told or not, as a new start of the program would.
    static void ForgetOpenFailures();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// One section of a store; valid while the store lives.
class RegistryKey {
public:
    RegistryKey(Registry& store, std::string_view section) : store_(&store), section_(section) {}

    const std::string& Section() const { return section_; }
    bool Exists() const { return store_->SectionExists(section_); }
    bool ValueExists(std::string_view name) const { return store_->ValueExists(section_, name); }

    std::string ReadString(std::string_view name, std::string_view def = {}) const {
        return store_->ReadString(section_, name, def);
    }
    int ReadInteger(std::string_view name, int def) const {
        return store_->ReadInteger(section_, name, def);
    }
    bool ReadBool(std::string_view name, bool def) const {
        return store_->ReadBool(section_, name, def);
    }
    double ReadFloat(std::string_view name, double def) const {
        return store_->ReadFloat(section_, name, def);
    }

    void WriteString(std::string_view name, std::string_view value) {
        store_->WriteString(section_, name, value);
    }
    void WriteInteger(std::string_view name, int value) {
        store_->WriteInteger(section_, name, value);
    }
    void WriteBool(std::string_view name, bool value) { store_->WriteBool(section_, name, value); }
    void WriteFloat(std::string_view name, double value) {
        store_->WriteFloat(section_, name, value);
    }

    void DeleteValue(std::string_view name) { store_->DeleteValue(section_, name); }
    std::vector<std::string> ValueNames() const { return store_->ValueNames(section_); }

private:
    Registry* store_;
    std::string section_;
};

} // namespace sys
