#include "platform/matrix/MatFile.h"

#include "platform/base/Files.h"
#include "platform/matrix/MatScan.h"
#include "platform/matrix/Module.h"

#include <matio.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <deque>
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
    MemoryFile() : fd_(::memfd_create("yrla-mat", MFD_CLOEXEC)) {
        if (fd_ < 0)
            throw ModuleError(std::string("Unable to create a MAT-file in memory: ") +
                              std::strerror(errno));
    }
    ~MemoryFile() { ::close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    std::string Path() const { return "/proc/self/fd/" + std::to_string(fd_); }

    void Append(std::string_view data) {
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
        size_t done = 0;
        while (done < data.size()) {
            const ssize_t n = ::pread(fd_, data.data() + done, data.size() - done, off_t(done));
            if (n < 0 && errno == EINTR)
                continue;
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
        return false;
    }
}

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
        while (dims.size() < 2)
            dims.push_back(dims.empty() ? 0 : 1);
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
        Eigen::MatrixXd values(rows, cols);
        if (n > 0 && !ToDouble(var->data_type, var->data, values.data(), n))
            Fail();
        if (var->isLogical)
            return MatValueBuilder::Logical(std::move(dims),
                                            (values.array() != 0.0).cast<double>().matrix());
        return MatValueBuilder::Numeric(std::move(dims), std::move(values));
    }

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
            if (chars.size() != n)
                Fail();
        }
        std::vector<std::string> lines;
        for (Index r = 0; r < rows; ++r) {
            std::u16string line(size_t(cols), u' ');
            for (Index c = 0; c < cols; ++c)
                line[size_t(c)] = chars[size_t(c * rows + r)];
            lines.push_back(Utf16ToUtf8(line));
        }
        return MatValueBuilder::Char(std::move(dims), std::move(lines));
    }

    std::string where_;
};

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

enum class Missing { Fail, Skip };

MatVariables Load(const std::filesystem::path& path, const std::vector<std::string>* names,
                  Missing missing) {
    std::string bytes = ReadBytes(path);
    auto wanted = [names](const std::string& name) {
        return !name.empty() &&
               (!names || std::find(names->begin(), names->end(), name) != names->end());
    };
    MatScan scan = Scan(bytes, path, wanted);
    // The copy holds no subsystem data for the header to point at.
    std::string header = bytes.substr(0, detail::kMatHeaderSize);
    header.replace(116, 8, 8, ' ');
    bytes = std::string();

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
        if (var.matrix.empty())
            continue;
        copy.Append(var.matrix);
        order.push_back(var.name);
        var.matrix = std::string();
    }

    MatVariables result;
    if (order.empty())
        return result;
    MatPtr mat(Mat_Open(copy.Path().c_str(), MAT_ACC_RDONLY));
    if (!mat)
        throw ModuleError("File " + PathText(path) + " cannot be opened as a MAT-file");
    const Reader reader(PathText(path));
    for (const auto& name : order) {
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
    if (name.empty() || name.size() > 63)
        return false;
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(name[0]))
        return false;
    return std::all_of(name.begin(), name.end(),
                       [&](char c) { return letter(c) || (c >= '0' && c <= '9') || c == '_'; });
}

// Builds matio variables that point at buffers it holds until it is destroyed.
class Writer {
public:
    explicit Writer(std::string variable) : variable_(std::move(variable)) {}

    // Checks names and sizes before anything is written.
    double Check(const MatValue& value) {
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
                if (std::find(fields.begin(), fields.begin() + f, fields[f]) != fields.begin() + f)
                    throw ModuleError("Variable '" + variable_ + "' has the field '" + fields[f] +
                                      "' twice");
                bytes += 64;
            }
            for (Index e = 0; e < value.Numel(); ++e)
                for (const auto& f : fields)
                    bytes += Check(value.Field(f, e));
            return bytes;
        }
        }
        return bytes;
    }

    matvar_t* Make(const char* name, const MatValue& value) {
        std::vector<size_t> dims(value.Dimensions().begin(), value.Dimensions().end());
        const int rank = int(dims.size());
        const size_t n = size_t(value.Numel());
        switch (value.Kind()) {
        case MatKind::Double:
            return Created(Mat_VarCreate(name, MAT_C_DOUBLE, MAT_T_DOUBLE, rank, dims.data(),
                                         n ? const_cast<double*>(value.Real().data()) : nullptr,
                                         MAT_F_DONT_COPY_DATA));
        case MatKind::Logical: {
            auto& data = bytes_.emplace_back(n);
            for (size_t i = 0; i < n; ++i)
                data[i] = value.Real().data()[i] != 0.0;
            return Created(Mat_VarCreate(name, MAT_C_UINT8, MAT_T_UINT8, rank, dims.data(),
                                         n ? data.data() : nullptr,
                                         MAT_F_LOGICAL | MAT_F_DONT_COPY_DATA));
        }
        case MatKind::Complex: {
            auto& re = doubles_.emplace_back(n);
            auto& im = doubles_.emplace_back(n);
            const auto* c = value.ComplexValues().data();
            for (size_t i = 0; i < n; ++i) {
                re[i] = c[i].real();
                im[i] = c[i].imag();
            }
            auto& split = splits_.emplace_back(mat_complex_split_t{re.data(), im.data()});
            return Created(Mat_VarCreate(name, MAT_C_DOUBLE, MAT_T_DOUBLE, rank, dims.data(),
                                         &split, MAT_F_COMPLEX | MAT_F_DONT_COPY_DATA));
        }
        case MatKind::Char: {
            auto& data = chars_.emplace_back(n, u' ');
            const Index rows = value.Rows();
            const auto& lines = value.TextRows();
            for (Index r = 0; r < rows && size_t(r) < lines.size(); ++r) {
                const std::u16string line = Utf8ToUtf16(lines[size_t(r)]);
                for (size_t c = 0; c < line.size() && c < size_t(value.Cols()); ++c)
                    data[c * size_t(rows) + size_t(r)] = line[c];
            }
            return Created(Mat_VarCreate(name, MAT_C_CHAR, MAT_T_UTF16, rank, dims.data(),
                                         n ? data.data() : nullptr, MAT_F_DONT_COPY_DATA));
        }
        case MatKind::Cell: {
            VarPtr cell(Created(
                Mat_VarCreate(name, MAT_C_CELL, MAT_T_CELL, rank, dims.data(), nullptr, 0)));
            for (size_t i = 0; i < n; ++i)
                Mat_VarSetCell(cell.get(), int(i), Make(nullptr, value.Items()[i]));
            return cell.release();
        }
        case MatKind::Struct: {
            const auto& fields = value.FieldNames();
            std::vector<const char*> names;
            for (const auto& f : fields)
                names.push_back(f.c_str());
            names.push_back(nullptr);
            VarPtr record(Created(Mat_VarCreateStruct2(name, rank, dims.data(), names.data())));
            for (size_t e = 0; e < n; ++e) {
                for (size_t f = 0; f < fields.size(); ++f) {
                    matvar_t* field = Make(nullptr, value.Field(fields[f], Index(e)));
                    if (matvar_t* old = Mat_VarSetStructFieldByIndex(record.get(), f, e, field))
                        Mat_VarFree(old);
                }
            }
            return record.release();
        }
        }
        return nullptr;
    }

private:
    matvar_t* Created(matvar_t* var) const {
        if (!var)
            throw ModuleError("Unable to prepare variable '" + variable_ + "' for saving");
        return var;
    }

    std::string variable_;
    std::deque<std::vector<double>> doubles_;
    std::deque<std::vector<uint8_t>> bytes_;
    std::deque<std::u16string> chars_;
    std::deque<mat_complex_split_t> splits_;
};

// A complete MAT-file holding exactly `variables`, written by libmatio.
std::string Encode(const MatVariables& variables) {
    MemoryFile scratch;
    MatPtr mat(Mat_CreateVer(scratch.Path().c_str(), nullptr, MAT_FT_MAT5));
    if (!mat)
        throw ModuleError("Unable to create a MAT-file in memory");
    for (const auto& [name, value] : variables) {
        Writer writer(name);
        VarPtr var(writer.Make(name.c_str(), value));
        if (Mat_VarWrite(mat.get(), var.get(), MAT_COMPRESSION_NONE) != 0)
            throw ModuleError("Unable to save variable '" + name + "'");
    }
    mat.reset();
    return scratch.ReadAll();
}

void PutU64(std::string& bytes, size_t at, uint64_t value) {
    if constexpr (std::endian::native == std::endian::big)
        value = __builtin_bswap64(value);
    std::memcpy(bytes.data() + at, &value, 8);
}

// The old file with the new variables in place of those of the same name.
std::string Merge(const std::string& old, const std::string& fresh,
                  const std::filesystem::path& path) {
    const auto none = [](const std::string&) { return false; };
    const MatScan before = Scan(old, path, none);
    if (before.swapped)
        throw ModuleError("File " + PathText(path) +
                          " cannot be updated: it was written in the other byte order");
    const MatScan added = Scan(fresh, path, none);
    auto slice = [](const std::string& bytes, const detail::MatScanVariable& v) {
        return std::string_view(bytes).substr(v.offset, v.size);
    };

    std::string out = old.substr(0, detail::kMatHeaderSize);
    std::vector<bool> placed(added.variables.size(), false);
    auto addedIndex = [&](const std::string& name) -> std::optional<size_t> {
        for (size_t i = 0; i < added.variables.size(); ++i)
            if (!name.empty() && added.variables[i].name == name)
                return i;
        return std::nullopt;
    };
    for (size_t i = 0; i < before.variables.size(); ++i) {
        if (before.subsystem == i)
            continue;
        const auto& var = before.variables[i];
        if (auto k = addedIndex(var.name)) {
            if (!placed[*k])
                out += slice(fresh, added.variables[*k]);
            placed[*k] = true;
        } else {
            out += slice(old, var);
        }
    }
    for (size_t k = 0; k < added.variables.size(); ++k)
        if (!placed[k])
            out += slice(fresh, added.variables[k]);
    // Data that other variables refer to stays last, where the header says it is.
    if (before.subsystem) {
        PutU64(out, 116, out.size());
        out += slice(old, before.variables[*before.subsystem]);
    }
    return out;
}

} // namespace

MatVariables LoadMat(const std::filesystem::path& path) {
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
    for (const auto& [name, value] : variables) {
        if (!ValidName(name))
            throw ModuleError("Invalid variable name '" + name + "' for MAT-file " +
                              PathText(path));
        if (Writer(name).Check(value) > kMaxVariableBytes)
            throw ModuleError("Variable '" + name + "' is too large for MAT-file " +
                              PathText(path));
    }
    std::string bytes = Encode(variables);
    if (mode == MatSaveMode::Update) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec))
            bytes = Merge(ReadBytes(path), bytes, path);
    }
    const std::string reason = base::WriteFileAtomic(path, bytes);
    if (!reason.empty())
        throw ModuleError("Unable to write MAT-file " + PathText(path) + ": " + reason);
}

} // namespace matrix
