#pragma once
// The table of the program's forms made once at start-up; each library adds
// its own, the program's start-up makes them in order.
#include <QWidget>
#include <functional>
#include <vector>

// One form of the program, made once at start-up; `Order` is its place in
// the program's creation order (the main window is 1).
struct StartUpForm {
    int Order;
    const char* Name;
    std::function<QWidget*()> Create;
};
// Adds forms to the table (each library adds its own).
void AddStartUpForms(const std::vector<StartUpForm>& forms);
// The table in creation order.
std::vector<StartUpForm> StartUpForms();
