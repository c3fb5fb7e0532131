#include "solver/shell/BusyRun.h"

#include <exception>
#include <new>

// Turns whatever the step throws into a false result and a message, while a local guard's
// destructor resets the busy state on either return.
bool RunBusy(const std::function<void(bool busy)>& setBusy, const std::function<void()>& work,
             std::string& failure) {
    struct Idle {
        const std::function<void(bool)>& setBusy;
        ~Idle() { setBusy(false); }
    };
    setBusy(true);
    const Idle idle{setBusy};
    try {
        work();
        return true;
    } catch (const std::bad_alloc&) {
        failure = "Not enough memory to finish the computation";
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
    }
    // Reached after the catch-all, and also when what() gave an empty text.
    if (failure.empty())
        failure = "The computation ended with an unknown error";
    return false;
}
