// libFuzzer target on the notes reader of the file previews (clang only; see tests/fuzz.sh).
#include "tests/model/fuzz/NotesCheck.h"
#include "tests/support/FuzzTarget.h"

YRLA_FUZZ_TARGET(notes, notescheck::Check)
