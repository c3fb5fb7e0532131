#include "shield/BerSkal.h"

#include "common/NumEdit.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"
#include "platform/chart/Chart.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "model/Project.h"
#include "platform/forms/Program.h"
#include "platform/matrix/Module.h"
#include "platform/system/DataFiles.h"
#include "results/forms/VisaGraf.h"
#include "common/ListFiles.h"
#include "shield/ShieldForms.h"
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

TBerSkal* BerSkal = nullptr;

namespace {

QString G(double v, int precision = 6) {
    return QString::fromStdString(base::FormatG(v, precision));
}

bool IsNotDefined(const std::string& file) {
    return file.empty() || file == base::LoadStr(0);
}

} // namespace

TBerSkal::TBerSkal(QWidget* parent) : Form(parent) {
    setObjectName("BerSkal");
    SetCaption(Tr("Properties for zone shield", "Egenskaper för zonens skärm"));
    SetHelpContext(24);
    ShieldFile = base::LoadStr(0);

    // Type of shield.
    GroupBox1 = Make<QGroupBox>(this, "GroupBox1", Tr("Type of shield", "Typ av skärm"));
    RadioButton1 = Make<QRadioButton>(this, "RadioButton1", Tr("Mesh", "Nät"));
    RadioButton2 = Make<QRadioButton>(this, "RadioButton2", Tr("Homogeneous", "Homogent skikt"));
    RadioButton3 =
        Make<QRadioButton>(this, "RadioButton3", Tr("Frequency points", "Frekvenspunkter"));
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
    // Moving and sizing a zone from here waits for the position dialog.
    forms::MarkNotAvailable(changesize);
    auto* dims = new QFormLayout(GroupBox4);
    dims->addRow(Make<QLabel>(this, "Label8", Tr("Length, [m]:", "Längd, [m]:")), length);
    dims->addRow(Make<QLabel>(this, "Label9", Tr("Width, [m]:", "Bredd, [m]:")), width);
    dims->addRow(Make<QLabel>(this, "Label10", Tr("Height, [m]:", "Höjd, [m]:")), height);
    dims->addRow(changesize);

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

    // Homogeneous shield.
    GroupBox2 = Make<QGroupBox>(this, "GroupBox2", Tr("Homogeneous shield", "Homogen skärm"));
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
    shieldforms::ConnectPresets(ComboBox1, shieldforms::ConductivityPresets(), Edit6);
    shieldforms::ConnectPresets(ComboBox2, shieldforms::PermeabilityPresets(), Edit7);
    shieldforms::ConnectPresets(ComboBox3, shieldforms::ConductivityPresets(), Edit2);
    shieldforms::ConnectPresets(ComboBox4, shieldforms::PermeabilityPresets(), Edit3);

    // The frequency-point editor: the chart, and its fields beside it.
    PanelFrePkt = Make<QWidget>(this, "PanelFrePkt");
    Chart1 = Make<chart::Chart>(PanelFrePkt, "Chart1");
    Chart1->setMinimumSize(420, 300);
    Chart1->titleLines = {Tr("Field", "Fält")};
    Chart1->titleVisible = false;
    Chart1->legendVisible = false;
    Chart1->BottomAxis().title = Tr("Frequency [Hz]", "Frekvens [Hz]");
    Chart1->LeftAxis().title = Tr("Attenuation [dB]", "Dämpning [dB]");
    Chart1->BottomAxis().format = "0.#E-#";
    for (chart::Axis* a : {&Chart1->BottomAxis(), &Chart1->LeftAxis()}) {
        a->grid = false;
        a->minorTickCount = 9;
    }
    Series1 = Chart1->AddSeries();
    Series1->color = Qt::blue;
    Series1->markerVisible = true;
    Series1->markerSize = 2;
    LabelWarning = Make<QPushButton>(
        PanelFrePkt, "LabelWarning",
        Tr("Point on curve lies outside of plot (click here for auto scale)",
           "Punkt på kurvan ligger utanför grafen (klicka här för automatisk skalning)"));
    LabelWarning->setFlat(true);
    LabelWarning->setStyleSheet("color: red");
    LabelWarning->hide();
    auto* chartBox = new QVBoxLayout(PanelFrePkt);
    chartBox->setContentsMargins(0, 0, 0, 0);
    chartBox->addWidget(LabelWarning);
    chartBox->addWidget(Chart1, 1);

    PanelFrePkt2 = Make<QWidget>(this, "PanelFrePkt2");
    nosampl = Make<QSpinBox>(PanelFrePkt2, "nosampl");
    nosampl->setRange(2, 100);
    nosampl->setValue(4);
    xstart = NumField(PanelFrePkt2, "xstart", "500");
    xstop = NumField(PanelFrePkt2, "xstop", "2G");
    ystart = NumField(PanelFrePkt2, "ystart", "0");
    ystop = NumField(PanelFrePkt2, "ystop", "60");
    Label22 = Make<QLabel>(PanelFrePkt2, "Label22", Tr("Selected point:", "Markerad punkt:"));
    Label23 = Make<QLabel>(PanelFrePkt2, "Label23");
    UpDown2 = Make<QSpinBox>(PanelFrePkt2, "UpDown2");
    xvalue = NumField(PanelFrePkt2, "xvalue");
    yvalue = NumField(PanelFrePkt2, "yvalue");
    Label20 = Make<QLabel>(PanelFrePkt2, "Label20", Tr("Frequency [Hz]", "Frekvens [Hz]"));
    Label21 = Make<QLabel>(PanelFrePkt2, "Label21", Tr("Attenuation [dB]", "Dämpning [dB]"));
    logplot = Make<QCheckBox>(PanelFrePkt2, "logplot",
                              Tr("Logarithmic frequency axis", "Logaritmisk frekvensaxel"));
    logplot->setChecked(true);
    auto* side = new QFormLayout(PanelFrePkt2);
    side->addRow(Make<QLabel>(PanelFrePkt2, "Label14x",
                              Tr("Number of frequencies", "Antal frekvenspunkter")),
                 nosampl);
    side->addRow(
        Make<QLabel>(PanelFrePkt2, "Label15", Tr("Lowest frequency [Hz]", "Lägsta frekvens [Hz]")),
        xstart);
    side->addRow(
        Make<QLabel>(PanelFrePkt2, "Label16", Tr("Highest frequency [Hz]", "Högsta frekvens [Hz]")),
        xstop);
    side->addRow(Make<QLabel>(PanelFrePkt2, "Label17",
                              Tr("Lowest attenuation [dB]", "Minsta dämpning [dB]")),
                 ystart);
    side->addRow(Make<QLabel>(PanelFrePkt2, "Label18",
                              Tr("Highest attenuation [dB]", "Största dämpning [dB]")),
                 ystop);
    side->addRow(logplot);
    auto* selected = new QHBoxLayout;
    selected->addWidget(Label23);
    selected->addWidget(UpDown2);
    side->addRow(Label22, selected);
    side->addRow(Label20, xvalue);
    side->addRow(Label21, yvalue);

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
    Button1 = forms::AddButton(*this, row, "Button1", "OK", forms::mrOk);
    Button5 = forms::AddButton(*this, row, "Button5", Tr("Cancel", "Avbryt"), forms::mrCancel);
    Button3 = forms::AddHelpButton(*this, row, "Button3", Button1);
    Button3->setText(Tr("&Help", "&Hjälp"));
    Button6 = forms::AddButton(*this, row, "Button6", Tr("Read file", "Läs från fil"));
    SetDefaultButton(Button1);
    SetCancelButton(Button5);

    connect(RadioButton1, &QRadioButton::clicked, this, &TBerSkal::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TBerSkal::RadioButton2Click);
    connect(RadioButton3, &QRadioButton::clicked, this, &TBerSkal::RadioButton3Click);
    connect(Button1, &QPushButton::clicked, this, &TBerSkal::Button1Click);
    connect(Button4, &QPushButton::clicked, this, &TBerSkal::Button4Click);
    connect(Button6, &QPushButton::clicked, this, &TBerSkal::Button6Click);
    connect(Memo1, &QPlainTextEdit::textChanged, this, &TBerSkal::Memo1Change);
    connect(Chart1, &chart::Chart::MousePressed, this,
            [this](QMouseEvent* e) { Chart1MouseDown(e->position().toPoint()); });
    connect(Chart1, &chart::Chart::SeriesClicked, this,
            [this](int, int point, Qt::MouseButton) { Chart1ClickSeries(point); });
    connect(Chart1, &chart::Chart::MouseMoved, this, [this](QMouseEvent* e) {
        Chart1MouseMove(e->position().toPoint(), e->buttons() != Qt::NoButton);
    });
    connect(Chart1, &chart::Chart::MouseReleased, this, [this](QMouseEvent*) { Chart1MouseUp(); });
    connect(Chart1, &chart::Chart::DoubleClicked, this,
            [this](QMouseEvent*) { LabelWarningClick(); });
    connect(LabelWarning, &QPushButton::clicked, this, &TBerSkal::LabelWarningClick);
    connect(xvalue, &QLineEdit::editingFinished, this, &TBerSkal::xvalueExit);
    connect(yvalue, &QLineEdit::editingFinished, this, &TBerSkal::yvalueExit);
    connect(nosampl, &QSpinBox::valueChanged, this, &TBerSkal::UpDown1Changing);
    connect(UpDown2, &QSpinBox::valueChanged, this, &TBerSkal::UpDown2Click);
    connect(xstart, &QLineEdit::editingFinished, this, &TBerSkal::xstartExit);
    connect(xstop, &QLineEdit::editingFinished, this, &TBerSkal::xstopExit);
    connect(ystart, &QLineEdit::editingFinished, this, &TBerSkal::ystartExit);
    connect(ystop, &QLineEdit::editingFinished, this, &TBerSkal::ystopExit);
    connect(logplot, &QCheckBox::clicked, this, &TBerSkal::logplotClick);

    for (const AttenuationPoint& p : shield::DefaultAttenuationPoints())
        Series1->AddXY(p.f, p.A);
    Chart1->BottomAxis().logarithmic = true;
    Chart1->BottomAxis().minorTickCount = 8;
    length->setEnabled(false);
    width->setEnabled(false);
    height->setEnabled(false);
    RadioButton1->setChecked(true);
    ShowType(ShieldType::Mesh);
    ClearSelection();
}

TBerSkal::~TBerSkal() {
    shieldforms::ClosePlotWindow(PlotWindow);
}

std::string TBerSkal::LibraryFolder() const {
    return forms::Program() ? forms::Program()->LibraryFolders().PathZoneshield : std::string();
}

// ------------------------------------------------------------ layout by type

void TBerSkal::ShowType(ShieldType type) {
    const bool points = type == ShieldType::Points;
    GroupBox3->setVisible(type == ShieldType::Mesh);
    Panel1->setVisible(type == ShieldType::Mesh);
    GroupBox2->setVisible(type == ShieldType::Homogeneous);
    GroupBox4->setVisible(!points);
    GroupBox5->setVisible(!points);
    Button4->setVisible(!points);
    PanelFrePkt->setVisible(points);
    PanelFrePkt2->setVisible(points);
    if (layout())
        layout()->activate();
    adjustSize();
}

void TBerSkal::RadioButton1Click() {
    RadioButton1->setChecked(true);
    ShowType(ShieldType::Mesh);
}

void TBerSkal::RadioButton2Click() {
    RadioButton2->setChecked(true);
    ShowType(ShieldType::Homogeneous);
}

void TBerSkal::RadioButton3Click() {
    RadioButton3->setChecked(true);
    PointSelected = false;
    Dragging = false;
    ShowType(ShieldType::Points);
    ClearSelection();
    FitAxes(false);
    const QSignalBlocker block(nosampl);
    nosampl->setRange(2, 100);
    nosampl->setValue(Series1->Count());
    CheckPointsVisible();
}

// ------------------------------------------------------------ description

std::optional<double> TBerSkal::Dimension(const QLineEdit* edit) const {
    std::string s = edit->text().trimmed().toStdString();
    std::replace(s.begin(), s.end(), ',', '.');
    return base::ParseDouble(s);
}

shield::ShieldDescription TBerSkal::Description() const {
    shield::ShieldDescription s;
    const QString notes = Memo1->toPlainText();
    if (!notes.isEmpty())
        for (const QString& line : notes.split('\n'))
            s.notes.push_back(line.toStdString());
    s.type = RadioButton3->isChecked()   ? ShieldType::Points
             : RadioButton2->isChecked() ? ShieldType::Homogeneous
                                         : ShieldType::Mesh;
    const auto l = Dimension(length), w = Dimension(width), h = Dimension(height);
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
    s.logAxis = logplot->isChecked();
    s.points = Points();
    return s;
}

std::vector<std::string> TBerSkal::CurrentLines() const {
    return shield::SkaLines(Description());
}

void TBerSkal::Apply(const shield::ShieldDescription& s) {
    QStringList notes;
    for (const std::string& n : s.notes)
        notes << QString::fromStdString(n);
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
        Series1->Clear();
        for (const AttenuationPoint& p : s.points)
            Series1->AddXY(p.f, p.A);
        logplot->setChecked(s.logAxis);
        Chart1->BottomAxis().logarithmic = s.logAxis;
        Chart1->BottomAxis().minorTickCount = s.logAxis ? 8 : 9;
        RadioButton3Click();
        break;
    }
}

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
    std::error_code ec;
    if (IsNotDefined(file) || !std::filesystem::exists(file, ec))
        return false;
    const shield::SkaRead read = shield::ReadSkaFile(file);
    if (read.outcome != shield::SkaOutcome::Failed)
        Apply(read.shield);
    if (read.outcome != shield::SkaOutcome::Ok) {
        if (showError)
            Refuse(36);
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
    if (!choice || choice->paths.isEmpty())
        return false;
    const std::string file = choice->paths.front().toStdString();
    if (!WriteShieldFile(file))
        return false;
    if (!ZoneMode)
        ShieldFile = file;
    return true;
}

// ------------------------------------------------------------ checks

bool TBerSkal::ValidateInput() {
    if (RadioButton3->isChecked())
        return true;
    if (!RadioButton1->isChecked() && !RadioButton2->isChecked())
        return false;
    QLineEdit* dims[] = {length, width, height};
    double d[3];
    for (int i = 0; i < 3; ++i) {
        const std::optional<double> v = Dimension(dims[i]);
        if (!v)
            return Refuse(304 + i, dims[i]);
        d[i] = *v;
    }
    for (int i = 0; i < 3; ++i)
        if (!(d[i] > 0))
            return Refuse(228 + i, dims[i]);
    if (RadioButton1->isChecked()) {
        shieldforms::NumberField f[] = {{Edit4, 307}, {Edit5, 308}, {Edit6, 309}, {Edit7, 310}};
        if (!shieldforms::ReadFields(f))
            return false;
        if (!(f[0].value > 0))
            return Refuse(231, Edit4);
        if (!(f[1].value > 0))
            return Refuse(232, Edit5);
        if (!(f[0].value > f[1].value))
            return Refuse(233, Edit4);
        if (!(f[2].value > 0))
            return Refuse(234, Edit6);
        if (!(f[3].value >= 1))
            return Refuse(235, Edit7);
        return true;
    }
    shieldforms::NumberField f[] = {{Edit1, 311}, {Edit2, 309}, {Edit3, 310}};
    if (!shieldforms::ReadFields(f))
        return false;
    if (!(f[0].value > 0))
        return Refuse(203, Edit1);
    if (!(f[1].value > 0))
        return Refuse(234, Edit2);
    if (!(f[2].value >= 1))
        return Refuse(235, Edit3);
    return true;
}

// ------------------------------------------------------------ show and close

void TBerSkal::ShowStandAlone() {
    ZoneMode = false;
    ShieldFile = base::LoadStr(0);
    for (QLineEdit* e : {length, width, height})
        e->setEnabled(true);
    changesize->hide();
    Button1->setText(forms::Str(119));
    Button5->setText(forms::Str(126));
    ShowModal();
    Button1->setText("OK");
    Button5->setText(forms::Str(127));
    for (QLineEdit* e : {length, width, height})
        e->setEnabled(false);
    changesize->show();
}

void TBerSkal::FormShow() {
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
    Modified = false;
    Button1->setFocus();
}

void TBerSkal::Button1Click() {
    if (ZoneMode)
        return; // the zone's lines are made when the dialog closes
    const bool save = IsNotDefined(ShieldFile) || DiffersFromFile(ShieldFile);
    if (!save)
        return;
    if (!ValidateInput() || !SaveThroughDialog(IsNotDefined(ShieldFile) ? "" : ShieldFile))
        SetModalResult(forms::mrNone);
}

bool TBerSkal::FormCloseQuery() {
    if (ModalResult() != forms::mrOk || !ZoneMode)
        return true;
    const bool differs =
        Modified || !baseline_ || shield::SkaLinesDiffer(CurrentLines(), *baseline_);
    if (!ValidateInput())
        return false;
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
    ListFiles->FileName = ZoneMode ? base::LoadStr(0) : ShieldFile;
    ListFiles->DefaultFile =
        forms::Program() ? forms::Program()->DefaultFiles().DefaultZoneShieldFile : "";
    std::error_code ec;
    if (ListFiles->ShowModal() == forms::mrOk && !IsNotDefined(ListFiles->FileName) &&
        std::filesystem::exists(ListFiles->FileName, ec)) {
        const std::string chosen = ListFiles->FileName;
        if (ReadShieldFile(chosen, true)) {
            std::string text, error;
            if (base::ReadFile(chosen, text, error))
                baseline_ = base::SplitLines(text);
            if (!ZoneMode)
                ShieldFile = chosen;
        } else if (!ZoneMode) {
            ShieldFile = base::LoadStr(0);
        }
        if (forms::Program())
            forms::Program()->DefaultFiles().DefaultZoneShieldFile = ListFiles->DefaultFile;
    }
    Button1->setFocus();
}

// ------------------------------------------------------------ plot

void TBerSkal::Button4Click() {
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
            sh = mesh ? shield::skarmnatDb(*f, s.R, s.meshSize, s.wireDiameter / 2, s.sigma, s.mur)
                      : shield::skarmhomDb(*f, s.R, s.R - s.thickness, s.sigma, s.mur);
        },
        [] {}, forms::MatlabPrintHandler);
    if (!ok)
        return;
    TVisaGraf* window =
        shieldforms::PlotWindowFor(PlotWindow, this, Tr("Attenuation in shield", "Skärmdämpning"),
                                   forms::Str(440), forms::Str(441));
    shieldforms::AddPlotCurve(*window, (mesh ? RadioButton1 : RadioButton2)->text(), *f, sh,
                              CheckBox1->isChecked());
}

// ------------------------------------------------------------ point editor

std::vector<AttenuationPoint> TBerSkal::Points() const {
    std::vector<AttenuationPoint> p;
    for (int i = 0; i < Series1->Count(); ++i)
        p.push_back({Series1->X(i), Series1->Y(i)});
    return p;
}

void TBerSkal::ShowSelectionValues() {
    xvalue->setText(G(Series1->X(SelectedPoint), 4));
    yvalue->setText(G(Series1->Y(SelectedPoint), 4));
}

void TBerSkal::MarkSelectedPoint() {
    if (SelectedPoint < 0 || SelectedPoint >= Series1->Count())
        return;
    Chart1->ClearOverlays();
    const int x =
        int(std::lround(Chart1->ValueToPixel(chart::AxisId::Bottom, Series1->X(SelectedPoint))));
    const int y =
        int(std::lround(Chart1->ValueToPixel(chart::AxisId::Left, Series1->Y(SelectedPoint))));
    Chart1->AddOverlay({chart::Overlay::Square, QRect(x - 4, y - 4, 9, 9), Qt::red});
    for (QWidget* w : {static_cast<QWidget*>(Label20), static_cast<QWidget*>(Label21),
                       static_cast<QWidget*>(Label22), static_cast<QWidget*>(UpDown2),
                       static_cast<QWidget*>(xvalue), static_cast<QWidget*>(yvalue)})
        w->setEnabled(true);
    Label23->setText(QString("%1(%2)").arg(SelectedPoint + 1).arg(Series1->Count()));
    Label23->show();
    ShowSelectionValues();
}

void TBerSkal::ClearSelection() {
    xvalue->clear();
    yvalue->clear();
    for (QWidget* w : {static_cast<QWidget*>(Label20), static_cast<QWidget*>(Label21),
                       static_cast<QWidget*>(Label22), static_cast<QWidget*>(UpDown2),
                       static_cast<QWidget*>(xvalue), static_cast<QWidget*>(yvalue)})
        w->setEnabled(false);
    Label23->hide();
    Chart1->ClearOverlays();
    Chart1->Invalidate();
    PointSelected = false;
    SelectedPoint = -1;
}

void TBerSkal::WidenAxisTo(chart::Axis& axis, double v, TNumEdit* lowest, TNumEdit* highest) {
    if (v < axis.Min()) {
        axis.SetMinMax(v, axis.Max());
        lowest->SetText(QString::fromStdString(base::FloatToStr(v)));
    } else if (v > axis.Max()) {
        axis.SetMinMax(axis.Min(), v);
        highest->SetText(QString::fromStdString(base::FloatToStr(v)));
    }
}

void TBerSkal::ApplyXValue() {
    const std::optional<double> v = NumberIn(xvalue);
    if (!v || !(*v > 0) || !PointSelected || SelectedPoint < 0 || SelectedPoint >= Series1->Count())
        return;
    // Two points at one frequency leave the attenuation between them undefined.
    for (int i = 0; i < Series1->Count(); ++i)
        if (i != SelectedPoint && Series1->X(i) == *v)
            return;
    WidenAxisTo(Chart1->BottomAxis(), *v, xstart, xstop);
    Series1->SetX(SelectedPoint, *v);
    SortPoints();
    CheckPointsVisible();
    Chart1->Invalidate();
}

void TBerSkal::ApplyYValue() {
    const std::optional<double> v = NumberIn(yvalue);
    if (!v || !(*v >= 0) || !PointSelected || SelectedPoint < 0 ||
        SelectedPoint >= Series1->Count())
        return;
    WidenAxisTo(Chart1->LeftAxis(), *v, ystart, ystop);
    Series1->SetY(SelectedPoint, *v);
    CheckPointsVisible();
    Chart1->Invalidate();
}

void TBerSkal::SortPoints() {
    std::vector<AttenuationPoint> p = Points();
    std::vector<int> order(p.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // Stable, so that the selection follows its point.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return p[size_t(a)].f < p[size_t(b)].f; });
    std::vector<double> x, y;
    int selected = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        x.push_back(p[size_t(order[i])].f);
        y.push_back(p[size_t(order[i])].A);
        if (order[i] == SelectedPoint)
            selected = int(i);
    }
    SelectedPoint = selected;
    Series1->SetXY(std::move(x), std::move(y));
}

void TBerSkal::CheckPointsVisible() {
    LabelWarning->hide();
    if (Series1->Count() == 0)
        return;
    const std::vector<double>& xs = Series1->XValues();
    const std::vector<double>& ys = Series1->YValues();
    const auto [xmin, xmax] = std::minmax_element(xs.begin(), xs.end());
    const auto [ymin, ymax] = std::minmax_element(ys.begin(), ys.end());
    const chart::Axis& ax = Chart1->BottomAxis();
    const chart::Axis& ay = Chart1->LeftAxis();
    if (*xmin < ax.Min() || *ymin < ay.Min() || *xmax > ax.Max() || *ymax > ay.Max())
        LabelWarning->show();
}

void TBerSkal::Chart1MouseDown(QPoint pos) {
    if (PointSelected) {
        ApplyXValue();
        ApplyYValue();
    }
    PointSelected = false;
    SelectedPoint = -1;
    Dragging = true;
    pressPos_ = pos;
}

void TBerSkal::Chart1ClickSeries(int point) {
    if (point < 0 || point >= Series1->Count())
        return;
    // Only the points take a click, not the line between them.
    const double px = Chart1->ValueToPixel(chart::AxisId::Bottom, Series1->X(point));
    const double py = Chart1->ValueToPixel(chart::AxisId::Left, Series1->Y(point));
    if (std::hypot(px - pressPos_.x(), py - pressPos_.y()) > 4.5)
        return;
    PointSelected = true;
    SelectedPoint = point;
    dragStartX_ = Series1->X(point);
    {
        const QSignalBlocker block(UpDown2);
        UpDown2->setRange(0, Series1->Count() - 1);
        UpDown2->setValue(point);
    }
    MarkSelectedPoint();
}

void TBerSkal::Chart1MouseMove(QPoint pos, bool buttonHeld) {
    const chart::HitResult hit = Chart1->HitTest(pos);
    Chart1->setCursor(hit.kind == chart::HitKind::Series ? Qt::CrossCursor : Qt::ArrowCursor);
    if (!PointSelected || !Dragging || !buttonHeld || !Chart1->PlotRect().contains(pos))
        return;
    const double x = Chart1->PixelToValue(chart::AxisId::Bottom, pos.x());
    const double y = Chart1->PixelToValue(chart::AxisId::Left, pos.y());
    Series1->SetX(SelectedPoint, x);
    Series1->SetY(SelectedPoint, y);
    ShowSelectionValues();
    Chart1->Invalidate();
}

void TBerSkal::Chart1MouseUp() {
    Dragging = false;
    if (!PointSelected) {
        ClearSelection();
        return;
    }
    // A point dropped on another's frequency keeps its own.
    for (int i = 0; i < Series1->Count(); ++i)
        if (i != SelectedPoint && Series1->X(i) == Series1->X(SelectedPoint))
            Series1->SetX(SelectedPoint, dragStartX_);
    SortPoints();
    dragStartX_ = Series1->X(SelectedPoint);
    Chart1->RedrawNow();
    MarkSelectedPoint();
    xvalue->setFocus();
    xvalue->deselect();
}

void TBerSkal::xvalueExit() {
    if (xvalue->isEnabled() && !Dragging)
        ApplyXValue();
    if (PointSelected)
        MarkSelectedPoint();
}

void TBerSkal::yvalueExit() {
    if (yvalue->isEnabled() && !Dragging)
        ApplyYValue();
    if (PointSelected)
        MarkSelectedPoint();
}

void TBerSkal::UpDown1Changing(int count) {
    ClearSelection();
    const bool log = Chart1->BottomAxis().logarithmic;
    chart::Axis& ax = Chart1->BottomAxis();
    while (Series1->Count() > count && Series1->Count() > 2)
        Series1->Delete(Series1->Count() - 1);
    while (Series1->Count() < count && Series1->Count() < 100) {
        const int last = Series1->Count() - 1;
        const double x =
            log ? 2 * Series1->X(last) : Series1->X(last) + 0.1 * (ax.Max() - ax.Min());
        Series1->AddXY(x, Series1->Y(last));
        if (!(ax.Max() > x)) {
            ax.SetMinMax(ax.Min(), log ? 2 * x : ax.Max() + 0.2 * (ax.Max() - ax.Min()));
            xstop->SetText(QString::fromStdString(base::FloatToStr(ax.Max())));
        }
    }
    UpDown2->setMaximum(Series1->Count() - 1);
    CheckPointsVisible();
    Chart1->Invalidate();
}

void TBerSkal::UpDown2Click(int index) {
    ApplyXValue();
    ApplyYValue();
    if (index < 0 || index >= Series1->Count())
        return;
    SelectedPoint = index;
    PointSelected = true;
    dragStartX_ = Series1->X(index);
    MarkSelectedPoint();
}

void TBerSkal::AxisLimitExit(TNumEdit* edit, chart::Axis& axis, bool lower, bool (*floorOk)(double),
                             int floorMessage, int crossMessage) {
    if (!RadioButton3->isChecked())
        return;
    const std::optional<double> v = NumberIn(edit);
    if (!v)
        return (void)Refuse(200);
    if (floorOk && !floorOk(*v))
        return (void)Refuse(floorMessage, edit);
    if (lower ? !(*v < axis.Max()) : !(*v > axis.Min()))
        return (void)Refuse(crossMessage, edit);
    axis.SetMinMax(lower ? *v : axis.Min(), lower ? axis.Max() : *v);
    CheckPointsVisible();
    Chart1->Invalidate();
}

void TBerSkal::xstartExit() {
    AxisLimitExit(
        xstart, Chart1->BottomAxis(), true, [](double v) { return v > 0; }, 207, 208);
}

void TBerSkal::xstopExit() {
    AxisLimitExit(xstop, Chart1->BottomAxis(), false, nullptr, 0, 208);
}

void TBerSkal::ystartExit() {
    AxisLimitExit(
        ystart, Chart1->LeftAxis(), true, [](double v) { return v >= 0; }, 456, 268);
}

void TBerSkal::ystopExit() {
    AxisLimitExit(ystop, Chart1->LeftAxis(), false, nullptr, 0, 268);
}

void TBerSkal::logplotClick() {
    chart::Axis& ax = Chart1->BottomAxis();
    ax.logarithmic = logplot->isChecked();
    ax.minorTickCount = ax.logarithmic ? 8 : 9;
    Chart1->Invalidate();
    MarkSelectedPoint();
}

void TBerSkal::FitAxes(bool mark) {
    if (Series1->Count() == 0)
        return;
    const std::vector<double>& xs = Series1->XValues();
    const std::vector<double>& ys = Series1->YValues();
    const double xmin = *std::min_element(xs.begin(), xs.end());
    const double xmax = *std::max_element(xs.begin(), xs.end());
    const double ymax = *std::max_element(ys.begin(), ys.end());
    const bool log = logplot->isChecked();
    double lo, hi;
    if (log) {
        lo = 0.5 * xmin;
        hi = 2 * xmax;
    } else {
        const double m = 0.1 * (xmax - xmin);
        hi = xmax + m;
        lo = xmin - m;
    }
    if (!(lo > 0))
        lo = 1;
    chart::Axis& ax = Chart1->BottomAxis();
    ax.logarithmic = log;
    ax.minorTickCount = log ? 8 : 9;
    ax.SetMinMax(lo, hi);
    Chart1->LeftAxis().SetMinMax(0, ymax + 5);
    xstart->SetText(QString::fromStdString(base::FloatToStr(lo)));
    xstop->SetText(QString::fromStdString(base::FloatToStr(hi)));
    ystart->SetText("0");
    ystop->SetText(QString::fromStdString(base::FloatToStr(ymax + 5)));
    CheckPointsVisible();
    Chart1->Invalidate();
    if (mark)
        MarkSelectedPoint();
}

void TBerSkal::LabelWarningClick() {
    FitAxes(true);
}

// ------------------------------------------------------------ zone protocol

std::optional<TextList> EditZoneShield(Project& project, int zoneIndex) {
    if (!BerSkal || zoneIndex < 0 || size_t(zoneIndex) >= project.ZoneList.size())
        return std::nullopt;
    const zon& z = project.ZoneList[size_t(zoneIndex)];
    BerSkal->length->setText(QString::fromStdString(base::FloatToStr(z.RealSizeX)));
    BerSkal->width->setText(QString::fromStdString(base::FloatToStr(z.RealSizeY)));
    BerSkal->height->setText(QString::fromStdString(base::FloatToStr(z.RealSizeZ)));
    BerSkal->ZoneMode = true;
    BerSkal->ZoneIndex = zoneIndex;
    BerSkal->ZoneLines = z.ShieldData;
    const bool ok = BerSkal->ShowModal() == forms::mrOk;
    BerSkal->ZoneMode = false;
    if (!ok)
        return std::nullopt;
    return BerSkal->ZoneLines;
}
