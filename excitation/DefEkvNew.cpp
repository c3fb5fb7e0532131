/*
 * Edits an equivalent circuit of N wires through a clickable diagram. The circuit lives in Ekv,
 * while the kind, the passive mark and the notes live in their widgets until a save, a comparison
 * or the summary copies them over. A click on the diagram sets SelRow and SelCol and swaps the
 * notes for the panel of that element. Panel entries reach Ekv through CommitPanel, so it has to
 * run before the selection, the wire count or the shown panel changes. PlaceBox keeps the
 * rectangle that both painting and mouse handling use.
 */
#include "excitation/DefEkvNew.h"

#include "common/ListFiles.h"
#include "common/NumEdit.h"
#include "excitation/PulsParamConvert.h"
#include "excitation/ShowSummary.h"
#include "excitation/equivalent/EkvFile.h"
#include "excitation/equivalent/Preview.h"
#include "platform/base/Files.h"
#include "platform/base/Numbers.h"
#include "platform/chart/Chart.h"
#include "platform/chart/Series.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"
#include "platform/paint/PainterSurface.h"
#include "platform/system/DataFiles.h"
#include "results/forms/VisaGraf.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

TDefEkvNew* DefEkvNew = nullptr;

using excitation::EquivalentGenerator;
using forms::Q;
using forms::S;
using forms::Str;
using forms::Tr;

namespace {

// Numbers of texts for Str and base::LoadStr, not values to calculate with. The text of kInfinite
// also serves as a marker in the R and L fields, where StoreImpedance compares against it.
constexpr int kNotDefined = 0, kInfinite = 362, kNothingSelected = 570, kSetOpen = 573,
              kSetShort = 574, kWarning = 2, kTime = 545, kAmplitude = 652;

QString Number(double v) {
    return Q(base::FloatToStr(v));
}

// The text for kNotDefined counts as no file because ReadBtnClick hands it to the file list in
// place of an empty name.
bool NoFile(const std::string& name) {
    return name.empty() || name == base::LoadStr(kNotDefined);
}

} // namespace

TDefEkvNew::TDefEkvNew(QWidget* parent) : Form(parent) {
    setObjectName("DefEkvNew");
    // The editor's own captions are Swedish in both languages.
    SetCaption(Tr("Egenskaper för elmiljöekvivalent", "Egenskaper för elmiljöekvivalent"));
    SetHelpContext(16);

    // Made top to bottom: the order of making is the tab order.
    QHBoxLayout* strip = BuildTopStrip();
    QGridLayout* diagram = BuildDiagram();
    QWidget* bottom = BuildBottom();
    BuildStatusBar();

    auto* body = new QVBoxLayout;
    body->addLayout(strip);
    body->addLayout(diagram, 1);
    body->addWidget(bottom);
    body->addWidget(StatusBar1);
    BuildButtonColumn(forms::LayOutBeside(*this, body));
    resize(725, 499);

    // Connected after everything is built: setRange in BuildTopStrip can already change the spin
    // box value, and NoTradEditChange would then reach for panels that do not exist yet.
    ConnectHandlers();
    // TrapetsPanel is left out because trapets is the button checked at the start.
    for (QWidget* w : {DiracPanel, DexpPanel, QexpPanel, DsinPanel})
        w->hide();
    ClearSelection();
}

// The top strip: wire count, kind, names and the two shortcuts.
QHBoxLayout* TDefEkvNew::BuildTopStrip() {
    auto* strip = new QHBoxLayout;
    strip->addWidget(forms::Make<QLabel>(this, "Label1", "Antal trådar exklusive referens"));
    // The up-down drives its own read-only field.
    NoTradUpDown = forms::Make<QSpinBox>(this, "NoTradUpDown");
    NoTradUpDown->setRange(excitation::kMinWires, excitation::kMaxWires);
    // QSpinBox makes this line edit itself, so it is looked up rather than created. Read-only, it
    // leaves stepping as the user's way to change the count, which keeps it within the range.
    NoTradEdit = forms::Named(NoTradUpDown->findChild<QLineEdit*>(), "NoTradEdit");
    NoTradEdit->setReadOnly(true);
    strip->addWidget(NoTradUpDown);
    // The group makes the two buttons exclusive, so the rest of the code can ask Norton alone
    // which kind is chosen.
    auto* kind = new QButtonGroup(this);
    Thevenin = forms::Make<QRadioButton>(this, "Thevenin", "Theveninekvivalent");
    Norton = forms::Make<QRadioButton>(this, "Norton", "Nortonekvivalent");
    kind->addButton(Thevenin);
    kind->addButton(Norton);
    Thevenin->setChecked(true);
    Passiv = forms::Make<QCheckBox>(this, "Passiv", "Passiv ekvivalent");
    ShowNames = forms::Make<QCheckBox>(this, "ShowNames", "Visa beteckningar");
    SetOpenBtn = forms::Make<QPushButton>(this, "SetOpenBtn", "Alla impedanser öppna");
    SetShortBtn = forms::Make<QPushButton>(this, "SetShortBtn", "Alla impedanser kortslutna");
    for (QWidget* w : std::initializer_list<QWidget*>{Thevenin, Norton, Passiv, ShowNames,
                                                      SetOpenBtn, SetShortBtn})
        strip->addWidget(w);
    strip->addStretch();
    return strip;
}

// The diagram area with its scroll bars.
QGridLayout* TDefEkvNew::BuildDiagram() {
    Panel4 = forms::Make<QWidget>(this, "Panel4");
    Panel4->setMinimumSize(200, 120);
    Panel4->setAutoFillBackground(true);
    PBox = forms::Make<QWidget>(Panel4, "PBox");
    // The paint box fills the panel; the diagram is painted at its place in it.
    auto* boxLayout = new QGridLayout(Panel4);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->addWidget(PBox, 0, 0);
    // The filter paints PBox and takes its mouse presses, and reacts to size changes of Panel4;
    // neither widget has a class of its own.
    PBox->installEventFilter(this);
    Panel4->installEventFilter(this);
    ScrollBar1 = forms::Make<QScrollBar>(this, "ScrollBar1");
    ScrollBar1->setOrientation(Qt::Horizontal);
    ScrollBar2 = forms::Make<QScrollBar>(this, "ScrollBar2");
    ScrollBar2->setOrientation(Qt::Vertical);
    for (QScrollBar* b : {ScrollBar1, ScrollBar2}) {
        b->setRange(0, 100);
        b->setValue(50);
        // Connected after setValue(50), since PlaceBox calls View, which reads panels that
        // BuildBottom has not made yet.
        connect(b, &QScrollBar::valueChanged, this, [this] { PlaceBox(); });
    }
    auto* diagram = new QGridLayout;
    diagram->setSpacing(0);
    diagram->addWidget(Panel4, 0, 0);
    diagram->addWidget(ScrollBar2, 0, 1);
    diagram->addWidget(ScrollBar1, 1, 0);
    return diagram;
}

// The bottom: the notes, or the panel of the chosen element.
QWidget* TDefEkvNew::BuildBottom() {
    // Notes, impedance panel and generator panel share one vertical layout. ShowBottom keeps one
    // of them visible, so they take turns in the same place.
    auto* bottom = forms::Make<QWidget>(this, "Panel5");
    auto* stack = new QVBoxLayout(bottom);
    stack->setContentsMargins(0, 0, 0, 0);
    Memo1 = forms::Make<QPlainTextEdit>(bottom, "Memo1");
    // Room for five lines of text, with 12 pixels added for the frame and margins.
    Memo1->setMaximumHeight(Memo1->fontMetrics().lineSpacing() * 5 + 12);
    stack->addWidget(Memo1);
    stack->addWidget(BuildImpedancePanel(bottom));
    stack->addWidget(BuildGeneratorPanel(bottom));
    return bottom;
}

QWidget* TDefEkvNew::BuildImpedancePanel(QWidget* bottom) {
    ImpedansPanel = forms::Make<QWidget>(bottom, "ImpedansPanel");
    ImpedansPanel->setAutoFillBackground(true);
    auto* imp = new QGridLayout(ImpedansPanel);
    imp->addWidget(forms::Make<QLabel>(ImpedansPanel, "ImpBild", "R + L  ‖  C"), 0, 0, 3, 1);
    zlabel = forms::Make<QLabel>(ImpedansPanel, "zlabel");
    imp->addWidget(zlabel, 0, 1);
    // Puts a label in column 2 and its number field in column 3 of the given row, leaving column 4
    // for the infinity buttons beside R and L.
    const auto impField = [&](const char* label, const char* name, int row) {
        imp->addWidget(forms::Make<QLabel>(ImpedansPanel, "", label), row, 2);
        auto* f = forms::Make<TNumEdit>(ImpedansPanel, name);
        imp->addWidget(f, row, 3);
        return f;
    };
    rt = impField("Resistans,R [Ohm]:", "rt", 0);
    lt = impField("Induktans, L [H]:", "lt", 1);
    ct = impField("Kapacitans, C [F]:", "ct", 2);
    rinf = forms::Make<QPushButton>(ImpedansPanel, "rinf", "∞");
    linf = forms::Make<QPushButton>(ImpedansPanel, "linf", "∞");
    rinf->setToolTip("Oändlig resistans");
    rinf->setStatusTip("Ger oändlig resistans");
    linf->setToolTip("Oändlig induktans");
    linf->setStatusTip("Ger oändlig induktans");
    imp->addWidget(rinf, 0, 4);
    imp->addWidget(linf, 1, 4);
    imp->setColumnStretch(5, 1);
    return ImpedansPanel;
}

// The waveform choice beside the parameter panel of the chosen waveform.
QWidget* TDefEkvNew::BuildGeneratorPanel(QWidget* bottom) {
    GeneratorPanel = forms::Make<QWidget>(bottom, "GeneratorPanel");
    GeneratorPanel->setAutoFillBackground(true);
    auto* gen = new QHBoxLayout(GeneratorPanel);
    gen->addLayout(BuildWaveformChoice());
    BuildPulsePanels(gen);
    return GeneratorPanel;
}

QGridLayout* TDefEkvNew::BuildWaveformChoice() {
    auto* waves = new QGridLayout;
    auto* waveGroup = new QButtonGroup(this);
    const auto wave = [&](const char* name, const char* text, int row, int col) {
        auto* b = forms::Make<QRadioButton>(GeneratorPanel, name, text);
        waveGroup->addButton(b);
        waves->addWidget(b, row, col);
        // The clicked signal comes from the user and not from setChecked, so code that checks a
        // button itself must also call WaveformClick, as ShowGenerator does.
        connect(b, &QRadioButton::clicked, this, [this, b] { WaveformClick(b); });
        return b;
    };
    trapets = wave("trapets", "Trapetspuls", 0, 0);
    dexp = wave("dexp", "Dubbelexponentiell puls", 1, 0);
    qexp = wave("qexp", "Invers dubbelexponentiell puls", 2, 0);
    dsin = wave("dsin", "Dämpad sinus", 0, 1);
    dirac = wave("dirac", "Dirac / svept sinus", 1, 1);
    trapets->setChecked(true);
    Button1 = forms::Make<QPushButton>(GeneratorPanel, "Button1", "Visa graf");
    waves->addWidget(Button1, 2, 1);
    return waves;
}

// The five parameter panels, one visible at a time.
void TDefEkvNew::BuildPulsePanels(QHBoxLayout* gen) {
    // Builds one panel and stores each new field through the address of its member pointer. The
    // picture spans both rows of column 0; labels go in row 0 and fields in row 1 from column 1
    // on. With four fields k ends at 5, the empty column that takes up the spare width.
    const auto makePanel =
        [&](const char* name, const char* picture,
            std::vector<std::pair<TNumEdit**, std::pair<const char*, const char*>>> fields) {
            auto* p = forms::Make<QWidget>(GeneratorPanel, name);
            auto* g = new QGridLayout(p);
            g->setContentsMargins(0, 0, 0, 0);
            g->addWidget(forms::Make<QLabel>(p, "", picture), 0, 0, 2, 1);
            int k = 1;
            for (auto& [slot, text] : fields) {
                *slot = forms::Make<TNumEdit>(p, text.first);
                (*slot)->SetFloatMin(-1e38);
                (*slot)->SetFloatMax(1e38);
                g->addWidget(forms::Make<QLabel>(p, "", text.second), 0, k);
                g->addWidget(*slot, 1, k);
                ++k;
            }
            g->setColumnStretch(k, 1);
            gen->addWidget(p, 1);
            return p;
        };
    DiracPanel = makePanel(
        "DiracPanel", "δ(t − td)",
        {{&diracamp, {"diracamp", "Impuls"}}, {&diracdelay, {"diracdelay", "Fördröjning [s]"}}});
    TrapetsPanel = makePanel("TrapetsPanel", "A, ta, tb, tc",
                             {{&trapetsamp, {"trapetsamp", "Toppvärde"}},
                              {&trapetsta, {"trapetsta", "ta [s]"}},
                              {&trapetstb, {"trapetstb", "tb [s]"}},
                              {&trapetstc, {"trapetstc", "tc [s]"}},
                              {&trapetsdelay, {"trapetsdelay", "Fördröjning [s]"}}});
    DexpPanel = makePanel("DexpPanel", "k(e^(−αt) − e^(−βt))",
                          {{&dexpamp, {"dexpamp", "Toppvärde"}},
                           {&dexpstig, {"dexpstig", "Stigtid [s]"}},
                           {&dexphalv, {"dexphalv", "Halvvärdestid [s]"}},
                           {&dexpdelay, {"dexpdelay", "Fördröjning [s]"}}});
    QexpPanel = makePanel("QexpPanel", "k / (e^(−αt) + e^(βt))",
                          {{&qexpamp, {"qexpamp", "Toppvärde"}},
                           {&qexpstig, {"qexpstig", "Stigtid [s]"}},
                           {&qexphalv, {"qexphalv", "Halvvärdestid [s]"}},
                           {&qexpdelay, {"qexpdelay", "Fördröjning [s]"}}});
    DsinPanel = makePanel("DsinPanel", "A·e^(−πft/Q)·sin(2πft)",
                          {{&dsinamp, {"dsinamp", "Toppvärde"}},
                           {&dsinfrekv, {"dsinfrekv", "Frekvens [Hz]"}},
                           {&dsindamp, {"dsindamp", "Q-värde"}},
                           {&dsindelay, {"dsindelay", "Fördröjning [s]"}}});
}

void TDefEkvNew::BuildStatusBar() {
    StatusBar1 = forms::Make<QStatusBar>(this, "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel0 = forms::Make<QLabel>(StatusBar1, "StatusPanel0");
    StatusPanel0->setMinimumWidth(160);
    StatusPanel1 = forms::Make<QLabel>(StatusBar1, "StatusPanel1");
    StatusBar1->addWidget(StatusPanel0);
    StatusBar1->addWidget(StatusPanel1, 1);
}

void TDefEkvNew::BuildButtonColumn(QBoxLayout* column) {
    const forms::DialogButtons b =
        forms::AddDialogButtons(*this, column, forms::AllButtons, "OkBtn");
    OkBtn = b.Ok;
    OkBtn->setText("OK");
    CancelBtn = b.Cancel;
    CancelBtn->setText("Avbryt");
    HelpBtn = b.Help;
    HelpBtn->setText("&Hjälp");
    ReadBtn = forms::AddButton(*this, column, "ReadBtn", "Läs från fil");
    SammanStBtn = forms::AddButton(*this, column, "SammanStBtn", "Visa samman-\nställning");
    ConvBtn = forms::AddButton(*this, column, "ConvBtn", "Omvandlingar\nför dexp,qexp");
    column->addStretch();
}

void TDefEkvNew::ConnectHandlers() {
    // The handler reads the count from the spin box itself, so the signal's value is dropped.
    connect(NoTradUpDown, &QSpinBox::valueChanged, this, [this] { NoTradEditChange(); });
    // One handler serves all four because each changes how the diagram looks. Using clicked keeps
    // the setChecked calls in ReadEkvFile from running it.
    for (QAbstractButton* w :
         std::initializer_list<QAbstractButton*>{Thevenin, Norton, Passiv, ShowNames})
        connect(w, &QAbstractButton::clicked, this, &TDefEkvNew::PassivClick);
    connect(rinf, &QPushButton::clicked, this, &TDefEkvNew::rinfClick);
    connect(linf, &QPushButton::clicked, this, &TDefEkvNew::linfClick);
    connect(SetOpenBtn, &QPushButton::clicked, this, &TDefEkvNew::SetOpenBtnClick);
    connect(SetShortBtn, &QPushButton::clicked, this, &TDefEkvNew::SetShortBtnClick);
    connect(ReadBtn, &QPushButton::clicked, this, &TDefEkvNew::ReadBtnClick);
    connect(SammanStBtn, &QPushButton::clicked, this, &TDefEkvNew::SammanStBtnClick);
    connect(ConvBtn, &QPushButton::clicked, this, &TDefEkvNew::ConvBtnClick);
    connect(Button1, &QPushButton::clicked, this, &TDefEkvNew::Button1Click);
    connect(OkBtn, &QPushButton::clicked, this, &TDefEkvNew::OkBtnClick);
}

TDefEkvNew::~TDefEkvNew() = default;

// Gathers what the diagram depends on into one snapshot. Sizing, painting and hit testing all
// start from it, so a click is judged by the same state that was drawn. Kind and passive mark come
// from the buttons, since the copies in Ekv may lag behind them.
excitation::DiagramView TDefEkvNew::View() const {
    excitation::DiagramView v;
    v.N = Ekv.N;
    v.Norton = Norton->isChecked();
    v.Passive = Passiv->isChecked();
    v.ShowNames = ShowNames->isChecked();
    v.SelRow = SelRow;
    v.SelCol = SelCol;
    // isHidden tells whether the panel itself was hidden, so the answer also holds while the whole
    // window is not on screen, where isVisible would be false.
    v.GeneratorPanel = !GeneratorPanel->isHidden();
    v.ImpedancePanel = !ImpedansPanel->isHidden();
    return v;
}

namespace {

// The parameter fields of a waveform button, in the order P1, P2, ...
std::vector<TNumEdit*> FieldsOf(const TDefEkvNew& f, const QRadioButton* b) {
    if (b == f.dirac)
        return {f.diracamp, f.diracdelay};
    if (b == f.dexp)
        return {f.dexpamp, f.dexpstig, f.dexphalv, f.dexpdelay};
    if (b == f.qexp)
        return {f.qexpamp, f.qexpstig, f.qexphalv, f.qexpdelay};
    if (b == f.dsin)
        return {f.dsinamp, f.dsinfrekv, f.dsindamp, f.dsindelay};
    // The trapezoid is what remains after the other four, and the one waveform that uses all five
    // parameters.
    return {f.trapetsamp, f.trapetsta, f.trapetstb, f.trapetstc, f.trapetsdelay};
}

// Pairs each button with the code kept in GenType. ShowGenerator, StoreGenerator and WaveformClick
// loop over this list, so a new waveform needs an entry here as well as in FieldsOf and PanelOf.
std::vector<std::pair<QRadioButton*, EquivalentGenerator>> Waves(const TDefEkvNew& f) {
    return {{f.dirac, EquivalentGenerator::Dirac},
            {f.trapets, EquivalentGenerator::Trapezoid},
            {f.dexp, EquivalentGenerator::Dexp},
            {f.qexp, EquivalentGenerator::Qexp},
            {f.dsin, EquivalentGenerator::Dsin}};
}

QWidget* PanelOf(const TDefEkvNew& f, const QRadioButton* b) {
    if (b == f.dirac)
        return f.DiracPanel;
    if (b == f.dexp)
        return f.DexpPanel;
    if (b == f.qexp)
        return f.QexpPanel;
    if (b == f.dsin)
        return f.DsinPanel;
    return f.TrapetsPanel;
}

// The meaning of a parameter depends on the waveform: GenP2 is the delay of a Dirac pulse, ta of a
// trapezoid and the frequency of a damped sine. The order must match FieldsOf, which pairs field k
// with array k.
std::array<d2Darray*, 5> Params(excitation::Equivalent& e) {
    return {&e.GenP1, &e.GenP2, &e.GenP3, &e.GenP4, &e.GenP5};
}

} // namespace

// A negative R or L stands for infinite and is shown as the text of kInfinite. C has no such
// marker and is shown as its number.
void TDefEkvNew::ShowImpedance(int i, int j) {
    rt->SetText(Ekv.ImpR(i, j) < 0 ? Str(kInfinite) : Number(Ekv.ImpR(i, j)));
    lt->SetText(Ekv.ImpL(i, j) < 0 ? Str(kInfinite) : Number(Ekv.ImpL(i, j)));
    ct->SetText(Number(Ekv.ImpC(i, j)));
}

// Reverses ShowImpedance. The infinity text becomes -1, so an R read as -5 is shown as infinite
// and stored back as -1.
void TDefEkvNew::StoreImpedance(int i, int j) {
    Ekv.ImpR(i, j) = rt->text() == Str(kInfinite) ? -1 : rt->GetFloatValue();
    Ekv.ImpL(i, j) = lt->text() == Str(kInfinite) ? -1 : lt->GetFloatValue();
    Ekv.ImpC(i, j) = ct->GetFloatValue();
}

void TDefEkvNew::ShowGenerator(int i, int j) {
    for (const auto& [button, code] : Waves(*this))
        if (Ekv.GenType(i, j) == int(code)) {
            button->setChecked(true);
            // setChecked sends no clicked signal, so the panel is switched and filled by this
            // call. It reads the cell from SelRow and SelCol, which must already be set to i and
            // j.
            WaveformClick(button);
        }
}

// Writes the checked waveform's code and its own parameters. A Dirac pulse has two fields, so
// GenP1 and GenP2 change while GenP3 to GenP5 keep what they held.
void TDefEkvNew::StoreGenerator(int i, int j) {
    for (const auto& [button, code] : Waves(*this))
        if (button->isChecked()) {
            Ekv.GenType(i, j) = int(code);
            const auto fields = FieldsOf(*this, button);
            const auto params = Params(Ekv);
            for (size_t k = 0; k < fields.size(); ++k)
                (*params[k])(i, j) = fields[k]->GetFloatValue();
        }
}

// Shows the panel of the given button and fills it from the parameters stored for the selected
// cell, not from the panel just left. The stored numbers do not depend on the waveform, so a GenP2
// of 1e-6 appears as ta for a trapezoid and as the rise time for a double exponential.
void TDefEkvNew::WaveformClick(QRadioButton* button) {
    for (const auto& [b, code] : Waves(*this))
        PanelOf(*this, b)->setVisible(b == button);
    const auto fields = FieldsOf(*this, button);
    // Rows and columns of cells count from 1; 0 means that nothing is selected.
    if (SelRow > 0 && SelCol > 0) {
        const auto params = Params(Ekv);
        for (size_t k = 0; k < fields.size(); ++k)
            fields[k]->SetText(Number((*params[k])(SelRow, SelCol)));
    }
    fields.front()->setFocus();
}

// Stores the open panel's entries in the selected cell. Row and column alone do not tell an
// impedance from a generator, so the visible panel decides. With the notes showing, or nothing
// selected, it does nothing.
void TDefEkvNew::CommitPanel() {
    if (SelRow > 0 && SelCol > 0) {
        if (!ImpedansPanel->isHidden())
            StoreImpedance(SelRow, SelCol);
        else if (!GeneratorPanel->isHidden())
            StoreGenerator(SelRow, SelCol);
    }
}

void TDefEkvNew::ShowBottom(QWidget* shown) {
    for (QWidget* w : {static_cast<QWidget*>(Memo1), ImpedansPanel, GeneratorPanel})
        w->setVisible(w == shown);
}

// Drops the entries of an open panel without storing them. Callers that want to keep them run
// CommitPanel first. It does not repaint the diagram either; that is left to the caller.
void TDefEkvNew::ClearSelection() {
    SelRow = SelCol = 0;
    ShowBottom(Memo1);
    StatusPanel0->setText(Str(kNothingSelected));
}

void TDefEkvNew::UpdateFileStatus() {
    StatusPanel1->setText("Fil: " + Q(EkvFileName));
}

void TDefEkvNew::SyncNotesToModel() {
    // The list is rebuilt from the text each time, so repeated calls do not pile up notes.
    Ekv.Notes.clear();
    const QString text = Memo1->toPlainText();
    if (text.isEmpty())
        return;
    QStringList lines = text.split('\n');
    // One closing line break does not make an extra note: two lines followed by a line break split
    // into three parts, the last of them empty, and give two notes. Further blank lines are kept.
    if (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    for (const QString& l : lines)
        Ekv.Notes.push_back(S(l));
}

// setValue signals at once, and the flag makes NoTradEditChange ignore it. Otherwise setting the
// count from code would act like a user's step and resize the arrays of a circuit just read.
void TDefEkvNew::SetWireCount(int n) {
    changingCount_ = true;
    NoTradUpDown->setValue(n);
    changingCount_ = false;
}

void TDefEkvNew::NoTradEditChange() {
    if (changingCount_)
        return;
    // Stored while N and the arrays still have the old size, since the selected cell may be gone
    // afterwards. Going from 3 wires to 2, for instance, row 4 no longer exists.
    CommitPanel();
    ClearSelection();
    Ekv.N = NoTradUpDown->value();
    // One more than N, because row N + 1 holds the ground impedance that PBoxMouseDown labels
    // Zjord.
    Ekv.ResizeArrays(Ekv.N + 1);
    PlaceBox();
}

void TDefEkvNew::PassivClick() {
    CommitPanel();
    ClearSelection();
    // The options are part of the view from which the diagram's size is worked out, so it is
    // placed anew and not merely repainted.
    PlaceBox();
}

// Takes a position relative to the diagram's top left corner, not to PBox.
void TDefEkvNew::PBoxMouseDown(int x, int y) {
    // Must come first: it stores into the old cell, and the lines below overwrite SelRow and
    // SelCol.
    CommitPanel();
    const excitation::Hit hit = excitation::HitTest(View(), x, y);
    SelRow = hit.Row;
    SelCol = hit.Col;
    // Back to notes and no selection text before the kind of hit is looked at, so a click beside
    // the elements needs no handling of its own.
    StatusPanel0->setText(Str(kNothingSelected));
    ShowBottom(Memo1);
    const QString status = Q(excitation::SelectionText(View(), hit));
    switch (hit.Kind) {
    case excitation::HitKind::VoltageGenerator:
    case excitation::HitKind::CurrentGenerator:
        StatusPanel0->setText(status);
        ShowBottom(GeneratorPanel);
        ShowGenerator(SelRow, SelCol);
        break;
    case excitation::HitKind::Impedance:
        StatusPanel0->setText(status);
        // With N = 2, row 3 is the ground impedance, while row 1 and column 2 give Z(1,2).
        zlabel->setText(SelRow == Ekv.N + 1 ? QString("Zjord")
                                            : QString("Z(%1,%2)").arg(SelRow).arg(SelCol));
        ShowBottom(ImpedansPanel);
        rt->setFocus();
        ShowImpedance(SelRow, SelCol);
        break;
    case excitation::HitKind::Nothing:
        break;
    }
    PBox->update();
}

void TDefEkvNew::rinfClick() {
    // Changes the field alone; the model gets its -1 when the panel is next stored.
    rt->setText(Str(kInfinite));
}

void TDefEkvNew::linfClick() {
    lt->setText(Str(kInfinite));
}

void TDefEkvNew::SetOpenBtnClick() {
    if (!forms::AskYesNo(Str(kSetOpen), Str(kWarning)))
        return;
    // The panel is stored and closed before the impedances are replaced. Left open, it would put
    // its old values back into the selected cell at the next CommitPanel.
    CommitPanel();
    ClearSelection();
    // update only schedules the painting, which happens after this handler returns and therefore
    // shows the impedances set on the next line.
    PBox->update();
    Ekv.SetAllOpen();
}

void TDefEkvNew::SetShortBtnClick() {
    if (!forms::AskYesNo(Str(kSetShort), Str(kWarning)))
        return;
    // Stored and closed first for the same reason as in SetOpenBtnClick; generator entries in an
    // open panel are kept this way too.
    CommitPanel();
    ClearSelection();
    PBox->update();
    Ekv.SetAllShort();
}

bool TDefEkvNew::ReadEkvFile(const std::string& path) {
    const excitation::EkvRead r = excitation::ReadEkvFile(path);
    // On failure the circuit, the notes and the selection stay as they were.
    if (!r.equivalent) {
        forms::ErrorBox(Q(r.error));
        return false;
    }
    // No CommitPanel here, since the circuit is about to be replaced. Closing the panel keeps its
    // old entries from being stored into the new one.
    ClearSelection();
    Ekv = *r.equivalent;
    Memo1->clear();
    for (const std::string& note : Ekv.Notes)
        Memo1->appendPlainText(Q(note));
    // Follows the assignment of Ekv, which already brings its own arrays; the guarded setter
    // leaves them alone.
    SetWireCount(Ekv.N);
    (Ekv.Thevenin ? Thevenin : Norton)->setChecked(true);
    Passiv->setChecked(Ekv.Passive);
    ShowNames->setChecked(false);
    // Setting the buttons from code does not run PassivClick, so the diagram is placed here.
    PlaceBox();
    return true;
}

// Copies notes, kind and passive mark from the widgets into Ekv before writing. Entries in an open
// panel are not included, so the caller runs CommitPanel first.
bool TDefEkvNew::WriteEkvFile(const std::string& path) {
    SyncNotesToModel();
    Ekv.Thevenin = !Norton->isChecked();
    Ekv.Passive = Passiv->isChecked();
    if (const std::string error = excitation::WriteEkvFile(path, Ekv); !error.empty()) {
        forms::ErrorBox(Q(error));
        return false;
    }
    return true;
}

// Not a pure query: it brings Ekv up to date with the widgets, as WriteEkvFile does, before the
// comparison with the file. An open panel must have been stored already.
bool TDefEkvNew::IsModified() {
    SyncNotesToModel();
    Ekv.Thevenin = !Norton->isChecked();
    Ekv.Passive = Passiv->isChecked();
    return excitation::IsModified(Ekv, EkvFileName);
}

void TDefEkvNew::ReadBtnClick() {
    forms::ProgramServices* program = forms::Program();
    if (program && ListFiles) {
        ListFiles->Folder = program->LibraryFolders().PathPorts;
        ListFiles->Extension = "*.ekv";
        ListFiles->FileName = NoFile(EkvFileName) ? base::LoadStr(kNotDefined) : EkvFileName;
        ListFiles->DefaultFile = program->DefaultFiles().DefaultEquivalentFile;
        // The order matters: the file is read only after OK and when it exists, and the name and
        // the default file are taken over only after a successful read. In the other cases the
        // present circuit and its name stay.
        if (ListFiles->ShowModal() == forms::mrOk && base::FileExists(ListFiles->FileName) &&
            ReadEkvFile(ListFiles->FileName)) {
            EkvFileName = ListFiles->FileName;
            program->DefaultFiles().DefaultEquivalentFile = ListFiles->DefaultFile;
        }
    }
    UpdateFileStatus();
}

void TDefEkvNew::SammanStBtnClick() {
    // The summary may write to Ekv through ReadBack. A panel still open would later overwrite
    // those values with its own.
    CommitPanel();
    ClearSelection();
    PBox->update();
    Ekv.Thevenin = !Norton->isChecked();
    Ekv.Passive = Passiv->isChecked();
    // Created at first use and then kept, so Fill has to load the present circuit each time.
    if (!ShowSummary)
        ShowSummary = forms::Create<TShowSummary>(this);
    ShowSummary->Fill(Ekv);
    if (ShowSummary->ShowModal() == forms::mrOk)
        ShowSummary->ReadBack(Ekv);
}

void TDefEkvNew::ConvBtnClick() {
    if (PulsParamConvert)
        forms::ShowToolWindow(*PulsParamConvert, *this, true);
}

// Stores the fields first, so the curve shows what is typed now, and leaves the panel and the
// selection as they are.
void TDefEkvNew::Button1Click() {
    if (SelRow > 0 && SelCol > 0)
        StoreGenerator(SelRow, SelCol);
    else
        return;
    std::string error;
    const auto curve = excitation::GeneratorPreview(Ekv, SelRow, SelCol, error);
    if (!curve) {
        // No curve and no error text means there is nothing to draw, and the click ends without a
        // message.
        if (!error.empty())
            forms::ErrorBox(Q(error));
        return;
    }
    if (!PreviewPlot) {
        PreviewPlot = new TVisaGraf(this);
        // Done once, when the window is made. Later presses add their series without removing the
        // earlier ones, so curves can be compared in one chart.
        PreviewPlot->Chart1->RemoveAllSeries();
        PreviewPlot->Chart1->titleLines = {QString()};
        PreviewPlot->Chart1->titleVisible = true;
        PreviewPlot->Chart1->BottomAxis().title = Str(kTime);
        PreviewPlot->Chart1->LeftAxis().title = Str(kAmplitude);
    }
    chart::Series* s = PreviewPlot->Chart1->AddSeries(Q(curve->Title));
    for (const excitation::CurvePoint& p : curve->Points)
        s->AddXY(p.t, p.v);
    PreviewPlot->Closed = false;
    PreviewPlot->show();
    PreviewPlot->raise();
    PreviewPlot->AutoScale();
}

void TDefEkvNew::OkBtnClick() {
    CommitPanel();
    ClearSelection();
    // A circuit equal to its named file needs no saving, so no file dialog appears. Without a file
    // name the user is always asked.
    if (!NoFile(EkvFileName) && !IsModified())
        return;
    forms::ProgramServices* program = forms::Program();
    const auto choice = forms::SaveFile({
        .caption = Tr("Save equivalent", "Spara elmiljöekvivalent"),
        .filter = "Elmiljöekvivalent (*.ekv)|*.ekv",
        .folder = program ? Q(program->LibraryFolders().PathPorts) : QString(),
        .fileName = NoFile(EkvFileName) ? QString() : Q(EkvFileName),
        .defaultExt = "ekv",
    });
    if (!choice || !WriteEkvFile(S(choice->path()))) {
        // Cancelling the file dialog or failing to write takes back the OK, so the editor stays
        // open with its contents. The message about a failed write has been shown by WriteEkvFile.
        SetModalResult(forms::mrNone);
        return;
    }
    // Taken over only after the write succeeded, so the name never points to a file that could not
    // be saved.
    EkvFileName = S(choice->path());
    UpdateFileStatus();
}

void TDefEkvNew::FormShow() {
    // FormClose resets the selection numbers but leaves the panels as they were, so an element
    // panel from the last showing is closed here.
    ClearSelection();
    Ekv.Clear();
    // Begins with one wire and arrays of size 2, that is N + 1. This circuit stays if no file is
    // named, if the file is missing or if it cannot be read.
    Ekv.N = 1;
    SetWireCount(1);
    Ekv.ResizeArrays(2);
    Memo1->clear();
    UpdateFileStatus();
    if (!NoFile(EkvFileName) && base::FileExists(EkvFileName))
        ReadEkvFile(EkvFileName);
    // Needed when no file was read; a successful ReadEkvFile has already placed the diagram.
    PlaceBox();
    OkBtn->setFocus();
}

// Empties the circuit without asking or saving; saving belongs to OkBtnClick. EkvFileName is kept,
// so FormShow reads the same file again at the next showing.
void TDefEkvNew::FormClose() {
    Ekv.Clear();
    Ekv.N = 0;
    SelRow = SelCol = 0;
    if (PulsParamConvert)
        PulsParamConvert->close();
    if (PreviewPlot) {
        PreviewPlot->Chart1->RemoveAllSeries();
        PreviewPlot->CloseChildWindows();
        PreviewPlot->close();
        delete PreviewPlot.data();
        // Cleared so that Button1Click makes a new window instead of using the deleted one.
        PreviewPlot = nullptr;
    }
}

// Works out where the diagram lies in PBox and stores it in diagram_. It must run after any change
// of wire count, options, scroll position or panel size, or clicks would be matched against an
// outdated place.
void TDefEkvNew::PlaceBox() {
    const excitation::DiagramSize size = excitation::SizeOf(View());
    const excitation::Placement p =
        excitation::PlaceDiagram(size, Panel4->width(), Panel4->height(), ScrollBar1->value(),
                                 ScrollBar2->value(), ScrollBar2->sizeHint().width());
    // Showing or hiding a bar changes the space the grid gives Panel4, and the resulting resize
    // event brings control back here with the new size.
    ScrollBar1->setVisible(p.HorizontalBar);
    ScrollBar2->setVisible(p.VerticalBar);
    // The terminal texts ("Ref.", "Jord") stand right of W: the box is two
    // cells wider so that they show whole.
    diagram_ = QRect(p.Left, p.Top, size.W + 2 * excitation::kCellWidth, size.Hb);
    PBox->update();
}

void TDefEkvNew::PaintBox() {
    PainterSurface surface;
    surface.Resize(diagram_.width(), diagram_.height());
    surface.Image.fill(PBox->palette().color(QPalette::Window));
    {
        // The frame lives only within this block, so drawing on the surface has ended before its
        // image is copied below.
        PainterSurface::Frame frame(surface);
        surface.BrushColor = colours::White;
        excitation::PaintDiagram(surface, View());
    }
    // Qt allows painting on a widget only during its paint event, so PaintBox is called from
    // eventFilter alone, and other code asks for PBox->update().
    QPainter painter(PBox);
    painter.fillRect(PBox->rect(), PBox->palette().color(QPalette::Window));
    painter.drawImage(diagram_.topLeft(), surface.Image);
}

bool TDefEkvNew::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PBox && event->type() == QEvent::Paint) {
        PaintBox();
        // True ends the handling of the event, so PBox's own painting does not follow.
        return true;
    }
    if (watched == PBox && event->type() == QEvent::MouseButtonPress) {
        // Converts to diagram coordinates: with the diagram at (30, 10), a press at (100, 50)
        // becomes (70, 40).
        const QPoint at =
            static_cast<QMouseEvent*>(event)->position().toPoint() - diagram_.topLeft();
        PBoxMouseDown(at.x(), at.y());
        return true;
    }
    // Not consumed, unlike the two cases above: Panel4 still has to handle its own resize.
    if (watched == Panel4 && event->type() == QEvent::Resize)
        PlaceBox();
    return Form::eventFilter(watched, event);
}
