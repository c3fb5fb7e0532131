/*
 * Converts an equivalent to and from its line-based text, and reads, writes and compares files
 * holding that text. EkvText is the only producer of the format: WriteEkvFile stores its result,
 * and IsModified compares the file with a freshly made one. ReadEkvText builds a local equivalent
 * and hands it over only after every record was accepted, so a refused text gives an error and no
 * partial result. Both directions must agree on the order of the two record blocks and on the
 * special values in them.
 */
#include "excitation/equivalent/EkvFile.h"

#include "platform/base/TextTokens.h"
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"

#include <cmath>

namespace excitation {

namespace {

// The matrices have one row and column more than there are wires; the reader sets N to n - 1
// accordingly.
constexpr int kMinSize = kMinWires + 1, kMaxSize = kMaxWires + 1;

std::string EkvReal(double v) {
    return base::FormatG(v, 6);
}

std::string Pair(int i, int j) {
    return std::to_string(i) + " " + std::to_string(j);
}

} // namespace

std::string EkvText(const Equivalent& e) {
    std::string out;
    auto line = [&](const std::string& s) {
        out += s;
        out += "\r\n";
    };
    for (const std::string& note : e.Notes)
        line("*" + note);
    const int n = e.Size();
    line(std::to_string(n));
    line(e.Thevenin ? "1" : "0");
    // Walks the upper triangle row by row: for n = 3 the elements are 11, 12, 13, 22, 23 and 33.
    for (int i = 1; i <= n; ++i)
        for (int j = i; j <= n; ++j) {
            // A passive equivalent writes type -1 in all records, including the last, which is
            // where the reader looks for it. Otherwise the last column gets a fixed type 1 with
            // zeros in place of stored values.
            if (e.Passive)
                line(Pair(i, j) + " -1 0 0 0 0 0");
            else if (j == n)
                line(Pair(i, j) + " 1 0 0 0 0 0");
            else
                line(Pair(i, j) + " " + std::to_string(e.GenType(i, j)) + " " +
                     EkvReal(e.GenP1(i, j)) + " " + EkvReal(e.GenP2(i, j)) + " " +
                     EkvReal(e.GenP3(i, j)) + " " + EkvReal(e.GenP4(i, j)) + " " +
                     EkvReal(e.GenP5(i, j)));
        }
    for (int i = 1; i <= n; ++i)
        for (int j = i; j <= n; ++j) {
            // The last column holds fixed values except at (n, n), whose stored impedance is
            // written. Elsewhere any negative value becomes -1.
            if (j == n && i < n)
                line(Pair(i, j) + " -1 -1 0");
            else
                line(Pair(i, j) + " " + EkvReal(e.ImpR(i, j) < 0 ? -1 : e.ImpR(i, j)) + " " +
                     EkvReal(e.ImpL(i, j) < 0 ? -1 : e.ImpL(i, j)) + " " +
                     EkvReal(e.ImpC(i, j) < 0 ? -1 : e.ImpC(i, j)));
        }
    return out;
}

EkvRead ReadEkvText(std::string_view text, const std::string& name) {
    EkvRead result;
    base::TextTokens in(text, name);
    Equivalent e;
    e.Notes = in.NoteLines();

    const std::optional<int> n = in.Int("the number of conductors");
    if (!n)
        return {std::nullopt, in.Error()};
    // Checked before the arrays are sized, so a wild number in the file cannot set their size.
    if (*n < kMinSize || *n > kMaxSize)
        return {std::nullopt,
                in.Fault("the number of conductors " + std::to_string(*n) + " is outside " +
                         std::to_string(kMinSize) + " to " + std::to_string(kMaxSize))};
    const std::optional<int> kind = in.Int("the kind of equivalent");
    if (!kind)
        return {std::nullopt, in.Error()};
    // The arrays must have their size before the loops store into them by row and column.
    e.ResizeArrays(*n);

    // The element of a record: both indexes read and 1 <= i <= j <= n.
    auto element = [&](int& i, int& j) {
        // The column is read only if the row was, so the error of the first failure is the one
        // reported. i and j are set only on success.
        const std::optional<int> a = in.Int("a row number");
        const std::optional<int> b = a ? in.Int("a column number") : std::nullopt;
        if (!b)
            return false;
        if (!(*a >= 1 && *a <= *b && *b <= *n)) {
            in.Fail("the element (" + std::to_string(*a) + ", " + std::to_string(*b) +
                    ") is not one of 1 <= row <= column <= " + std::to_string(*n));
            return false;
        }
        i = *a;
        j = *b;
        return true;
    };
    // n = 3 gives 6 records in each block. Elements are stored by the indexes they carry, so their
    // order is free and a repeated element overwrites the earlier one.
    const int records = *n * (*n + 1) / 2;
    double lastType = 0;
    for (int r = 0; r < records; ++r) {
        int i = 0, j = 0;
        if (!element(i, j))
            return {std::nullopt, in.Error()};
        double v[6];
        for (double& x : v) {
            const std::optional<double> d = in.Real("a generator value");
            if (!d)
                return {std::nullopt, in.Error()};
            x = *d;
        }
        // The type as an int, truncated toward zero; only a value that fits.
        if (!(v[0] > -2147483649.0 && v[0] < 2147483648.0))
            return {std::nullopt, in.Fault("the generator type is out of range")};
        lastType = v[0];
        // The passive code is not kept as a type; the element gets Trapezoid, and the Passive flag
        // set at the end carries the information.
        e.GenType(i, j) = v[0] == kPassiveGeneratorCode ? int(EquivalentGenerator::Trapezoid)
                                                        : int(std::trunc(v[0]));
        e.GenP1(i, j) = v[1];
        e.GenP2(i, j) = v[2];
        e.GenP3(i, j) = v[3];
        e.GenP4(i, j) = v[4];
        e.GenP5(i, j) = v[5];
        in.SkipLine();
    }
    for (int r = 0; r < records; ++r) {
        int i = 0, j = 0;
        if (!element(i, j))
            return {std::nullopt, in.Error()};
        double v[3];
        for (double& x : v) {
            const std::optional<double> d = in.Real("an impedance value");
            if (!d)
                return {std::nullopt, in.Error()};
            x = *d;
        }
        e.ImpR(i, j) = InfiniteIfNegative(v[0]);
        e.ImpL(i, j) = InfiniteIfNegative(v[1]);
        e.ImpC(i, j) = InfiniteIfNegative(v[2]);
        in.SkipLine();
    }
    e.N = *n - 1;
    e.Thevenin = *kind != 0;
    // Only the type of the last generator record read decides this, compared before truncation.
    e.Passive = lastType == kPassiveGeneratorCode;
    result.equivalent = std::move(e);
    return result;
}

EkvRead ReadEkvFile(const std::filesystem::path& path) {
    std::string text, error;
    if (!base::ReadFile(path, text, error))
        return {std::nullopt, path.string() + ": " + error};
    return ReadEkvText(text, path.string());
}

std::string WriteEkvFile(const std::filesystem::path& path, const Equivalent& e) {
    const std::string error = base::WriteFileAtomic(path, EkvText(e));
    return error.empty() ? error : path.string() + ": " + error;
}

// Compares written text, not numbers, so a change that disappears in the rounding of EkvReal does
// not count as a modification.
bool IsModified(const Equivalent& e, const std::filesystem::path& path) {
    return base::FileDiffersFrom(path, EkvText(e));
}

} // namespace excitation
