#include "solver/engine/ResultFiles.h"

#include "platform/base/Files.h"
#include "platform/base/Numbers.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace engine {

int RowFields(ResultKind kind, int ports) {
    switch (kind) {
    case ResultKind::Current:
        return 9;
    case ResultKind::FarField:
        return 8;
    case ResultKind::NearField:
        return 15;
    case ResultKind::SParameters:
        return 1 + 2 * ports * ports;
    }
    return 0;
}

const char* HeaderLine(ResultKind kind) {
    switch (kind) {
    case ResultKind::Current:
        return CurrentHeader;
    case ResultKind::FarField:
        return FarFieldHeader;
    case ResultKind::NearField:
        return NearFieldHeader;
    case ResultKind::SParameters:
        return SParameterHeader;
    }
    return "";
}

std::string ResultNumber(double value, int precision) {
    return base::FormatG(value, precision);
}

std::string BlockMarker(ResultKind kind, double value, int precision, double inputPower) {
    std::string line = "-1 -1 " + ResultNumber(value, precision);
    int zeros = RowFields(kind) - 3;
    if (kind == ResultKind::FarField) {
        line += ' ' + ResultNumber(inputPower, precision);
        --zeros;
    }
    for (int i = 0; i < zeros; ++i)
        line += " 0";
    return line + '\n';
}

double PhaseDegrees(Complex z) {
    if (z == Complex(0, 0))
        return 0;
    return std::atan2(z.imag(), z.real()) * 57.29577951308232;
}

namespace {

std::string Failure(const std::string& path, int err) {
    return "Cannot write the result file \"" + path + "\": " + std::strerror(err);
}

// Writes all of `text` to `fd`; 0 or the error number.
int WriteAll(int fd, std::string_view text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

// Appends through the descriptor, devices included, checking every step.
std::string WriteThrough(const std::string& path, std::string_view text, bool truncate) {
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : O_APPEND);
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0)
        return Failure(path, errno);
    if (const int err = WriteAll(fd, text)) {
        ::close(fd);
        return Failure(path, err);
    }
    if (::close(fd) != 0)
        return Failure(path, errno);
    return {};
}

} // namespace

std::string WriteResultText(const std::string& path, std::string_view text, bool truncate) {
    if (path.empty())
        return "No result file name given";
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    // A new file of headers replaces the old one whole; blocks are appended
    // so that an ended run leaves the earlier blocks complete. Devices are
    // never replaced.
    if (truncate && (!exists || S_ISREG(st.st_mode))) {
        const std::string reason = base::WriteFileAtomic(path, text);
        return reason.empty() ? reason : "Cannot write the result file \"" + path + "\": " + reason;
    }
    return WriteThrough(path, text, truncate);
}

std::string AppendResultBlock(const std::string& path,
                              const std::function<bool(std::string& piece)>& nextPiece) {
    if (path.empty())
        return "No result file name given";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_APPEND, 0666);
    if (fd < 0)
        return Failure(path, errno);
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const off_t start = regular ? st.st_size : 0;
    // What the block had written goes again; a device keeps what it got.
    // Its failure is not reported: the write's own error is the one to give.
    const auto cutBack = [&] {
        if (regular) {
            [[maybe_unused]] const int cut = ::ftruncate(fd, start);
        }
        ::close(fd);
    };
    std::string piece;
    try {
        for (bool more = true; more;) {
            piece.clear();
            more = nextPiece(piece);
            if (const int err = WriteAll(fd, piece)) {
                cutBack();
                return Failure(path, err);
            }
        }
    } catch (...) {
        cutBack();
        throw;
    }
    if (::close(fd) != 0)
        return Failure(path, errno);
    return {};
}

ResultFileWriter::~ResultFileWriter() {
    Discard();
}

std::string ResultFileWriter::Start(const std::string& path, std::string_view header, bool fresh,
                                    bool keepEarlier) {
    Discard();
    if (path.empty())
        return "No result file name given";
    path_ = path;
    started_ = true;
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    // Devices are never replaced.
    through_ = exists && !S_ISREG(st.st_mode);
    if (through_)
        return fresh ? WriteThrough(path, header, true) : std::string();
    std::string reason;
    temporary_ = base::NewTemporaryFile(path + ".tmp", reason).string();
    if (temporary_.empty()) {
        started_ = false;
        return "Cannot write the result file \"" + path + "\": " + reason;
    }
    // The blocks of the points before go on in the temporary file. Locked
    // before it is renamed there: under the temporary name it is ours to
    // finish, never another copy's leftover to remove.
    const bool continued = exists && !fresh;
    lock_ = ::open(continued ? path.c_str() : temporary_.c_str(), O_RDONLY | O_CLOEXEC);
    if (lock_ >= 0)
        ::flock(lock_, LOCK_EX | LOCK_NB);
    if (continued && ::rename(path.c_str(), temporary_.c_str()) != 0) {
        const int err = errno;
        Discard();
        return Failure(path, err);
    }
    if (lock_ >= 0)
        ::fchmod(lock_, 0600); // private while it is being written
    if (fresh && !keepEarlier) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    return Append(header);
}

std::string ResultFileWriter::Named(std::string error) const {
    // The message names the result, not the temporary file.
    if (const auto at = error.find(temporary_); !through_ && at != std::string::npos)
        error.replace(at, temporary_.size(), path_);
    return error;
}

std::string ResultFileWriter::Append(std::string_view text) {
    return text.empty() ? std::string()
                        : Named(WriteThrough(through_ ? path_ : temporary_, text, false));
}

std::string ResultFileWriter::AppendBlock(const std::function<bool(std::string& piece)>& nextPiece) {
    return Named(AppendResultBlock(through_ ? path_ : temporary_, nextPiece));
}

std::string ResultFileWriter::Finish() {
    if (!started_ || through_) {
        started_ = false;
        return {};
    }
    if (lock_ >= 0)
        ::close(lock_);
    lock_ = -1;
    started_ = false;
    const std::string temporary = std::move(temporary_);
    temporary_.clear();
    const std::string reason = base::ReplaceWithTemporary(temporary, path_);
    return reason.empty() ? reason : "Cannot write the result file \"" + path_ + "\": " + reason;
}

void ResultFileWriter::Discard() {
    if (lock_ >= 0)
        ::close(lock_);
    lock_ = -1;
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
    started_ = false;
}

namespace {

// The blank-separated numbers of a line; false when a field is not a number.
bool Numbers(std::string_view line, std::vector<double>& out) {
    out.clear();
    for (int k = 1;; ++k) {
        const std::string_view field = base::BlankSeparatedField(line, k);
        if (field.empty())
            return true;
        const auto v = base::ParseDouble(field);
        if (!v)
            return false;
        out.push_back(*v);
    }
}

bool IsMarker(const std::vector<double>& f) {
    return f.size() >= 3 && f[0] == -1 && f[1] == -1;
}

} // namespace

bool ReadResultText(std::string_view text, ResultKind kind, ResultData& out, std::string& error) {
    out = {};
    const std::vector<std::string_view> lines = base::LineViews(text);
    if (lines.empty() || lines[0] != HeaderLine(kind)) {
        error = "Line 1 is not the header \"" + std::string(HeaderLine(kind)) + "\"";
        return false;
    }
    std::size_t first = 1;
    if (kind == ResultKind::SParameters) {
        const auto ports =
            lines.size() > 1 ? base::ParseInt(base::TrimBlanks(lines[1])) : std::optional<int>();
        // A line of P ports holds 2 P^2 numbers of two characters at least.
        if (!ports || *ports < 1 || *ports > 46340 ||
            4.0 * *ports * *ports > static_cast<double>(text.size())) {
            error = "Line 2 is not a port count";
            return false;
        }
        out.ports = *ports;
        first = 2;
    }
    const std::size_t fields = static_cast<std::size_t>(RowFields(kind, out.ports));
    // Every line is written with its line end: a last line without one was cut.
    if (lines.size() > first && base::LastLineUnended(text) &&
        !base::TrimBlanks(lines.back()).empty()) {
        error = "Line " + std::to_string(lines.size()) + ": " + kCutLine;
        return false;
    }
    std::vector<double> values;
    for (std::size_t i = first; i < lines.size(); ++i) {
        const std::string where = "Line " + std::to_string(i + 1) + ": ";
        if (base::TrimBlanks(lines[i]).empty()) {
            if (i + 1 == lines.size())
                break;
            error = where + "empty line";
            return false;
        }
        if (!Numbers(lines[i], values)) {
            error = where + "not a number";
            return false;
        }
        if (values.size() != fields) {
            error = where + std::to_string(values.size()) + " fields, " + std::to_string(fields) +
                    " expected";
            return false;
        }
        if (kind == ResultKind::SParameters) {
            out.blocks.push_back({values[0], {}, {values}});
            continue;
        }
        if (IsMarker(values)) {
            out.blocks.push_back({values[2], values, {}});
            continue;
        }
        if (out.blocks.empty()) {
            error = where + "data before the first block marker";
            return false;
        }
        out.blocks.back().rows.push_back(values);
    }
    return true;
}

bool ReadResultFile(const std::string& path, ResultKind kind, ResultData& out, std::string& error) {
    std::string text, reason;
    if (!base::ReadFile(path, text, reason, base::FileKind::Data)) {
        error = "Cannot read \"" + path + "\": " + reason;
        return false;
    }
    if (!ReadResultText(text, kind, out, error)) {
        error = "\"" + path + "\": " + error;
        return false;
    }
    return true;
}

bool HasResultHeader(const std::string& path, ResultKind kind) {
    // Checked first: opening a fifo would wait for a writer.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line == HeaderLine(kind);
}

std::string HeaderFault(std::string_view text, ResultKind kind) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    const std::string_view header = HeaderLine(kind);
    if (line == header)
        return {};
    if (text.empty())
        return "Line 1: the file is empty";
    // The writer puts the header first, whole: a part of it alone is a file cut there.
    if (end == std::string_view::npos && header.starts_with(line))
        return std::string("Line 1: ") + kCutLine;
    return "Line 1: not the header \"" + std::string(header) + "\"";
}

std::string ResultHeaderFault(const std::string& path, ResultKind kind) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return "\"" + path + "\": not a file";
    std::ifstream in(path, std::ios::binary);
    // The header's length and its line end are enough to tell.
    std::string start(std::strlen(HeaderLine(kind)) + 2, '\0');
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    if (in.bad())
        return "Cannot read \"" + path + "\"";
    start.resize(static_cast<std::size_t>(in.gcount()));
    std::string why = HeaderFault(start, kind);
    if (why.empty())
        return why;
    why[0] = 'l'; // "line 1" after the file's name
    return "\"" + path + "\", " + why;
}

bool ResultBlockStream::Open(const std::string& path, ResultKind kind, std::string& error) {
    path_ = path;
    fields_ = static_cast<std::size_t>(RowFields(kind));
    lineNumber_ = 0;
    haveMarker_ = false;
    in_ = std::ifstream(path, std::ios::binary);
    std::string line;
    if (!in_ || !ReadLine(line)) {
        error = "Cannot read \"" + path + "\"";
        return false;
    }
    if (kind == ResultKind::SParameters || line != HeaderLine(kind)) {
        error = "\"" + path + "\": line 1 is not the header \"" + HeaderLine(kind) + "\"";
        return false;
    }
    return true;
}

bool ResultBlockStream::ReadLine(std::string& line) {
    if (!std::getline(in_, line))
        return false;
    // getline meets the end of the file only on a line without its line end
    // (a lone CR at the very end still ends it, as for the whole-file reader).
    lineEnded_ = !in_.eof() || (!line.empty() && line.back() == '\r');
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    ++lineNumber_;
    return true;
}

bool ResultBlockStream::Next(ResultBlock& block, std::string& error) {
    error.clear();
    block = {};
    std::string line;
    std::vector<double> values;
    auto fail = [&](const std::string& why) {
        error = "\"" + path_ + "\", line " + std::to_string(lineNumber_) + ": " + why;
        return false;
    };
    bool open = haveMarker_;
    if (open)
        block = {pending_[2], pending_, {}};
    haveMarker_ = false;
    while (ReadLine(line)) {
        if (base::TrimBlanks(line).empty()) {
            // Only the very end may be blank.
            const long long at = lineNumber_;
            while (ReadLine(line))
                if (!base::TrimBlanks(line).empty()) {
                    lineNumber_ = at;
                    return fail("empty line");
                }
            break;
        }
        if (!lineEnded_)
            return fail(kCutLine);
        if (!Numbers(line, values))
            return fail("not a number");
        if (values.size() != fields_)
            return fail(std::to_string(values.size()) + " fields, " + std::to_string(fields_) +
                        " expected");
        if (IsMarker(values)) {
            if (open) {
                pending_ = values;
                haveMarker_ = true;
                return true;
            }
            block = {values[2], values, {}};
            open = true;
            continue;
        }
        if (!open)
            return fail("data before the first block marker");
        block.rows.push_back(values);
    }
    if (in_.bad())
        return fail("read error");
    return open;
}

std::string BlockDiffers(const ResultBlock& first, const ResultBlock& block,
                         const BlockLayout& layout) {
    if (block.rows.size() != first.rows.size())
        return std::to_string(block.rows.size()) + ' ' + layout.rows + ", " +
               std::to_string(first.rows.size()) + " in the first block";
    for (std::size_t i = 0; i < block.rows.size(); ++i)
        for (const std::size_t c : layout.keyColumns)
            if (block.rows[i][c] != first.rows[i][c])
                return std::string("the ") + layout.keys + " differ from the first block's";
    return {};
}

std::string BlockFault(const std::string& path, int number, const ResultBlock& block,
                       const std::string& why) {
    return "Block " + std::to_string(number) + (path.empty() ? "" : " of \"" + path + "\"") +
           " (frequency " + ResultNumber(block.value, 6) + " Hz): " + why;
}

const BlockLayout* LayoutOf(ResultKind kind) {
    return kind == ResultKind::Current    ? &kCurrentBlocks
           : kind == ResultKind::FarField ? &kFarFieldBlocks
                                          : nullptr;
}

std::string CheckBlock(const std::string& path, int number, const ResultBlock& first,
                       const ResultBlock& block, const BlockLayout& layout) {
    const std::string why = BlockDiffers(first, block, layout);
    return why.empty() ? why : BlockFault(path, number, block, why);
}

std::string CheckBlocks(const std::string& path, const std::vector<ResultBlock>& blocks,
                        const BlockLayout& layout) {
    for (std::size_t b = 1; b < blocks.size(); ++b)
        if (std::string fault =
                CheckBlock(path, static_cast<int>(b) + 1, blocks[0], blocks[b], layout);
            !fault.empty())
            return fault;
    return {};
}

bool CheckLaterBlocks(ResultBlockStream& stream, const ResultBlock& first,
                      const BlockLayout& layout, int& blocks, std::string& error) {
    blocks = 1;
    ResultBlock block;
    while (stream.Next(block, error)) {
        ++blocks;
        error = CheckBlock(stream.Path(), blocks, first, block, layout);
        if (!error.empty())
            return false;
    }
    return error.empty();
}

} // namespace engine
