/*
 * Turns the text of two foreign matrix formats into rows of doubles, and rows into the lines of a
 * parameter file. Both readers take the input apart with Words, but they place values differently:
 * ReadEntryMatrix goes by file order, ReadPulDat by the indices on each line. A failure comes back
 * as a text in `error` with the matrices empty, and an empty `error` means success. Everything
 * works on text in memory and keeps no state between calls.
 */
#include "cable/LCImport.h"

#include "platform/base/Files.h"
#include "platform/base/Numbers.h"

#include <cstddef>
#include <optional>

namespace cable {

namespace {

// The carriage return counts as white space, so the last word of a CR LF line comes out without
// it.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Reads whitespace-separated words from a text, keeping the position.
class Words {
public:
    // The text is viewed, not copied, so it must outlive this object and the words taken from it.
    explicit Words(std::string_view text) : text_(text) {}
    std::optional<std::string_view> Next() {
        while (pos_ < text_.size() && IsSpace(text_[pos_]))
            ++pos_;
        if (pos_ == text_.size())
            return std::nullopt;
        const size_t start = pos_;
        while (pos_ < text_.size() && !IsSpace(text_[pos_]))
            ++pos_;
        return text_.substr(start, pos_ - start);
    }
    // Starts at the character that ended the last word, so the blanks before the trailing text are
    // still included and count towards character positions.
    std::string_view Rest() const { return text_.substr(pos_); }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

ImportedMatrix RefuseMatrix(std::string why) {
    return {{}, std::move(why)};
}

// Comparing row lengths with the number of rows catches short, long and missing rows in one test.
bool Square(const MatrixRows& rows) {
    for (const std::vector<double>& r : rows)
        if (r.size() != rows.size())
            return false;
    return !rows.empty();
}

struct PulLine {
    int i = 0, j = 0;
    double value = 0;
    char marker = '\0';
};

std::optional<PulLine> ParsePulLine(std::string_view line) {
    Words w(line);
    // The declarators are evaluated from left to right, so these are successive words. Once the
    // text is used up Next() keeps returning nullopt, so testing `c` covers all three.
    const std::optional<std::string_view> a = w.Next(), b = w.Next(), c = w.Next();
    if (!c)
        return std::nullopt;
    const std::optional<int> i = base::ParseInt(*a), j = base::ParseInt(*b);
    const std::optional<double> v = base::ParseDouble(*c);
    if (!i || !j || !v)
        return std::nullopt;
    const std::string_view text = w.Rest();
    return PulLine{*i, *j, *v, text.size() >= 10 ? text[9] : '\0'};
}

} // namespace

ImportedMatrix ReadEntryMatrix(std::string_view text) {
    Words w(text);
    MatrixRows rows;
    std::vector<double> pending;
    int currentRow = 1;
    size_t entry = 0;
    while (const std::optional<std::string_view> rowWord = w.Next()) {
        ++entry;
        const std::optional<std::string_view> colWord = w.Next(), valueWord = w.Next();
        const std::string where = "entry " + std::to_string(entry);
        if (!valueWord)
            return RefuseMatrix(where + ": the file ends inside it");
        const std::optional<int> row = base::ParseInt(*rowWord);
        if (!row || !base::ParseInt(*colWord))
            return RefuseMatrix(where + ": row and column must be whole numbers");
        const std::optional<double> value = base::ParseDouble(*valueWord);
        if (!value)
            return RefuseMatrix(where + ": \"" + std::string(*valueWord) + "\" is not a number");
        // For the entries 1 1, 1 2, 2 1, 2 2 the third finds row 2 against a count of 1, closes a
        // row of two values and moves the count to 2.
        if (*row != currentRow && !pending.empty()) {
            rows.push_back(std::move(pending));
            // A moved-from vector has no specified content, so it is emptied explicitly before it
            // takes the next row.
            pending.clear();
            ++currentRow;
        }
        pending.push_back(*value);
    }
    // The last row ends with the file.
    if (!pending.empty())
        rows.push_back(std::move(pending));
    if (rows.empty())
        return RefuseMatrix("the file holds no entries");
    if (!Square(rows))
        return RefuseMatrix("the rows do not make a square matrix");
    return {std::move(rows), {}};
}

ImportedPair ReadPulDat(std::string_view text) {
    const std::vector<std::string> all = base::SplitLines(text);
    std::vector<PulLine> lines;
    for (size_t k = 0; k < all.size(); ++k) {
        // Skipped lines still advance k, so the message below gives the line's place in the file,
        // while the later "entry" messages count only the lines kept.
        if (base::TrimBlanks(all[k]).empty() || base::TrimBlanks(all[k]) == "\r")
            continue;
        const std::optional<PulLine> l = ParsePulLine(all[k]);
        if (!l)
            return {{}, {}, "line " + std::to_string(k + 1) + ": not two indices and a value"};
        lines.push_back(*l);
    }
    if (lines.empty())
        return {{}, {}, "the file holds no entries"};
    size_t N = 1;
    if (lines[0].i == 1) {
        for (size_t k = 1; k < lines.size() && lines[k].i == 1 && lines[k].marker == lines[0].marker;
             ++k) {
            if (lines[k].j < 1)
                return {{}, {}, "the first row's column indices are not positive"};
            N = size_t(lines[k].j);
        }
    }
    // Both triangles must be in the file before the matrices are sized.
    if (N > lines.size() || N * (N + 1) > lines.size())
        return {{}, {}, "the file is too short for " + std::to_string(N) + " conductors"};
    // With N = 3 each matrix takes 6 entries: 0 to 5 are the inductance, 6 to 11 the capacitance.
    // Later lines must parse but are otherwise ignored.
    const size_t perMatrix = N * (N + 1) / 2;
    ImportedPair out;
    for (int m = 0; m < 2; ++m) {
        MatrixRows a(N, std::vector<double>(N, 0.0));
        // As many entries are read as the triangle has cells, so a pair given twice, even as (1,
        // 2) and (2, 1), leaves another cell unmarked and the file is refused. A value of 0.0
        // could not serve as the mark, because it may be a real entry.
        std::vector<std::vector<bool>> given(N, std::vector<bool>(N, false));
        for (size_t k = m * perMatrix; k < (m + 1) * perMatrix; ++k) {
            const PulLine& l = lines[k];
            if (l.i < 1 || l.j < 1 || size_t(l.i) > N || size_t(l.j) > N)
                return {{}, {}, "entry " + std::to_string(k + 1) + ": index outside 1.." +
                                    std::to_string(N)};
            const size_t r = size_t(std::min(l.i, l.j)) - 1, c = size_t(std::max(l.i, l.j)) - 1;
            a[r][c] = l.value;
            given[r][c] = true;
        }
        for (size_t r = 0; r < N; ++r)
            for (size_t c = r; c < N; ++c) {
                if (!given[r][c])
                    return {{}, {}, std::string(m == 0 ? "inductance" : "capacitance") +
                                        " entry (" + std::to_string(r + 1) + ", " +
                                        std::to_string(c + 1) + ") is missing"};
                a[c][r] = a[r][c];
            }
        (m == 0 ? out.L : out.C) = std::move(a);
    }
    return out;
}

std::string MatrixRowText(const std::vector<double>& row, bool leading) {
    std::string line;
    for (size_t k = 0; k < row.size(); ++k) {
        if (leading || k > 0)
            line += "  ";
        line += base::FloatToStr(row[k]);
    }
    return line;
}

std::string BareParText(const std::vector<std::string>& capacitanceLines,
                        const std::vector<std::string>& inductanceLines) {
    std::string text;
    for (const auto* lines : {&capacitanceLines, &inductanceLines})
        for (const std::string& l : *lines)
            text += l + "\n";
    return text;
}

} // namespace cable
