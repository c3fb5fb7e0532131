#pragma once
// The shipped half-wave dipole copied into a test's folder as "dip" and
// opened in the window.
#include "platform/forms/Controls.h"
#include "solver/shell/MainWindow.h"

#include <filesystem>
#include <string>

inline void OpenExample(TMain& w, const std::filesystem::path& dir) {
    const std::filesystem::path examples =
        std::filesystem::path(YRLA_SOURCE_DIR) / "examples" / "quillex";
    for (const char* ext : {".wip", ".geo", ".exc", ".cxc", ".imp", ".txt"})
        std::filesystem::copy_file(examples / (std::string("Half-wave dipole") + ext),
                                   dir / (std::string("dip") + ext));
    w.OpenProject((dir / "dip.wip").string());
}

// "Start simulation" pressed on its page (F9).
inline void StartSimulation(TMain& w) {
    w.ShowPage(8);
    forms::Click(*w.startsimulation);
}
