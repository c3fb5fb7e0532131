#pragma once
// The structure of a level 5 MAT-file, checked before libmatio sees any of it.
// Every tag, size and count is verified against the bytes that hold it, so a
// damaged or hostile file ends in an error instead of a crash or an allocation
// sized by garbage. Also the format's data types and array classes, which the
// writer uses too. Used by MatFile.cpp only.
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

// Data types and array classes of the level 5 format.
enum : uint32_t {
    miINT8 = 1,
    miUINT8 = 2,
    miINT16 = 3,
    miUINT16 = 4,
    miINT32 = 5,
    miUINT32 = 6,
    miSINGLE = 7,
    miDOUBLE = 9,
    miINT64 = 12,
    miUINT64 = 13,
    miMATRIX = 14,
    miCOMPRESSED = 15,
    miUTF8 = 16,
    miUTF16 = 17,
};

enum : uint32_t {
    mxCELL = 1,
    mxSTRUCT = 2,
    mxOBJECT = 3,
    mxCHAR = 4,
    mxSPARSE = 5,
    mxDOUBLE = 6,
    mxUINT8 = 9,
    mxUINT64 = 15,
    mxFUNCTION = 16,
    mxOPAQUE = 17,
};

inline constexpr uint32_t kComplexFlag = 0x800;
inline constexpr uint32_t kLogicalFlag = 0x200;

// All compressed variables of a file together unpack to at most this, so that
// several cannot add up to more than memory holds.
inline constexpr uint64_t kMaxUnpacked = uint64_t(1) << 30;

// Checks `bytes` as a whole level 5 MAT-file. `keep` says for which names the
// uncompressed element is wanted in `matrix`; compressed variables may unpack
// to `maxUnpacked` bytes together. Throws MatFormatError.
MatScan ScanMat5(std::string_view bytes, const std::function<bool(const std::string&)>& keep,
                 uint64_t maxUnpacked = kMaxUnpacked);

} // namespace matrix::detail
