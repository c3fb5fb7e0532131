/*
 * Write takes the variables one at a time: a fresh Builder turns each MatValue into a matvar_t
 * tree, libmatio writes it uncompressed to a MAT 5 file, and both are dropped before the next.
 * Make calls itself for cell items and struct fields, so nested values share one Builder. The tree
 * borrows its numeric and text data, so the Builder and the source MatValue must outlive it.
 * Failures to create or write surface as std::runtime_error.
 */
#pragma once
// The file libmatio writes for a list of variables (uncompressed), the way
// SaveMat wrote them before it wrote the elements itself: the reference its
// files are compared with byte for byte.
#include "platform/matrix/MatValue.h"

#include <matio.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace matioref {

using matrix::MatKind;
using matrix::MatValue;

// Builds matio variables that point at buffers it holds until it is destroyed.
class Builder {
public:
    // The caller owns the returned variable and frees it with Mat_VarFree; nested variables belong
    // to their parent.
    matvar_t* Make(const char* name, const MatValue& value) {
        std::vector<size_t> dims(value.Dimensions().begin(), value.Dimensions().end());
        const int rank = int(dims.size());
        const size_t n = size_t(value.Numel());
        switch (value.Kind()) {
        // Doubles are not copied at all: the variable points straight into the storage of `value`.
        // With no elements, null is passed instead.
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
        // libmatio wants separate real and imaginary arrays, so the interleaved values are split.
        // `re` stays valid through the second emplace_back because a deque does not move its
        // elements when it grows at the end.
        case MatKind::Complex: {
            auto& re = doubles_.emplace_back(n);
            auto& im = doubles_.emplace_back(n);
            const auto* c = value.ComplexValues().data();
            for (size_t i = 0; i < n; ++i) {
                re[i] = c[i].real();
                im[i] = c[i].imag();
            }
            // The variable keeps the address of this struct, not just of the two arrays, so the
            // struct has to be held as well.
            auto& split = splits_.emplace_back(mat_complex_split_t{re.data(), im.data()});
            return Created(Mat_VarCreate(name, MAT_C_DOUBLE, MAT_T_DOUBLE, rank, dims.data(),
                                         &split, MAT_F_COMPLEX | MAT_F_DONT_COPY_DATA));
        }
        case MatKind::Char: {
            // Starting from spaces pads short or missing rows; text beyond Cols() is cut off.
            auto& data = chars_.emplace_back(n, u' ');
            const auto rows = value.Rows();
            const auto& lines = value.TextRows();
            for (Eigen::Index r = 0; r < rows && size_t(r) < lines.size(); ++r) {
                const std::u16string line = matrix::Utf8ToUtf16(lines[size_t(r)]);
                for (size_t c = 0; c < line.size() && c < size_t(value.Cols()); ++c)
                    data[c * size_t(rows) + size_t(r)] = line[c];
            }
            return Created(Mat_VarCreate(name, MAT_C_CHAR, MAT_T_UTF16, rank, dims.data(),
                                         n ? data.data() : nullptr, MAT_F_DONT_COPY_DATA));
        }
        case MatKind::Cell: {
            matvar_t* cell =
                Created(Mat_VarCreate(name, MAT_C_CELL, MAT_T_CELL, rank, dims.data(), nullptr, 0));
            for (size_t i = 0; i < n; ++i)
                Mat_VarSetCell(cell, int(i), Make(nullptr, value.Items()[i]));
            return cell;
        }
        case MatKind::Struct: {
            const auto& fields = value.FieldNames();
            std::vector<const char*> names;
            for (const auto& f : fields)
                names.push_back(f.c_str());
            // No field count is passed, so the null pointer marks the end of the names.
            names.push_back(nullptr);
            matvar_t* record = Created(Mat_VarCreateStruct2(name, rank, dims.data(), names.data()));
            for (size_t e = 0; e < n; ++e)
                for (size_t f = 0; f < fields.size(); ++f) {
                    matvar_t* field = Make(nullptr, value.Field(fields[f], Eigen::Index(e)));
                    // The setter hands back the field it replaced, which no longer has an owner
                    // and is freed here.
                    if (matvar_t* old = Mat_VarSetStructFieldByIndex(record, f, e, field))
                        Mat_VarFree(old);
                }
            return record;
        }
        }
        return nullptr;
    }

private:
    static matvar_t* Created(matvar_t* var) {
        if (!var)
            throw std::runtime_error("libmatio cannot make the variable");
        return var;
    }

    // Deques, because variables hold raw pointers into earlier elements while later ones are
    // added.
    std::deque<std::vector<double>> doubles_;
    std::deque<std::vector<uint8_t>> bytes_;
    std::deque<std::u16string> chars_;
    std::deque<mat_complex_split_t> splits_;
};

// Writes `variables` to `path` with libmatio.
inline void Write(const std::filesystem::path& path, const matrix::MatVariables& variables) {
    struct Closer {
        void operator()(mat_t* mat) const { Mat_Close(mat); }
    };
    struct Freer {
        void operator()(matvar_t* var) const { Mat_VarFree(var); }
    };
    std::unique_ptr<mat_t, Closer> mat(Mat_CreateVer(path.c_str(), nullptr, MAT_FT_MAT5));
    if (!mat)
        throw std::runtime_error("libmatio cannot create " + path.string());
    for (const auto& [name, value] : variables) {
        Builder builder;
        // Declared after `builder`, so it is destroyed first, while the buffers it points to still
        // exist.
        std::unique_ptr<matvar_t, Freer> var(builder.Make(name.c_str(), value));
        if (Mat_VarWrite(mat.get(), var.get(), MAT_COMPRESSION_NONE) != 0)
            throw std::runtime_error("libmatio cannot write " + name);
    }
}

} // namespace matioref
