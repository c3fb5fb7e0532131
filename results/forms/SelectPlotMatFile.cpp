/*
 * Shows what a result MAT-file holds, plots the chosen parts of it, and writes a stamp and node
 * names into result files. Choosing a file leads through SetFileName to ShowFileInfo, which checks
 * the file's kind, fills the labels and the node list and settles which choices are open;
 * PlotBtnClick then converts and shows the ticked parts. Node names and stamps pass between this
 * code and the modules largely through scratch text files in WorkFolder. The plot methods title
 * curves from the node list on the form, so ShowFileInfo must have run for the same file first.
 */
#include "results/forms/SelectPlotMatFile.h"

#include "results/queries/mattyp/Mattyp.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/matrix/Module.h"
#include "platform/system/Registry.h"
#include "results/forms/PlotSettings.h"
#include "results/forms/VisaGraf.h"
#include "results/stamps/Stamps.h"
#include "results/tabell/Tabell.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryFile>

namespace fs = std::filesystem;
using forms::Named;
using forms::Tr;

namespace {

// Gives -1 for a file that is absent or can't be looked up, without asking mlfMattyp. The error
// code overload keeps exists from throwing.
double FileKind(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec))
        return -1;
    return mattyp::mlfMattyp(file);
}

Tr MissingOrIncompatible() {
    return {"File is missing or has an incompatible format", "Filen saknas eller av felaktig typ"};
}

// Kinds 5 and 7 are accepted for stamping, reading and plotting; HasTableData narrows this to 5.
// The -1 of an absent file fails here too.
bool IsResultFile(const fs::path& file) {
    const double kind = FileKind(file);
    return kind == 5 || kind == 7;
}

// A module call; a failure shows the run time's text.
bool RunStep(const std::function<void()>& entry) {
    return matrix::RunModule([] {}, entry, [] {}, forms::MatlabPrintHandler);
}

// A scratch text file of its own in the working folder, removed on every path.
class Scratch {
public:
    // Opening makes Qt replace the X's with a unique name and create the file. It is closed at
    // once so that others can write to it by path, and the object keeps the name for removing it
    // later. The name stays empty when the file couldn't be made, which is what Ok tests.
    explicit Scratch(const fs::path& folder)
        : file_(QString::fromStdString((folder / "temptext-XXXXXX.txt").string())) {
        if (file_.open())
            file_.close();
    }
    fs::path Path() const { return file_.fileName().toStdString(); }
    bool Ok() const { return !file_.fileName().isEmpty(); }
    // The lines the module wrote; nullopt when it left no file.
    std::optional<std::vector<std::string>> Lines() const {
        std::string contents, error;
        std::error_code ec;
        // An unreadable file counts as a missing one; a file that is there but empty still gives a
        // value, so callers can tell the two apart.
        if (!fs::exists(Path(), ec) || !base::ReadFile(Path(), contents, error))
            return std::nullopt;
        return base::SplitLines(contents);
    }

private:
    QTemporaryFile file_;
};

} // namespace

TSelectPlotMatFile::TSelectPlotMatFile(QWidget* parent) : Form(parent) {
    setObjectName("SelectPlotMatFile");
    SetCaption(Tr("Plot result from file", "Plotta resultat från fil"));
    MatFileNameT = Named(new QLineEdit(this), "MatFileNameT");
    MatFileNameT->setReadOnly(true);
    BrowseBtn = Named(new QPushButton(Tr("Browse...", "Bläddra..."), this), "BrowseBtn");
    Label2 = Named(new QLabel(MissingOrIncompatible(), this), "Label2");
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setWordWrap(true);
    FileInfo = Named(new QGroupBox(Tr("File information", "Filinformation"), this), "FileInfo");
    LabelOrgName = Named(new QLabel(FileInfo), "LabelOrgName");
    LabelTimeStamp = Named(new QLabel(FileInfo), "LabelTimeStamp");
    NodeNames = Named(new QListWidget(FileInfo), "NodeNames");
    CheckTimeDomain =
        Named(new QCheckBox(Tr("Time domain", "Tidsdomän"), FileInfo), "CheckTimeDomain");
    CheckFreqDomain =
        Named(new QCheckBox(Tr("Frequency domain", "Frekvensdomän"), FileInfo), "CheckFreqDomain");
    CheckTabell = Named(new QCheckBox(Tr("Table with values for discrete frequencies",
                                         "Tabell med värden för diskreta frekvenser"),
                                      FileInfo),
                        "CheckTabell");
    ComboFormat = Named(new QComboBox(FileInfo), "ComboFormat");
    ComboFormat->addItems({Tr("Amplitude", "Amplitud"),
                           Tr("Real and imaginary parts", "Real och imaginärdel"),
                           Tr("Amplitude and phase", "Amplitud och fas")});
    // Disabled until the frequency box is ticked; CheckTimeDomainClick then opens it.
    ComboFormat->setCurrentIndex(0);
    ComboFormat->setEnabled(false);
    PhysSpectrum = Named(
        new QCheckBox(Tr("Show as physical spectrum", "Visa som fysikaliskt spektrum"), FileInfo),
        "PhysSpectrum");
    PhysSpectrum->setEnabled(false);

    auto* info = new QGridLayout(FileInfo);
    info->addWidget(LabelOrgName, 0, 0, 1, 2);
    info->addWidget(LabelTimeStamp, 1, 0, 1, 2);
    info->addWidget(Named(new QLabel(Tr("Node names:", "Beräknade noder:"), FileInfo), "Label3"),
                    2, 0);
    info->addWidget(Named(new QLabel(Tr("Available data:", "Tillgängliga data:"), FileInfo),
                          "Label4"),
                    2, 1);
    // The list spans rows 3 to 8 beside the choices in rows 3 to 7. Row 8 takes the spare height,
    // which keeps the choices together at the top.
    info->addWidget(NodeNames, 3, 0, 6, 1);
    info->addWidget(CheckTimeDomain, 3, 1);
    info->addWidget(CheckFreqDomain, 4, 1);
    info->addWidget(ComboFormat, 5, 1);
    info->addWidget(PhysSpectrum, 6, 1);
    info->addWidget(CheckTabell, 7, 1);
    info->setRowStretch(8, 1);

    auto* body = new QGridLayout;
    body->addWidget(Named(new QLabel(Tr("File name", "Filnamn"), this), "Label1"), 0, 0, 1, 2);
    body->addWidget(MatFileNameT, 1, 0);
    body->addWidget(BrowseBtn, 1, 1);
    body->addWidget(Label2, 2, 0, 1, 2);
    body->addWidget(FileInfo, 3, 0, 1, 2);
    body->setColumnStretch(0, 1);
    body->setRowStretch(3, 1);
    QBoxLayout* buttons = forms::LayOutAbove(*this, body);
    PlotBtn = forms::AddButton(*this, buttons, "PlotBtn", Tr("Plot", "Plotta"));
    PlotBtn->setEnabled(false);
    CloseBtn = forms::AddButton(*this, buttons, "CloseBtn", Tr("Close", "Stäng"), forms::mrCancel);
    SetCancelButton(CloseBtn);
    HelpBtn = forms::AddHelpButton(*this, buttons, "HelpBtn", CloseBtn);
    SetHelpContext(119);
    FileInfo->hide();

    sys::Registry store;
    // Starts from the value the settings dialog stores, read once when the form is made. A tick
    // changed here is not written back.
    PhysSpectrum->setChecked(store.OpenKey("Settings").ReadBool("PhysicalSpectrum", true));

    connect(BrowseBtn, &QPushButton::clicked, this, &TSelectPlotMatFile::BrowseBtnClick);
    connect(PlotBtn, &QPushButton::clicked, this, &TSelectPlotMatFile::PlotBtnClick);
    for (QCheckBox* box : {CheckTimeDomain, CheckFreqDomain, CheckTabell})
        connect(box, &QCheckBox::toggled, this, &TSelectPlotMatFile::CheckTimeDomainClick);
    connect(ComboFormat, &QComboBox::currentIndexChanged, this,
            &TSelectPlotMatFile::ComboFormatChange);
}

// The text field is the form's record of the chosen file: ShowFileInfo and PlotBtnClick read the
// path back from it.
void TSelectPlotMatFile::SetFileName(const QString& file) {
    MatFileNameT->setText(file);
    ShowFileInfo();
}

// Runs StampResult inside RunStep, so a failure is shown instead of thrown and the caller isn't
// told of it.
void TSelectPlotMatFile::StampResultFile(const fs::path& result, const std::string& project,
                                         const std::vector<std::string>& nodeNames) {
    RunStep([&] { StampResult(result, project, nodeNames); });
}

// Does nothing for a file that isn't a result file. The time and project name are saved before the
// node names, so a failure in the later steps leaves the file with the new stamp but without the
// new names. Names go through a text file, one to a line: A and B become "A\r\nB\r\n".
void TSelectPlotMatFile::StampResult(const fs::path& result, const std::string& project,
                                     const std::vector<std::string>& nodeNames) {
    if (!IsResultFile(result))
        return;
    const std::string stamp = Now().toString("yyyy-MM-dd'; 'hh:mm").toStdString();
    std::error_code ec;
    // Only the file name of an existing project is saved, without its folder; an empty or vanished
    // project gets the text of LoadStr(0).
    const std::string name = !project.empty() && fs::is_regular_file(project, ec)
                                 ? fs::path(project).filename().string()
                                 : base::LoadStr(0);
    results::mlfSavetimename(result, stamp, name);
    std::string text;
    for (const std::string& n : nodeNames)
        text += n + "\r\n";
    const Scratch scratch(WorkFolder);
    if (!scratch.Ok())
        matrix::mlfError("No scratch file could be made in " + WorkFolder.string());
    if (const std::string why = base::WriteFileAtomic(scratch.Path(), text); !why.empty())
        matrix::mlfError(scratch.Path().string() + ": " + why);
    results::mlfSavenodenames(result, scratch.Path());
}

void TSelectPlotMatFile::SaveTimeName(const fs::path& result, const std::string& stamp,
                                      const std::string& name) {
    if (IsResultFile(result))
        RunStep([&] { results::mlfSavetimename(result, stamp, name); });
}

// Takes the path of a text file holding the names, not the names themselves.
void TSelectPlotMatFile::SaveNodeNames(const fs::path& result, const fs::path& names) {
    if (IsResultFile(result))
        RunStep([&] { results::mlfSavenodenames(result, names); });
}

// Has the module write the two texts to a scratch file and reads them back. When the module
// succeeds but leaves no file, both become "?". Exactly two lines give stamp and name in that
// order; with another count the caller's texts stay as they were, and the result is still true.
bool TSelectPlotMatFile::GetTimeName(const fs::path& result, QString& stamp, QString& name) {
    if (!IsResultFile(result))
        return false;
    const Scratch scratch(WorkFolder);
    std::error_code ec;
    fs::remove(scratch.Path(), ec); // the module's own file tells that it wrote one
    if (!RunStep([&] { results::mlfGettimename(result, scratch.Path()); }))
        return false;
    const auto lines = scratch.Lines();
    if (!lines) {
        stamp = name = QStringLiteral("?");
    } else if (lines->size() == 2) {
        stamp = QString::fromStdString((*lines)[0]);
        name = QString::fromStdString((*lines)[1]);
    }
    return true;
}

void TSelectPlotMatFile::ShowNodeNames(const fs::path& result) {
    if (!IsResultFile(result))
        return;
    const Scratch scratch(WorkFolder);
    std::error_code ec;
    fs::remove(scratch.Path(), ec);
    const bool ok = RunStep([&] { results::mlfGetnodenames(result, scratch.Path()); });
    // Cleared even when the module failed, so that names of the previous file can't end up as
    // titles on this file's curves.
    NodeNames->clear();
    if (!ok)
        return;
    if (const auto lines = scratch.Lines())
        for (const std::string& line : *lines)
            NodeNames->addItem(QString::fromStdString(line));
}

// The call must stand left of the comparison, since it is what fills the variable. If the module
// fails, the answer is false.
bool TSelectPlotMatFile::HasTableData(const fs::path& result) {
    if (FileKind(result) != 5)
        return false;
    double has = 0;
    return RunStep([&] { has = results::mlfMatistabell(result); }) && has == 1;
}

void TSelectPlotMatFile::ShowFileInfo() {
    const fs::path file = MatFileNameT->text().toStdString();
    const bool accepted = IsResultFile(file);
    FileInfo->setVisible(accepted);
    Label2->setVisible(!accepted);
    if (!accepted) {
        // A file that is there says what is wrong with it (cut short, say).
        const std::string why = mattyp::WhyKindUnread(file);
        Label2->setText(MissingOrIncompatible().q() +
                        (why.empty() ? QString() : "\n" + QString::fromStdString(why)));
        return;
    }
    // Both stay empty when GetTimeName fails, and the labels then show just their captions.
    QString stamp, name;
    GetTimeName(file, stamp, name);
    LabelOrgName->setText(Tr("Project file: ", "Projektfil: ") + name);
    LabelTimeStamp->setText(Tr("Data created: ", "Data skapat: ") + stamp);
    ShowNodeNames(file);
    if (HasTableData(file)) {
        CheckTabell->setEnabled(true);
    } else {
        CheckTabell->setChecked(false);
        CheckTabell->setEnabled(false);
    }
    // Remembered only for an accepted file; the next browse starts there instead of in WorkFolder.
    openFolder_ = QFileInfo(MatFileNameT->text()).absolutePath();
    // Called directly because the boxes signal only changes, and a new file may leave their ticks
    // as they were.
    CheckTimeDomainClick();
}

void TSelectPlotMatFile::BrowseBtnClick() {
    const auto choice = forms::OpenFile(
        {.caption = Tr("Select file...", "Välj fil..."),
         .filter = Tr("Matlab-file (*.mat)|*.mat|All files (*.*)|*.*",
                      "Matlab-fil (*.mat)|*.mat|Alla filer (*.*)|*.*"),
         .folder = openFolder_.isEmpty() ? QString::fromStdString(WorkFolder.string())
                                         : openFolder_,
         .defaultExt = "mat"});
    if (choice && !choice->paths.isEmpty())
        SetFileName(choice->paths.front());
}

void TSelectPlotMatFile::CheckTimeDomainClick() {
    PlotBtn->setEnabled(CheckTimeDomain->isChecked() || CheckFreqDomain->isChecked() ||
                        (CheckTabell->isEnabled() && CheckTabell->isChecked()));
    // Must come before ComboFormatChange, which looks at whether the combo box is enabled.
    ComboFormat->setEnabled(CheckFreqDomain->isChecked());
    ComboFormatChange();
}

void TSelectPlotMatFile::ComboFormatChange() {
    const int item = ComboFormat->currentIndex();
    PhysSpectrum->setEnabled(ComboFormat->isEnabled() && (item == 0 || item == 2));
}

// The parts are independent: a conversion that gives nothing doesn't stop the next, and the form
// ends with mrOk either way. The combo index plus 1 is the format, so index 2 asks for amplitude
// and phase as format 3.
void TSelectPlotMatFile::PlotBtnClick() {
    const QString file = MatFileNameT->text();
    if (CheckTimeDomain->isChecked())
        PlotTimeDomain(file);
    if (CheckFreqDomain->isChecked())
        PlotFrequencyDomain(file, ComboFormat->currentIndex() + 1);
    if (CheckTabell->isEnabled() && CheckTabell->isChecked())
        ShowTables(file);
    SetModalResult(forms::mrOk);
}

QStringList TSelectPlotMatFile::Names() const {
    QStringList names;
    for (int i = 0; i < NodeNames->count(); ++i)
        names << NodeNames->item(i)->text();
    return names;
}

namespace {

// The last curves of the window get the node names; a window with fewer
// curves than names titles only the curves it has.
void TitleCurves(TVisaGraf* window, const QStringList& names,
                 const std::vector<const char*>& parts) {
    if (!window)
        return;
    chart::Chart& c = *window->Chart1;
    const long long per = parts.empty() ? 1 : static_cast<long long>(parts.size());
    // Counts back from the newest curve. With 10 curves, 3 names and 2 parts, per is 2 and base is
    // 10 - 6 = 4, so the second name's first part lands on curve 4 + 2 + 0 = 6 and curves 0 to 3
    // keep their titles.
    const long long base = c.SeriesCount() - per * names.size();
    for (long long i = 0; i < names.size(); ++i)
        for (long long k = 0; k < per; ++k) {
            const long long index = base + per * i + k;
            // Happens when the window has too few curves: 2 curves and 3 names give base -1, so
            // the first name is skipped and the others title curves 0 and 1.
            if (index < 0)
                continue;
            const QString& n = names[qsizetype(i)];
            c.SeriesAt(int(index))->title =
                parts.empty() ? n : QString::fromUtf8(parts[size_t(k)]) + "(" + n + ")";
        }
    c.Invalidate();
}

} // namespace

// Converts the file into the two column files, then shows voltages and currents separately, each
// only if its count is above zero. Old curves are kept, and titling must follow showing: the
// window may not exist before, and TitleCurves relies on the new curves being the last ones.
void TSelectPlotMatFile::PlotTimeDomain(const QString& file) {
    if (!Plot || !QFileInfo::exists(file))
        return;
    int nV = 0, nI = 0;
    if (Plot->MatToTimeFile(file, DataFiles.vTime, DataFiles.iTime, nV, nI) == 0)
        return;
    if (nV > 0) {
        Plot->ShowTimePlots(DataFiles.vTime, nV, true, true, false);
        TitleCurves(Plot->TransVTime, Names(), {});
    }
    if (nI > 0) {
        Plot->ShowTimePlots(DataFiles.iTime, nI, true, false, false);
        TitleCurves(Plot->TransITime, Names(), {});
    }
}

void TSelectPlotMatFile::PlotFrequencyDomain(const QString& file, int format) {
    if (!Plot || !QFileInfo::exists(file))
        return;
    int nV = 0, nI = 0;
    if (Plot->MatToFreqFile(file, DataFiles.vFreq, DataFiles.iFreq, nV, nI) == 0)
        return;
    const double scale = Plot->GetPhysicalScale(file);
    // Follows the dialog's check box as it stands now, not the store; without a settings form the
    // axes are linear.
    const bool log = Settings && Settings->PlotAsLog->isChecked();
    // The box can be disabled and still ticked, so format 2 has to be ruled out here as well.
    const bool physical = format != 2 && PhysSpectrum->isChecked();
    // Must match the number of curves drawn for a name: two for formats 2 and 3, titled like re(A)
    // and im(A), and one for amplitude, titled with the bare name.
    const std::vector<const char*> parts = format == 2   ? std::vector<const char*>{"re", "im"}
                                           : format == 3 ? std::vector<const char*>{"abs", "arg"}
                                                         : std::vector<const char*>{};
    if (nV > 0) {
        Plot->ShowFrequencyPlots(DataFiles.vFreq, nV, true, true, log, false, physical, scale,
                                 format);
        TitleCurves(Plot->TransVFreq, Names(), parts);
    }
    if (nI > 0) {
        Plot->ShowFrequencyPlots(DataFiles.iFreq, nI, true, false, log, false, physical, scale,
                                 format);
        TitleCurves(Plot->TransIFreq, Names(), parts);
    }
}

void TSelectPlotMatFile::ShowTables(const QString& file) {
    if (!Plot || !QFileInfo::exists(file))
        return;
    int nV = 0, nI = 0;
    if (Plot->MatToTableFile(file, DataFiles.vTable, DataFiles.iTable, nV, nI) == 0)
        return;
    // Handed over before the tables are shown, since the last argument below tells them to take
    // their names from the result file.
    Plot->NodeNames = Names();
    if (nV > 0)
        Plot->ShowFrequencyTables(DataFiles.vTable, nV, true, true, true);
    if (nI > 0)
        Plot->ShowFrequencyTables(DataFiles.iTable, nI, true, false, true);
}
