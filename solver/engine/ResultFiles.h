#pragma once
// The four result files of a run: their header lines, block texts, the
// checked writes, and a small reader of the same layouts.
#include "solver/engine/EngineState.h"

#include <fstream>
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

struct ResultBlock {
    double value = 0;           // frequency or sweep value of the marker
    std::vector<double> marker; // all fields of the marker line
    std::vector<std::vector<double>> rows;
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
// a reason ("current lines", "wires").
struct BlockLayout {
    std::vector<std::size_t> keyColumns;
    const char* rows;
    const char* keys;
};
inline const BlockLayout kCurrentBlocks{{1}, "current lines", "wires"};
inline const BlockLayout kFarFieldBlocks{{0, 1}, "direction lines", "directions"};
// The layout a file of `kind` repeats block by block; null for the near-field
// and S-parameter files.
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
