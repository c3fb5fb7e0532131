// Printing to a file: the printout replaces an earlier one only when it was
// written whole; a failure keeps the earlier one byte for byte, says why and
// leaves no temporary file.
#include "platform/forms/Printing.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "tests/support/SaveFaults.h"
#include "tests/support/TempFolder.h"

#include <QPainter>
#include <QPrinter>
#include <gtest/gtest.h>

#include <functional>

namespace {

namespace fs = std::filesystem;

// The print step handed to PrintSafely. It returns false if the painter cannot start on the
// printer, and otherwise what end() says, so an error on finishing is passed on too.
bool DrawPage(QPrinter& printer) {
    QPainter p;
    if (!p.begin(&printer))
        return false;
    p.drawRect(10, 10, 200, 100);
    p.drawText(20, 50, "page");
    return p.end();
}

class Printing : public ::testing::Test {
protected:
    Printing() {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(Pdf().string()));
    }
    fs::path Pdf() const { return dir / "printout.pdf"; }

    // Declared before the printer, so the folder is built first and removed last, after the
    // printer has let go of its file.
    TempDir dir;
    QPrinter printer;
};

TEST_F(Printing, AWholePrintoutReplacesTheFile) {
    // WriteFileAtomic and PrintSafely both return the reason for a failure, so an empty string
    // means success.
    ASSERT_EQ(base::WriteFileAtomic(Pdf(), "an earlier printout"), "");
    EXPECT_EQ(forms::PrintSafely(printer, DrawPage), "");
    const std::string bytes = savefaults::Bytes(Pdf());
    EXPECT_TRUE(forms::PdfComplete(bytes));
    // The printer must name the real destination again afterwards, since the caller may go on
    // using it.
    EXPECT_EQ(printer.outputFileName().toStdString(), Pdf().string());
    EXPECT_EQ(savefaults::Names(dir.path()), std::set<std::string>{"printout.pdf"});
}

TEST_F(Printing, AFailedPrintoutKeepsTheEarlierOne) {
    const struct {
        const char* what;
        // Zero injects no write failure; 1 makes the first atomic write after arming fail.
        int failingWrite; // base::FailNthAtomicWrite
        std::function<bool(QPrinter&)> print;
        const char* reason;
    } cases[] = {
        {"the disk fills as the file is put in place", 1, DrawPage, "Input/output error"},
        {"the painter fails", 0, [](QPrinter&) { return false; }, "could not be started"},
        // Qt's writer ignores a full disk and ends cleanly on a short file.
        {"the file is cut short", 0,
         [](QPrinter& p) {
             // Draws a good page, then halves the file the printer is writing to and still claims
             // success, so only a check of the finished bytes can notice the loss.
             DrawPage(p);
             const fs::path file = p.outputFileName().toStdString();
             fs::resize_file(file, fs::file_size(file) / 2);
             return true;
         },
         "not written whole"},
    };
    const std::string earlier(200000, 'p');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(base::WriteFileAtomic(Pdf(), earlier), "");
        const auto before = savefaults::Names(dir.path());
        // Armed only after the earlier printout has been written, as that goes through an atomic
        // write too. It is disarmed straight after printing so that the next round's set-up does
        // not fail.
        base::FailNthAtomicWrite(c.failingWrite);
        const std::string failure = forms::PrintSafely(printer, c.print);
        base::FailNthAtomicWrite(0);
        // Searching backwards from position 0 can match only at the start, so this requires the
        // message to begin with the program's text and the file's path.
        EXPECT_EQ(failure.rfind(base::Msg(973) + Pdf().string() + ": ", 0), 0u) << failure;
        EXPECT_NE(failure.find(c.reason), std::string::npos) << failure;
        EXPECT_EQ(savefaults::Bytes(Pdf()), earlier);
        EXPECT_EQ(savefaults::Names(dir.path()), before);
        EXPECT_EQ(printer.outputFileName().toStdString(), Pdf().string());
    }
}

// A printout whose bytes went missing anywhere is no whole file.
TEST_F(Printing, PdfCompleteFindsEveryLostByte) {
    ASSERT_EQ(forms::PrintSafely(printer, DrawPage), "");
    const std::string whole = savefaults::Bytes(Pdf());
    // The final line end may be missing, but cutting three bytes from "%%EOF\n" leaves "%%E" and
    // breaks the end mark. Dropping the byte at index 100 moves all that follows down by one, so
    // the offset stored after startxref no longer meets the table. The last case has an end mark
    // and an offset, but offset 0 leads to no table.
    const struct {
        const char* what;
        std::string pdf;
        bool complete;
    } cases[] = {
        {"whole", whole, true},
        {"without its last line end", whole.substr(0, whole.size() - 1), true},
        {"cut in half", whole.substr(0, whole.size() / 2), false},
        {"without its end mark", whole.substr(0, whole.size() - 3), false},
        {"a byte lost before the table", whole.substr(0, 100) + whole.substr(101), false},
        {"empty", "", false},
        {"no PDF", "startxref\n0\n%%EOF\n", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(forms::PdfComplete(c.pdf), c.complete) << c.what;
}

} // namespace
