/*
 * Opens the post-processing windows from the main window. Each command gets its window from one
 * lookup that makes it only when missing, hands over file names where the window takes them, and
 * shows it; three are modeless and the time conversion is modal.
 */
#include "solver/shell/PostFieldCommands.h"

#include "solver/shell/ComputeFarField.h"
#include "solver/shell/ComputeRadPower.h"
#include "solver/shell/FileConversionTimeToFreq.h"
#include "solver/shell/Interpolate.h"

#include <QWidget>

namespace {

// The empty name matches any object name, so the type alone identifies the window. `settings`
// reaches a window only through its constructor; a later call that finds the window does not pass
// it again.
template <class T> T* Window(QWidget* main, const quill::SolverSettings& settings) {
    T* form = main->findChild<T*>(QString(), Qt::FindDirectChildrenOnly);
    return form ? form : new T(settings, main);
}

void ShowModeless(forms::Form* form) {
    // show() alone would leave a window that is already open behind others, hence the raise and
    // the activation.
    form->show();
    form->raise();
    form->activateWindow();
}

} // namespace

void ShowComputeFarField(QWidget* main, const quill::SolverSettings& settings,
                         const QString& currentFile, const QString& farFieldFile,
                         const QString& nearFieldFile) {
    auto* form = Window<TComputeFarField>(main, settings);
    // A running computation keeps its files.
    if (!form->Busy()) {
        form->CurrentFileName = currentFile;
        form->FarFieldFileName = farFieldFile;
        form->NearFieldFileName = nearFieldFile;
    }
    ShowModeless(form);
}

void ShowComputeRadPower(QWidget* main, const quill::SolverSettings& settings,
                         const QString& farFieldFile) {
    auto* form = Window<TComputeRadPower>(main, settings);
    // A window still on screen keeps the file it has; only a hidden or new one takes the caller's.
    if (!form->isVisible())
        form->FarFieldFileName = farFieldFile;
    ShowModeless(form);
}

void ShowInterpolate(QWidget* main, const quill::SolverSettings& settings) {
    ShowModeless(Window<TInterpolate>(main, settings));
}

void ShowTimeConversion(QWidget* main, const quill::SolverSettings& settings) {
    Window<TFileConversionTimeToFreq>(main, settings)->ShowModal();
}
