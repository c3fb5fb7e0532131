/*
 * Runs the dialog that describes a zone's shield as a mesh, a homogeneous layer or a set of
 * attenuation points, and plots the attenuation of the first two. The widgets hold the working
 * copy: Apply() spreads a ShieldDescription over them and Description() gathers it again for
 * storing. ZoneMode decides where the shield lives: in ZoneLines, exchanged through
 * EditZoneShield(), or in the .ska file named by ShieldFile under ShowStandAlone(). Both entries
 * set ZoneMode before ShowModal(), because the show, OK and close handlers branch on it. Modified
 * and baseline_ track whether the dialog still matches its source.
 */
#include "shield/BerSkal.h"

#include "common/ListFiles.h"
#include "common/NumEdit.h"
#include "dialogs/SetZonPos.h"
#include "model/Project.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"
#include "platform/chart/Chart.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"
#include "platform/matrix/Module.h"
#include "platform/system/DataFiles.h"
#include "results/forms/VisaGraf.h"
#include "shield/ShieldForms.h"
#include "shield/skafile/ShieldRules.h"
#include "shield/skarmhom/skarmhom.h"
#include "shield/skarmnat/skarmnat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>

using forms::Make;
using forms::Tr;
using shield::AttenuationPoint;
using shield::ShieldType;
using shieldforms::NumberIn;
using shieldforms::NumField;
using shieldforms::Refuse;

// Both entry points reuse the same dialog object, so whatever one of them changes in it (ZoneMode,
// captions, enabled fields) has to be put back before the other runs.
TBerSkal* BerSkal = nullptr;

namespace {

// Apply() writes numbers into the edits through this, and Description() later reads them back from
// the edit text. Digits lost in the formatting are therefore also lost from what is saved.
QString G(double v, int precision = 6) {
    return QString::fromStdString(base::FormatG(v, precision));
}

// String resource 0 is the marker ShieldFile holds when there is no file, so it must be tested
// along with the empty string before a name is used as a path.
bool IsNotDefined(const std::string& file) {
    return file.empty() || file == base::LoadStr(0);
}

} // namespace

// The order matters: LayOutForm() places the group boxes built before it and itself creates Memo1
// and the bottom buttons, which ConnectHandlers() then dereferences. ShowStartState() comes last
// because it fills the chart and shows or hides the finished groups.
TBerSkal::TBerSkal(QWidget* parent) : Form(parent) {
    setObjectName("BerSkal");
    SetCaption(Tr("Properties for zone shield", "Egenskaper för zonens skärm"));
    SetHelpContext(24);
    ShieldFile = base::LoadStr(0);

    BuildTypeAndDimensions();
    BuildPlotFrequencies();
    BuildMaterials();
    BuildPointEditor();
    LayOutForm();
    ConnectHandlers();
    ConnectPointEditor();
    ShowStartState();
}

void TBerSkal::BuildTypeAndDimensions() {
    // Type of shield.
    GroupBox1 = Make<QGroupBox>(this, "GroupBox1", Tr("Type of shield", "Typ av skärm"));
    RadioButton1 = Make<QRadioButton>(this, "RadioButton1", Tr("Mesh", "Nät"));
    RadioButton2 = Make<QRadioButton>(this, "RadioButton2", Tr("Homogeneous", "Homogent skikt"));
    RadioButton3 =
        Make<QRadioButton>(this, "RadioButton3", Tr("Frequency points", "Frekvenspunkter"));
    // Putting the buttons in this layout makes them children of GroupBox1. Qt's radio buttons
    // exclude each other among siblings, so checking one clears the other two.
    auto* types = new QVBoxLayout(GroupBox1);
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3})
        types->addWidget(r);

    // Zone dimensions.
    GroupBox4 = Make<QGroupBox>(this, "GroupBox4", Tr("Zone dimensions", "Zonens dimensioner"));
    length = Make<QLineEdit>(this, "length");
    width = Make<QLineEdit>(this, "width");
    height = Make<QLineEdit>(this, "height");
    for (QLineEdit* e : {length, width, height})
        shieldforms::TenDigitsWide(e);
    length->setText("10");
    width->setText("10");
    height->setText("5");
    changesize = Make<QPushButton>(this, "changesize", Tr("Change size", "Ändra storlek"));
    auto* dims = new QFormLayout(GroupBox4);
    dims->addRow(Make<QLabel>(this, "Label8", Tr("Length, [m]:", "Längd, [m]:")), length);
    dims->addRow(Make<QLabel>(this, "Label9", Tr("Width, [m]:", "Bredd, [m]:")), width);
    dims->addRow(Make<QLabel>(this, "Label10", Tr("Height, [m]:", "Höjd, [m]:")), height);
    dims->addRow(changesize);
}

void TBerSkal::BuildPlotFrequencies() {
    // Plot frequencies.
    GroupBox5 =
        Make<QGroupBox>(this, "GroupBox5", Tr("Frequencies for plot", "Frekvensområde för kurva"));
    Edit11 = NumField(this, "Edit11", "100");
    Edit12 = NumField(this, "Edit12", "1G");
    Edit13 = NumField(this, "Edit13", "100");
    Edit13->SetFormatEngineering(false);
    CheckBox1 = Make<QCheckBox>(
        this, "CheckBox1", Tr("Logarithmic frequency stepping", "Logaritmisk frekvensstegning"));
    CheckBox1->setChecked(true);
    auto* freq = new QFormLayout(GroupBox5);
    freq->addRow(
        Make<QLabel>(this, "Label11", Tr("Lowest frequency , [Hz]:", "Lägsta frekvens , [Hz]:")),
        Edit11);
    freq->addRow(
        Make<QLabel>(this, "Label12", Tr("Highest frequency, [Hz]:", "Högsta frekvens, [Hz]:")),
        Edit12);
    freq->addRow(Make<QLabel>(this, "Label13", Tr("Number of frequencies:", "Antal frekvenser:")),
                 Edit13);
    freq->addRow(CheckBox1);
    Button4 = Make<QPushButton>(this, "Button4", Tr("Show plot", "Visa kurva"));
}

void TBerSkal::BuildMaterials() {
    // Homogeneous shield.
    GroupBox2 = Make<QGroupBox>(this, "GroupBox2", Tr("Homogeneous shield", "Homogen skärm"));
    // The number fields take a decimal comma and a prefix letter: "57,6M" is 57.6 million S/m, the
    // same 5.76e7 that ApplyBuiltInDefaults() writes.
    Edit2 = NumField(this, "Edit2", "57,6M");
    Edit3 = NumField(this, "Edit3", "1");
    Edit1 = NumField(this, "Edit1", "1m");
    ComboBox3 = Make<QComboBox>(this, "ComboBox3");
    ComboBox4 = Make<QComboBox>(this, "ComboBox4");
    auto* hom = new QGridLayout(GroupBox2);
    hom->addWidget(
        Make<QLabel>(this, "Label1", Tr("Conductivity, [S/m]:", "Ledningsförmåga, [S/m]:")), 0, 0);
    hom->addWidget(Edit2, 0, 1);
    hom->addWidget(ComboBox3, 0, 2);
    hom->addWidget(
        Make<QLabel>(this, "Label2", Tr("Relative permeability:", "Relativ permeabilitet:")), 1, 0);
    hom->addWidget(Edit3, 1, 1);
    hom->addWidget(ComboBox4, 1, 2);
    hom->addWidget(Make<QLabel>(this, "Label3", Tr("Thickness, [m]:", "Tjocklek, [m]:")), 2, 0);
    hom->addWidget(Edit1, 2, 1);

    // Mesh shield.
    GroupBox3 = Make<QGroupBox>(this, "GroupBox3", Tr("Mesh shield", "Nätskärm"));
    Edit4 = NumField(this, "Edit4", "100m");
    Edit5 = NumField(this, "Edit5", "4m");
    Edit6 = NumField(this, "Edit6", "57,6M");
    Edit7 = NumField(this, "Edit7", "1");
    ComboBox1 = Make<QComboBox>(this, "ComboBox1");
    ComboBox2 = Make<QComboBox>(this, "ComboBox2");
    auto* net = new QGridLayout(GroupBox3);
    net->addWidget(Make<QLabel>(this, "Label4", Tr("Mesh size, a, [m]:", "Maskstorlek, a, [m]:")),
                   0, 0);
    net->addWidget(Edit4, 0, 1);
    net->addWidget(Make<QLabel>(this, "Label5", Tr("Diameter, d, [m]:", "Diameter, d, [m]:")), 1,
                   0);
    net->addWidget(Edit5, 1, 1);
    net->addWidget(
        Make<QLabel>(this, "Label6", Tr("Conductivity, [S/m]:", "Ledningsförmåga, [S/m]:")), 2, 0);
    net->addWidget(Edit6, 2, 1);
    net->addWidget(ComboBox1, 2, 2);
    net->addWidget(
        Make<QLabel>(this, "Label7", Tr("Relative permeability:", "Relativ permeabilitet:")), 3, 0);
    net->addWidget(Edit7, 3, 1);
    net->addWidget(ComboBox2, 3, 2);
    Panel1 = Make<QLabel>(this, "Panel1",
                          Tr("a: distance between wire centres, d: wire diameter",
                             "a: avstånd mellan trådarnas centrum, d: tråddiameter"));
    Panel1->setWordWrap(true);
    net->addWidget(Panel1, 4, 0, 1, 3);
    // The combo numbers do not follow the order of the groups: 1 and 2 fill the mesh fields Edit6
    // and Edit7, while 3 and 4 fill the homogeneous fields Edit2 and Edit3.
    shieldforms::ConnectPresets(ComboBox1, shieldforms::ConductivityPresets(), Edit6);
    shieldforms::ConnectPresets(ComboBox2, shieldforms::PermeabilityPresets(), Edit7);
    shieldforms::ConnectPresets(ComboBox3, shieldforms::ConductivityPresets(), Edit2);
    shieldforms::ConnectPresets(ComboBox4, shieldforms::PermeabilityPresets(), Edit3);
}

void TBerSkal::LayOutForm() {
    // Notes and buttons.
    auto* Label14 = Make<QLabel>(this, "Label14", Tr("Notes:", "Anteckningar:"));
    Memo1 = Make<QPlainTextEdit>(this, "Memo1");
    Memo1->setMaximumHeight(fontMetrics().lineSpacing() * 5);

    auto* left = new QVBoxLayout;
    left->addWidget(GroupBox1);
    left->addWidget(GroupBox4);
    left->addWidget(GroupBox5);
    left->addWidget(Button4);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(GroupBox3);
    right->addWidget(GroupBox2);
    right->addWidget(PanelFrePkt, 1);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right, 1);
    top->addWidget(PanelFrePkt2);
    auto* body = new QVBoxLayout;
    body->addLayout(top, 1);
    body->addWidget(Label14);
    body->addWidget(Memo1);
    QBoxLayout* row = forms::LayOutAbove(*this, body);
    // The button carries mrOk, but Button1Click() can take the result back to mrNone, and
    // FormCloseQuery() can refuse the close.
    Button1 = forms::AddButton(*this, row, "Button1", "OK", forms::mrOk);
    Button5 = forms::AddButton(*this, row, "Button5", Tr("Cancel", "Avbryt"), forms::mrCancel);
    Button3 = forms::AddHelpButton(*this, row, "Button3", Button1);
    Button3->setText(Tr("&Help", "&Hjälp"));
    Button6 = forms::AddButton(*this, row, "Button6", Tr("Read file", "Läs från fil"));
    SetDefaultButton(Button1);
    SetCancelButton(Button5);
}

void TBerSkal::ConnectHandlers() {
    connect(RadioButton1, &QRadioButton::clicked, this, &TBerSkal::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TBerSkal::RadioButton2Click);
    connect(RadioButton3, &QRadioButton::clicked, this, &TBerSkal::RadioButton3Click);
    connect(Button1, &QPushButton::clicked, this, &TBerSkal::Button1Click);
    connect(changesize, &QPushButton::clicked, this, &TBerSkal::changesizeClick);
    connect(Button4, &QPushButton::clicked, this, &TBerSkal::Button4Click);
    connect(Button6, &QPushButton::clicked, this, &TBerSkal::Button6Click);
    connect(Memo1, &QPlainTextEdit::textChanged, this, &TBerSkal::Memo1Change);
}

void TBerSkal::ShowStartState() {
    for (const AttenuationPoint& p : shield::DefaultAttenuationPoints())
        Series1->AddXY(p.f, p.A);
    Chart1->BottomAxis().logarithmic = true;
    Chart1->BottomAxis().minorTickCount = 8;
    // A zone's size belongs to the project and is changed through "Change size", so the fields
    // start out read-only in effect. ShowStandAlone() enables them while it runs, as there is no
    // zone then.
    length->setEnabled(false);
    width->setEnabled(false);
    height->setEnabled(false);
    // setChecked() does not emit clicked(), so RadioButton1Click() is not triggered and ShowType()
    // has to be called here as well.
    RadioButton1->setChecked(true);
    ShowType(ShieldType::Mesh);
    ClearSelection();
}

TBerSkal::~TBerSkal() {
    shieldforms::ClosePlotWindow(PlotWindow);
}

// Without a program object the result is empty, and a name appended to it is then relative to the
// current folder. FormShow() appends "default.ska" with no separator, so the folder has to end
// with one.
std::string TBerSkal::LibraryFolder() const {
    return forms::Program() ? forms::Program()->LibraryFolders().PathZoneshield : std::string();
}

// ------------------------------------------------------------ layout by type

void TBerSkal::ShowType(ShieldType type) {
    // Points carry their attenuation directly, so the zone dimensions, the frequency range and the
    // plot button, which serve the calculation, are hidden for them and the point editor's two
    // panels take their place.
    const bool points = type == ShieldType::Points;
    GroupBox3->setVisible(type == ShieldType::Mesh);
    Panel1->setVisible(type == ShieldType::Mesh);
    GroupBox2->setVisible(type == ShieldType::Homogeneous);
    GroupBox4->setVisible(!points);
    GroupBox5->setVisible(!points);
    Button4->setVisible(!points);
    PanelFrePkt->setVisible(points);
    PanelFrePkt2->setVisible(points);
    // Activating the layout makes it take account of the groups just shown or hidden at once.
    // Otherwise sizeHint() below could still describe the previous type.
    if (layout())
        layout()->activate();
    // Shown, it grows to what the type shows but keeps the size it has: its
    // curve has no size of its own, so fitting to the hint would shrink it.
    if (isVisible())
        resize(size().expandedTo(sizeHint()));
    else
        adjustSize();
}

// Apply() and ApplyBuiltInDefaults() also call this directly, without a click, so the button has
// to be checked here before the type is shown.
void TBerSkal::RadioButton1Click() {
    RadioButton1->setChecked(true);
    ShowType(ShieldType::Mesh);
}

void TBerSkal::RadioButton2Click() {
    RadioButton2->setChecked(true);
    ShowType(ShieldType::Homogeneous);
}

// Series1 must already hold its points when this runs, since the axes are fitted and the point
// count is taken from it. Any selection or drag left from an earlier set of points is dropped
// first.
void TBerSkal::RadioButton3Click() {
    RadioButton3->setChecked(true);
    PointSelected = false;
    Dragging = false;
    ShowType(ShieldType::Points);
    ClearSelection();
    FitAxes(false);
    // Both setRange() and setValue() can emit valueChanged, which would look like the user asking
    // for another number of points, so the spin box is silenced until the function returns.
    const QSignalBlocker block(nosampl);
    // The range is set before the value because a spin box clamps to the range in force: with
    // QSpinBox's default of 0 to 99, a count of 100 would become 99.
    nosampl->setRange(2, 100);
    nosampl->setValue(Series1->Count());
    CheckPointsVisible();
}

// ------------------------------------------------------------ description

std::optional<double> TBerSkal::Dimension(const QLineEdit* edit) const {
    return shield::ParseDimension(edit->text().trimmed().toStdString());
}

// Gathers without checking: a field that cannot be read becomes NAN instead of stopping the call.
// Callers that need usable numbers run ValidateInput() first, while the comparison in
// DiffersFromFile() works on whatever is there.
shield::ShieldDescription TBerSkal::Description() const {
    shield::ShieldDescription s;
    // Splitting an empty string gives one empty line, so without the test below a shield with no
    // notes would gain a blank one.
    const QString notes = Memo1->toPlainText();
    if (!notes.isEmpty())
        for (const QString& line : notes.split('\n'))
            s.notes.push_back(line.toStdString());
    // Mesh is also the fallback when no button is checked; ValidateInput() turns that state away
    // by itself.
    s.type = RadioButton3->isChecked()   ? ShieldType::Points
             : RadioButton2->isChecked() ? ShieldType::Homogeneous
                                         : ShieldType::Mesh;
    const auto l = Dimension(length), w = Dimension(width), h = Dimension(height);
    // The three sides are reduced to one radius, which the plot calculations take in place of the
    // box. One unreadable side is enough to make it NAN.
    s.R = l && w && h ? shield::EquivalentRadius(*l, *w, *h) : NAN;
    auto value = [](TNumEdit* e) { return NumberIn(e).value_or(NAN); };
    if (s.type == ShieldType::Mesh) {
        s.sigma = value(Edit6);
        s.mur = value(Edit7);
        s.meshSize = value(Edit4);
        s.wireDiameter = value(Edit5);
    } else if (s.type == ShieldType::Homogeneous) {
        s.sigma = value(Edit2);
        s.mur = value(Edit3);
        s.thickness = value(Edit1);
    }
    // The axis choice and the points are filled in for every type, not just for Points.
    s.logAxis = logplot->isChecked();
    s.points = Points();
    return s;
}

std::vector<std::string> TBerSkal::CurrentLines() const {
    return shield::SkaLines(Description());
}

// Fills the fields of the given type and leaves those of the other types as they were. The zone
// dimensions are not touched either: s.R cannot be turned back into three sides, so they come from
// the zone or from the user.
void TBerSkal::Apply(const shield::ShieldDescription& s) {
    QStringList notes;
    for (const std::string& n : s.notes)
        notes << QString::fromStdString(n);
    // Changing the text fires Memo1Change(), which sets Modified although the user typed nothing.
    // This is why ReadShieldFile() and FormShow() clear the flag after applying.
    Memo1->setPlainText(notes.join('\n'));
    switch (s.type) {
    case ShieldType::Mesh:
        RadioButton1Click();
        Edit4->SetText(G(s.meshSize));
        Edit5->SetText(G(s.wireDiameter));
        Edit6->SetText(G(s.sigma));
        Edit7->SetText(G(s.mur));
        break;
    case ShieldType::Homogeneous:
        RadioButton2Click();
        Edit1->SetText(G(s.thickness));
        Edit2->SetText(G(s.sigma));
        Edit3->SetText(G(s.mur));
        break;
    case ShieldType::Points:
        // The series and the axis are set up before RadioButton3Click(), which fits the axes and
        // reads the point count from them.
        Series1->Clear();
        for (const AttenuationPoint& p : s.points)
            Series1->AddXY(p.f, p.A);
        logplot->setChecked(s.logAxis);
        Chart1->BottomAxis().logarithmic = s.logAxis;
        // On a logarithmic axis a decade has eight whole steps inside it, 2 to 9 between 1 and 10.
        // On a linear axis nine ticks cut each interval into ten equal parts.
        Chart1->BottomAxis().minorTickCount = s.logAxis ? 8 : 9;
        RadioButton3Click();
        break;
    }
}

// The last resort when neither the stored shield nor default.ska can be read: a mesh whose size
// and wire diameter are left blank for the user. Permeabilities and thickness keep what their
// fields already hold.
void TBerSkal::ApplyBuiltInDefaults() {
    RadioButton1Click();
    Edit4->SetText("");
    Edit5->SetText("");
    Edit6->SetText(QString::fromStdString(base::FloatToStr(5.76e7)));
    Edit2->SetText(QString::fromStdString(base::FloatToStr(5.76e7)));
    Memo1->clear();
}

// ------------------------------------------------------------ files

bool TBerSkal::ReadShieldFile(const std::string& file, bool showError) {
    // The error_code overload of exists() reports trouble as false instead of throwing, so an
    // unreachable path is treated like a missing file, with no message.
    std::error_code ec;
    if (IsNotDefined(file) || !std::filesystem::exists(file, ec))
        return false;
    const shield::SkaRead read = shield::ReadSkaFile(file);
    // "Read file" keeps what the dialog shows when the file is refused; a file
    // read as the dialog opens has nothing to keep, and its too few points
    // become the default points.
    if (read.outcome == shield::SkaOutcome::Ok ||
        (read.outcome == shield::SkaOutcome::TooFewPoints && !showError))
        Apply(read.shield);
    if (read.outcome != shield::SkaOutcome::Ok) {
        if (showError)
            forms::ErrorBox(base::ReadErrorText(file, read.line, read.why));
        // Set even when nothing was applied, so after a refused "Read file" the dialog counts as
        // changed and DiffersFromFile() answers true without reading anything.
        Modified = true;
        return false;
    }
    Modified = false;
    return true;
}

bool TBerSkal::WriteShieldFile(const std::string& file) {
    const std::string error = shield::WriteSkaFile(file, Description());
    if (!error.empty()) {
        forms::ErrorBox(base::LoadStr(664) + file + ": " + error);
        return false;
    }
    Modified = false;
    return true;
}

// Errs towards saving: a changed memo, no file name or a file that cannot be read all count as a
// difference. Only then is the text the dialog would write compared with the lines on disk.
bool TBerSkal::DiffersFromFile(const std::string& file) const {
    if (Modified || IsNotDefined(file))
        return true;
    std::string text, error;
    if (!base::ReadFile(file, text, error))
        return true;
    return shield::SkaLinesDiffer(CurrentLines(), base::SplitLines(text));
}

bool TBerSkal::SaveThroughDialog(const std::string& startName) {
    forms::FileRequest request;
    request.filter = Tr("Zone shield (*.ska)|*.ska", "Skalskydd (*.ska)|*.ska");
    request.defaultExt = "ska";
    request.folder = QString::fromStdString(LibraryFolder());
    request.fileName = QString::fromStdString(startName);
    request.overwritePrompt = true;
    const std::optional<forms::FileChoice> choice = forms::SaveFile(request);
    // Cancelling the file dialog gives false, just like a failed write. Button1Click() then keeps
    // the dialog open, while FormCloseQuery() ignores the result.
    if (!choice || choice->paths.isEmpty())
        return false;
    const std::string file = choice->paths.front().toStdString();
    if (!WriteShieldFile(file))
        return false;
    // In zone mode the file is just a copy for the library; the zone keeps its own lines, so
    // ShieldFile must not start pointing at it.
    if (!ZoneMode)
        ShieldFile = file;
    return true;
}

// ------------------------------------------------------------ checks

bool TBerSkal::ValidateInput() {
    // Points need none of the checks below, which concern the dimensions and material values used
    // in the calculation.
    if (RadioButton3->isChecked())
        return true;
    if (!RadioButton1->isChecked() && !RadioButton2->isChecked())
        return false;
    QLineEdit* dims[] = {length, width, height};
    double d[3];
    for (int i = 0; i < 3; ++i) {
        const std::optional<double> v = Dimension(dims[i]);
        // The message numbers follow the order of dims: 304 for the length, 305 for the width and
        // 306 for the height. Reordering the array would attach the wrong text to a field.
        if (!v)
            return Refuse(304 + i, dims[i]);
        d[i] = *v;
    }
    // The refusal names its field by index, so d and dims must stay in the same order for the
    // right edit to be pointed out.
    if (const std::optional<shield::Refusal> r = shield::CheckDimensions(d))
        return Refuse(r->message, dims[r->field]);
    if (RadioButton1->isChecked()) {
        // The order here is the argument order of CheckMesh(), whose refusal gives back an index
        // into the same array: field 2 is Edit6, the conductivity.
        shieldforms::NumberField f[] = {{Edit4, 307}, {Edit5, 308}, {Edit6, 309}, {Edit7, 310}};
        if (!shieldforms::ReadFields(f))
            return false;
        const auto r = shield::CheckMesh(f[0].value, f[1].value, f[2].value, f[3].value);
        return !r || Refuse(r->message, f[r->field].edit);
    }
    shieldforms::NumberField f[] = {{Edit1, 311}, {Edit2, 309}, {Edit3, 310}};
    if (!shieldforms::ReadFields(f))
        return false;
    const auto r = shield::CheckHomogeneous(f[0].value, f[1].value, f[2].value);
    return !r || Refuse(r->message, f[r->field].edit);
}

// ------------------------------------------------------------ show and close

void TBerSkal::changesizeClick() {
    // The sign is tested before the cast, because a negative index turned into size_t would become
    // a huge number. Outside zone mode ZoneProject is null and the click does nothing.
    if (!ZoneProject || ZoneIndex < 0 || size_t(ZoneIndex) >= ZoneProject->ZoneList.size())
        return;
    EditObjectPosition(*ZoneProject, ZoneIndex, -1);
    // The zone is looked up after the position dialog has returned, so the new size is read even
    // if the list was rebuilt meanwhile. The project itself is already changed at this point;
    // EditZoneShield() undoes that on Cancel.
    const zon& z = ZoneProject->ZoneList[size_t(ZoneIndex)];
    length->setText(QString::fromStdString(base::FloatToStr(z.RealSizeX)));
    width->setText(QString::fromStdString(base::FloatToStr(z.RealSizeY)));
    height->setText(QString::fromStdString(base::FloatToStr(z.RealSizeZ)));
    Button1->setFocus();
}

void TBerSkal::ShowStandAlone() {
    ZoneMode = false;
    // Forgetting the last file makes FormShow() start from default.ska, or from the built-in
    // values, each time.
    ShieldFile = base::LoadStr(0);
    for (QLineEdit* e : {length, width, height})
        e->setEnabled(true);
    changesize->hide();
    Button1->setText(forms::Str(119));
    Button5->setText(forms::Str(126));
    ShowModal();
    // ShowModal() has returned, so the captions, the disabled dimensions and the "Change size"
    // button go back to what zone mode expects; EditZoneShield() does not set them itself.
    Button1->setText("OK");
    Button5->setText(forms::Str(127));
    for (QLineEdit* e : {length, width, height})
        e->setEnabled(false);
    changesize->show();
}

void TBerSkal::FormShow() {
    // Left empty unless the zone's own lines parse. FormCloseQuery() takes an empty baseline as a
    // difference, so a zone that got template values counts as changed.
    baseline_.reset();
    bool read = false;
    if (ZoneMode) {
        const shield::SkaRead r = shield::ParseSkaLines(ZoneLines);
        if (r.outcome == shield::SkaOutcome::Ok) {
            Apply(r.shield);
            baseline_ = ZoneLines;
            read = true;
        }
    } else {
        read = ReadShieldFile(ShieldFile, false);
        if (!read)
            ShieldFile = base::LoadStr(0);
    }
    // "default.ska" is a template: what it gives is saved only as asked.
    if (!read && !ReadShieldFile(LibraryFolder() + "default.ska", false))
        ApplyBuiltInDefaults();
    // Must come after all the reading above, since both filling the memo and a refused file set
    // the flag.
    Modified = false;
    Button1->setFocus();
}

void TBerSkal::Button1Click() {
    if (ZoneMode)
        return; // the zone's lines are made when the dialog closes
    // An undefined name is saved without comparing. With a file and no difference, OK simply
    // closes and writes nothing.
    const bool save = IsNotDefined(ShieldFile) || DiffersFromFile(ShieldFile);
    if (!save)
        return;
    // The input is checked first, so the file dialog does not appear for values that would be
    // refused. If the check or the save fails, mrNone keeps the dialog open with the user's
    // entries.
    if (!ValidateInput() || !SaveThroughDialog(IsNotDefined(ShieldFile) ? "" : ShieldFile))
        SetModalResult(forms::mrNone);
}

bool TBerSkal::FormCloseQuery() {
    if (ModalResult() != forms::mrOk || !ZoneMode)
        return true;
    // Worked out against baseline_, the lines as they were loaded, and not against ZoneLines,
    // which is overwritten below.
    const bool differs =
        Modified || !baseline_ || shield::SkaLinesDiffer(CurrentLines(), *baseline_);
    if (!ValidateInput())
        return false;
    // The zone's result is settled before the question about a library file, so declining,
    // cancelling or failing that save does not affect the zone and the dialog still closes.
    ZoneLines = CurrentLines();
    const bool ask = forms::Program() && forms::Program()->AskToSaveChangedObject();
    if (differs && ask &&
        forms::MessageBox(base::LoadStr(758), base::LoadStr(4), forms::Icon::Question,
                          forms::buttons::YesNo) != forms::mrNo)
        SaveThroughDialog("");
    return true;
}

void TBerSkal::FormClose() {
    shieldforms::ClosePlotWindow(PlotWindow);
}

void TBerSkal::Memo1Change() {
    Modified = true;
}

void TBerSkal::Button6Click() {
    if (!ListFiles) {
        Button1->setFocus();
        return;
    }
    ListFiles->Folder = LibraryFolder();
    ListFiles->Extension = "*.ska";
    // A zone's shield has no file of its own, so nothing is preselected in zone mode.
    ListFiles->FileName = ZoneMode ? base::LoadStr(0) : ShieldFile;
    ListFiles->DefaultFile =
        forms::Program() ? forms::Program()->DefaultFiles().DefaultZoneShieldFile : "";
    std::error_code ec;
    if (ListFiles->ShowModal() == forms::mrOk && !IsNotDefined(ListFiles->FileName) &&
        std::filesystem::exists(ListFiles->FileName, ec)) {
        const std::string chosen = ListFiles->FileName;
        if (ReadShieldFile(chosen, true)) {
            std::string text, error;
            // The chosen file becomes the new baseline, so closing a zone's dialog straight after
            // reading a library shield does not offer to save that same shield again.
            if (base::ReadFile(chosen, text, error))
                baseline_ = base::SplitLines(text);
            if (!ZoneMode)
                ShieldFile = chosen;
        } else if (!ZoneMode) {
            // After a refusal the old name no longer stands for what is shown, so OK will ask for
            // a file name.
            ShieldFile = base::LoadStr(0);
        }
        // The default file picked in the list is kept even if the chosen shield was refused, but
        // not if the list was cancelled.
        if (forms::Program())
            forms::Program()->DefaultFiles().DefaultZoneShieldFile = ListFiles->DefaultFile;
    }
    Button1->setFocus();
}

// ------------------------------------------------------------ plot

void TBerSkal::Button4Click() {
    // Done before the checks, so that it cannot override where a refusal leaves the focus.
    Button1->setFocus();
    if (!ValidateInput())
        return;
    const std::optional<Eigen::VectorXd> f =
        shieldforms::ReadPlotFrequencies(Edit11, Edit12, Edit13, CheckBox1->isChecked());
    if (!f)
        return;
    const shield::ShieldDescription s = Description();
    const bool mesh = s.type == ShieldType::Mesh;
    Eigen::VectorXd sh;
    const bool ok = matrix::RunModule(
        [] {},
        [&] {
            // The mesh formula takes the wire's radius, hence the halving: a 4 mm diameter goes in
            // as 0.002. The homogeneous one takes two radii, R and R less the thickness, so a 1 mm
            // layer makes the second 0.001 smaller.
            sh = mesh ? shield::skarmnatDb(*f, s.R, s.meshSize, s.wireDiameter / 2, s.sigma, s.mur)
                      : shield::skarmhomDb(*f, s.R, s.R - s.thickness, s.sigma, s.mur);
        },
        [] {}, forms::MatlabPrintHandler);
    // sh is filled inside the module run, so it holds a usable curve only when the run succeeded.
    if (!ok)
        return;
    TVisaGraf* window =
        shieldforms::PlotWindowFor(PlotWindow, this, Tr("Attenuation in shield", "Skärmdämpning"),
                                   forms::Str(440), forms::Str(441));
    shieldforms::AddPlotCurve(*window, (mesh ? RadioButton1 : RadioButton2)->text(), *f, sh,
                              CheckBox1->isChecked());
}

// ------------------------------------------------------------ zone protocol

std::optional<TextList> EditZoneShield(Project& project, int zoneIndex) {
    // Returns the new shield lines on OK and nullopt on Cancel or a bad index. The project's
    // ShieldData is not written here; storing the result is left to the caller.
    if (!BerSkal || zoneIndex < 0 || size_t(zoneIndex) >= project.ZoneList.size())
        return std::nullopt;
    const zon& z = project.ZoneList[size_t(zoneIndex)];
    BerSkal->length->setText(QString::fromStdString(base::FloatToStr(z.RealSizeX)));
    BerSkal->width->setText(QString::fromStdString(base::FloatToStr(z.RealSizeY)));
    BerSkal->height->setText(QString::fromStdString(base::FloatToStr(z.RealSizeZ)));
    BerSkal->ZoneMode = true;
    BerSkal->ZoneIndex = zoneIndex;
    BerSkal->ZoneProject = &project;
    BerSkal->ZoneLines = z.ShieldData;
    // "Change size" may move and size the zone; Cancel puts it back.
    const zon kept = z;
    const bool ok = BerSkal->ShowModal() == forms::mrOk;
    // Cleared as soon as the dialog returns, so that no later click can reach a project that may
    // be gone.
    BerSkal->ZoneMode = false;
    BerSkal->ZoneProject = nullptr;
    if (!ok) {
        // Looked up again by index instead of reusing z, because the list may have been changed
        // while the dialog was open.
        zon& now = project.ZoneList[size_t(zoneIndex)];
        now.RealSizeX = kept.RealSizeX, now.RealSizeY = kept.RealSizeY,
        now.RealSizeZ = kept.RealSizeZ;
        now.OriginX = kept.OriginX, now.OriginY = kept.OriginY, now.OriginZ = kept.OriginZ;
        now.OffsetX = kept.OffsetX, now.OffsetY = kept.OffsetY, now.OffsetZ = kept.OffsetZ;
        now.Reserved = kept.Reserved;
        now.PositionLocked = kept.PositionLocked;
        return std::nullopt;
    }
    // FormCloseQuery() replaced these lines with the dialog's checked contents when it let OK
    // through.
    return BerSkal->ZoneLines;
}
