#pragma once
// The structure of a level 5 MAT-file, checked before libmatio sees any of it.
// Every tag, size and count is verified against the bytes that hold it, so a
// damaged or hostile file ends in an error instead of a crash or an allocation
// sized by garbage. Used by MatFile.cpp only.
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace matrix::detail {

// The file is not a sound level 5 MAT-file; the text says where it went wrong.
class MatFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MatScanVariable {
    std::string name;        // empty for the file's nameless (subsystem) data
    size_t offset = 0;       // of its tag in the file
    size_t size = 0;         // bytes in the file, tag included
    std::string unsupported; // the class that cannot be read ("sparse", ...); empty if readable
    std::string matrix;      // the uncompressed element, tag included, when asked for
};

struct MatScan {
    bool swapped = false;                   // written in the other byte order
    std::vector<MatScanVariable> variables; // in file order
    std::optional<size_t> subsystem;        // index of the element the header points to
};

inline constexpr size_t kMatHeaderSize = 128;
// All compressed variables of a file together unpack to at most this, so that
// several cannot add up to more than memory holds.
inline constexpr uint64_t kMaxUnpacked = uint64_t(1) << 30;

// Checks `bytes` as a whole level 5 MAT-file. `keep` says for which names the
// uncompressed element is wanted in `matrix`; compressed variables may unpack
// to `maxUnpacked` bytes together. Throws MatFormatError.
MatScan ScanMat5(std::string_view bytes, const std::function<bool(const std::string&)>& keep,
                 uint64_t maxUnpacked = kMaxUnpacked);

} // namespace matrix::detail
