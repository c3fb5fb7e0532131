/*
 * Loads and saves level 5 MAT-files as MatVariables. Loading scans the raw bytes, puts the wanted
 * variables into an in-memory file and lets libmatio decode that, after which Reader turns each
 * result into a MatValue. Saving checks names and sizes first, then Encoder writes the elements
 * through MatOutput into a temporary file, which Commit puts in place of the target. An update
 * also maps the old file and copies the variables it keeps as raw bytes. Problems detected on the
 * way are thrown as ModuleError.
 */
#include "platform/matrix/MatFile.h"

#include "platform/base/Files.h"
#include "platform/matrix/MatScan.h"
#include "platform/matrix/Module.h"

#include <matio.h>

#include <algorithm>
#include <cerrno>
#include <complex>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <functional>
#include <memory>
#include <optional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace matrix {

namespace {

using detail::MatScan;
using Index = MatValue::Index;

// Variables of more than this many bytes do not fit the 32-bit sizes of the format.
constexpr double kMaxVariableBytes = 4.0e9;

// An anonymous file in memory that libmatio reads or writes through its path,
// so that it never sees a file we have not checked and never leaves one behind.
class MemoryFile {
public:
    // The memfd name is only a label and need not be unique; the file disappears once the last
    // descriptor to it is closed.
    MemoryFile() : fd_(::memfd_create("yrla-mat", MFD_CLOEXEC)) {
        if (fd_ < 0)
            throw ModuleError(std::string("Unable to create a MAT-file in memory: ") +
                              std::strerror(errno));
    }
    ~MemoryFile() { ::close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Opening this path gives a new file position, so libmatio starts at byte 0 although Append
    // has left `fd_` at the end. The path works only in this process and only while the object
    // lives.
    std::string Path() const { return "/proc/self/fd/" + std::to_string(fd_); }

    void Append(std::string_view data) {
        // write may accept fewer bytes than it was given, so the loop drops what went out and
        // offers the rest again.
        while (!data.empty()) {
            const ssize_t n = ::write(fd_, data.data(), data.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw ModuleError(std::string("Unable to write a MAT-file in memory: ") +
                                  std::strerror(errno));
            data.remove_prefix(size_t(n));
        }
    }

    std::string ReadAll() const {
        struct stat st {};
        if (::fstat(fd_, &st) != 0)
            throw ModuleError(std::string("Unable to read a MAT-file in memory: ") +
                              std::strerror(errno));
        std::string data(size_t(st.st_size), '\0');
        // pread takes an explicit offset, so reading starts at 0 wherever the writes left the file
        // position.
        size_t done = 0;
        while (done < data.size()) {
            const ssize_t n = ::pread(fd_, data.data() + done, data.size() - done, off_t(done));
            if (n < 0 && errno == EINTR)
                continue;
            // A return of 0 means the file ended before the size fstat gave; without this test the
            // loop would never finish.
            if (n <= 0)
                throw ModuleError(std::string("Unable to read a MAT-file in memory: ") +
                                  std::strerror(errno));
            done += size_t(n);
        }
        return data;
    }

private:
    int fd_;
};

// unique_ptr does not call its deleter for a null pointer, so a failed open or read needs no
// special handling.
struct MatCloser {
    void operator()(mat_t* mat) const { Mat_Close(mat); }
};
struct VarFreer {
    void operator()(matvar_t* var) const { Mat_VarFree(var); }
};
using MatPtr = std::unique_ptr<mat_t, MatCloser>;
using VarPtr = std::unique_ptr<matvar_t, VarFreer>;

std::string PathText(const std::filesystem::path& path) {
    return path.string();
}

// ---- reading --------------------------------------------------------------

template <class T> void Widen(const void* src, double* dst, size_t n) {
    // Exact for float and for integers of up to 32 bits. 64-bit integers beyond 2^53 are rounded:
    // 9007199254740993 becomes 9007199254740992.
    const T* p = static_cast<const T*>(src);
    for (size_t i = 0; i < n; ++i)
        dst[i] = double(p[i]);
}

// Converts `n` elements of a numeric matio type to double.
bool ToDouble(matio_types type, const void* src, double* dst, size_t n) {
    switch (type) {
    case MAT_T_DOUBLE:
        Widen<double>(src, dst, n);
        return true;
    case MAT_T_SINGLE:
        Widen<float>(src, dst, n);
        return true;
    case MAT_T_INT8:
        Widen<int8_t>(src, dst, n);
        return true;
    case MAT_T_UINT8:
        Widen<uint8_t>(src, dst, n);
        return true;
    case MAT_T_INT16:
        Widen<int16_t>(src, dst, n);
        return true;
    case MAT_T_UINT16:
        Widen<uint16_t>(src, dst, n);
        return true;
    case MAT_T_INT32:
        Widen<int32_t>(src, dst, n);
        return true;
    case MAT_T_UINT32:
        Widen<uint32_t>(src, dst, n);
        return true;
    case MAT_T_INT64:
        Widen<int64_t>(src, dst, n);
        return true;
    case MAT_T_UINT64:
        Widen<uint64_t>(src, dst, n);
        return true;
    default:
        // `dst` is left untouched here; the callers turn false into an error that names the file.
        return false;
    }
}

// Converts one libmatio variable, with whatever is nested in it, into a MatValue. It borrows the
// variable and frees nothing, and it checks libmatio's pointers and byte counts before copying
// from them. `where_` is only the path shown in errors.
class Reader {
public:
    explicit Reader(std::string where) : where_(std::move(where)) {}

    MatValue Convert(const matvar_t* var) const {
        // An element stored without contents is [] in a cell or struct.
        if (!var || var->class_type == MAT_C_EMPTY)
            return MatValue();
        MatValue::Dims dims;
        for (int i = 0; i < var->rank; ++i)
            dims.push_back(Index(var->dims[i]));
        // Rows and columns need two dimensions: a rank of 1 with length n becomes n x 1, and a
        // rank of 0 becomes 0 x 1.
        while (dims.size() < 2)
            dims.push_back(dims.empty() ? 0 : 1);
        // Dimensions after the first are folded into the columns, so a 2 x 3 x 4 array is held as
        // 2 x 12 while `dims` keeps all three numbers.
        const Index rows = dims[0], cols = Cols(dims), numel = rows * cols;

        switch (var->class_type) {
        case MAT_C_DOUBLE:
        case MAT_C_SINGLE:
        case MAT_C_INT8:
        case MAT_C_UINT8:
        case MAT_C_INT16:
        case MAT_C_UINT16:
        case MAT_C_INT32:
        case MAT_C_UINT32:
        case MAT_C_INT64:
        case MAT_C_UINT64:
            return Numeric(var, std::move(dims), rows, cols);
        case MAT_C_CHAR:
            return Char(var, std::move(dims), rows, cols);
        case MAT_C_CELL: {
            std::vector<MatValue> items;
            // The data of a cell array is a list of pointers to further variables, in column
            // order. A null entry is fine, since Convert makes it an empty value; a missing list
            // is not.
            auto* const* cells = static_cast<matvar_t* const*>(var->data);
            if (numel > 0 && !cells)
                Fail();
            for (Index i = 0; i < numel; ++i)
                items.push_back(Convert(cells[i]));
            return MatValueBuilder::Cell(std::move(dims), std::move(items));
        }
        case MAT_C_STRUCT: {
            matvar_t* self = const_cast<matvar_t*>(var);
            const unsigned nfields = Mat_VarGetNumberOfFields(self);
            char* const* names = Mat_VarGetStructFieldnames(var);
            std::vector<std::string> fields;
            for (unsigned f = 0; f < nfields; ++f)
                fields.emplace_back(names && names[f] ? names[f] : "");
            std::vector<MatValue> values;
            if (nfields > 0 && numel > 0 && !var->data)
                Fail();
            // The fields of one element stay together: two elements with fields a and b give a0,
            // b0, a1, b1. Encoder walks structs in the same order. A struct without fields
            // contributes no values, however many elements it has.
            for (Index e = 0; nfields > 0 && e < numel; ++e)
                for (unsigned f = 0; f < nfields; ++f)
                    values.push_back(Convert(Mat_VarGetStructFieldByIndex(self, f, size_t(e))));
            return MatValueBuilder::Struct(std::move(dims), std::move(fields), std::move(values));
        }
        default:
            Fail();
        }
    }

private:
    static Index Cols(const MatValue::Dims& dims) {
        Index n = 1;
        for (size_t i = 1; i < dims.size(); ++i)
            n *= dims[i];
        return n;
    }

    [[noreturn]] void Fail() const {
        throw ModuleError("MAT-file " + where_ + " holds data that cannot be read");
    }

    MatValue Numeric(const matvar_t* var, MatValue::Dims dims, Index rows, Index cols) const {
        const size_t n = size_t(rows * cols);
        const size_t size = Mat_SizeOf(var->data_type);
        if (n > 0 && (!var->data || size == 0 || var->nbytes != n * size))
            Fail();
        if (var->isComplex) {
            Eigen::MatrixXd re(rows, cols), im(rows, cols);
            if (n > 0) {
                const auto* split = static_cast<const mat_complex_split_t*>(var->data);
                if (!split->Re || !split->Im ||
                    !ToDouble(var->data_type, split->Re, re.data(), n) ||
                    !ToDouble(var->data_type, split->Im, im.data(), n))
                    Fail();
            }
            Eigen::MatrixXcd values(rows, cols);
            values.real() = re;
            values.imag() = im;
            return MatValueBuilder::Complex(std::move(dims), std::move(values));
        }
        // The conversion goes by `data_type`, the way the numbers are stored, and not by the
        // class. The class is not passed on either: an int8 array and a double array both end up
        // as plain doubles.
        Eigen::MatrixXd values(rows, cols);
        if (n > 0 && !ToDouble(var->data_type, var->data, values.data(), n))
            Fail();
        // Any nonzero value becomes exactly 1, so a stored 5 reads as true in the same form as a
        // stored 1.
        if (var->isLogical)
            return MatValueBuilder::Logical(std::move(dims),
                                            (values.array() != 0.0).cast<double>().matrix());
        return MatValueBuilder::Numeric(std::move(dims), std::move(values));
    }

    // Gathers the characters as UTF-16 units in column order, whatever their encoding, then cuts
    // them into one UTF-8 string per row.
    MatValue Char(const matvar_t* var, MatValue::Dims dims, Index rows, Index cols) const {
        const size_t n = size_t(rows * cols);
        std::u16string chars;
        if (n > 0) {
            if (!var->data)
                Fail();
            switch (var->data_type) {
            case MAT_T_UINT16:
            case MAT_T_UTF16:
                if (var->nbytes != n * 2)
                    Fail();
                chars.resize(n);
                std::memcpy(chars.data(), var->data, n * 2);
                break;
            case MAT_T_UINT8:
            case MAT_T_INT8:
                if (var->nbytes != n)
                    Fail();
                // Each byte becomes the code unit of the same value, which is Latin-1: the byte
                // 0xE9 turns into U+00E9. The unsigned pointer keeps bytes above 127 from turning
                // negative.
                for (size_t i = 0; i < n; ++i)
                    chars.push_back(static_cast<const unsigned char*>(var->data)[i]);
                break;
            case MAT_T_UTF8:
                chars =
                    Utf8ToUtf16(std::string_view(static_cast<const char*>(var->data), var->nbytes));
                break;
            default:
                Fail();
            }
            // For UTF-8 the length can be checked only after decoding, as one element may take
            // several bytes. The row loop below indexes up to n - 1, so a shorter text must not
            // get past this point.
            if (chars.size() != n)
                Fail();
        }
        std::vector<std::string> lines;
        for (Index r = 0; r < rows; ++r) {
            std::u16string line(size_t(cols), u' ');
            // Element (r, c) lies at c * rows + r. The rows "abc" and "def" are stored as a d b e
            // c f, and r = 1, c = 2 gives index 5, the f.
            for (Index c = 0; c < cols; ++c)
                line[size_t(c)] = chars[size_t(c * rows + r)];
            lines.push_back(Utf16ToUtf8(line));
        }
        return MatValueBuilder::Char(std::move(dims), std::move(lines));
    }

    std::string where_;
};

// Adds the path to the scanner's errors. `keep` selects the variables whose bytes are wanted: Load
// passes its name filter, while WriteUpdate refuses them all because it needs only names and
// positions.
MatScan Scan(std::string_view bytes, const std::filesystem::path& path,
             const std::function<bool(const std::string&)>& keep) {
    try {
        return detail::ScanMat5(bytes, keep);
    } catch (const detail::MatFormatError& e) {
        throw ModuleError("File " + PathText(path) + " is not a valid MAT-file: " + e.what());
    }
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::string bytes, error;
    if (!base::ReadFile(path, bytes, error, base::FileKind::Data))
        throw ModuleError("Unable to read file " + PathText(path) + ": " + error);
    return bytes;
}

// What Load does about a requested name that the file lacks. A variable that is present but of an
// unsupported kind is an error under both.
enum class Missing { Fail, Skip };

MatVariables Load(const std::filesystem::path& path, const std::vector<std::string>* names,
                  Missing missing) {
    std::string bytes = ReadBytes(path);
    // A null `names` accepts every variable that has a name. Elements without a name are never
    // wanted, since there is no key to return them under.
    auto wanted = [names](const std::string& name) {
        return !name.empty() &&
               (!names || std::find(names->begin(), names->end(), name) != names->end());
    };
    MatScan scan = Scan(bytes, path, wanted);
    // The copy holds no subsystem data for the header to point at.
    std::string header = bytes.substr(0, detail::kMatHeaderSize);
    // These are the 8 bytes at offset 116 that WriteUpdate patches; blanks there stand for no
    // subsystem data.
    header.replace(116, 8, 8, ' ');
    // The raw file is not used below, so it is freed before the in-memory copy grows, which keeps
    // the peak memory down.
    bytes = std::string();

    // Requested names are settled before libmatio is involved. When everything is loaded this
    // check does not run, so an unsupported variable raises no error here.
    if (names) {
        for (const auto& name : *names) {
            auto it = std::find_if(scan.variables.begin(), scan.variables.end(),
                                   [&](const auto& v) { return v.name == name; });
            if (it == scan.variables.end()) {
                if (missing == Missing::Fail)
                    throw ModuleError("Variable '" + name + "' not found in file " +
                                      PathText(path));
            } else if (!it->unsupported.empty()) {
                throw ModuleError("Variable '" + name + "' in file " + PathText(path) +
                                  " cannot be read: it is a " + it->unsupported + " value");
            }
        }
    }

    // libmatio reads a copy made of the checked variables only.
    MemoryFile copy;
    copy.Append(header);
    std::vector<std::string> order;
    for (auto& var : scan.variables) {
        // Without kept bytes there is nothing to decode. Such a variable must stay out of both the
        // copy and `order`, because the read loop pairs the two one to one.
        if (var.matrix.empty())
            continue;
        copy.Append(var.matrix);
        order.push_back(var.name);
        // Released as soon as it is copied, so that the data of all the variables is not held
        // twice.
        var.matrix = std::string();
    }

    MatVariables result;
    // Reached, for example, when LoadMatIfPresent finds none of its names; libmatio is then not
    // asked to open a file with no variables.
    if (order.empty())
        return result;
    MatPtr mat(Mat_Open(copy.Path().c_str(), MAT_ACC_RDONLY));
    if (!mat)
        throw ModuleError("File " + PathText(path) + " cannot be opened as a MAT-file");
    const Reader reader(PathText(path));
    for (const auto& name : order) {
        // libmatio returns the variables in the order they were appended, so each read must give
        // the next name in `order`. The pointer is scoped to the loop, so each decoded variable is
        // freed before the next is read.
        VarPtr var(Mat_VarReadNext(mat.get()));
        if (!var || !var->name || name != var->name)
            throw ModuleError("Variable '" + name + "' in file " + PathText(path) +
                              " cannot be read");
        result.Set(name, reader.Convert(var.get()));
    }
    return result;
}

// ---- writing --------------------------------------------------------------

bool ValidName(std::string_view name) {
    // Names have 1 to 63 characters, begin with an ASCII letter and go on with letters, digits or
    // underscores: "x_1" passes, "_x" and "1x" do not. Spelling out the ranges keeps the test
    // independent of the locale.
    if (name.empty() || name.size() > 63)
        return false;
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(name[0]))
        return false;
    return std::all_of(name.begin(), name.end(),
                       [&](char c) { return letter(c) || (c >= '0' && c <= '9') || c == '_'; });
}

// Checks names and sizes before anything is written.
class Checker {
public:
    explicit Checker(std::string variable) : variable_(std::move(variable)) {}

    // Returns the approximate encoded size of a value and all it holds. The sum is a double so
    // that it cannot wrap around; SaveMat compares it with kMaxVariableBytes before Encoder
    // narrows any size to 32 bits.
    double Check(const MatValue& value) const {
        // A flat allowance for the tags, flags, dimensions and name of one array, so a 10 x 10
        // double counts as 64 + 800 = 864. The limit of 4.0e9 stays about 295 million bytes below
        // 2^32, which leaves room for what this misses.
        double bytes = 64;
        switch (value.Kind()) {
        case MatKind::Double:
        case MatKind::Logical:
            return bytes + 8.0 * double(value.Numel());
        case MatKind::Complex:
            return bytes + 16.0 * double(value.Numel());
        case MatKind::Char:
            return bytes + 2.0 * double(value.Numel());
        case MatKind::Cell:
            for (const auto& item : value.Items())
                bytes += Check(item);
            return bytes;
        case MatKind::Struct: {
            const auto& fields = value.FieldNames();
            for (size_t f = 0; f < fields.size(); ++f) {
                if (!ValidName(fields[f]))
                    throw ModuleError("Variable '" + variable_ + "' has an invalid field name '" +
                                      fields[f] + "'");
                // The search ends just before field `f`, so a hit is an earlier field of the same
                // name. Two equal names could not be told apart when the struct is read back by
                // name.
                if (std::find(fields.begin(), fields.begin() + f, fields[f]) != fields.begin() + f)
                    throw ModuleError("Variable '" + variable_ + "' has the field '" + fields[f] +
                                      "' twice");
                bytes += 64;
            }
            // Every element's field is checked as a value of its own, which covers nested structs
            // and cells; errors still name the top-level variable.
            for (Index e = 0; e < value.Numel(); ++e)
                for (const auto& f : fields)
                    bytes += Check(value.Field(f, e));
            return bytes;
        }
        }
        return bytes;
    }

private:
    std::string variable_;
};

// The header libmatio writes (its text names the library and the time), so
// that our files stay the ones it wrote before.
std::string MatioHeader() {
    MemoryFile scratch;
    MatPtr mat(Mat_CreateVer(scratch.Path().c_str(), nullptr, MAT_FT_MAT5));
    if (!mat)
        throw ModuleError("Unable to create a MAT-file in memory");
    // Closing makes libmatio write out what it still buffers, so this must come before ReadAll. A
    // file without variables then consists of the header alone, which the size test confirms.
    mat.reset();
    std::string header = scratch.ReadAll();
    if (header.size() != detail::kMatHeaderSize)
        throw ModuleError("Unable to create a MAT-file in memory");
    return header;
}

// A new file beside `target`, written through a buffer (large arrays straight
// from where they are) and put in place of `target` by Commit. Dropped
// uncommitted, it leaves nothing behind.
class MatOutput {
public:
    explicit MatOutput(const std::filesystem::path& target) : target_(target) {
        std::string error;
        // Placed in the target's own directory, so that the final replacement stays within one
        // filesystem and can be a rename.
        temporary_ = base::NewTemporaryFile(target.string() + ".tmp", error);
        if (temporary_.empty())
            Fail(error);
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0) {
            // errno is saved first because unlink may change it. The file is removed here since
            // the destructor does not run for an object whose constructor throws.
            const int err = errno;
            ::unlink(temporary_.c_str());
            Fail(std::strerror(err));
        }
        // Held while the file is written: no other copy takes it for a leftover.
        ::flock(fd_, LOCK_EX | LOCK_NB);
        buffer_.resize(kBuffer);
    }
    ~MatOutput() {
        // Commit sets `fd_` to -1, so this branch runs only for output that was never committed.
        if (fd_ >= 0) {
            ::close(fd_);
            ::unlink(temporary_.c_str());
        }
    }
    MatOutput(const MatOutput&) = delete;
    MatOutput& operator=(const MatOutput&) = delete;

    // The offset at which the next Put will land: what is already in the file plus what still
    // waits in the buffer.
    uint64_t Position() const { return written_ + used_; }

    void Put(const void* data, size_t n) {
        if (n == 0) // an empty array has no storage to point at
            return;
        if (n >= kBuffer / 2) { // large arrays go out from where they are
            // The buffered bytes come earlier in the file, so they must go out before the large
            // block does. The direct route starts at 524288 bytes, half of kBuffer.
            Flush();
            WriteAll(data, n);
            return;
        }
        // After a flush the piece is sure to fit, because anything of half the buffer or more has
        // been dealt with above.
        if (used_ + n > kBuffer)
            Flush();
        std::memcpy(buffer_.data() + used_, data, n);
        used_ += n;
    }
    // Two 32-bit words in the machine's own byte order, mostly used for a tag: the data type and
    // then the byte count.
    void Words(uint32_t a, uint32_t b) {
        const uint32_t w[2] = {a, b};
        Put(w, sizeof w);
    }
    void Zeros(size_t n) {
        // `n` may be at most 8. The callers pass the gap up to the next multiple of 8, which is 7
        // at the most.
        static constexpr char zeros[8] = {};
        Put(zeros, n);
    }

    // `size` bytes of the open file `fd` from `offset`, copied by the kernel
    // where it can.
    void Copy(int fd, uint64_t offset, uint64_t size) {
        Flush();
        // The kernel advances `from` itself and leaves the position of `fd` alone, while the
        // output goes to the current position of `fd_`. That is why the buffer had to be flushed
        // first.
        loff_t from = loff_t(offset);
        while (size > 0) {
            const ssize_t n = ::copy_file_range(fd, &from, fd_, nullptr, size, 0);
            if (n < 0 && errno == EINTR)
                continue;
            // The kernel cannot do this for some pairs of files, for instance across certain
            // filesystems. `from` and `size` describe what is still to be copied, so the fallback
            // carries on from there, even after a partial copy.
            if (n < 0 &&
                (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                CopyByReading(fd, uint64_t(from), size);
                return;
            }
            // A return of 0 means the source ended before `size` bytes were copied. errno is not
            // set in that case, so EIO is reported instead.
            if (n <= 0)
                Fail(std::strerror(n < 0 ? errno : EIO));
            written_ += uint64_t(n);
            size -= uint64_t(n);
            StartWriteback();
        }
    }

    // Rewrites 8 bytes already written.
    void Patch(uint64_t at, uint64_t value) {
        // The bytes to change may still be in the buffer, hence the flush. pwrite does not move
        // the file position, so later output continues at the end.
        Flush();
        if (::pwrite(fd_, &value, 8, off_t(at)) != 8)
            Fail(std::strerror(errno));
    }

    void Commit() {
        Flush();
        const int fd = fd_;
        // Cleared before the close, so that the destructor neither closes the descriptor a second
        // time nor deletes the file by its temporary name.
        fd_ = -1;
        // close can report a write error that came late, so the target is replaced only after it
        // succeeds.
        if (::close(fd) != 0) {
            const int err = errno;
            ::unlink(temporary_.c_str());
            Fail(std::strerror(err));
        }
        const std::string reason = base::ReplaceWithTemporary(temporary_, target_);
        if (!reason.empty())
            Fail(reason);
    }

private:
    static constexpr size_t kBuffer = size_t(1) << 20;
    // 8388608 bytes, eight times the buffer.
    static constexpr uint64_t kWriteback = uint64_t(8) << 20;

    [[noreturn]] void Fail(const std::string& reason) const {
        throw ModuleError("Unable to write MAT-file " + PathText(target_) + ": " + reason);
    }

    void Flush() {
        const size_t n = used_;
        // Reset before writing, so that a throw from WriteAll does not leave bytes in the buffer
        // that a later flush would send again.
        used_ = 0;
        WriteAll(buffer_.data(), n);
    }

    void WriteAll(const void* data, size_t n) {
        const char* p = static_cast<const char*>(data);
        while (n > 0) {
            // Capping each write at kBuffer gives StartWriteback its turn in the middle of a large
            // array and not only after it.
            const ssize_t k = ::write(fd_, p, std::min(n, kBuffer));
            if (k < 0 && errno == EINTR)
                continue;
            if (k <= 0)
                Fail(std::strerror(k < 0 ? errno : EIO));
            p += k;
            n -= size_t(k);
            written_ += uint64_t(k);
            StartWriteback();
        }
    }

    // Sends what is written to the disk every few megabytes, so that the
    // flush before the rename waits for the last few only, not the whole file.
    void StartWriteback() {
        // Runs after every write but acts only once 8 MB have gathered. SYNC_FILE_RANGE_WRITE
        // starts the transfer without waiting for it to end, so it does not replace a real sync.
        if (written_ - sent_ < kWriteback)
            return;
        ::sync_file_range(fd_, off_t(sent_), off_t(written_ - sent_), SYNC_FILE_RANGE_WRITE);
        sent_ = written_;
    }

    // Uses `buffer_` as its transfer space, which works only because Copy has flushed it. The data
    // goes out through WriteAll, since Put would copy the buffer onto itself.
    void CopyByReading(int fd, uint64_t offset, uint64_t size) {
        while (size > 0) {
            const ssize_t n = ::pread(fd, buffer_.data(), size_t(std::min<uint64_t>(size, kBuffer)),
                                      off_t(offset));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                Fail(std::strerror(n < 0 ? errno : EIO));
            WriteAll(buffer_.data(), size_t(n));
            offset += uint64_t(n);
            size -= uint64_t(n);
        }
    }

    std::filesystem::path target_, temporary_;
    int fd_ = -1;
    std::vector<char> buffer_;
    size_t used_ = 0;
    // `written_` counts the bytes handed to the file, without those in the buffer; `sent_` is how
    // far write-back has been started and never exceeds it. Patch changes neither, as it adds no
    // length.
    uint64_t written_ = 0, sent_ = 0;
};

using namespace detail; // the format's data types and array classes

uint64_t Pad8(uint64_t n) {
    // Rounds up to a multiple of 8: 1 gives 8, 8 stays 8 and 9 gives 16.
    return (n + 7) & ~uint64_t(7);
}
// A data element of `n` bytes: its tag, the data and the padding.
uint64_t DataElementBytes(uint64_t n) {
    return 8 + Pad8(n);
}
// Names of one to four characters are stored inside their tag.
uint64_t NameElementBytes(size_t n) {
    // "abcd" takes 8 bytes and "abcde" 16. An empty name uses the long form with no data, which is
    // 8 bytes again. Array must choose between the forms by the same rule.
    return n >= 1 && n <= 4 ? 8 : DataElementBytes(n);
}
// Field names are stored at one length, the longest and its terminating NUL,
// grown until the names fill whole 8-byte words.
uint64_t FieldNameLength(const std::vector<std::string>& fields) {
    size_t longest = 0;
    for (const auto& f : fields)
        longest = std::max(longest, f.size());
    // Two fields whose longest name has 3 characters get length 4, as 2 * 4 = 8. Three such fields
    // start at 12 bytes and grow to length 8, which makes 24. No fields give length 1.
    uint64_t length = longest + 1;
    while (fields.size() * length % 8 != 0)
        ++length;
    return length;
}

// Writes variables as level 5 array elements straight from their values,
// laid out as libmatio lays them out uncompressed (the tests compare the two
// byte for byte); only small pieces (a complex array's parts, a logical's
// bytes) pass through a work buffer.
class Encoder {
public:
    // Only refers to the output, which must outlive the encoder.
    explicit Encoder(MatOutput& out) : out_(out) {}

    void Variable(const std::string& name, const MatValue& value) { Array(name, value); }

private:
    // The bytes of an array element after its tag.
    static uint64_t Size(const MatValue& value, size_t nameLength) {
        // The 16 bytes are the array flags, a tag and its data. This sum must match what Array
        // writes, since the tag goes out first and is not corrected later. A 1 x 1 double named
        // "x" gives 16 + 16 + 8 + 16 = 56.
        uint64_t bytes =
            16 + DataElementBytes(4 * value.Dimensions().size()) + NameElementBytes(nameLength);
        const uint64_t n = uint64_t(value.Numel());
        switch (value.Kind()) {
        case MatKind::Double:
            return bytes + DataElementBytes(8 * n);
        case MatKind::Logical:
            return bytes + DataElementBytes(n);
        case MatKind::Complex:
            return bytes + 2 * DataElementBytes(8 * n);
        case MatKind::Char:
            return bytes + DataElementBytes(2 * n);
        case MatKind::Cell:
            // Nested arrays have no name of their own, and the 8 added for each is its tag, which
            // Size leaves out.
            for (const auto& item : value.Items())
                bytes += 8 + Size(item, 0);
            return bytes;
        case MatKind::Struct: {
            const auto& fields = value.FieldNames();
            // The first 8 bytes are the small element that holds the field name length; the names
            // follow as an ordinary element that needs no padding.
            bytes += 8 + DataElementBytes(fields.size() * FieldNameLength(fields));
            for (Index e = 0; e < value.Numel(); ++e)
                for (const auto& f : fields)
                    bytes += 8 + Size(value.Field(f, e), 0);
            return bytes;
        }
        }
        return bytes;
    }

    void Array(std::string_view name, const MatValue& value) {
        // The narrowing to 32 bits relies on SaveMat having refused variables that are too large.
        out_.Words(miMATRIX, uint32_t(Size(value, name.size())));
        // The class and its flags share one word. Logicals are written as uint8 with a flag, and
        // complex arrays as doubles with a flag.
        uint32_t flags = mxDOUBLE;
        switch (value.Kind()) {
        case MatKind::Double:
            break;
        case MatKind::Logical:
            flags = mxUINT8 | kLogicalFlag;
            break;
        case MatKind::Complex:
            flags = mxDOUBLE | kComplexFlag;
            break;
        case MatKind::Char:
            flags = mxCHAR;
            break;
        case MatKind::Cell:
            flags = mxCELL;
            break;
        case MatKind::Struct:
            flags = mxSTRUCT;
            break;
        }
        // The format fixes the order of the parts: flags, dimensions, name and then the contents.
        out_.Words(miUINT32, 8);
        out_.Words(flags, 0);
        const auto& dims = value.Dimensions();
        out_.Words(miINT32, uint32_t(4 * dims.size()));
        for (const Index d : dims) {
            const int32_t d32 = int32_t(d);
            out_.Put(&d32, 4);
        }
        // Two dimensions fill 8 bytes and need no padding; three take 12 bytes and are followed by
        // 4 zeros.
        out_.Zeros(size_t(Pad8(4 * dims.size()) - 4 * dims.size()));
        if (name.size() >= 1 && name.size() <= 4) {
            char packed[4] = {};
            std::memcpy(packed, name.data(), name.size());
            // The short form puts the byte count in the upper half of the type word and the text
            // in the next four bytes. For "ab" that is 2 << 16 | miINT8, then a, b and two zeros.
            const uint32_t tag = uint32_t(name.size()) << 16 | miINT8;
            out_.Put(&tag, 4);
            out_.Put(packed, 4);
        } else {
            out_.Words(miINT8, uint32_t(name.size()));
            out_.Put(name.data(), name.size());
            out_.Zeros(size_t(Pad8(name.size()) - name.size()));
        }
        const size_t n = size_t(value.Numel());
        switch (value.Kind()) {
        case MatKind::Double:
            out_.Words(miDOUBLE, uint32_t(8 * n));
            // The values are already doubles in column order, so they go out as they lie in
            // memory, and 8 * n never needs padding.
            out_.Put(value.Real().data(), 8 * n);
            return;
        case MatKind::Logical:
            Logical(value.Real().data(), n);
            return;
        case MatKind::Complex:
            // Memory holds real and imaginary parts in turn, but the file wants all the real parts
            // and then all the imaginary ones, hence the two passes.
            ComplexPart(value.ComplexValues().data(), n, 0);
            ComplexPart(value.ComplexValues().data(), n, 1);
            return;
        case MatKind::Char:
            Char(value);
            return;
        case MatKind::Cell:
            for (const auto& item : value.Items())
                Array({}, item);
            return;
        case MatKind::Struct: {
            const auto& fields = value.FieldNames();
            const uint64_t length = FieldNameLength(fields);
            // A short-form element again: 4 bytes of miINT32 data, namely the length given to
            // every field name.
            out_.Words(4u << 16 | miINT32, uint32_t(length));
            out_.Words(miINT8, uint32_t(fields.size() * length));
            // Starting from NULs leaves each name terminated and filled up to `length`.
            // FieldNameLength has made the total a multiple of 8, so no zeros follow.
            std::string names(fields.size() * length, '\0');
            for (size_t f = 0; f < fields.size(); ++f)
                names.replace(f * length, fields[f].size(), fields[f]);
            out_.Put(names.data(), names.size());
            for (Index e = 0; e < value.Numel(); ++e)
                for (const auto& f : fields)
                    Array({}, value.Field(f, e));
            return;
        }
        }
    }

    // One part (0 real, 1 imaginary) of complex values, a block at a time.
    void ComplexPart(const std::complex<double>* values, size_t n, int part) {
        out_.Words(miDOUBLE, uint32_t(8 * n));
        work_.resize(std::min(n, kBlock));
        for (size_t start = 0; start < n; start += kBlock) {
            const size_t count = std::min(kBlock, n - start);
            // The standard lets a complex<double> be read as two adjacent doubles, so `part`
            // simply picks one of them. A full block is 65536 bytes, which Put copies into its
            // buffer, so `work_` can be refilled straight away.
            for (size_t i = 0; i < count; ++i)
                work_[i] = reinterpret_cast<const double*>(values + start + i)[part];
            out_.Put(work_.data(), 8 * count);
        }
    }

    void Logical(const double* values, size_t n) {
        out_.Words(miUINT8, uint32_t(n));
        // Each value shrinks from a double to a single byte, 0 or 1, so unlike the doubles this
        // data may need padding: 5 values are followed by 3 zeros.
        std::vector<uint8_t> bytes(std::min(n, kBlock));
        for (size_t start = 0; start < n; start += kBlock) {
            const size_t count = std::min(kBlock, n - start);
            for (size_t i = 0; i < count; ++i)
                bytes[i] = values[start + i] != 0.0;
            out_.Put(bytes.data(), count);
        }
        out_.Zeros(size_t(Pad8(n) - n));
    }

    // Characters in column order, 16 bits each.
    void Char(const MatValue& value) {
        const size_t n = size_t(value.Numel());
        // Filled with blanks beforehand, so rows that are missing or shorter than Cols() are
        // padded. Longer ones are cut off by the loop below.
        std::u16string data(n, u' ');
        const Index rows = value.Rows();
        const auto& lines = value.TextRows();
        for (Index r = 0; r < rows && size_t(r) < lines.size(); ++r) {
            const std::u16string line = Utf8ToUtf16(lines[size_t(r)]);
            // Columns are counted in UTF-16 units, so a character outside the basic plane takes
            // two of them. Reader::Char undoes the same column-order layout.
            for (size_t c = 0; c < line.size() && c < size_t(value.Cols()); ++c)
                data[c * size_t(rows) + size_t(r)] = line[c];
        }
        out_.Words(miUTF16, uint32_t(2 * n));
        out_.Put(data.data(), 2 * n);
        out_.Zeros(size_t(Pad8(2 * n) - 2 * n));
    }

    static constexpr size_t kBlock = 8192;
    MatOutput& out_;
    std::vector<double> work_;
};

// The file at `path`, mapped for reading: an update walks its tags there and
// copies the variables it keeps file to file, so it is never read whole.
class MappedFile {
public:
    explicit MappedFile(const std::filesystem::path& path) {
        // Without O_NONBLOCK a fifo would wait for a writer before it can be refused.
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd_ < 0)
            Fail(path, std::strerror(errno));
        struct stat st {};
        // The size and kind are asked of the open descriptor and not of the path, so they belong
        // to the very file that gets mapped.
        if (::fstat(fd_, &st) != 0)
            Fail(path, std::strerror(errno));
        if (!S_ISREG(st.st_mode))
            Fail(path, "it is not a regular file");
        const uint64_t limit = base::MaxFileBytes(base::FileKind::Data);
        if (uint64_t(st.st_size) > limit)
            Fail(path, "it has " + std::to_string(st.st_size) + " bytes, more than the " +
                           std::to_string(limit) + " bytes a data file may have");
        size_ = size_t(st.st_size);
        // mmap refuses a length of 0, so an empty file stays unmapped and Bytes returns an empty
        // view.
        if (size_ > 0) {
            void* p = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd_, 0);
            if (p == MAP_FAILED)
                Fail(path, std::strerror(errno));
            data_ = static_cast<const char*>(p);
            // Only the tags are read: no read-ahead of the arrays between them.
            ::madvise(p, size_, MADV_RANDOM);
        }
    }
    ~MappedFile() {
        if (data_)
            ::munmap(const_cast<char*>(data_), size_);
        if (fd_ >= 0)
            ::close(fd_);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view Bytes() const { return {data_ ? data_ : "", size_}; }
    // The descriptor still belongs to this object; callers must neither close it nor keep it
    // longer.
    int Fd() const { return fd_; }

private:
    [[noreturn]] void Fail(const std::filesystem::path& path, const std::string& reason) {
        // Called only from the constructor, whose object gets no destructor call when it throws,
        // so the descriptor is closed here. No mapping exists yet at any of these calls.
        if (fd_ >= 0)
            ::close(fd_);
        throw ModuleError("Unable to read file " + PathText(path) + ": " + reason);
    }

    int fd_ = -1;
    const char* data_ = nullptr;
    size_t size_ = 0;
};

// The old file with the new variables in place of those of the same name and
// the others after them, each old variable copied as its bytes stand.
void WriteUpdate(MatOutput& out, const std::filesystem::path& path, const MatVariables& variables) {
    // Must stay open to the end of the function, since both the header and the kept variables are
    // taken from it.
    const MappedFile old(path);
    const MatScan before = Scan(old.Bytes(), path, [](const std::string&) { return false; });
    // Kept variables are copied byte for byte while new ones are written in this machine's order,
    // so the result would mix the two.
    if (before.swapped)
        throw ModuleError("File " + PathText(path) +
                          " cannot be updated: it was written in the other byte order");
    Encoder encoder(out);
    // The old header is kept as it is, including the subsystem position, which is corrected at the
    // end if there is one.
    out.Put(old.Bytes().data(), detail::kMatHeaderSize);
    std::vector<bool> placed(variables.size(), false);
    // Gives the position of a new variable, which also indexes `placed`. An element without a name
    // never matches and is therefore copied like any other kept one.
    auto index = [&](const std::string& name) -> std::optional<size_t> {
        size_t k = 0;
        for (auto it = variables.begin(); it != variables.end(); ++it, ++k)
            if (!name.empty() && it->first == name)
                return k;
        return std::nullopt;
    };
    for (size_t i = 0; i < before.variables.size(); ++i) {
        if (before.subsystem == i)
            continue;
        const auto& var = before.variables[i];
        if (const auto k = index(var.name)) {
            // If the old file holds a name more than once, the new value takes the first place and
            // the later ones are dropped. Updating a, b, c with b and d gives a, the new b, c and
            // then d.
            if (!placed[*k]) {
                const auto& [name, value] = *(variables.begin() + ptrdiff_t(*k));
                encoder.Variable(name, value);
            }
            placed[*k] = true;
        } else {
            out.Copy(old.Fd(), var.offset, var.size);
        }
    }
    size_t k = 0;
    for (auto it = variables.begin(); it != variables.end(); ++it, ++k)
        if (!placed[k])
            encoder.Variable(it->first, it->second);
    // Data that other variables refer to stays last, where the header says it is.
    if (before.subsystem) {
        // The position is taken before the copy, so it is where the subsystem data will begin in
        // the new file. It differs from the old one whenever a variable ahead of it was added or
        // changed size.
        out.Patch(116, out.Position());
        const auto& sub = before.variables[*before.subsystem];
        out.Copy(old.Fd(), sub.offset, sub.size);
    }
}

} // namespace

MatVariables LoadMat(const std::filesystem::path& path) {
    // With no names to look for, the choice between Fail and Skip has no effect here.
    return Load(path, nullptr, Missing::Fail);
}

MatVariables LoadMat(const std::filesystem::path& path, const std::vector<std::string>& names) {
    return Load(path, &names, Missing::Fail);
}

MatVariables LoadMatIfPresent(const std::filesystem::path& path,
                              const std::vector<std::string>& names) {
    return Load(path, &names, Missing::Skip);
}

void SaveMat(const std::filesystem::path& path, const MatVariables& variables, MatSaveMode mode) {
    // All variables are checked before MatOutput creates its file, so a bad name or an oversized
    // value is refused before the disk is touched.
    for (const auto& [name, value] : variables) {
        if (!ValidName(name))
            throw ModuleError("Invalid variable name '" + name + "' for MAT-file " +
                              PathText(path));
        if (Checker(name).Check(value) > kMaxVariableBytes)
            throw ModuleError("Variable '" + name + "' is too large for MAT-file " +
                              PathText(path));
    }
    // Written once, straight from the values into a file beside `path`.
    MatOutput out(path);
    // An update of a path that does not exist yet is the same as writing a new file.
    std::error_code ec;
    if (mode == MatSaveMode::Update && std::filesystem::exists(path, ec)) {
        WriteUpdate(out, path, variables);
    } else {
        const std::string header = MatioHeader();
        out.Put(header.data(), header.size());
        Encoder encoder(out);
        for (const auto& [name, value] : variables)
            encoder.Variable(name, value);
    }
    // Until this call the target still has its old contents, so an exception from any step above
    // leaves it as it was.
    out.Commit();
}

} // namespace matrix
