/*
 * Runs small fake modules through matrix::RunModule and checks what comes back: the result flag,
 * the printed texts, the order of the steps and the release of the constants. Control passes from
 * initialise to entry to terminate; a failing initialise skips entry, but terminate still runs.
 * The error text goes to the print handler and stays readable through mlfLasterr. The later tests
 * cover warnings during a run, the exception type that mlfError throws and the check of argument
 * counts.
 */
#include "platform/matrix/Module.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A module whose initialise makes a constant table and whose terminate frees
// it, like a numerical module's constants. The raw new/delete pair is on
// purpose: the sanitizer build reports it if terminate is ever skipped.
struct FakeModule {
    // Null whenever no table exists, which lets terminate run harmlessly when there is nothing to
    // free.
    std::vector<double>* constants = nullptr;
    // Tables allocated and not yet freed. A second initialise without a terminate between would
    // leave this at 1 after the run, so the final check for 0 catches that too.
    int live = 0;
    std::vector<std::string> printed;
    std::vector<std::string> steps;

    // The returned function holds `this`, so the FakeModule must outlive the run. The fault fires
    // after the allocation, so a failing initialise leaves a table behind that terminate has to
    // free.
    std::function<void()> initialise(std::function<void()> fault = {}) {
        return [this, fault] {
            steps.push_back("initialise");
            constants = new std::vector<double>{299792458.0};
            ++live;
            // Calling an empty std::function throws std::bad_function_call, so the default "no
            // fault" has to be tested for first.
            if (fault)
                fault();
        };
    }
    std::function<void()> entry(std::function<void()> body) {
        return [this, body] {
            // Recorded before the body runs, so that a body that throws still shows up as an entry
            // step.
            steps.push_back("entry");
            body();
        };
    }
    std::function<void()> terminate(std::function<void()> fault = {}) {
        return [this, fault] {
            steps.push_back("terminate");
            if (constants) {
                delete constants;
                constants = nullptr;
                --live;
            }
            // Comes after the release, so a terminate that throws has already brought `live` back
            // to 0.
            if (fault)
                fault();
        };
    }
    matrix::PrintHandler print() {
        return [this](const std::string& text) { printed.push_back(text); };
    }
};

using Steps = std::vector<std::string>;

TEST(RunModule, SuccessPrintsNothingAndReleasesConstants) {
    FakeModule m;
    double seen = 0;
    // The table is gone once RunModule returns, so the body copies the value out while it still
    // exists.
    const bool ok = matrix::RunModule(m.initialise(), m.entry([&] { seen = m.constants->at(0); }),
                                      m.terminate(), m.print());
    EXPECT_TRUE(ok);
    EXPECT_EQ(seen, 299792458.0);
    EXPECT_TRUE(m.printed.empty());
    EXPECT_EQ(m.steps, (Steps{"initialise", "entry", "terminate"}));
    EXPECT_EQ(m.live, 0);
}

TEST(RunModule, FailuresReachThePrintHandlerAndTerminateStillRuns) {
    struct Case {
        const char* name;
        // An empty initFault or termFault means no fault. The body must be callable, if only as an
        // empty lambda, because FakeModule::entry calls it without a test.
        std::function<void()> initFault, body, termFault;
        std::string text;
        Steps steps;
    } cases[] = {
        {"module error in entry",
         {},
         [] { matrix::mlfError("Filen stsp.pkt kunde inte öppnas"); },
         {},
         "Filen stsp.pkt kunde inte öppnas",
         {"initialise", "entry", "terminate"}},
        {"other std::exception",
         {},
         [] { throw std::out_of_range("index out of range"); },
         {},
         "index out of range",
         {"initialise", "entry", "terminate"}},
        {"not an exception",
         {},
         [] { throw 42; },
         {},
         "Unknown error",
         {"initialise", "entry", "terminate"}},
        {"initialise fails: no entry",
         [] { matrix::mlfError("init failed"); },
         [] {},
         {},
         "init failed",
         {"initialise", "terminate"}},
        {"terminate fails after an error: first text kept",
         {},
         [] { matrix::mlfError("first"); },
         [] { matrix::mlfError("second"); },
         "first",
         {"initialise", "entry", "terminate"}},
        {"only terminate fails",
         {},
         [] {},
         [] { throw std::runtime_error("cleanup"); },
         "cleanup",
         {"initialise", "entry", "terminate"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeModule m;
        const bool ok = matrix::RunModule(m.initialise(c.initFault), m.entry(c.body),
                                          m.terminate(c.termFault), m.print());
        EXPECT_FALSE(ok);
        // Compares the whole list, so exactly one text may be printed. When entry fails with
        // "first" and terminate with "second", a printed "second" would fail here.
        EXPECT_EQ(m.printed, Steps{c.text});
        EXPECT_EQ(matrix::mlfLasterr(), c.text);
        EXPECT_EQ(m.steps, c.steps);
        EXPECT_EQ(m.live, 0); // released on the failing path too
    }
}

TEST(RunModule, LastErrorOutlivesLaterSuccessAndWorksWithoutHandler) {
    // Empty steps and an empty handler are accepted, and the error text is stored even though
    // nothing can print it.
    EXPECT_FALSE(matrix::RunModule({}, [] { matrix::mlfError("kept"); }, {}, {}));
    EXPECT_TRUE(matrix::RunModule({}, [] {}, {}, {}));
    EXPECT_EQ(matrix::mlfLasterr(), "kept");
}

// A warning reaches the running module's handler and the module goes on; off
// after the module switched warnings off, and outside any run.
TEST(RunModule, WarningsReachTheHandlerAndTheRunGoesOn) {
    FakeModule m;
    bool finished = false;
    EXPECT_TRUE(matrix::RunModule(m.initialise(), m.entry([&] {
                                      matrix::mlfWarning("first");
                                      // Takes effect in the middle of the run: "first" is already
                                      // delivered, "second" is dropped.
                                      matrix::WarningsOff();
                                      matrix::mlfWarning("second");
                                      finished = true;
                                  }),
                                  m.terminate(), m.print()));
    EXPECT_TRUE(finished);
    EXPECT_EQ(m.printed, (Steps{"Warning: first"}));
    // The next run has its warnings on again; none outside a run.
    EXPECT_TRUE(matrix::RunModule(m.initialise(), m.entry([] { matrix::mlfWarning("third"); }),
                                  m.terminate(), m.print()));
    matrix::mlfWarning("outside");
    EXPECT_EQ(m.printed, (Steps{"Warning: first", "Warning: third"}));
}

TEST(ModuleError, IsTheProgramsExceptionWithItsText) {
    try {
        matrix::mlfError("Error: i2Darray index out of range");
        FAIL() << "mlfError returned";
    } catch (const base::Exception& e) {
        // The catch is by reference to the base class, so the cast sees the type that was really
        // thrown.
        EXPECT_NE(dynamic_cast<const matrix::ModuleError*>(&e), nullptr);
        EXPECT_EQ(e.Message(), "Error: i2Darray index out of range");
    }
}

TEST(ArgumentCounts, RefuseOnlyBeyondTheDeclaredNumbers) {
    // Gives the text of the thrown error, or an empty string when the counts are accepted. The
    // declared numbers are fixed at 1 output and 3 inputs.
    auto message = [](int outputs, int inputs) -> std::string {
        try {
            matrix::CheckArgumentCounts("yrlarad/radiofrek", 328, outputs, 1, inputs, 3);
        } catch (const matrix::ModuleError& e) {
            return e.what();
        }
        return "";
    };
    // Counts equal to the declared numbers pass, and so do smaller ones, down to none at all.
    EXPECT_EQ(message(1, 3), "");
    EXPECT_EQ(message(0, 0), "");
    // Inputs stay at their limit of 3 while outputs exceed theirs, so the text must come from the
    // output check; the next case turns this round.
    EXPECT_EQ(message(2, 3), "Run-time Error: File: yrlarad/radiofrek Line: 328 Column: 1 The function "
                             "\"yrlarad/radiofrek\" was called with more than the declared number of outputs (1).");
    EXPECT_EQ(message(1, 4), "Run-time Error: File: yrlarad/radiofrek Line: 328 Column: 1 The function "
                             "\"yrlarad/radiofrek\" was called with more than the declared number of inputs (3).");
}

} // namespace
