/*
 * Builds array values of six kinds, reshapes, compares and describes them, and converts their text
 * between UTF-8 and UTF-16. The public factories work out dimensions, check element counts where
 * the caller gives them separately, and hand both to MatValueBuilder, which only stores them.
 * Typed accessors check the kind first and throw ModuleError with the text from Describe. Storage
 * is always two-dimensional, so code that needs a column count multiplies every dimension after
 * the first. Char rows are kept as UTF-8, but their widths count UTF-16 units, which is why the
 * two converters at the end serve both construction and reshaping.
 */
#include "platform/matrix/MatValue.h"

#include "platform/base/Numbers.h"
#include "platform/matrix/Module.h"

#include <cmath>

namespace matrix {

namespace {

const char* KindName(MatKind kind) {
    switch (kind) {
    case MatKind::Double:
        return "double";
    case MatKind::Complex:
        return "complex";
    case MatKind::Logical:
        return "logical";
    case MatKind::Char:
        return "char";
    case MatKind::Cell:
        return "cell";
    case MatKind::Struct:
        return "struct";
    }
    // Reached only if the kind holds a number outside the enum, since every enumerator returns
    // above.
    return "value";
}

std::string DimsText(const MatValue::Dims& dims) {
    std::string text;
    for (size_t i = 0; i < dims.size(); ++i) {
        if (i > 0)
            text += 'x';
        text += std::to_string(dims[i]);
    }
    return text;
}

// NaN differs from itself under ==, so it needs its own test; 0.0 and -0.0 still count as equal.
bool SameNumber(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// The shape test comes first because the loop walks both buffers with one linear index. It also
// tells a 2x3 from a 3x2 matrix, which have the same element count.
bool SameReal(const Eigen::MatrixXd& a, const Eigen::MatrixXd& b) {
    if (a.rows() != b.rows() || a.cols() != b.cols())
        return false;
    for (Eigen::Index i = 0; i < a.size(); ++i)
        if (!SameNumber(a.data()[i], b.data()[i]))
            return false;
    return true;
}

bool SameComplex(const Eigen::MatrixXcd& a, const Eigen::MatrixXcd& b) {
    if (a.rows() != b.rows() || a.cols() != b.cols())
        return false;
    for (Eigen::Index i = 0; i < a.size(); ++i)
        if (!SameNumber(a.data()[i].real(), b.data()[i].real()) ||
            !SameNumber(a.data()[i].imag(), b.data()[i].imag()))
            return false;
    return true;
}

// Multiplies the dimensions from index `from` on: {2, 3, 4} gives 24 from 0, the element count,
// and 12 from 1, the columns of the matrix view. With nothing left to multiply the result is 1,
// and a zero dimension makes it 0.
MatValue::Index Product(const MatValue::Dims& dims, size_t from) {
    MatValue::Index n = 1;
    for (size_t i = from; i < dims.size(); ++i)
        n *= dims[i];
    return n;
}

// Width of a text in char array elements, not bytes: "på" is 3 bytes but 2 units, and a character
// above U+FFFF counts as 2.
size_t Utf16Length(std::string_view utf8) {
    return Utf8ToUtf16(utf8).size();
}

} // namespace

MatValue::MatValue() = default;

// The dimensions are taken before the matrix is moved into the value.
MatValue MatValue::Double(Eigen::MatrixXd values) {
    Dims dims{values.rows(), values.cols()};
    return MatValueBuilder::Numeric(std::move(dims), std::move(values));
}

MatValue MatValue::Scalar(double value) {
    return Double(Eigen::MatrixXd::Constant(1, 1, value));
}

MatValue MatValue::Complex(Eigen::MatrixXcd values) {
    Dims dims{values.rows(), values.cols()};
    return MatValueBuilder::Complex(std::move(dims), std::move(values));
}

// Stores the matrix as it comes. The Logical template in the header has already turned the
// elements into 0 and 1.
MatValue MatValue::FromLogical(Eigen::MatrixXd zeroOne) {
    Dims dims{zeroOne.rows(), zeroOne.cols()};
    return MatValueBuilder::Logical(std::move(dims), std::move(zeroOne));
}

MatValue MatValue::Text(std::string_view utf8) {
    if (utf8.empty())
        return MatValueBuilder::Char({0, 0}, {});
    // The width must agree with what Utf8ToUtf16 yields for the stored row, because Reshaped
    // places characters by that count.
    const auto width = Index(Utf16Length(utf8));
    return MatValueBuilder::Char({1, width}, {std::string(utf8)});
}

MatValue MatValue::CharMatrix(const std::vector<std::string>& rows) {
    size_t width = 0;
    for (const auto& row : rows)
        width = std::max(width, Utf16Length(row));
    // No rows at all gives 0x0, whereas rows that are all empty keep their count: two empty texts
    // become 2x0.
    if (rows.empty())
        return MatValueBuilder::Char({0, 0}, {});
    std::vector<std::string> padded;
    padded.reserve(rows.size());
    // The padding is counted in UTF-16 units. Beside "ab", the row "å" gets one blank though it
    // already takes two bytes; counting bytes would leave it a character short.
    for (const auto& row : rows)
        padded.push_back(row + std::string(width - Utf16Length(row), ' '));
    return MatValueBuilder::Char({Index(rows.size()), Index(width)}, std::move(padded));
}

MatValue MatValue::Cell(Index rows, Index cols, std::vector<MatValue> items) {
    // Negative sizes are refused on their own because their product can look right: -2 by -3 would
    // accept six items.
    if (rows < 0 || cols < 0 || Index(items.size()) != rows * cols)
        throw ModuleError("A " + std::to_string(rows) + "x" + std::to_string(cols) +
                          " cell needs " + std::to_string(rows * cols) + " elements, not " +
                          std::to_string(items.size()));
    return MatValueBuilder::Cell({rows, cols}, std::move(items));
}

MatValue MatValue::CellRow(std::vector<MatValue> items) {
    // The count is read before the items are moved away.
    const auto n = Index(items.size());
    return Cell(1, n, std::move(items));
}

MatValue MatValue::Struct(std::vector<std::string> fieldNames,
                          std::vector<std::vector<MatValue>> elements) {
    // Flattens the elements into one list, all fields of the first element, then all of the
    // second. Field relies on this layout, so each element must bring exactly one value per field
    // name. An empty `elements` gives a 1x0 struct that still has its field names.
    std::vector<MatValue> values;
    values.reserve(fieldNames.size() * elements.size());
    for (auto& element : elements) {
        if (element.size() != fieldNames.size())
            throw ModuleError("A struct element needs a value for each of its " +
                              std::to_string(fieldNames.size()) + " fields, not " +
                              std::to_string(element.size()));
        for (auto& value : element)
            values.push_back(std::move(value));
    }
    return MatValueBuilder::Struct({1, Index(elements.size())}, std::move(fieldNames),
                                   std::move(values));
}

MatValue MatValue::Record(std::vector<std::pair<std::string, MatValue>> fields) {
    std::vector<std::string> names;
    std::vector<MatValue> values;
    for (auto& [name, value] : fields) {
        names.push_back(name);
        values.push_back(std::move(value));
    }
    return MatValueBuilder::Struct({1, 1}, std::move(names), std::move(values));
}

MatValue MatValue::Reshaped(Dims dims) const {
    bool valid = dims.size() >= 2;
    for (Index d : dims)
        valid = valid && d >= 0;
    // The element count may only be redistributed. Negative dimensions are caught before the
    // product, where two of them would cancel out.
    if (!valid || Product(dims, 0) != Numel())
        throw ModuleError("Cannot reshape a " + Describe() + " to " + DimsText(dims));
    MatValue out = *this;
    out.dims_ = std::move(dims);
    // Storage stays two-dimensional: dimensions {2, 3, 4} become a matrix of 2 rows and 12
    // columns.
    const Index rows = out.dims_[0], cols = Product(out.dims_, 1);
    switch (kind_) {
    case MatKind::Double:
    case MatKind::Logical:
        // Reads from this value and writes to the copy, so source and target never overlap. Column
        // order is kept, as the elements follow each other in the file.
        out.real_ = real_.reshaped(rows, cols);
        break;
    case MatKind::Complex:
        out.complex_ = complex_.reshaped(rows, cols);
        break;
    case MatKind::Char: {
        // Rows of text are a view of the column-major characters: rebuild them.
        std::u16string all(size_t(Numel()), u' ');
        const Index oldRows = Rows();
        for (Index r = 0; r < oldRows; ++r) {
            const std::u16string row = Utf8ToUtf16(text_[size_t(r)]);
            // Spreads the rows out in column order: "abc" over "def" becomes a d b e c f. Each row
            // must hold exactly Cols() units, or the index would miss its place.
            for (size_t c = 0; c < row.size(); ++c)
                all[c * size_t(oldRows) + size_t(r)] = row[c];
        }
        out.text_.assign(size_t(rows), {});
        for (Index r = 0; r < rows; ++r) {
            std::u16string row(size_t(cols), u' ');
            // Gathers every rows-th character. Continuing the example as 3x2, row 0 takes
            // positions 0 and 3, "ae", followed by "dc" and "bf".
            for (Index c = 0; c < cols; ++c)
                row[size_t(c)] = all[size_t(c * rows + r)];
            out.text_[size_t(r)] = Utf16ToUtf8(row);
        }
        break;
    }
    case MatKind::Cell:
    case MatKind::Struct:
        break; // elements are kept in column order already
    }
    return out;
}

MatValue::Index MatValue::Cols() const {
    return Product(dims_, 1);
}

MatValue::Index MatValue::Numel() const {
    return Product(dims_, 0);
}

bool MatValue::IsNumeric() const {
    return kind_ == MatKind::Double || kind_ == MatKind::Complex || kind_ == MatKind::Logical;
}

// Returns the value itself so that accessors can check and read in one expression.
const MatValue& MatValue::CheckKind(MatKind kind) const {
    if (kind_ != kind)
        throw ModuleError("Expected a " + std::string(KindName(kind)) + " value, found a " +
                          Describe());
    return *this;
}

const Eigen::MatrixXd& MatValue::Real() const {
    if (kind_ != MatKind::Double && kind_ != MatKind::Logical)
        throw ModuleError("Expected a real matrix, found a " + Describe());
    return real_;
}

// Returns a copy in both cases. Kinds without numbers fail inside Real().
Eigen::MatrixXcd MatValue::AsComplex() const {
    if (kind_ == MatKind::Complex)
        return complex_;
    return Real().cast<std::complex<double>>();
}

const Eigen::MatrixXcd& MatValue::ComplexValues() const {
    return CheckKind(MatKind::Complex).complex_;
}

double MatValue::ToScalar() const {
    const Eigen::MatrixXd& m = Real();
    if (m.size() != 1)
        throw ModuleError("Expected a single number, found a " + Describe());
    return m(0, 0);
}

// The result is a reference, so the empty case needs a string that outlives the call. That case is
// tested before the row count, which lets a char value of several rows but no columns read as ""
// instead of throwing. Blanks that pad a row are part of the text returned.
const std::string& MatValue::Text() const {
    static const std::string empty;
    CheckKind(MatKind::Char);
    if (text_.empty() || Cols() == 0)
        return empty;
    if (text_.size() > 1)
        throw ModuleError("Expected a single line of text, found a " + Describe());
    return text_.front();
}

const std::vector<std::string>& MatValue::TextRows() const {
    return CheckKind(MatKind::Char).text_;
}

const std::vector<MatValue>& MatValue::Items() const {
    return CheckKind(MatKind::Cell).items_;
}

const MatValue& MatValue::Item(Index index) const {
    const auto& items = Items();
    // Indices count from 0 here, but the message adds 1, so a failed index 3 is reported as 4.
    if (index < 0 || index >= Index(items.size()))
        throw ModuleError("Cell index " + std::to_string(index + 1) + " exceeds the " + Describe());
    return items[size_t(index)];
}

const std::vector<std::string>& MatValue::FieldNames() const {
    return CheckKind(MatKind::Struct).fields_;
}

// Throws for a value that is not a struct, rather than answering false.
bool MatValue::HasField(std::string_view name) const {
    for (const auto& f : FieldNames())
        if (f == name)
            return true;
    return false;
}

// The name is looked up before the element is checked, so an unknown field is reported as such
// even in an empty struct array. If a name occurs twice, the first one answers.
const MatValue& MatValue::Field(std::string_view name, Index element) const {
    const auto& names = FieldNames();
    for (size_t f = 0; f < names.size(); ++f) {
        if (names[f] != name)
            continue;
        if (element < 0 || element >= Numel())
            throw ModuleError("Struct element " + std::to_string(element + 1) + " exceeds the " +
                              Describe());
        // Skips the whole elements before this one: with 3 fields, the last field of element 1 is
        // at 1 * 3 + 2 = 5.
        return items_[size_t(element) * names.size() + f];
    }
    throw ModuleError("Reference to non-existent field '" + std::string(name) + "'");
}

bool operator==(const MatValue& a, const MatValue& b) {
    // Logical and Double values differ even with equal numbers, and 0x0 differs from 1x0. Past
    // this line both sides use the same storage member.
    if (a.kind_ != b.kind_ || a.dims_ != b.dims_)
        return false;
    switch (a.kind_) {
    case MatKind::Double:
    case MatKind::Logical:
        return SameReal(a.real_, b.real_);
    case MatKind::Complex:
        return SameComplex(a.complex_, b.complex_);
    case MatKind::Char:
        return a.text_ == b.text_;
    case MatKind::Cell:
        // Compares item by item through this same operator, so NaN also equals NaN inside nested
        // cells and structs.
        return a.items_ == b.items_;
    case MatKind::Struct:
        // Field order counts: the same fields listed in another order make a different struct.
        return a.fields_ == b.fields_ && a.items_ == b.items_;
    }
    return false;
}

// Reads the members directly, since the accessors call Describe for their own errors. The content
// is added only for a single text row or a single real number; anything else shows just dimensions
// and kind.
std::string MatValue::Describe() const {
    std::string text = DimsText(dims_) + " " + KindName(kind_);
    if (kind_ == MatKind::Char && text_.size() == 1)
        text += " '" + text_.front() + "'";
    else if ((kind_ == MatKind::Double || kind_ == MatKind::Logical) && real_.size() == 1)
        text += " " + base::FormatShortest(real_(0, 0));
    return text;
}

// Goes through Set, so a repeated name keeps its first position and takes its last value.
MatVariables::MatVariables(std::initializer_list<Entry> entries) {
    for (const auto& [name, value] : entries)
        Set(name, value);
}

// The linear search keeps names unique and entries in order of first insertion. Appending may move
// the entries in memory, so pointers from Find and references from Get must not be kept across a
// call.
void MatVariables::Set(const std::string& name, MatValue value) {
    for (auto& entry : entries_) {
        if (entry.first == name) {
            entry.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(name, std::move(value));
}

const MatValue* MatVariables::Find(std::string_view name) const {
    for (const auto& entry : entries_)
        if (entry.first == name)
            return &entry.second;
    return nullptr;
}

const MatValue& MatVariables::Get(std::string_view name) const {
    if (const MatValue* value = Find(name))
        return *value;
    // Nothing is returned after this call, so UndefinedValue must not come back.
    UndefinedValue(name);
}

std::vector<std::string> MatVariables::Names() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const auto& entry : entries_)
        names.push_back(entry.first);
    return names;
}

// Like the other builder functions, stores dimensions and data without comparing them. The caller
// must pass a matrix with dims[0] rows and the product of the remaining dimensions as columns.
MatValue MatValueBuilder::Numeric(MatValue::Dims dims, Eigen::MatrixXd real) {
    MatValue v;
    v.kind_ = MatKind::Double;
    v.dims_ = std::move(dims);
    v.real_ = std::move(real);
    return v;
}

MatValue MatValueBuilder::Complex(MatValue::Dims dims, Eigen::MatrixXcd values) {
    MatValue v;
    v.kind_ = MatKind::Complex;
    v.dims_ = std::move(dims);
    v.complex_ = std::move(values);
    return v;
}

MatValue MatValueBuilder::Logical(MatValue::Dims dims, Eigen::MatrixXd zeroOne) {
    // Logical shares the real matrix with Double; only the kind tells them apart.
    MatValue v = Numeric(std::move(dims), std::move(zeroOne));
    v.kind_ = MatKind::Logical;
    return v;
}

// Expects one UTF-8 text per row, each as wide in UTF-16 units as the columns in `dims`.
MatValue MatValueBuilder::Char(MatValue::Dims dims, std::vector<std::string> rows) {
    MatValue v;
    v.kind_ = MatKind::Char;
    v.dims_ = std::move(dims);
    v.text_ = std::move(rows);
    return v;
}

MatValue MatValueBuilder::Cell(MatValue::Dims dims, std::vector<MatValue> items) {
    MatValue v;
    v.kind_ = MatKind::Cell;
    v.dims_ = std::move(dims);
    v.items_ = std::move(items);
    return v;
}

// Expects `values` element by element with fields in order, as many as elements times fields.
MatValue MatValueBuilder::Struct(MatValue::Dims dims, std::vector<std::string> fields,
                                 std::vector<MatValue> values) {
    MatValue v;
    v.kind_ = MatKind::Struct;
    v.dims_ = std::move(dims);
    v.fields_ = std::move(fields);
    v.items_ = std::move(values);
    return v;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input, as no byte yields more than one unit: four bytes give two, and an
    // invalid byte gives one.
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        // Starts as a one-byte failure. The lead byte then sets how many continuation bytes must
        // follow and the smallest code point that length may encode.
        char32_t cp = 0xFFFD;
        size_t len = 1;
        size_t need = 0;
        char32_t min = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            need = 1, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            need = 2, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            need = 3, cp = c & 0x07, min = 0x10000;
        }
        if (need > 0) {
            bool ok = i + need < n; // every continuation byte present
            if (ok) {
                for (size_t k = 1; k <= need; ++k) {
                    if ((s[i + k] & 0xC0) != 0x80) {
                        ok = false;
                        break;
                    }
                    // Each continuation byte adds six bits: C3 A5 starts as 3 and becomes (3 << 6)
                    // | 0x25 = 0xE5, "å".
                    cp = (cp << 6) | (s[i + k] & 0x3F);
                }
            }
            // Rejects overlong forms such as C0 80, surrogates and values past U+10FFFF. A failed
            // sequence advances by one byte only, so the bytes after it are read afresh: E2 82 41
            // gives U+FFFD twice, then "A".
            if (ok && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF))
                len = need + 1;
            else
                cp = 0xFFFD;
        } else if (c >= 0x80) {
            cp = 0xFFFD;
        }
        if (cp >= 0x10000) {
            // Splits the 20 bits left into two halves: U+1F600 leaves 0xF600, which gives D83D and
            // DE00.
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i += len;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        // The length test comes before the look at the next unit, so a high surrogate at the very
        // end falls through to the lone case.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            // The low half is already used and must not be read again as a lone surrogate.
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD; // lone surrogate
        }
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

} // namespace matrix
