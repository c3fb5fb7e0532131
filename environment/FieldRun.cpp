/*
 * Runs the field calculation behind one menu command and opens the TVolgaIn dialog for another.
 * Run checks the project's files, asks for the exposed unit and further settings in a chain of
 * dialogs, writes frad.xxx to the working folder and calls yrlarad on that folder. The results
 * come back as files, and the plot methods take the presence of a file as the sign that it was
 * produced. A run is either a radio or an immunity one, and each kind has its own plot window,
 * which Prepare creates when needed and reuses.
 */
#include "environment/FieldRun.h"

#include "analysis/forms/SetBandWidthCorr.h"
#include "environment/Forms.h"
#include "environment/SetFaltAvst.h"
#include "environment/SetFaltPkt.h"
#include "environment/ValRadelTal.h"
#include "environment/VolgaIn.h"
#include "environment/envfiles/EnvFiles.h"
#include "environment/envfiles/Frad.h"
#include "environment/yrlarad/Yrlarad.h"
#include "model/Objects.h"
#include "model/Project.h"
#include "platform/base/Fields.h"
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"
#include "platform/matrix/Module.h"
#include "results/common/ColumnFile.h"
#include "results/forms/VisaGraf.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <filesystem>

namespace environment {

namespace fs = std::filesystem;

namespace {

bool Defined(const std::string& reference) {
    return !reference.empty() && reference != base::LoadStr(0);
}

// The points of a result or requirement file: fields 1 and 2 of each line,
// numbers with "." or ","; a line that holds no such pair (a header, a note)
// gives none. `notes` skips the lines that begin with "*".
struct Rows {
    std::vector<std::vector<double>> rows;
    std::string firstLine;
};
// Keeps a line only if all its first `columns` fields are numbers: a field that fails ends the
// line, and the short row is dropped. firstLine holds the first line trimmed, even when skipFirst
// leaves it out of the rows. A file that cannot be read gives no rows and no message.
Rows ReadRows(const fs::path& file, int columns, bool notes, bool skipFirst = false) {
    Rows r;
    std::string text, error;
    if (!base::ReadFile(file, text, error, base::FileKind::Data))
        return r;
    bool first = true;
    for (const std::string_view raw : base::LineViews(text)) {
        const std::string_view line = base::TrimBlanks(raw);
        const bool header = first;
        if (first)
            r.firstLine = std::string(line);
        first = false;
        if (header && skipFirst)
            continue;
        if (line.empty() || (notes && line[0] == '*'))
            continue;
        std::vector<double> row;
        for (int k = 1; k <= columns; ++k) {
            const auto v = base::ParseDouble(base::Field(line, k, results::kResultLineFields));
            if (!v)
                break;
            row.push_back(*v);
        }
        if (int(row.size()) == columns)
            r.rows.push_back(std::move(row));
    }
    return r;
}

chart::Series* AddCurve(TVisaGraf& plot, const std::string& title,
                        const std::vector<std::vector<double>>& rows, int column = 1) {
    chart::Series* s = plot.Chart1->AddSeries(forms::Q(title));
    for (const auto& r : rows)
        s->AddXY(r[0], r[size_t(column)]);
    return s;
}

} // namespace

TFieldRun::TFieldRun(QWidget& mainWindow, FieldRunHost host)
    : QObject(&mainWindow), main_(mainWindow), host_(std::move(host)) {
    setObjectName("FieldRun");
    const std::pair<const char*, void (TFieldRun::*)()> commands[] = {
        {"Berknafltpknning1", &TFieldRun::Berknafltpknning1Click},
        {"BerknaSNRochBEP1", &TFieldRun::BerknaSNRochBEP1Click},
    };
    // The menu items are found by object name, and one that the main window lacks is passed over.
    for (const auto& [name, handler] : commands)
        if (QAction* a = mainWindow.findChild<QAction*>(name)) {
            forms::MarkAvailable(a); // gives the item back its own hint
            connect(a, &QAction::triggered, this, handler);
        }
}

void TFieldRun::BerknaSNRochBEP1Click() {
    TVolgaIn::Instance().ShowModal();
}

// Catches what Run throws. The progress display may still be up at that point, so it is taken down
// before the message.
void TFieldRun::Berknafltpknning1Click() {
    try {
        Run();
    } catch (const std::exception&) {
        if (host_.ShowProgress)
            host_.ShowProgress(false);
        forms::ErrorBox(base::LoadStr(8));
    }
}

TFieldRun::Outcome TFieldRun::Run() {
    const Project& p = Model();
    const std::vector<envfiles::UnitRef> units = envfiles::UnitsInRunningOrder(p);
    if (units.empty()) {
        forms::ErrorBox(base::LoadStr(163));
        return Outcome::Stopped;
    }
    int emitters = 0, lastEmitter = -1;
    for (size_t i = 0; i < units.size(); ++i) {
        const fenhet& u = envfiles::Unit(p, units[i]);
        // Only the first emission file of a unit counts. A unit may have none, but a named file
        // that does not open stops the run before any dialog asks for settings.
        if (u.Emission.empty() || !Defined(u.Emission.front()))
            continue;
        if (!envfiles::FileOpens(u.Emission.front())) {
            forms::ErrorBox(base::LoadStr(61));
            return Outcome::Stopped;
        }
        ++emitters;
        lastEmitter = int(i);
    }
    const zon& outer = p.ZoneList.front();
    int transmitters = 0;
    if (Defined(outer.RadioFile)) {
        if (!envfiles::FileOpens(outer.RadioFile)) {
            forms::ErrorBox(base::LoadStr(63));
            return Outcome::Stopped;
        }
        transmitters = 1;
    }
    bool background = false;
    if (Defined(outer.RadioBackgroundFile)) {
        if (!envfiles::FileOpens(outer.RadioBackgroundFile)) {
            forms::ErrorBox(base::LoadStr(66));
            return Outcome::Stopped;
        }
        background = true;
    }
    if (emitters + transmitters == 0 && !background) {
        forms::ErrorBox(base::LoadStr(164));
        return Outcome::Stopped;
    }

    TSetFaltPkt& point = TSetFaltPkt::Instance();
    if (point.ShowModal() != forms::mrOk)
        return Outcome::Stopped;
    const int exposed = point.PointIndex;
    const std::string unitText(
        base::TrimBlanks(point.ListBox1->item(exposed)->text().toStdString()));
    const std::string immunityFile = point.ImmunityFile;
    const bool immunityDefined = envfiles::FileOpens(immunityFile);
    const bool receiverDefined = envfiles::FileOpens(point.RadioReceiverFile);
    // A radio run needs a receiver file and something that disturbs it, either the background or
    // an emitting unit. An immunity run needs a requirement file and the radio file of the outer
    // zone. If a file is given but its counterpart is lacking, both stay false and the run ends
    // below without a message.
    bool radio = receiverDefined && (background || emitters > 0);
    bool immunity = immunityDefined && transmitters > 0;
    // With neither file there is nothing to compare against. If there is a transmitter the user
    // may still go on, and the immunity plot then shows the calculated field without a requirement
    // curve.
    if (!immunityDefined && !receiverDefined) {
        if (transmitters < 1) {
            forms::ErrorBox(base::LoadStr(489));
            return Outcome::Stopped;
        }
        if (forms::MessageBox(base::LoadStr(488), base::LoadStr(2), forms::Icon::Question,
                              forms::buttons::YesNo) != forms::mrYes)
            return Outcome::Stopped;
        immunity = true;
    }
    // The rest of the run handles one kind only, so when both are possible the user picks; the
    // radio buttons decide, not how the dialog was closed.
    if (radio && immunity) {
        TValRadelTal& choice = TValRadelTal::Instance();
        choice.ShowModal();
        radio = choice.RadioButton1->isChecked();
        immunity = !radio;
    }
    if (!radio && !immunity)
        return Outcome::Stopped;

    envfiles::FradRequest request;
    request.swedish = base::SwedishUI;
    request.radio = radio;
    request.exposed = exposed;
    // Distances are asked for unless the exposed unit is itself the only emitter. With one emitter
    // at index 2 and the exposed unit also at 2 the dialog is left out; with a second emitter, or
    // another exposed unit, it is shown.
    request.useDistances = radio && emitters > 0 && !(emitters == 1 && lastEmitter == exposed);
    if (request.useDistances) {
        TSetFaltAvst& distances = TSetFaltAvst::Instance();
        distances.EmitterCount = emitters;
        distances.ExposedUnitIndex = exposed;
        distances.utsattfenhet->setText(forms::Q(unitText));
        if (distances.ShowModal() != forms::mrOk)
            return Outcome::Stopped;
        request.distances = distances.Distances();
    }
    if (radio) {
        // The program makes the dialog at start; without it the run has its own.
        TSetBandWidthCorr* correction = SetBandWidthCorr;
        if (!correction) {
            // Created on the first run that needs it and kept for later ones, with the main window
            // as its parent.
            if (!correction_)
                correction_ = forms::Create<TSetBandWidthCorr>(&main_);
            correction = correction_;
        }
        if (correction->ShowModal() != forms::mrOk)
            return Outcome::Stopped;
        request.correction = correction->CorrectionCode();
    }

    const envfiles::FradResult frad = envfiles::FradText(p, request);
    if (frad.message) {
        forms::ErrorBox(base::LoadStr(frad.message));
        return Outcome::Stopped;
    }
    if (!frad.error.empty()) {
        forms::ErrorBox(frad.error);
        return Outcome::Stopped;
    }
    const fs::path bin = forms::Program()->WorkingFolder();
    if (const std::string why = envfiles::WriteText(bin / "frad.xxx", frad.text); !why.empty()) {
        forms::ErrorBox((bin / "frad.xxx").string() + ": " + why);
        return Outcome::Stopped;
    }

    if (host_.ShowProgress)
        host_.ShowProgress(true);
    if (host_.SaveBackupProject)
        host_.SaveBackupProject();
    // Lets pending events through, so that the progress display can be drawn before the
    // calculation occupies this thread.
    QApplication::processEvents();
    // Old results must go first, because the plot methods only test whether the files exist and
    // would show a previous run as the new one. The error code keeps a failed removal from
    // throwing; a file that is not there is no error.
    for (const char* name : {"frad.dat", "fkonst.dat", "fITU.dat"}) {
        std::error_code ec;
        fs::remove(bin / name, ec);
    }
    // A module error is shown by the print handler; the missing results say the rest.
    matrix::RunModule([] {}, [&] { yrlarad::yrlarad(bin); }, [] {},
                      [this](const std::string& text) {
                          // The progress display goes before the module's text is shown; the call
                          // after the run covers the case without such text.
                          if (host_.ShowProgress)
                              host_.ShowProgress(false);
                          forms::MatlabPrintHandler(text);
                      });
    if (host_.ShowProgress)
        host_.ShowProgress(false);
    if (immunity)
        ImmunityPlot(unitText, immunityFile, immunityDefined);
    else
        RadioPlot(unitText);
    return Outcome::Ran;
}

TVisaGraf& TFieldRun::Prepare(bool radio) {
    QPointer<TVisaGraf>& self = radio ? FieldResultPlot1 : FieldResultPlot2;
    QPointer<TVisaGraf>& other = radio ? FieldResultPlot2 : FieldResultPlot1;
    // The QPointer becomes null when its window is destroyed, so a new one is made here; otherwise
    // the old window is reused. A new window is placed 50 pixels right of and below the other
    // kind's window if that one is visible, so that it does not cover it exactly.
    if (!self) {
        self = new TVisaGraf(&main_);
        self->setWindowFlag(Qt::WindowStaysOnTopHint);
        self->Chart1->RemoveAllSeries();
        if (other && other->isVisible())
            self->move(other->pos() + QPoint(50, 50));
        if (host_.RegisterResultWindow)
            host_.RegisterResultWindow(self);
    }
    TVisaGraf& plot = *self;
    plot.Closed = false;
    const std::string title = base::LoadStr(radio ? 487 : 550);
    plot.setWindowTitle(forms::Q(title + " - " + base::LoadStr(349)));
    plot.Chart1->titleLines = {forms::Q(title)};
    plot.Chart1->titleVisible = false;
    plot.Chart1->BottomAxis().title = forms::Str(544);
    plot.Chart1->LeftAxis().title = forms::Str(radio ? 353 : 352);
    // The host may answer no to keep the earlier curves, and the new ones are then added to them.
    // Without a host function the plot is emptied.
    if (!host_.DeleteCurves || host_.DeleteCurves())
        plot.Chart1->RemoveAllSeries();
    return plot;
}

void TFieldRun::ImmunityPlot(const std::string& unitText, const std::string& immunityFile,
                             bool withRequirement) {
    const fs::path bin = forms::Program()->WorkingFolder();
    // Tested before Prepare, so a run without results leaves the curves of an earlier plot in
    // place.
    if (!fs::exists(bin / "frad.dat")) {
        forms::ErrorBox(base::LoadStr(515));
        return;
    }
    TVisaGraf& plot = Prepare(false);
    AddCurve(plot, unitText, ReadRows(bin / "frad.dat", 2, false).rows);
    if (withRequirement) {
        std::vector<std::vector<double>> rows;
        // Pairs of two zeros are left out of the requirement curve; a row with only one zero
        // stays.
        for (auto& r : ReadRows(immunityFile, 2, true).rows)
            if (r[0] != 0 || r[1] != 0)
                rows.push_back(r);
        AddCurve(plot, std::string(base::TrimBlanks(envfiles::NamePart(immunityFile))), rows);
    }
    plot.show();
    plot.AutoScale();
    if (TVisaGraf::Host().WindowListVisible())
        TVisaGraf::Host().UpdateWindowList();
}

void TFieldRun::RadioPlot(const std::string& unitText) {
    const fs::path bin = forms::Program()->WorkingFolder();
    const bool frad = fs::exists(bin / "frad.dat"), fkonst = fs::exists(bin / "fkonst.dat"),
               itu = fs::exists(bin / "fITU.dat");
    // The three result files are independent: any one of them is enough for a plot, and each
    // missing one just leaves out its curves.
    if (!frad && !fkonst && !itu) {
        forms::ErrorBox(base::LoadStr(515));
        return;
    }
    TVisaGraf& plot = Prepare(true);
    if (frad)
        AddCurve(plot, unitText, ReadRows(bin / "frad.dat", 2, false).rows);
    if (fkonst) {
        // The header line gives the columns: "2", or three.
        const Rows header = ReadRows(bin / "fkonst.dat", 1, false);
        // A first line that begins with "2" means two columns and one curve; anything else, an
        // empty line included, means three columns and a second curve from column index 2. The
        // file is read again with that count, leaving out the first line so that it cannot become
        // a point.
        const int columns = !header.firstLine.empty() && header.firstLine[0] == '2' ? 2 : 3;
        const Rows levels = ReadRows(bin / "fkonst.dat", columns, true, true);
        AddCurve(plot, base::LoadStr(458), levels.rows, 1);
        if (columns == 3)
            AddCurve(plot, base::LoadStr(459), levels.rows, 2);
    }
    if (itu)
        AddCurve(plot, base::LoadStr(419), ReadRows(bin / "fITU.dat", 2, true).rows);
    plot.show();
    plot.AutoScale();
    if (TVisaGraf::Host().WindowListVisible())
        TVisaGraf::Host().UpdateWindowList();
}

} // namespace environment
