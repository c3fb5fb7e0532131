// The cross-section editor's file commands: New, Open, Save, OK, return to
// the caller, reading the file it was opened on, and the computation.
#include "cable/ShowCablePar.h"
#include "cable/editor/BerTraParNew.h"
#include "cable/section/Arrange.h"
#include "cable/section/Compute.h"
#include "cable/section/GeoFile.h"
#include "common/ListFiles.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"
#include "platform/system/DataFiles.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

#include <filesystem>

namespace {

// Moves the drawing in X between parameter files, the notes memo and the callers that open the
// editor. X.ParFileName is the state shared by these steps: it is string 0 for no file, the
// working file for a cable dialog's drawing, or a file of its own, and it decides the caption and
// whether saving asks for a name. Saving checks and tidies the drawing before it is written. The
// memo's text has to be copied into X before a comparison or a write, or edited notes would be
// missed.
std::string FilePart(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

} // namespace

// Built from PathCablePara on each call, so that folder must be set before names are compared with
// the result. The comparisons are between plain strings, so another spelling of the same path does
// not match.
std::string TBerTraParNew::WorkingFile() const {
    return (std::filesystem::path(PathCablePara) / "~temp.~").string();
}

void TBerTraParNew::NotesFromMemo() {
    X.Notes.clear();
    const QString text = Memo1->toPlainText();
    // Splitting an empty string gives one empty line, so without this return an empty memo would
    // become one blank note. Blank lines inside the text are kept: "a", an empty line and "b" give
    // three notes.
    if (text.isEmpty())
        return;
    for (const QString& line : text.split('\n'))
        X.Notes.push_back(line.toStdString());
}

void TBerTraParNew::NotesToMemo() {
    QStringList lines;
    for (const std::string& n : X.Notes)
        lines << forms::Q(n);
    Memo1->setPlainText(lines.join('\n'));
}

void TBerTraParNew::ShowFileCaption() {
    const std::string& name = X.ParFileName;
    // Neither the placeholder nor the working file is a name the user chose, so the title stands
    // alone for both. A file "cables/a.par" adds " - a.par".
    if (name == base::LoadStr(0) || name == WorkingFile())
        SetCaption(forms::Str(77));
    else
        SetCaption(forms::Str(77) + " - " + forms::Q(FilePart(name)));
}

// Reads a file into X and brings the window in line with it. Notes and counts are refreshed before
// the result is tested, because a refused read can change X too. A caller that wants the old
// drawing back must keep a copy, as ppna1Click does.
bool TBerTraParNew::ReadFile(const std::string& file) {
    const std::string name = file; // `file` may be the name a refused read resets
    const section::ReadResult r = section::ReadParFile(X, name, name == WorkingFile());
    NotesToMemo();
    ShowCounts();
    if (!r.ok) {
        // A missing file gives false without an error box, since absence can be intended:
        // EditCable removes the working file to stand for an empty drawing.
        if (!r.missing)
            forms::ErrorBox(base::ReadErrorText(name, r.line, r.why));
        PaintBox1Paint();
        return false;
    }
    AutoZoomClick();
    ShowFileCaption();
    return true;
}

void TBerTraParNew::Ny1Click() {
    if (!SavedOrDiscarded(&TBerTraParNew::SaveDrawing))
        return;
    SetLangdmatt(2, 15);
    View.L = 2;
    View.OneMillimetrePerPixel();
    // Ends a drag or resize in progress, so that later mouse events do not carry on with
    // conductors that are about to be cleared.
    ButtonHeld = RightDrag = EditOnPress = Resizing = false;
    SelectTool(Tool::Pointer);
    X.ClearLists();
    Memo1->clear();
    SetCaption(forms::Str(77));
    ShowCounts();
    X.MarkedCount = X.PasteCount = 0;
    OrigoLeftDownClick();
    OrigoLeftDownClick();
}

void TBerTraParNew::ppna1Click() {
    if (!SavedOrDiscarded(&TBerTraParNew::SaveDrawing))
        return;
    // Must be noted now, because X.ParFileName is overwritten with the chosen name further down.
    const bool working = X.ParFileName == WorkingFile();
    SelectTool(Tool::Pointer);
    TListFiles& chooser = ListFiles ? *ListFiles : Made(listFiles_);
    // Appending an empty path component adds the closing separator: "lib/para" becomes
    // "lib/para/".
    chooser.Folder = (std::filesystem::path(PathCablePara) / "").string();
    chooser.Extension = "*.par";
    chooser.FileName = X.ParFileName;
    if (chooser.DefaultFile.empty())
        chooser.DefaultFile = base::LoadStr(0);
    std::error_code ec;
    // With the error code given, exists reports an unreachable path as false instead of throwing,
    // and the drawing is then left alone.
    if (chooser.ShowModal() != forms::mrOk || !std::filesystem::exists(chooser.FileName, ec))
        return;
    // A refused file leaves the drawing, its notes and its name as they were.
    NotesFromMemo();
    const section::CrossSection kept = X;
    X.ParFileName = chooser.FileName;
    if (!ReadFile(X.ParFileName)) {
        // ReadFile has already put the refused file's notes and counts on screen, so the controls
        // must be refreshed after X is restored.
        X = kept;
        NotesToMemo();
        ShowCounts();
        ShowFileCaption();
    }
    // A cross-section opened for the cable dialog goes back through its working file.
    if (working)
        X.ParFileName = WorkingFile();
    PaintBox1Paint();
}

// Prepares X for writing and tells whether it may be written. The geometry is checked after
// tidying, so the check sees what would be saved. On failure the marks are kept and the notes are
// not yet copied.
bool TBerTraParNew::CheckForSave() {
    SelectTool(Tool::Pointer);
    section::TidyUp(X);
    // Zero means the geometry passed; another value is the number of the message string to show.
    if (const int m = X.CheckGeometry(); m != 0) {
        forms::ErrorBox(forms::Str(m));
        PaintBox1Paint();
        return false;
    }
    X.MarkAll(false);
    X.SortFlatByGroup();
    NotesFromMemo();
    PaintBox1Paint();
    return true;
}

std::optional<std::string> TBerTraParNew::AskSaveName() {
    std::string start = X.ParFileName;
    // The placeholder for "no file" must not be offered as a file name.
    if (start == base::LoadStr(0))
        start.clear();
    const std::optional<forms::FileChoice> choice = forms::SaveFile({
        .caption = forms::Str(520),
        .filter = forms::Tr("Parameter file (*.par)|*.par|Geometry data (*.geo)|*geo",
                            "Parameterfil (*.par)|*.par|Geometridata (*.geo)|*geo"),
        .filterIndex = 1,
        .folder = forms::Q(PathCablePara),
        .fileName = forms::Q(std::filesystem::path(start).replace_extension().string()),
        .defaultExt = "par",
    });
    if (!choice)
        return std::nullopt;
    return choice->path().toStdString();
}

// Writes X and reports a failed check or a failed write. It leaves X.ParFileName alone, so a
// caller that writes under a new name has to set it afterwards.
bool TBerTraParNew::WriteTo(const std::string& name) {
    const section::SaveResult r = section::WriteGeometryFile(X, name);
    if (!r.checkError.empty()) {
        forms::ErrorBox(r.checkError);
        return false;
    }
    if (!r.writeError.empty()) {
        // The drawing stays and so does the file it was opened on.
        forms::ErrorBox(forms::Str(955) + forms::Q(name) + "\n" + forms::Q(r.writeError));
        return false;
    }
    return true;
}

// The new name is taken over only once the file is written; a cancelled dialog or failed write
// leaves X tied to its former file. Both callers run CheckForSave first, as this method does not.
bool TBerTraParNew::SaveAs() {
    const std::optional<std::string> name = AskSaveName();
    if (!name)
        return false;
    if (!WriteTo(*name))
        return false;
    X.ParFileName = *name;
    ShowFileCaption();
    return true;
}

bool TBerTraParNew::Sparasom1Click() {
    return CheckForSave() && SaveAs();
}

// Saved under its own name; a drawing without one (new, or the cable dialog's
// working file) is saved through the save dialog.
bool TBerTraParNew::SaveDrawing() {
    if (X.ParFileName == base::LoadStr(0) || X.ParFileName == WorkingFile())
        return Sparasom1Click();
    return CheckForSave() && WriteTo(X.ParFileName);
}

// Before a drawing with unsaved changes is left: "You have not saved changes,
// save now?". Yes saves by `save` and goes on only when that succeeded, No
// goes on, Cancel stops. An empty or unchanged drawing goes on at once.
bool TBerTraParNew::SavedOrDiscarded(bool (TBerTraParNew::*save)()) {
    // Without this copy, a drawing in which only the notes were edited would compare as unchanged
    // and be left without a question.
    NotesFromMemo();
    if (X.Empty() || !section::FileChanged(X, X.ParFileName))
        return true;
    switch (forms::MessageBox(forms::Str(10), forms::Str(4), forms::Icon::Question,
                              forms::buttons::YesNoCancel)) {
    case forms::mrYes:
        // A failed check, a cancelled dialog or a failed write keep the drawing.
        return (this->*save)();
    case forms::mrNo:
        return true;
    default:
        return false;
    }
}

void TBerTraParNew::OkBtnClick() {
    // Clears the result first, so that the window stays open on the paths below that return
    // without setting mrOk, such as a failed check.
    SetModalResult(forms::mrNone);
    if (!CheckForSave())
        return;
    if (!section::FileChanged(X, X.ParFileName))
        return SetModalResult(forms::mrOk);
    // The working file is written before the library question. Answering No, or not being asked,
    // closes with the working file's name; Yes goes on to SaveAs, which puts the chosen name in
    // X.ParFileName. Cancelling that dialog keeps the window open.
    if (X.ParFileName == WorkingFile()) {
        if (!WriteTo(X.ParFileName))
            return;
        if (!ShowSaveChangedObject ||
            forms::MessageBox(forms::Str(718), forms::Str(4), forms::Icon::Question,
                              forms::buttons::YesNo) != forms::mrYes)
            return SetModalResult(forms::mrOk);
    }
    if (SaveAs())
        SetModalResult(forms::mrOk);
}

void TBerTraParNew::ReturnToYrlaBtnClick() {
    SetModalResult(forms::mrNone);
    // Passes Sparasom1Click instead of SaveDrawing, so Yes brings up the save dialog even when the
    // drawing already has a file name.
    if (SavedOrDiscarded(&TBerTraParNew::Sparasom1Click))
        SetModalResult(forms::mrOk);
}

void TBerTraParNew::CompBtnClick() {
    FocusOkOrReturn();
    SelectTool(Tool::Pointer);
    section::ComputeOutcome r;
    {
        // The inner block ends the busy cursor before any message or result window opens; r is
        // declared outside it to survive.
        forms::BusyCursor busy;
        r = section::ComputeParameters(X);
    }
    PaintBox1Paint();
    ShowCounts();
    if (r.message != 0)
        forms::ErrorBox(forms::Str(r.message));
    if (!r.error.empty())
        forms::MatlabPrintHandler(r.error);
    if (!r.ok())
        return;
    TShowCablePar& w = Made(showCablePar_);
    // The window is made once and reused, so results and row names are replaced before
    // ShowParameters runs.
    w.Results = X.Results;
    w.RowNames = cable::ResultRowNames(X.TopologyMatrix, X.TopologyRowNames(), X.Results.Ct.rows());
    w.ShowParameters();
    w.ShowModal();
}

TBerTraParNew* BerTraParNew = nullptr;

std::optional<std::string> TBerTraParNew::EditCable(const std::vector<std::string>& geometryLines) {
    const std::string work = WorkingFile();
    std::error_code ec;
    if (geometryLines.empty()) {
        // Errors are ignored here, as the file may not exist in the first place.
        std::filesystem::remove(work, ec); // an empty drawing
    } else {
        std::string text;
        for (size_t i = 0; i < geometryLines.size(); ++i)
            text += (i ? "\n" : "") + geometryLines[i];
        // An empty string means success. On failure the editor is not shown and X.ParFileName
        // keeps its earlier value.
        if (const std::string why = base::WriteFileAtomic(work, text); !why.empty()) {
            forms::ErrorBox(why);
            return std::nullopt;
        }
    }
    X.ParFileName = work;
    if (ShowModal() != forms::mrOk)
        return std::nullopt;
    // This can differ from the working file: if the user also saved to the library on OK, it is
    // the name chosen there.
    return X.ParFileName;
}

std::optional<std::string> TBerTraParNew::EditFile(const std::string& parFileName) {
    // The folders are set before the window is shown, because WorkingFile depends on them. Without
    // program services the earlier values stay in use.
    if (forms::ProgramServices* program = forms::Program()) {
        PathCablePara = program->LibraryFolders().PathCablePara;
        PathCableShield = program->LibraryFolders().PathCableShield;
        ShowSaveChangedObject = program->AskToSaveChangedObject();
    }
    X.ParFileName = parFileName.empty() ? base::LoadStr(0) : parFileName;
    // OK on a drawing that still has no file, such as an empty one, counts as no result, because
    // there is no name to hand back.
    if (ShowModal() != forms::mrOk || X.ParFileName == base::LoadStr(0))
        return std::nullopt;
    return X.ParFileName;
}

void TBerTraParNew::OpenFromMainWindow() {
    X.ParFileName = base::LoadStr(0);
    forms::ProgramServices* program = forms::Program();
    if (program) {
        PathCablePara = program->LibraryFolders().PathCablePara;
        PathCableShield = program->LibraryFolders().PathCableShield;
        ShowSaveChangedObject = program->AskToSaveChangedObject();
    }
    // Qt hides a window when its flags change, so this is done before ShowModal shows it.
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    OkBtn->hide();
    CancelBtn->hide();
    ReturnToYrlaBtn->show();
    if (program) {
        program->MinimizeResultWindows();
        program->Window().showMinimized();
    }
    ShowModal();
    if (program) {
        program->Window().showNormal();
        program->RestoreResultWindows();
    }
    // The same window also serves EditCable and EditFile, which need OK and Cancel, so the buttons
    // and the window flag are put back.
    ReturnToYrlaBtn->hide();
    OkBtn->show();
    CancelBtn->show();
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
}
