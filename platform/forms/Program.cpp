/*
 * Holds the start-up flags, the attach hooks and one services pointer, which it does not own;
 * until SetProgram stores one, Program and MainWindow both return nullptr.
 */
#include "platform/forms/Program.h"

bool StartingUp = true;
bool FirstActivationPending = true;
std::function<void(forms::ProgramServices&)> AttachCanvas;
std::function<void(forms::ProgramServices&)> AttachComputation;
std::function<bool(int&, std::array<double, 6>&)> EditWireSolverWaveform;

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

QWidget* MainWindow() {
    return program ? &program->Window() : nullptr;
}

} // namespace forms
