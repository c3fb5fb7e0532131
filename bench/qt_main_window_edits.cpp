// The main window's answer to the edits a user makes most on a large
// project: a pan (a press beside the zones, a move, a release), a drag of a
// zone (press, move, release through the paint box) and the Edit menu's
// undo, each timed until its paints are done. The window is the program's
// own, every start-up form made as at start, offscreen. The project is the
// project file BENCH_PROJECT names (the thousand-zone project of the shared
// folder for the figures of a large system), else a small one written here.
//
// The thousand-zone project on 2 cores of a shared 15-core machine, one move
// a pan or drag: a pan about 110 ms, a drag 150-190 ms (the picture twice and
// the undo copy), an undo 310-410 ms before the overview tree drew its node
// images once, 230-270 ms after (its rebuild 119 ms before, 39 ms after).
// Each move drew the picture at once before; now the moves waiting in one
// turn of the event loop share one picture, which the release draws anyway
// (2 cores, before and after run in turn): a pan 85-102 ms before, 51-57 ms
// after; a drag 107-155 ms, 74-87 ms; twenty queued moves of a pan
// 0.88-1.16 s, 45-56 ms; of a drag 0.89-1.6 s, 52-69 ms; an undo, its copy
// written once, 211-233 ms (167-183 ms CPU) before, 190-227 ms (159-172 ms).
#include "bench/support/ProgramForms.h"
#include "model/Project.h"
#include "platform/forms/Program.h"
#include "platform/forms/StartUpForms.h"
#include "platform/system/WorkingFolders.h"
#include "shell/MainForm.h"
#include "shell/StartUp.h"
#include "tests/support/MouseInput.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// An outer zone with three zones in it.
std::string SmallProject(const QTemporaryDir& root) {
    Project p;
    p.ZoneList.push_back(zon(p, 0, 0, 400, 600, 400, -1));
    for (int i = 1; i <= 3; ++i) {
        p.ZoneList.push_back(zon(p, i, 40 + 180 * (i - 1), 300, 140, 200, 0));
        p.ZoneList[0].ChildZones.push_back(i);
    }
    const std::string path = root.filePath("Small.pro").toStdString();
    return p.WriteProjectFile(path).ok() ? path : std::string();
}

std::string ProjectFile(const QTemporaryDir& root) {
    if (const char* chosen = std::getenv("BENCH_PROJECT"); chosen && *chosen)
        return chosen;
    return SmallProject(root);
}

// The program's window on the project, made once for all the benchmarks.
struct Window {
    QTemporaryDir root;
    bool ok = false;
    std::string error;

    Window() {
        sys::WorkingFolders::UseRoot(root.path().toStdString());
        bench::AddProgramForms();
        for (const StartUpForm& f : StartUpForms())
            f.Create();
        StartingUp = false;
        if (!MainForm) {
            error = "no main window";
            return;
        }
        // Started on the project as from the command line: the first
        // activation places the tool windows as the settings say and opens it.
        MainForm->CommandLine = {"yrla", QString::fromStdString(ProjectFile(root))};
        MainForm->show();
        MainForm->FormActivate();
        // Larger than the offscreen screen, which it would be maximised to.
        MainForm->setWindowState(Qt::WindowNoState);
        MainForm->resize(1600, 1000);
        Settle();
        if (MainForm->Model.ProjectUntitled) {
            error = "project not read";
            return;
        }
        MainForm->SetModified(false, true);
        ok = MainForm->Model.ZoneList.size() > 1;
        if (!ok)
            error = "the project has no inner zone to drag";
    }
    static void Settle() { QApplication::processEvents(); }
    // The outermost zone in view with a margin to press on for a pan; again
    // after an undo, which fits the view to the project.
    static void Frame() {
        Project& p = MainForm->Model;
        const zon& outer = p.ZoneList.front();
        const int w = Box().width(), h = Box().height();
        p.View.Zoom = 0.8 * std::min(double(w) / outer.Width, double(h) / outer.Height);
        p.View.OffsetX = int(0.1 * w) - int(outer.X * p.View.Zoom);
        p.View.OffsetY = int(0.1 * h) - int((h - outer.Y) * p.View.Zoom);
        MainForm->RedrawCanvas();
        Settle();
    }
    static QWidget& Box() { return *MainForm->PBox; }
    static QPoint Px(int x, int y) {
        int sx = 0, sy = 0;
        MainForm->Model.View.WorldToScreen(x, y, sx, sy);
        return {sx, sy};
    }
    // A left drag by (dx, dy) pixels from `from`, then its paints.
    static void DragBy(QPoint from, int dx, int dy) {
        testsupport::MousePress(Box(), from);
        testsupport::MouseMove(Box(), from + QPoint(dx, dy));
        testsupport::MouseRelease(Box(), from + QPoint(dx, dy));
        Settle();
    }
    // A press, then `moves` moves by (dx, dy) in all queued at once as a
    // quick hand sends them, timed to the paint that follows the last; the
    // release and a drag back after it untimed, so the next starts alike.
    static void BurstBy(benchmark::State& state, QPoint from, int dx, int dy, int moves) {
        PaintsAfterMoves paints(moves);
        testsupport::MousePress(Box(), from);
        for (int k = 1; k <= moves; ++k) {
            const QPoint at = from + QPoint(dx * k / moves, dy * k / moves);
            QApplication::postEvent(&Box(), new QMouseEvent(QEvent::MouseMove, QPointF(at),
                                                             Box().mapToGlobal(QPointF(at)),
                                                             Qt::NoButton, Qt::LeftButton, {}));
        }
        while (!paints.Done())
            QApplication::processEvents();
        state.PauseTiming();
        testsupport::MouseRelease(Box(), from + QPoint(dx, dy));
        DragBy(from + QPoint(dx, dy), -dx, -dy);
        state.ResumeTiming();
    }
    // Sees the box's events before the canvas does: done at the first paint
    // after the last of the queued moves (nothing else asks the box for one).
    struct PaintsAfterMoves : QObject {
        int movesLeft;
        bool painted = false;
        explicit PaintsAfterMoves(int moves) : movesLeft(moves) { Box().installEventFilter(this); }
        ~PaintsAfterMoves() override { Box().removeEventFilter(this); }
        bool Done() const { return painted; }
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::MouseMove)
                --movesLeft;
            else if (e->type() == QEvent::Paint && movesLeft <= 0)
                painted = true;
            return false;
        }
    };
    // A move of a zone small enough to stay clear of its neighbours: 20
    // drawing units, at least a pixel.
    static int ZoneStep() {
        return std::max(1, int(20 * MainForm->Model.View.Zoom + 0.5));
    }
    // A point inside the first inner zone, off its edges.
    static QPoint InnerZonePoint() {
        const zon& z = MainForm->Model.ZoneList[1];
        return Px(z.X + z.Width / 3, z.Y - z.Height / 3);
    }
};

Window* Shared(benchmark::State& state) {
    static std::unique_ptr<Window> window = std::make_unique<Window>();
    if (!window->ok) {
        state.SkipWithError(window->error.c_str());
        return nullptr;
    }
    Window::Frame();
    return window.get();
}

void BM_Pan(benchmark::State& state) {
    if (!Shared(state))
        return;
    const QPoint beside(4, 4); // in the margin outside the outermost zone
    int step = 20;
    for (auto _ : state) {
        Window::DragBy(beside, step, step);
        step = -step; // back and forth: the view stays where it was
    }
}

void BM_DragZone(benchmark::State& state) {
    if (!Shared(state))
        return;
    int step = Window::ZoneStep();
    for (auto _ : state) {
        Window::DragBy(Window::InnerZonePoint(), step, 0);
        step = -step;
    }
}

// Twenty moves queued at once, the latest position wins: a pan, then a drag
// of a zone by the same small step.
constexpr int kBurst = 20;

void BM_PanBurst(benchmark::State& state) {
    if (!Shared(state))
        return;
    for (auto _ : state)
        Window::BurstBy(state, QPoint(4, 4), 40, 40, kBurst);
}

void BM_DragZoneBurst(benchmark::State& state) {
    if (!Shared(state))
        return;
    for (auto _ : state)
        Window::BurstBy(state, Window::InnerZonePoint(), Window::ZoneStep(), 0, kBurst);
}

void BM_Undo(benchmark::State& state) {
    if (!Shared(state))
        return;
    QAction* undo = MainForm->Action("ngrasenastendring1");
    if (!undo) {
        state.SkipWithError("no undo item");
        return;
    }
    int step = Window::ZoneStep();
    for (auto _ : state) {
        state.PauseTiming();
        Window::Frame();
        step = -step;
        Window::DragBy(Window::InnerZonePoint(), step, 0);
        MainForm->Redigera1Click(); // the Edit menu opened: its item enabled
        if (!undo->isEnabled()) {
            state.SkipWithError("the drag left nothing to undo");
            break;
        }
        state.ResumeTiming();
        undo->trigger();
        Window::Settle();
    }
}

BENCHMARK(BM_Pan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragZone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanBurst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragZoneBurst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Undo)->Unit(benchmark::kMillisecond);

} // namespace
