#pragma once
// The shipped half-wave dipole copied into a test's folder as "dip" and
// opened in the window.
#include "platform/forms/Controls.h"
#include "solver/shell/MainWindow.h"
#include "solver/shell/SweepParam.h"
#include "tests/support/TempFolder.h"

#include <QLineEdit>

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

// The example opened in a window of its own folder, without the summary and
// time boxes.
struct OpenedExample {
    TempDir dir;
    quill::SolverSettings settings = Quiet(dir.path());
    TMain w{settings};
    OpenedExample() { OpenExample(w, dir.path()); }

    static quill::SolverSettings Quiet(const std::filesystem::path& folder) {
        quill::SolverSettings s;
        s.Projectfolder = folder.string();
        s.Showsummary = s.Showtime = false;
        return s;
    }
};

// "Start simulation" pressed on its page (F9).
inline void StartSimulation(TMain& w) {
    w.ShowPage(8);
    forms::Click(*w.startsimulation);
}

// A sweep run through its dialog: the kind's button, `steps` points and the
// step typed into `stepField`, then Execute.
inline void RunSweepThroughItsDialog(TMain& w, const char* kind, const char* stepField,
                                     const char* by, const char* steps = "3") {
    const auto type = [](QLineEdit& field, const char* text) {
        field.setText(text);
        emit field.textEdited(text);
    };
    TSweepParam& sweep = *w.SweepParam;
    forms::Click(sweep, kind);
    type(*sweep.nostepst, steps);
    type(forms::Find<QLineEdit>(sweep, stepField), by);
    forms::Click(sweep, "ExecuteBtn");
}
