/*
 * Sends a printout either straight to a printer or, when the printer writes a file, through a
 * temporary file beside the target. PrintSafely points the printer at the temporary file, runs the
 * paint callback, puts the printer's own file name back and has PdfComplete check the bytes before
 * the target is replaced. PrintReported adds an error box for a failure.
 */
#include "platform/forms/Printing.h"

#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/forms/Dialogs.h"

#include <QPrinter>

#include <charconv>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <filesystem>

namespace forms {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\r' || c == '\n' || c == '\t';
}

std::string_view SkipBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

} // namespace

// Reads the file from its end: the last "startxref", a decimal offset, "%%EOF" and then only
// blanks. With "startxref 1234 %%EOF" the bytes at 1234 must be "xref"; had bytes been lost before
// the table, it would no longer lie there.
bool PdfComplete(std::string_view pdf) {
    if (!pdf.starts_with("%PDF-"))
        return false;
    const size_t at = pdf.rfind("startxref");
    if (at == std::string_view::npos)
        return false;
    // 9 is the length of "startxref".
    std::string_view tail = SkipBlanks(pdf.substr(at + 9));
    size_t offset = 0;
    const auto [end, ec] = std::from_chars(tail.data(), tail.data() + tail.size(), offset);
    if (ec != std::errc() || end == tail.data())
        return false;
    tail = SkipBlanks(tail.substr(size_t(end - tail.data())));
    if (!tail.starts_with("%%EOF") || !SkipBlanks(tail.substr(5)).empty())
        return false;
    return offset < at && pdf.substr(offset, 4) == "xref";
}

std::string PrintSafely(QPrinter& printer, const std::function<bool(QPrinter&)>& print) {
    const QString target = printer.outputFileName();
    // Without a file name the pages go to a real printer, so there is nothing to check or replace.
    if (target.isEmpty())
        return print(printer) ? std::string() : base::Msg(973) + "the printer could not be started";
    const std::filesystem::path file = target.toStdString();
    auto failed = [&](const std::string& reason) {
        return base::Msg(973) + file.string() + ": " + reason;
    };
    std::string error;
    const std::filesystem::path temporary = base::NewTemporaryFile(file.string() + ".tmp", error);
    if (temporary.empty())
        return failed(error);
    // Locked while the printer writes it: no other copy takes it for a leftover.
    struct Lock {
        int fd;
        ~Lock() {
            if (fd >= 0)
                ::close(fd);
        }
    } lock{::open(temporary.c_str(), O_RDONLY | O_CLOEXEC)};
    // The lock lasts until this function returns, so it also covers the check and the replacement.
    if (lock.fd >= 0)
        ::flock(lock.fd, LOCK_EX | LOCK_NB);
    // A name without ".pdf" leaves the printer's output format as it is.
    printer.setOutputFileName(QString::fromStdString(temporary.string()));
    const bool painted = print(printer);
    // Put back before any check, so the caller's printer keeps its target on the failure paths
    // too.
    printer.setOutputFileName(target);
    std::string bytes;
    if (!painted)
        error = "the printer could not be started";
    else if (base::ReadFile(temporary, bytes, error, base::FileKind::Data) && !PdfComplete(bytes))
        error = "the file was not written whole (is the disk full?)";
    if (!error.empty()) {
        std::error_code ec;
        std::filesystem::remove(temporary, ec);
        return failed(error);
    }
    if (error = base::ReplaceWithTemporary(temporary, file); !error.empty())
        return failed(error);
    return {};
}

bool PrintReported(QPrinter& printer, const std::function<bool(QPrinter&)>& print) {
    const std::string failure = PrintSafely(printer, print);
    if (!failure.empty())
        ErrorBox(QString::fromStdString(failure));
    return failure.empty();
}

} // namespace forms
