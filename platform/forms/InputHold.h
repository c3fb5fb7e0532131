#pragma once
// While a long piece of work holds the window (a computation on the GUI
// thread), the user's clicks and keys are dropped, not kept for later: the
// window system would otherwise deliver them, one after another, when the
// work ends, and a click meant for a window long gone would select, draw or
// start another run then. The busy cursor says that the window takes nothing.
// A box or dialog opened meanwhile takes input as usual; what was given
// before it opened is dropped first. The hold ends by dropping what came
// while the work went on. Holds nest.
//
//   { forms::InputHold hold; LongComputation(); }
#include "platform/forms/BusyCursor.h"

namespace forms {

class InputHold {
public:
    InputHold();
    ~InputHold();
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

private:
    BusyCursor busy_;
};

// Lets paints and timers run now, the user's input given meanwhile dropped:
// for the steps of long work that show its progress.
void ProcessEventsDroppingInput();

namespace detail {
// Called as a modal interaction opens: under a hold, the input given so far
// goes first, so that it cannot answer the new box.
void DropInputBeforeModal();
} // namespace detail

} // namespace forms
