#pragma once
// The busy (wait) cursor for a long operation, restored when the guard ends,
// on every path. Guards nest: the cursor returns to normal when the outermost
// one ends.
//
//   { forms::BusyCursor busy; LongComputation(); }
namespace forms {

class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool active_ = false; // false without a GUI application
};

} // namespace forms
