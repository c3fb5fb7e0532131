#pragma once
// What must hold for any input of the MAT-file reader: loading returns or
// throws ModuleError; variables it loads save and load back the same, and an
// update of the file with them keeps them.
#include "platform/matrix/MatFile.h"
#include "platform/matrix/Module.h"
#include "tests/support/FuzzScratch.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace matfilecheck {

// `inOrder` false: in any order (a file that holds a name twice is read with
// one value for it, and an update leaves it once, where the first stood).
inline bool Same(const matrix::MatVariables& a, const matrix::MatVariables& b,
                 bool inOrder = true) {
    std::vector<std::string> x = a.Names(), y = b.Names();
    if (!inOrder) {
        std::sort(x.begin(), x.end());
        std::sort(y.begin(), y.end());
    }
    if (x != y)
        return false;
    for (const std::string& name : a.Names())
        if (a.Get(name) != b.Get(name))
            return false;
    return true;
}

// Empty when the input passes; else what went wrong.
inline std::string Check(std::string_view bytes) {
    using namespace matrix;
    const auto path = fuzzscratch::File("input.mat", bytes);
    MatVariables vars;
    try {
        vars = LoadMat(path);
    } catch (const ModuleError&) {
        return {};
    }
    const auto copy = fuzzscratch::Folder() / "copy.mat";
    try {
        SaveMat(copy, vars, MatSaveMode::Write);
    } catch (const ModuleError& e) {
        // Names that other writers allow and this one refuses to write.
        const std::string why = e.what();
        for (const char* refusal : {"Invalid variable name", "invalid field name", "' twice"})
            if (why.find(refusal) != std::string::npos)
                return {};
        return "loaded variables cannot be saved: " + why;
    }
    try {
        if (!Same(LoadMat(copy), vars))
            return "saved variables read back different";
    } catch (const ModuleError& e) {
        return std::string("saved variables do not read back: ") + e.what();
    }
    try {
        SaveMat(path, vars, MatSaveMode::Update);
    } catch (const ModuleError&) {
        return {}; // a file that cannot be updated (the other byte order)
    }
    try {
        if (!Same(LoadMat(path, vars.Names()), vars, false))
            return "updated file reads back different";
    } catch (const ModuleError& e) {
        return std::string("updated file does not read back: ") + e.what();
    }
    return {};
}

} // namespace matfilecheck
