#pragma once
// The four result files of a run: their header lines, block texts, the
// checked writes, and a small reader of the same layouts.
#include "solver/engine/EngineState.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <span>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ResultKind { Current, FarField, NearField, SParameters };

inline constexpr const char* CurrentHeader = "n wire x y z re im abs arg";
inline constexpr const char* FarFieldHeader =
    "Theta Phi EThetaAmp EThetaArg EPhiAmp EPhiArg GaindB RCSdB";
inline constexpr const char* NearFieldHeader =
    "x y z ExRe ExIm EyRe EyIm EzRe EzIm HxRe HxIm HyRe HyIm HzRe HzIm";
inline constexpr const char* SParameterHeader = "freq s11Re s11Im s12Re s12Im...";

// Fields of a data row (S-parameters: 1 + 2 P^2).
int RowFields(ResultKind kind, int ports = 0);
const char* HeaderLine(ResultKind kind);

// A number of a result file: printf's "%g" with `precision` digits, "."
// always. Callers keep non-finite values out.
std::string ResultNumber(double value, int precision);
// Marker line "-1 -1 <value>" padded with zeros (the far-field marker carries
// the input power as its fourth field).
std::string BlockMarker(ResultKind kind, double value, int precision, double inputPower = 0);
// Degrees of atan2(im, re); 0 for a zero value.
double PhaseDegrees(Complex z);

// Creates or truncates (`truncate`) or appends to the file and writes `text`.
// Returns an empty text, or the message naming the file and the reason.
std::string WriteResultText(const std::string& path, std::string_view text, bool truncate);

// Appends one block to a result file piece by piece, so that a large block is
// never held whole: `nextPiece` fills its (emptied) text with the next piece
// and returns false with the last one. A block that cannot be written whole
// (a failed write, or an exception from `nextPiece`, which is passed on) is
// cut off again, so that the file ends with the blocks before it. Returns an
// empty text or the message as WriteResultText gives it.
std::string AppendResultBlock(const std::string& path,
                              const std::function<bool(std::string& piece)>& nextPiece);

// A result file that a run writes: to a temporary file beside it, put in
// place by Finish, so that a file cut short (a full disk, a killed run) never
// stands under the result's name. The temporary file is locked while the
// writer lives (no other copy takes it for a leftover) and removed when the
// writer is dropped unfinished. A device or fifo is written through as before.
class ResultFileWriter {
public:
    ResultFileWriter() = default;
    ~ResultFileWriter();
    ResultFileWriter(const ResultFileWriter&) = delete;
    ResultFileWriter& operator=(const ResultFileWriter&) = delete;

    // Takes the file at `path` out of its place at once, so that no earlier
    // result passes for this run's. `fresh` starts it anew with `header`;
    // otherwise the blocks go after those of the file (the later points of a
    // sweep). A fresh start with `keepEarlier` leaves an earlier file in
    // place until Finish replaces it, so that a write given up keeps it as it
    // was. Empty text, or the message as WriteResultText gives it.
    std::string Start(const std::string& path, std::string_view header, bool fresh,
                      bool keepEarlier = false);
    // Appends whole text, or one block piece by piece (AppendResultBlock).
    std::string Append(std::string_view text);
    std::string AppendBlock(const std::function<bool(std::string& piece)>& nextPiece);
    // Puts the file in place; nothing when it was not started. Empty text, or
    // the message (the file is then gone).
    std::string Finish();
    // Drops the file: nothing of it stays under the result's name.
    void Discard();
    bool Started() const { return started_; }

private:
    std::string Named(std::string error) const;

    std::string path_, temporary_;
    int lock_ = -1;
    bool started_ = false, through_ = false;
};

// One row of a block: a view of its numbers in the block's array.
class ResultRow {
public:
    ResultRow(const double* values, std::size_t size) : values_(values), size_(size) {}
    double operator[](std::size_t i) const { return values_[i]; }
    std::size_t size() const { return size_; }
    const double* begin() const { return values_; }
    const double* end() const { return values_ + size_; }
    double front() const { return values_[0]; }
    double back() const { return values_[size_ - 1]; }
    operator std::vector<double>() const { return {begin(), end()}; }
    friend bool operator==(const ResultRow& a, const ResultRow& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    const double* values_;
    std::size_t size_;
};

// The rows of a block, all of one width, in one array: a row costs its
// numbers and nothing more, however many millions a block holds.
class ResultRows {
public:
    ResultRows() = default;
    ResultRows(std::initializer_list<std::vector<double>> rows);
    ResultRows(const std::vector<std::vector<double>>& rows); // NOLINT: lists made by hand
    // Rows of `width` numbers taken from `values` (a whole number of rows).
    ResultRows(std::size_t width, std::vector<double> values);

    std::size_t size() const { return width_ ? values_.size() / width_ : 0; }
    bool empty() const { return values_.empty(); }
    std::size_t width() const { return width_; }
    ResultRow operator[](std::size_t i) const { return {values_.data() + i * width_, width_}; }
    ResultRow front() const { return (*this)[0]; }
    ResultRow back() const { return (*this)[size() - 1]; }
    // The first row sets the width; every later one must have it.
    void push_back(std::span<const double> row);
    void push_back(const std::vector<double>& row) { push_back(std::span<const double>(row)); }
    void push_back(ResultRow row) { push_back(std::span<const double>(row.begin(), row.size())); }
    void clear() { values_.clear(); }
    const std::vector<double>& values() const { return values_; }

    class iterator {
    public:
        using value_type = ResultRow;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        iterator(const ResultRows* rows, std::size_t i) : rows_(rows), i_(i) {}
        ResultRow operator*() const { return (*rows_)[i_]; }
        iterator& operator++() {
            ++i_;
            return *this;
        }
        iterator operator++(int) {
            iterator was = *this;
            ++i_;
            return was;
        }
        bool operator==(const iterator& o) const { return i_ == o.i_; }

    private:
        const ResultRows* rows_ = nullptr;
        std::size_t i_ = 0;
    };
    iterator begin() const { return {this, 0}; }
    iterator end() const { return {this, size()}; }

    friend bool operator==(const ResultRows& a, const ResultRows& b) {
        return a.width_ == b.width_ && a.values_ == b.values_;
    }

private:
    std::size_t width_ = 0;
    std::vector<double> values_;
};

struct ResultBlock {
    double value = 0;           // frequency or sweep value of the marker
    std::vector<double> marker; // all fields of the marker line
    ResultRows rows;
};

struct ResultData {
    int ports = 0; // S-parameter file only
    std::vector<ResultBlock> blocks;
};

// Why a last line without its line end is refused: the writers end every line.
inline constexpr const char* kCutLine = "the file was cut inside this line";

// Reads the layout of `kind`: the header line, then blocks opened by their
// markers (an S-parameter file: the port count, then one block per line,
// its numbers in the single row). False with the line and the reason, also
// for a file cut inside its last line.
bool ReadResultText(std::string_view text, ResultKind kind, ResultData& out, std::string& error);
// The same, telling `tick` the bytes read about every `every` bytes: false
// from it stops the reading (false, `out` and `error` empty).
bool ReadResultText(std::string_view text, ResultKind kind, ResultData& out, std::string& error,
                    const std::function<bool(std::size_t done)>& tick, std::size_t every);
bool ReadResultFile(const std::string& path, ResultKind kind, ResultData& out, std::string& error);

// The file is a regular file whose first line is the header of `kind`.
bool HasResultHeader(const std::string& path, ResultKind kind);
// Why a file beginning with `text` does not open with the header of `kind`
// ("Line 1: the file was cut inside this line"); empty when it does.
std::string HeaderFault(std::string_view text, ResultKind kind);
// The same for the file at `path`, named with it ("\"<file>\", line 1: ...").
std::string ResultHeaderFault(const std::string& path, ResultKind kind);

// The same layouts (not the S-parameter file) one block at a time, for files
// too large to hold whole. Lines are read whole, any length.
class ResultBlockStream {
public:
    // False with the reason when the file cannot be opened or its first line
    // is not the header of `kind`.
    bool Open(const std::string& path, ResultKind kind, std::string& error);
    // The next block, rows up to the next marker. False at the end (error
    // empty) or at a line that breaks the layout (error names the line), a
    // last line without its line end among them.
    bool Next(ResultBlock& block, std::string& error);
    const std::string& Path() const { return path_; }

private:
    bool ReadLine(std::string& line);

    std::ifstream in_;
    std::string path_;
    std::size_t fields_ = 0;
    long long lineNumber_ = 0;
    bool lineEnded_ = true; // the line read last had its line end
    bool haveMarker_ = false;
    std::vector<double> pending_; // the marker that opens the next block
};

// What every block of a file repeats of its first block: as many rows, and
// the same values in `keyColumns` of each row. `rows` and `keys` name them in
// a reason ("current lines", "wires"). With `remeshed` a current block may
// hold other numbers of lines per wire than the first (a sweep of basis
// counts writes each block with its own), provided it holds the first's
// wires whole: each wire's lines numbered on one by one from its first end
// to its second, both ends where the first block has them.
struct BlockLayout {
    std::vector<std::size_t> keyColumns;
    const char* rows;
    const char* keys;
    bool remeshed = false;
};
// The field utilities take line i of every block as element i.
inline const BlockLayout kCurrentBlocks{{1}, "current lines", "wires"};
inline const BlockLayout kRemeshedCurrentBlocks{{1}, "current lines", "wires", true};
inline const BlockLayout kFarFieldBlocks{{0, 1}, "direction lines", "directions"};
inline const BlockLayout kNearFieldBlocks{{0, 1, 2}, "point lines", "points"};
// The layout the result pages and the structure view hold a file of `kind`
// to (remeshed current blocks allowed); null for the S-parameter file.
const BlockLayout* LayoutOf(ResultKind kind);

// Why `block` does not repeat `first` ("30 current lines, 83 in the first
// block"); empty when it does.
std::string BlockDiffers(const ResultBlock& first, const ResultBlock& block,
                         const BlockLayout& layout);
// The reason named with the file and block: "Block 3 of "<file>" (frequency
// 3e+08 Hz): <why>" ("Block 3 (frequency ...": <why>" without a file).
std::string BlockFault(const std::string& path, int number, const ResultBlock& block,
                       const std::string& why);
// BlockFault for block `number` when it does not repeat `first`; empty when it does.
std::string CheckBlock(const std::string& path, int number, const ResultBlock& first,
                       const ResultBlock& block, const BlockLayout& layout);
// The first of `blocks` that does not repeat the first block, as CheckBlock
// names it; empty when every block does.
std::string CheckBlocks(const std::string& path, const std::vector<ResultBlock>& blocks,
                        const BlockLayout& layout);
// Reads the blocks after `first` to the end of the stream, each checked
// against it, so that a file cut at a line end inside a block is refused, not
// read as one block fewer. `blocks` counts them, `first` included. False
// with the file and the line or block.
bool CheckLaterBlocks(ResultBlockStream& stream, const ResultBlock& first,
                      const BlockLayout& layout, int& blocks, std::string& error);

} // namespace engine
