#pragma once
// The values a MAT-file holds for the numerical modules: real, complex and
// logical arrays, texts, cells and structs. Not an interpreter's value: only
// what the files carry, with typed access for the modules that read them.
//
// Arrays are column-major like the files. An array of more than two dimensions
// keeps its dimensions in Dims() and its elements in a matrix of Dims()[0] rows
// and as many columns as the other dimensions hold together.
#include <Eigen/Core>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace matrix {

enum class MatKind {
    Double,  // real double array; integer and single classes read as this too
    Complex, // complex double array
    Logical, // true/false array (stored as 0 and 1)
    Char,    // text; a character matrix of several rows
    Cell,    // array of values
    Struct,  // array of records with named fields
};

class MatValue {
public:
    using Index = Eigen::Index;
    using Dims = std::vector<Index>;

    // The empty 0×0 double matrix.
    MatValue();

    static MatValue Double(Eigen::MatrixXd values);
    static MatValue Scalar(double value);
    static MatValue Complex(Eigen::MatrixXcd values);
    // True where `values` is non-zero (or true).
    template <class Derived> static MatValue Logical(const Eigen::DenseBase<Derived>& values) {
        using T = typename Derived::Scalar;
        return FromLogical((values.derived().array() != T(0)).template cast<double>().matrix());
    }
    // A 1×n text (UTF-8; n counts 16-bit characters); "" is 0×0.
    static MatValue Text(std::string_view utf8);
    // A character matrix, one row per text, shorter rows padded with blanks.
    static MatValue CharMatrix(const std::vector<std::string>& rows);
    // A rows×cols cell; `items` in column order.
    static MatValue Cell(Index rows, Index cols, std::vector<MatValue> items);
    // A 1×n cell.
    static MatValue CellRow(std::vector<MatValue> items);
    // A 1×n struct array: one vector of field values (in field order) per element.
    static MatValue Struct(std::vector<std::string> fieldNames,
                           std::vector<std::vector<MatValue>> elements);
    // A 1×1 struct.
    static MatValue Record(std::vector<std::pair<std::string, MatValue>> fields);

    // The same elements with other dimensions (at least two; the element count
    // must stay). Throws ModuleError otherwise.
    MatValue Reshaped(Dims dims) const;

    MatKind Kind() const { return kind_; }
    const Dims& Dimensions() const { return dims_; }
    Index Rows() const { return dims_[0]; }
    // Columns of the matrix view: every dimension after the first together.
    Index Cols() const;
    Index Numel() const;
    bool IsEmpty() const { return Numel() == 0; }
    bool IsNumeric() const;

    // Accessors throw ModuleError when the value is of another kind.
    // Double and Logical values (a logical reads as 0 and 1).
    const Eigen::MatrixXd& Real() const;
    // Double, Logical and Complex values, widened to complex.
    Eigen::MatrixXcd AsComplex() const;
    const Eigen::MatrixXcd& ComplexValues() const;
    // The only element of a 1×1 Double or Logical value.
    double ToScalar() const;
    // A char value of at most one row; "" when empty.
    const std::string& Text() const;
    // Every row of a char value, each padded to the same width.
    const std::vector<std::string>& TextRows() const;
    // Cell elements in column order.
    const std::vector<MatValue>& Items() const;
    const MatValue& Item(Index index) const;
    // Struct fields and values.
    const std::vector<std::string>& FieldNames() const;
    bool HasField(std::string_view name) const;
    // Field `name` of element `element` (0-based, column order).
    const MatValue& Field(std::string_view name, Index element = 0) const;

    // Same kind, dimensions and contents; NaN equals NaN so that round trips compare.
    friend bool operator==(const MatValue& a, const MatValue& b);
    friend bool operator!=(const MatValue& a, const MatValue& b) { return !(a == b); }

    // Short description for messages and test output ("2x3 double", "1x4 char 'från'").
    std::string Describe() const;

private:
    static MatValue FromLogical(Eigen::MatrixXd zeroOne);
    const MatValue& CheckKind(MatKind kind) const;

    MatKind kind_ = MatKind::Double;
    Dims dims_{0, 0};
    Eigen::MatrixXd real_;            // Double, Logical
    Eigen::MatrixXcd complex_;        // Complex
    std::vector<std::string> text_;   // Char: rows in UTF-8
    std::vector<std::string> fields_; // Struct
    std::vector<MatValue> items_;     // Cell; Struct: element by element, fields in order

    friend class MatValueBuilder;
};

// Named values in their order, the contents of one MAT-file.
class MatVariables {
public:
    using Entry = std::pair<std::string, MatValue>;

    MatVariables() = default;
    MatVariables(std::initializer_list<Entry> entries);

    // Replaces the value of `name` where it stands, or appends it.
    void Set(const std::string& name, MatValue value);
    const MatValue* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    // Throws ModuleError naming the variable when it is missing.
    const MatValue& Get(std::string_view name) const;
    std::vector<std::string> Names() const;

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

// Access for the file reader, which builds values kind by kind.
class MatValueBuilder {
public:
    static MatValue Numeric(MatValue::Dims dims, Eigen::MatrixXd real);
    static MatValue Complex(MatValue::Dims dims, Eigen::MatrixXcd values);
    static MatValue Logical(MatValue::Dims dims, Eigen::MatrixXd zeroOne);
    static MatValue Char(MatValue::Dims dims, std::vector<std::string> rows);
    static MatValue Cell(MatValue::Dims dims, std::vector<MatValue> items);
    static MatValue Struct(MatValue::Dims dims, std::vector<std::string> fields,
                           std::vector<MatValue> values);
};

// Conversion between UTF-8 and the 16-bit characters of char arrays. Invalid
// input becomes U+FFFD rather than failing.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

} // namespace matrix
