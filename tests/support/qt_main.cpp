// Test entry for tests that need widgets: one forms::Application for the whole
// run, on the offscreen platform with a desktop's screen of 1920 by 1200
// unless the caller chose another, and for every test a fresh, empty dialog
// script whose failures fail that test. A test that shows a dialog says how to
// answer it (forms::CurrentScript()); anything else fails the test instead of
// waiting for a person. Each test starts as a new start of the program would
// as to its settings: no earlier test's unopened store or notice.
#include "platform/forms/Application.h"
#include "platform/forms/Script.h"
#include "platform/system/Registry.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The offscreen platform warns about every window it shows and every menu it
// opens; the warnings say nothing about the code under test.
QtMessageHandler g_defaultHandler = nullptr;

void QuietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message == QLatin1String("This plugin does not support propagateSizeHints()") ||
        message == QLatin1String("This plugin does not support raise()") ||
        message == QLatin1String("This plugin does not support grabbing the keyboard"))
        return;
    g_defaultHandler(type, context, message);
}

class ScriptPerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        sys::Registry::ForgetStartNotices();
        script_ = std::make_unique<forms::Script>();
        script_->OnFailure([](const std::string& message, const char* file, int line) {
            if (file)
                ADD_FAILURE_AT(file, line) << message;
            else
                ADD_FAILURE() << message;
        });
        forms::InstallScript(script_.get());
    }

    // Runs before the result printer's OnTestEnd, so the failure counts for this test.
    void OnTestEnd(const ::testing::TestInfo&) override {
        script_->VerifyAllConsumed();
        forms::InstallScript(nullptr);
        script_.reset();
    }

private:
    std::unique_ptr<forms::Script> script_;
};

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform's own screen (800 by 800) is smaller than the
    // windows many tests size: they would be fitted into it. A desktop's
    // screen unless the caller chose one.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" YRLA_TEST_SCREEN);
    g_defaultHandler = qInstallMessageHandler(QuietOffscreen);
    forms::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ScriptPerTest);
    return RUN_ALL_TESTS();
}
