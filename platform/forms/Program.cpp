#include "platform/forms/Program.h"

namespace forms {

namespace {
ProgramServices* program = nullptr;
}

void SetProgram(ProgramServices* services) {
    program = services;
}

ProgramServices* Program() {
    return program;
}

} // namespace forms
