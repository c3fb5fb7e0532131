// libFuzzer target on the check of a settings file's text (clang only; see tests/fuzz.sh).
#include "tests/platform/base/fuzz/SettingsTextCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(settings_text, settingstextcheck::Check)
