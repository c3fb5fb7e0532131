#include "solver/engine/ResultFiles.h"

#include "platform/base/Files.h"
#include "platform/base/Numbers.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <stdexcept>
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

ResultRows::ResultRows(std::initializer_list<std::vector<double>> rows) {
    for (const std::vector<double>& r : rows)
        push_back(r);
}

ResultRows::ResultRows(const std::vector<std::vector<double>>& rows) {
    for (const std::vector<double>& r : rows)
        push_back(r);
}

ResultRows::ResultRows(std::size_t width, std::vector<double> values)
    : width_(width), values_(std::move(values)) {
    if (width_ == 0 ? !values_.empty() : values_.size() % width_ != 0)
        throw std::invalid_argument("result rows: not a whole number of rows");
}

void ResultRows::push_back(std::span<const double> row) {
    if (empty() && width_ == 0)
        width_ = row.size();
    if (row.size() != width_)
        throw std::invalid_argument("result rows: a row of another width");
    values_.insert(values_.end(), row.begin(), row.end());
}

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The blank-separated numbers of a line; false when a field is not a number.
// A field of the plain form ([-]digits with a point and an exponent) is read
// straight from the text (base::ReadPlainNumber, else from_chars), as base::ParseDouble
// reads it; every other form (a '+', a number out of range, no number at
// all) goes through ParseDouble itself, so the rules stay those of base.
bool Numbers(std::string_view line, std::vector<double>& out) {
    out.clear();
    const char* p = line.data();
    const char* const end = p + line.size();
    for (;;) {
        while (p < end && (*p == ' ' || *p == '\t'))
            ++p;
        if (p == end)
            return true;
        double v = 0;
        if (base::ReadPlainNumber(p, end, v)) {
            out.push_back(v);
            continue;
        }
        const char* const digits = p + (*p == '-');
        if (digits < end && (IsDigit(*digits) || *digits == '.')) {
            const auto [ptr, ec] = std::from_chars(p, end, v, std::chars_format::general);
            if (ec == std::errc() && (ptr == end || *ptr == ' ' || *ptr == '\t')) {
                out.push_back(v);
                p = ptr;
                continue;
            }
        }
        const char* const first = p;
        while (p < end && *p != ' ' && *p != '\t')
            ++p;
        const auto parsed = base::ParseDouble(std::string_view(first, std::size_t(p - first)));
        if (!parsed)
            return false;
        out.push_back(*parsed);
    }
}

bool IsMarker(const std::vector<double>& f) {
    return f.size() >= 3 && f[0] == -1 && f[1] == -1;
}

// A line of the text and where the next one starts.
struct TextLine {
    std::string_view line;
    std::size_t next = 0;
};
TextLine LineAt(std::string_view text, std::size_t start) {
    const std::size_t end = text.find('\n', start);
    TextLine l;
    l.next = end == std::string_view::npos ? text.size() : end + 1;
    std::size_t stop = end == std::string_view::npos ? text.size() : end;
    if (stop > start && text[stop - 1] == '\r')
        --stop;
    l.line = text.substr(start, stop - start);
    return l;
}

// The rows of `fields` numbers a block opened at `start` can hold at most:
// its lines up to the next marker line (or the end), and no more than the
// bytes there hold (two a number at least), so that its array is taken once
// and never larger than the text allows.
std::size_t RowsBefore(std::string_view text, std::size_t start, std::size_t fields) {
    constexpr std::string_view marker = "-1 -1 ";
    const char* const end = text.data() + text.size();
    const char* p = text.data() + start;
    std::size_t rows = 1;
    for (; p < end; ++rows) {
        const char* const line = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
        if (!line) {
            p = end;
            break;
        }
        p = line + 1;
        if (std::string_view(p, std::size_t(end - p)).starts_with(marker))
            break;
    }
    return std::min(rows, std::size_t(p - (text.data() + start)) / (2 * fields) + 1);
}

} // namespace

bool ReadResultText(std::string_view text, ResultKind kind, ResultData& out, std::string& error) {
    return ReadResultText(text, kind, out, error, {}, 0);
}

bool ReadResultText(std::string_view text, ResultKind kind, ResultData& out, std::string& error,
                    const std::function<bool(std::size_t done)>& tick, std::size_t every) {
    out = {};
    error.clear();
    const TextLine head = LineAt(text, 0);
    if (text.empty() || head.line != HeaderLine(kind)) {
        error = "Line 1 is not the header \"" + std::string(HeaderLine(kind)) + "\"";
        return false;
    }
    std::size_t at = head.next; // start of the next line
    std::size_t lineNumber = 2; // its number
    if (kind == ResultKind::SParameters) {
        const TextLine second = LineAt(text, at);
        const auto ports = at < text.size() ? base::ParseInt(base::TrimBlanks(second.line))
                                            : std::optional<int>();
        // A line of P ports holds 2 P^2 numbers of two characters at least.
        if (!ports || *ports < 1 || *ports > 46340 ||
            4.0 * *ports * *ports > static_cast<double>(text.size())) {
            error = "Line 2 is not a port count";
            return false;
        }
        out.ports = *ports;
        at = second.next;
        ++lineNumber;
    }
    const std::size_t fields = static_cast<std::size_t>(RowFields(kind, out.ports));
    // Every line is written with its line end: a last line without one was cut.
    if (at < text.size() && base::LastLineUnended(text)) {
        const std::size_t lastStart = text.rfind('\n') + 1;
        if (!base::TrimBlanks(text.substr(lastStart)).empty()) {
            error = "Line " + std::to_string(std::count(text.begin(), text.end(), '\n') + 1) +
                    ": " + kCutLine;
            return false;
        }
    }
    std::vector<double> values;
    values.reserve(fields);
    std::size_t nextTick = every;
    for (; at < text.size(); ++lineNumber) {
        const TextLine l = LineAt(text, at);
        const auto fail = [&](const std::string& why) {
            error = "Line " + std::to_string(lineNumber) + ": " + why;
            out = {};
            return false;
        };
        if (base::TrimBlanks(l.line).empty()) {
            if (l.next == text.size())
                break;
            return fail("empty line");
        }
        if (!Numbers(l.line, values))
            return fail("not a number");
        if (values.size() != fields)
            return fail(std::to_string(values.size()) + " fields, " + std::to_string(fields) +
                        " expected");
        if (kind == ResultKind::SParameters) {
            out.blocks.push_back({values[0], {}, {values}});
        } else if (IsMarker(values)) {
            out.blocks.push_back({values[2], values, {}});
        } else if (out.blocks.empty()) {
            return fail("data before the first block marker");
        } else {
            ResultRows& rows = out.blocks.back().rows;
            if (rows.empty() && rows.values().capacity() == 0) {
                std::vector<double> array;
                array.reserve(RowsBefore(text, at, fields) * fields);
                rows = ResultRows(fields, std::move(array));
            }
            rows.push_back(values);
        }
        at = l.next;
        if (tick && at >= nextTick) {
            nextTick = at + every;
            if (!tick(at)) {
                out = {};
                return false;
            }
        }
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

namespace {

// The lines of one wire in a current block: [first, last) of its rows.
struct WireLines {
    double wire;
    std::size_t first, last;
};

// A block's wires in file order; false when a wire's lines are not whole
// (fewer than its two ends, or numbers that do not run on one by one) or a
// wire comes twice.
bool WholeWires(const ResultRows& rows, std::vector<WireLines>& wires) {
    wires.clear();
    for (std::size_t r = 0; r < rows.size();) {
        std::size_t e = r + 1;
        while (e < rows.size() && rows[e][1] == rows[r][1]) {
            if (rows[e][0] != rows[e - 1][0] + 1)
                return false;
            ++e;
        }
        if (e - r < 2)
            return false;
        for (const WireLines& w : wires)
            if (w.wire == rows[r][1])
                return false;
        wires.push_back({rows[r][1], r, e});
        r = e;
    }
    return true;
}

bool SamePoint(ResultRow a, ResultRow b) {
    return a[2] == b[2] && a[3] == b[3] && a[4] == b[4];
}

// The block holds the first's wires whole, each from the same first end to
// the same second end, whatever its number of lines.
bool Remeshed(const ResultBlock& first, const ResultBlock& block) {
    std::vector<WireLines> a, b;
    if (!WholeWires(first.rows, a) || !WholeWires(block.rows, b) || a.size() != b.size())
        return false;
    for (std::size_t w = 0; w < a.size(); ++w)
        if (a[w].wire != b[w].wire ||
            !SamePoint(first.rows[a[w].first], block.rows[b[w].first]) ||
            !SamePoint(first.rows[a[w].last - 1], block.rows[b[w].last - 1]))
            return false;
    return true;
}

} // namespace

std::string BlockDiffers(const ResultBlock& first, const ResultBlock& block,
                         const BlockLayout& layout) {
    if (block.rows.size() != first.rows.size()) {
        // A sweep of basis counts, not a block cut short: each wire is whole.
        if (layout.remeshed && Remeshed(first, block))
            return {};
        return std::to_string(block.rows.size()) + ' ' + layout.rows + ", " +
               std::to_string(first.rows.size()) + " in the first block";
    }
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
    switch (kind) {
    case ResultKind::Current:
        return &kRemeshedCurrentBlocks;
    case ResultKind::FarField:
        return &kFarFieldBlocks;
    case ResultKind::NearField:
        return &kNearFieldBlocks;
    case ResultKind::SParameters:
        break;
    }
    return nullptr;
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
