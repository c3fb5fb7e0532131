#include "platform/matrix/MatScan.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <zlib.h>

namespace matrix::detail {

namespace {

// Limits that no real file reaches but that keep a damaged one from sizing
// anything: a variable inflated beyond 2 GiB, nesting beyond 32 levels, more
// than 64 dimensions or 2^48 elements.
constexpr uint64_t kMaxInflated = uint64_t(1) << 31;
// Deflate cannot pack more than about 1032:1, so a compressed variable that
// claims more is lying about its size.
constexpr uint64_t kMaxInflateRatio = 1100;
constexpr int kMaxDepth = 32;
constexpr size_t kMaxDims = 64;
constexpr uint64_t kMaxElements = uint64_t(1) << 48;
// A char array without columns and a struct without fields store nothing per
// row or element, yet a reader makes a text of each row and walks each
// element: fixed caps rather than the bytes around them, so that a copy
// written in fewer bytes still reads back.
constexpr uint64_t kMaxEmptyTextRows = uint64_t(1) << 16;
constexpr uint64_t kMaxFieldlessElements = uint64_t(1) << 20;

size_t NumericSize(uint32_t type) {
    switch (type) {
    case miINT8:
    case miUINT8:
        return 1;
    case miINT16:
    case miUINT16:
        return 2;
    case miINT32:
    case miUINT32:
    case miSINGLE:
        return 4;
    case miDOUBLE:
    case miINT64:
    case miUINT64:
        return 8;
    default:
        return 0;
    }
}

size_t Pad8(size_t n) {
    return (n + 7) & ~size_t(7);
}

uint16_t Swap16(uint16_t v) {
    return __builtin_bswap16(v);
}
uint32_t Swap32(uint32_t v) {
    return __builtin_bswap32(v);
}
uint64_t Swap64(uint64_t v) {
    return __builtin_bswap64(v);
}

struct Tag {
    uint32_t type = 0;
    uint32_t size = 0;
    size_t dataAt = 0;  // first data byte
    size_t next = 0;    // first byte after the element and its padding
    bool small = false; // data inside the tag
};

// Bounds-checked reading of one buffer in the file's byte order.
class Walker {
public:
    Walker(std::string_view bytes, bool swapped) : bytes_(bytes), swapped_(swapped) {}

    uint32_t U32(size_t at) const {
        uint32_t v;
        std::memcpy(&v, bytes_.data() + at, 4);
        return swapped_ ? Swap32(v) : v;
    }
    int32_t I32(size_t at) const { return int32_t(U32(at)); }

    // The element whose tag starts at `at`; it must lie within [at, end).
    Tag ReadTag(size_t at, size_t end, const char* what) const {
        if (at > end || end - at < 8)
            throw MatFormatError(std::string("it ends inside the ") + what);
        Tag tag;
        const uint32_t word = U32(at);
        if (word >> 16) { // small element: up to 4 bytes inside the tag
            tag.type = word & 0xFFFF;
            tag.size = word >> 16;
            if (tag.size > 4)
                throw MatFormatError(std::string("the ") + what + " has a bad size");
            tag.dataAt = at + 4;
            tag.next = at + 8;
            tag.small = true;
            return tag;
        }
        tag.type = word;
        tag.size = U32(at + 4);
        tag.dataAt = at + 8;
        if (tag.size > end - tag.dataAt)
            throw MatFormatError(std::string("the ") + what + " is larger than the data around it");
        // The last element of an array may come without its padding.
        tag.next = std::min(tag.dataAt + Pad8(tag.size), end);
        return tag;
    }

    // Checks the contents of a matrix element held in [at, end). Returns why
    // its value cannot be read, empty when it can; throws when it is damaged.
    std::string CheckMatrix(size_t at, size_t end, int depth, std::string* name) const {
        if (at == end)
            return {}; // an empty element stands for [] inside cells and structs
        const Tag flags = ReadTag(at, end, "array flags");
        if (flags.type != miUINT32 || flags.size != 8)
            throw MatFormatError("an array has bad flags");
        const uint32_t flagWord = U32(flags.dataAt);
        const uint32_t cls = flagWord & 0xFF;
        const bool complex = flagWord & kComplexFlag;
        const bool logical = flagWord & kLogicalFlag;

        const Tag dims = ReadTag(flags.next, end, "dimensions");
        if (dims.type != miINT32 || dims.size < 8 || dims.size % 4 != 0 || dims.size / 4 > kMaxDims)
            throw MatFormatError("an array has bad dimensions");
        // `extent` leaves out zero dimensions, so that the other dimensions of
        // an empty array cannot overflow either.
        uint64_t numel = 1, extent = 1;
        for (size_t k = 0; k < dims.size / 4; ++k) {
            const int32_t d = I32(dims.dataAt + 4 * k);
            if (d < 0)
                throw MatFormatError("an array has a negative dimension");
            if (d != 0 && extent > kMaxElements / uint64_t(d))
                throw MatFormatError("an array has too many elements");
            numel *= uint64_t(d);
            extent *= d != 0 ? uint64_t(d) : 1;
        }
        const uint64_t rows = uint64_t(I32(dims.dataAt));

        const Tag nameTag = ReadTag(dims.next, end, "array name");
        if (nameTag.type != miINT8)
            throw MatFormatError("an array has a bad name");
        if (name) {
            std::string_view text = bytes_.substr(nameTag.dataAt, nameTag.size);
            *name = std::string(text.substr(0, text.find('\0')));
        }
        const size_t pos = nameTag.next;

        if (cls >= mxDOUBLE && cls <= mxUINT64)
            return CheckNumeric(pos, end, numel, complex);
        if (complex || logical)
            throw MatFormatError("a non-numeric array has numeric flags");
        switch (cls) {
        case mxCHAR:
            // Each row becomes a text of its own, even in an array without columns.
            if (rows > kMaxEmptyTextRows && rows > end - at)
                throw MatFormatError("a char array has " + std::to_string(rows) +
                                     " rows, more than the " + std::to_string(end - at) +
                                     " bytes that hold it");
            return CheckChar(pos, end, numel);
        case mxCELL:
            return CheckChildren(pos, end, numel, depth);
        case mxSTRUCT:
            return CheckStruct(at, pos, end, numel, depth);
        case mxSPARSE:
            return "sparse";
        case mxOBJECT:
            return "object";
        case mxFUNCTION:
            return "function handle";
        case mxOPAQUE:
            return "opaque object";
        default:
            return "unknown class " + std::to_string(cls);
        }
    }

private:
    std::string CheckNumeric(size_t pos, size_t end, uint64_t numel, bool complex) const {
        if (numel == 0 && pos == end)
            return {};
        for (int part = 0; part < (complex ? 2 : 1); ++part) {
            const Tag data = ReadTag(pos, end, "numeric data");
            const size_t size = NumericSize(data.type);
            if (size == 0 || data.size != numel * size)
                throw MatFormatError("numeric data does not match its array size");
            pos = data.next;
        }
        return {};
    }

    std::string CheckChar(size_t pos, size_t end, uint64_t numel) const {
        if (numel == 0 && pos == end)
            return {};
        const Tag data = ReadTag(pos, end, "character data");
        bool fits = false;
        switch (data.type) {
        case miUINT16:
        case miUTF16:
            fits = data.size == numel * 2;
            break;
        case miINT8:
        case miUINT8:
            fits = data.size == numel;
            break;
        case miUTF8: // 1 to 4 bytes a character
            fits = data.size >= numel && data.size <= numel * 4;
            break;
        default:
            return "text of data type " + std::to_string(data.type);
        }
        if (!fits)
            throw MatFormatError("character data does not match its array size");
        return {};
    }

    std::string CheckStruct(size_t at, size_t pos, size_t end, uint64_t numel, int depth) const {
        const Tag length = ReadTag(pos, end, "field name length");
        // Writers put the length inside its tag, and libmatio reads it only there.
        if (length.type != miINT32 || length.size != 4 || !length.small)
            throw MatFormatError("a struct has a bad field name length");
        const int32_t nameLength = I32(length.dataAt);
        const Tag names = ReadTag(length.next, end, "field names");
        if (nameLength <= 0 || names.type != miINT8 || names.size % uint32_t(nameLength) != 0)
            throw MatFormatError("a struct has bad field names");
        const uint64_t fields = names.size / uint32_t(nameLength);
        if (fields != 0 && numel > kMaxElements / fields)
            throw MatFormatError("a struct has too many elements");
        if (fields == 0 && numel > kMaxFieldlessElements)
            throw MatFormatError("a struct without fields has " + std::to_string(numel) +
                                 " elements, more than the " +
                                 std::to_string(kMaxFieldlessElements) + " that are read");
        return CheckChildren(names.next, end, numel * fields, depth);
    }

    // `count` matrix elements, one after the other.
    std::string CheckChildren(size_t pos, size_t end, uint64_t count, int depth) const {
        if (count > (end - pos) / 8) // every element needs at least its tag
            throw MatFormatError("an array holds fewer elements than its size says");
        if (count > 0 && depth + 1 > kMaxDepth)
            return "nesting deeper than " + std::to_string(kMaxDepth) + " levels";
        for (uint64_t i = 0; i < count; ++i) {
            const Tag child = ReadTag(pos, end, "array element");
            if (child.type != miMATRIX)
                throw MatFormatError("an array element is not an array");
            std::string why =
                CheckMatrix(child.dataAt, child.dataAt + child.size, depth + 1, nullptr);
            if (!why.empty())
                return why;
            pos = child.next;
        }
        return {};
    }

    std::string_view bytes_;
    bool swapped_;
};

// Inflates one compressed variable: a matrix element of at most kMaxInflateRatio
// times its packed size, which must fit in what is left of `maxUnpacked` after
// the `unpacked` bytes of the variables before it.
std::string Inflate(std::string_view packed, bool swapped, uint64_t maxUnpacked,
                    uint64_t unpacked) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        throw MatFormatError("its compressed data cannot be unpacked");
    struct End {
        z_stream* z;
        ~End() { inflateEnd(z); }
    } end{&z};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = uInt(packed.size());

    auto fill = [&](char* out, size_t n) {
        z.next_out = reinterpret_cast<Bytef*>(out);
        z.avail_out = uInt(n);
        while (z.avail_out > 0) {
            const int rc = inflate(&z, Z_NO_FLUSH);
            if (rc == Z_STREAM_END)
                break;
            if (rc != Z_OK)
                throw MatFormatError("its compressed data is damaged");
        }
        if (z.avail_out > 0)
            throw MatFormatError("its compressed data ends early");
    };

    char tag[8];
    fill(tag, sizeof tag);
    const Walker walker(std::string_view(tag, sizeof tag), swapped);
    const uint32_t type = walker.U32(0), size = walker.U32(4);
    if (type != miMATRIX || size % 8 != 0 || size > kMaxInflated)
        throw MatFormatError("a compressed variable is not an array");
    const uint64_t ratioBound = kMaxInflateRatio * packed.size();
    if (size > ratioBound)
        throw MatFormatError("a compressed variable of " + std::to_string(packed.size()) +
                             " bytes claims " + std::to_string(size) + " bytes, more than the " +
                             std::to_string(ratioBound) + " bytes it can unpack to");
    if (unpacked + 8 + size > maxUnpacked)
        throw MatFormatError("its compressed variables unpack to " +
                             std::to_string(unpacked + 8 + size) + " bytes, more than the " +
                             std::to_string(maxUnpacked) + " bytes a MAT-file may hold");
    // Grow with the data that really comes, not with the size the tag claims.
    std::string out(tag, sizeof tag);
    std::string chunk(std::min<size_t>(size, size_t(1) << 20), '\0');
    for (size_t left = size; left > 0;) {
        const size_t n = std::min(left, chunk.size());
        fill(chunk.data(), n);
        out.append(chunk.data(), n);
        left -= n;
    }
    return out;
}

} // namespace

MatScan ScanMat5(std::string_view bytes, const std::function<bool(const std::string&)>& keep,
                 uint64_t maxUnpacked) {
    if (bytes.size() < kMatHeaderSize)
        throw MatFormatError("it is too short for a MAT-file");
    MatScan scan;
    const bool fileLittle = bytes[126] == 'I' && bytes[127] == 'M';
    const bool fileBig = bytes[126] == 'M' && bytes[127] == 'I';
    if (!fileLittle && !fileBig)
        throw MatFormatError("it is not a level 5 MAT-file");
    scan.swapped = fileLittle != (std::endian::native == std::endian::little);
    uint16_t version;
    std::memcpy(&version, bytes.data() + 124, 2);
    if ((scan.swapped ? Swap16(version) : version) != 0x0100)
        throw MatFormatError("it is not a level 5 MAT-file");
    uint64_t subsystemOffset;
    std::memcpy(&subsystemOffset, bytes.data() + 116, 8);
    if (scan.swapped)
        subsystemOffset = Swap64(subsystemOffset);

    const Walker file(bytes, scan.swapped);
    uint64_t unpacked = 0;
    size_t pos = kMatHeaderSize;
    while (pos < bytes.size()) {
        if (bytes.size() - pos < 8)
            throw MatFormatError("it ends inside a variable");
        const uint32_t type = file.U32(pos), size = file.U32(pos + 4);
        if (size > bytes.size() - pos - 8)
            throw MatFormatError("it ends inside a variable");
        MatScanVariable var;
        var.offset = pos;
        var.size = 8 + size_t(size);
        if (type == miMATRIX) {
            if (size % 8 != 0)
                throw MatFormatError("a variable has a bad size");
            var.unsupported = file.CheckMatrix(pos + 8, pos + 8 + size, 0, &var.name);
            if (var.unsupported.empty() && keep(var.name))
                var.matrix.assign(bytes.substr(pos, var.size));
        } else if (type == miCOMPRESSED) {
            std::string inflated =
                Inflate(bytes.substr(pos + 8, size), scan.swapped, maxUnpacked, unpacked);
            unpacked += inflated.size();
            const Walker inner(inflated, scan.swapped);
            var.unsupported = inner.CheckMatrix(8, inflated.size(), 0, &var.name);
            if (var.unsupported.empty() && keep(var.name))
                var.matrix = std::move(inflated);
        } else {
            throw MatFormatError("it holds an element of unknown type " + std::to_string(type));
        }
        if (subsystemOffset == pos && var.name.empty())
            scan.subsystem = scan.variables.size();
        scan.variables.push_back(std::move(var));
        pos += 8 + size_t(size);
    }
    return scan;
}

} // namespace matrix::detail
