/*
 * Opens the circuit editor as a modal window for other parts of the program and hands back what
 * the user accepted. The entry functions share one window, DefSpice: each makes sure it exists,
 * sets its mode, circuit and folder, blocks in ShowModal and then reads the result, with ShowState
 * resetting the shared fields on the way out. A caller's circuit travels as lines through a
 * private file, as lines placed straight in the model, or as a file path; an empty optional means
 * there is nothing to take over. The hooks set in AddCircuitEditorForms are how dialogs and the
 * main window's menu get here.
 */
#include "circuit/editor/Forms.h"

#include "circuit/editor/SetComponentSize.h"
#include "circuit/editor/SetSpiceStartUp.h"

#include "dialogs/CircuitEditing.h"
#include "platform/base/Files.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"
#include "platform/system/WorkingFolders.h"

#include <QAction>

#include <cstdlib>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace circuiteditor {
namespace {

namespace fs = std::filesystem;

fs::path WorkingFolder() {
    return forms::Program() ? forms::Program()->WorkingFolder() : sys::WorkingFolders::BinFolder();
}

// The private file of one hand-over: made 0600 under a unique name, removed
// when the hand-over ends, however it ends.
class HandOverFile {
public:
    explicit HandOverFile(const std::vector<std::string>& lines) {
        std::string pattern = (WorkingFolder() / "circuit-XXXXXX").string();
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0)
            throw std::system_error(errno, std::generic_category(), "circuit hand-over file");
        ::close(fd);
        // mkstemp fills in the X's in place, so the pattern is a real file name only after the
        // call.
        path_ = pattern;
        // CR LF goes between lines and not after the last: "A", "B" becomes "A\r\nB", and an empty
        // list gives an empty text.
        std::string text;
        for (size_t i = 0; i < lines.size(); ++i)
            text += (i ? "\r\n" : "") + lines[i];
        // The destructor does not run for an object whose constructor throws, so a failed write
        // has to remove the file here.
        if (const std::string error = base::WriteFileAtomic(path_, text); !error.empty()) {
            Remove();
            throw std::runtime_error(path_.string() + ": " + error);
        }
    }
    ~HandOverFile() { Remove(); }
    // A copy would delete the file at its own end, while the original still names it.
    HandOverFile(const HandOverFile&) = delete;
    HandOverFile& operator=(const HandOverFile&) = delete;
    const fs::path& Path() const { return path_; }

private:
    void Remove() {
        // The error code overload keeps a failed removal from throwing out of the destructor; a
        // file already gone is no error.
        std::error_code ignored;
        fs::remove(path_, ignored);
    }
    fs::path path_;
};

// The editor's state a show sets, put back afterwards.
struct ShowState {
    // Reads DefSpice, so the window must have been created before a ShowState is declared.
    ShowState() : mode(DefSpice->Mode), folder(DefSpice->DefaultFolder) {}
    ~ShowState() {
        // The folder returns to its earlier value; the other fields go to fixed resting values,
        // whatever they were before.
        DefSpice->Mode = Opening::StandAlone;
        DefSpice->DefaultFolder = folder;
        DefSpice->ReferencePlaneMode = false;
        DefSpice->HandOverFile.clear();
    }
    Opening mode;
    std::string folder;
};

// A missing or unreadable file gives nullopt, which the caller of EditCircuitLines cannot tell
// from a cancel; the error text is dropped.
std::optional<std::vector<std::string>> LinesOf(const fs::path& file) {
    std::string text, error;
    if (!base::FileExists(file) || !base::ReadFile(file, text, error))
        return std::nullopt;
    return base::SplitLines(text);
}

} // namespace

void AttachCircuitEditor(forms::ProgramServices& program) {
    QAction* a = program.Action("Grafiskkretsdefiniering1");
    if (!a)
        return;
    forms::MarkAvailable(a); // gives the item back its own hint
    // The main window is the connection's context, so the connection ends with that window.
    QObject::connect(a, &QAction::triggered, &program.Window(), [] { ShowStandAlone(); });
}

void ShowStandAlone() {
    CreateCircuitEditorForms();
    ShowState state;
    DefSpice->Mode = Opening::StandAlone;
    DefSpice->CurrentFile = base::LoadStr(0);
    forms::ProgramServices* program = forms::Program();
    // The main window comes back as it was, maximised included.
    Qt::WindowStates mainState;
    if (program) {
        DefSpice->DefaultFolder = program->LibraryFolders().PathCircuit;
        program->MinimizeResultWindows();
        // Taken before minimising. Adding the minimised flag to the old state, rather than
        // replacing it, keeps a maximised window marked as such.
        mainState = program->Window().windowState();
        program->Window().setWindowState(mainState | Qt::WindowMinimized);
    }
    DefSpice->ShowModal();
    if (program) {
        program->Window().setWindowState(mainState);
        program->RestoreResultWindows();
    }
}

std::optional<std::vector<std::string>> EditCircuitLines(const std::vector<std::string>& lines,
                                                         const std::string& folder, bool editable,
                                                         const std::string& owner) {
    CreateCircuitEditorForms();
    const HandOverFile file(lines);
    // Declared after the file, so destroyed first: the editor forgets the hand-over path before
    // the file is removed.
    ShowState state;
    DefSpice->Mode = editable ? Opening::HandOver : Opening::ViewOnly;
    DefSpice->CurrentFile = file.Path().string();
    DefSpice->HandOverFile = file.Path().string();
    DefSpice->HandOverOwner = owner;
    DefSpice->DefaultFolder = folder;
    // A view-only show returns nothing even when closed with OK.
    if (DefSpice->ShowModal() != forms::mrOk || !editable)
        return std::nullopt;
    // An Open inside the editor moved it to a library file, which stays; a
    // marker text is no file, and the caller keeps its circuit.
    if (!DefSpice->NamesAFile())
        return std::nullopt;
    // The result is read before the locals are destroyed, so the private file still exists here.
    return LinesOf(DefSpice->CurrentFile);
}

std::optional<std::vector<std::string>> EditCircuitList(const std::vector<std::string>& lines,
                                                        Opening mode) {
    CreateCircuitEditorForms();
    ShowState state;
    DefSpice->Mode = mode;
    // No file is involved: the lines go in as the second part of the model's content, with the
    // first part left empty, and come back from the model after OK.
    DefSpice->Circuit.Reset({{}, lines});
    if (forms::Program())
        DefSpice->DefaultFolder = forms::Program()->LibraryFolders().PathCircuit;
    if (DefSpice->ShowModal() != forms::mrOk)
        return std::nullopt;
    return DefSpice->Circuit.Lines();
}

std::optional<std::string> EditCircuitFile(const std::string& file, const std::string& folder) {
    CreateCircuitEditorForms();
    ShowState state;
    DefSpice->Mode = Opening::File;
    DefSpice->CurrentFile = file.empty() ? base::LoadStr(0) : file;
    DefSpice->DefaultFolder = folder;
    if (DefSpice->ShowModal() != forms::mrOk)
        return std::nullopt;
    // Returns the name, not the content. It can differ from the one passed in, since loading
    // another file in the editor makes that one current.
    return DefSpice->CurrentFile;
}

} // namespace circuiteditor

void CreateCircuitEditorForms() {
    // Makes repeated calls cheap, so every entry function can call this first.
    if (DefSpice)
        return;
    DefSpice = forms::Create<TDefSpice>(forms::MainWindow());
    // The main window takes it along when it goes.
    QObject::connect(DefSpice, &QObject::destroyed, [] { DefSpice = nullptr; });
}

void DeleteCircuitEditorForms() {
    // Deleting a null pointer does nothing, so this may be called when no editor was made.
    delete DefSpice;
    DefSpice = nullptr;
}

void AddCircuitEditorForms() {
    using circuiteditor::Opening;
    circuitediting::EditList = [](const TextList& lines, bool grounding) {
        return circuiteditor::EditCircuitList(lines,
                                              grounding ? Opening::Grounding : Opening::Reference);
    };
    circuitediting::EditLines = [](const TextList& lines, const std::string& folder, bool editable,
                                   const std::string& owner) {
        return circuiteditor::EditCircuitLines(lines, folder, editable, owner);
    };
    circuitediting::EditFile = [](const std::string& file, const std::string& folder) {
        return circuiteditor::EditCircuitFile(file, folder);
    };
    // The main window's menu item, on each main window the program makes.
    auto previous = AttachComputation;
    // Keeps the earlier hook by value and runs it first, so attachments chain. Call
    // AddCircuitEditorForms once: a second call would wrap this hook in itself and connect the
    // menu item twice, opening the editor twice per click.
    AttachComputation = [previous](forms::ProgramServices& program) {
        if (previous)
            previous(program);
        circuiteditor::AttachCircuitEditor(program);
    };
}

void ListCircuitEditorForms() {
    forms::ListForms({
        {"TSetSpiceStartUp", [] { return forms::Create<TSetSpiceStartUp>(); }},
        {"TSetComponentSize", [] { return forms::Create<TSetComponentSize>(); }},
        {"TDefSpice",
         [] {
             // A separate window with a small sample circuit; DefSpice is not touched.
             auto* f = forms::Create<TDefSpice>();
             f->Circuit.Reset({{"A note"},
                               {"R 1 1 2 1 100 R1", "L 2 1 3 1 1E-6 0 L1",
                                "V 1 0 1 1 0 1 1E-6 2E-6 1E-6 0 0 V1", "X 3 1 3 0 0"}});
             // Selected before the repaint, because Repaint opens the panel of a single selected
             // line.
             f->Circuit.Select(2);
             f->Repaint();
             return f;
         }},
    });
}
