// libFuzzer target on the note, preview and solver column readers (clang only; see tests/fuzz.sh).
#include "tests/results/fuzz/PlotTextFilesCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(plot_text_files, plottextfilescheck::Check)
