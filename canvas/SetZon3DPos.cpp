/*
 * Edits the x, y and z of one object at a time directly in the project model. Choosing a kind
 * refills the object list, choosing an object shows its place, and a slider move or a typed value
 * ends in SlideChange, which writes the coordinate and calls OnChange. The place is looked up in
 * the model again on each call, so only the list entries are kept between calls. Signals are
 * blocked wherever the code itself moves a slider or fills the list, so that showing a value is
 * never taken for a user's change.
 */
#include "canvas/SetZon3DPos.h"

#include "common/NumEdit.h"
#include "model/Project.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>

using namespace position3d;

TSetZon3DPos* SetZon3DPos = nullptr;

namespace {
// Null when no program is registered; the callers here check for that before touching the model.
Project* Model() {
    return forms::Program() ? &forms::Program()->EditedProject() : nullptr;
}
} // namespace

TSetZon3DPos::TSetZon3DPos(QWidget* parent) : Form(parent) {
    using forms::Tr;
    setObjectName("SetZon3DPos");
    SetCaption(Tr("Position for object", "Position för objekt"));
    SetHelpContext(109);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    auto* body = new QVBoxLayout;
    auto* kinds = new QHBoxLayout;
    // The order must follow the Kind enumeration, because ChosenKind casts the button's index
    // straight to a Kind.
    const std::pair<const char*, Tr> radios[5] = {{"zonissel", Tr("Zone", "Zoner")},
                                                  {"fenhetsel", Tr("F-unit", "F-enheter")},
                                                  {"portsel", Tr("Port on zone", "Zonportar")},
                                                  {"kabelnodsel", Tr("Cable node", "Kabelnoder")},
                                                  {"knutsel", Tr("Junction", "Knutpunkter")}};
    for (size_t i = 0; i < 5; ++i) {
        Kinds[i] = forms::Make<QRadioButton>(this, radios[i].first, radios[i].second);
        // Set before the connect below: a toggle handled now would run FillObjectList while
        // ComboBox1 is still null.
        Kinds[i]->setChecked(i == 0);
        kinds->addWidget(Kinds[i]);
        connect(Kinds[i], &QRadioButton::toggled, this, [this](bool on) {
            // Switching kinds toggles two buttons, the old one off and the new one on; reacting
            // only to the latter fills the list once.
            if (on)
                FillObjectList();
        });
    }
    kinds->addStretch();
    body->addLayout(kinds);
    auto* active = new QHBoxLayout;
    active->addWidget(forms::Make<QLabel>(this, "Label4", Tr("Active object:", "Aktivt objekt:")));
    ComboBox1 = forms::Make<QComboBox>(this, "ComboBox1");
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ComboBox1->setMinimumContentsLength(20);
    active->addWidget(ComboBox1, 1);
    body->addLayout(active);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ShowObjectPosition(); });
    auto* axes = new QGridLayout;
    const char* labels[3] = {"x-position", "y-position", "z-position"};
    const char* sliders[3] = {"xslide", "yslide", "zslide"};
    const char* posts[3] = {"xpost", "ypost", "zpost"};
    const char* labelNames[3] = {"Label1", "Label2", "Label3"};
    // Pointers to the member pointers let one loop create the three rows and still store each
    // widget in its named field.
    QSlider** slide[3] = {&xslide, &yslide, &zslide};
    TNumEdit** post[3] = {&xpost, &ypost, &zpost};
    for (int a = 0; a < 3; ++a) {
        axes->addWidget(forms::Make<QLabel>(this, labelNames[a], labels[a]), a, 0);
        QSlider* s = *slide[a] = forms::Named(new QSlider(Qt::Horizontal, this), sliders[a]);
        s->setRange(0, SlideSteps);
        s->setPageStep(SlideSteps / 100);
        s->setMinimumWidth(240);
        axes->addWidget(s, a, 1);
        TNumEdit* e = *post[a] = forms::Make<TNumEdit>(this, posts[a]);
        e->setMaximumWidth(120);
        axes->addWidget(e, a, 2);
        connect(s, &QSlider::valueChanged, this, [this, a](int step) { SlideChange(a, step); });
        // Pressing clears the flag and SlideChange sets it during the drag, so a press and release
        // without movement does not mark the project as modified.
        connect(s, &QSlider::sliderPressed, this, [this] { sliderMoved_ = false; });
        connect(s, &QSlider::sliderReleased, this, [this] {
            if (sliderMoved_)
                Changed();
            sliderMoved_ = false;
        });
        // editingFinished comes on Return as well as on loss of focus, so PostExit can run twice
        // for one entry; the field's modified flag makes the second run harmless.
        connect(e, &QLineEdit::editingFinished, this, [this, a] { PostExit(a); });
    }
    axes->setColumnStretch(1, 1);
    body->addLayout(axes);
    QBoxLayout* buttons = forms::LayOutAbove(*this, body);
    CloseBtn = forms::AddButton(*this, buttons, "CloseBtn", Tr("Close", "Stäng"));
    SetDefaultButton(CloseBtn);
    HelpBtn = forms::AddHelpButton(*this, buttons, "HelpBtn", CloseBtn);
    connect(CloseBtn, &QPushButton::clicked, this, &QWidget::close);
}

TSetZon3DPos::~TSetZon3DPos() {
    // A focused edit loses its focus while the children go; its editingFinished
    // must not reach this half-destroyed dialog.
    for (int a = 0; a < 3; ++a)
        if (TNumEdit* e = Post(a))
            disconnect(e, nullptr, this, nullptr);
    // Cleared only if the global still refers to this dialog, so destroying another instance
    // leaves it intact.
    if (SetZon3DPos == this)
        SetZon3DPos = nullptr;
}

QSlider* TSetZon3DPos::Slider(int axis) const {
    return axis == 0 ? xslide : axis == 1 ? yslide : zslide;
}
TNumEdit* TSetZon3DPos::Post(int axis) const {
    return axis == 0 ? xpost : axis == 1 ? ypost : zpost;
}

Kind TSetZon3DPos::ChosenKind() const {
    for (size_t i = 0; i < Kinds.size(); ++i)
        if (Kinds[i]->isChecked())
            return Kind(i);
    return Kind::Zone;
}

void TSetZon3DPos::FormShow() {
    FillObjectList();
}

void TSetZon3DPos::FillObjectList() {
    Project* p = Model();
    entries_ = p ? ObjectList(*p, ChosenKind()) : std::vector<Entry>{};
    {
        // Clearing the box and adding the first item both change the current index. Blocked here,
        // they do not trigger ShowObjectPosition on a half-filled list; the single call after the
        // block does the work.
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->clear();
        for (const Entry& e : entries_)
            ComboBox1->addItem(QString::fromStdString(e.Text));
        // Index -1 means no object, which the range checks in the other methods turn away.
        ComboBox1->setCurrentIndex(entries_.empty() ? -1 : 0);
    }
    ShowObjectPosition();
}

void TSetZon3DPos::ShowObjectPosition() {
    Project* p = Model();
    const int i = ComboBox1->currentIndex();
    if (!p || i < 0 || size_t(i) >= entries_.size())
        return;
    const auto place = FindPlace(*p, ChosenKind(), entries_[size_t(i)]);
    if (!place)
        return;
    std::array<int, 3> steps{};
    for (int a = 0; a < 3; ++a) {
        const Axis& axis = place->Axes[size_t(a)];
        // The field shows the distance from the axis origin: position 12.5 with origin 10 reads
        // 2.5. setText also resets the modified flag, so PostExit ignores the field until the user
        // edits it.
        Post(a)->setText(QString::number(place->Position[size_t(a)] - axis.Origin, 'g', 10));
        steps[size_t(a)] = SliderPosition(place->Position[size_t(a)], axis);
        // Showing moves the slider but never writes the object back.
        const QSignalBlocker quiet(Slider(a));
        Slider(a)->setValue(steps[size_t(a)]);
        // An axis without room takes nothing typed.
        Post(a)->setReadOnly(axis.Empty());
    }
    // Needs the steps of all three axes together, so it comes after the loop has worked them out.
    const auto enabled = SlidersEnabled(ChosenKind(), steps, place->Axes);
    for (int a = 0; a < 3; ++a)
        Slider(a)->setEnabled(enabled[size_t(a)]);
}

void TSetZon3DPos::SlideChange(int axis, int step) {
    Project* p = Model();
    const int i = ComboBox1->currentIndex();
    if (!p || i < 0 || size_t(i) >= entries_.size())
        return;
    const auto place = FindPlace(*p, ChosenKind(), entries_[size_t(i)]);
    if (!place || place->Axes[size_t(axis)].Empty())
        return;
    // The slider holds whole steps; StepValue turns the step into a coordinate on this object's
    // axis before it is written.
    WriteCoordinate(*p, ChosenKind(), entries_[size_t(i)], axis,
                    StepValue(place->Axes[size_t(axis)], step));
    if (OnChange)
        OnChange();
    // A drag marks the project once, on release; a key or page step at once.
    if (Slider(axis)->isSliderDown())
        sliderMoved_ = true;
    else
        Changed();
}

void TSetZon3DPos::PostExit(int axis) {
    Project* p = Model();
    const int i = ComboBox1->currentIndex();
    // The visibility test drops an editingFinished that arrives while the dialog is hidden.
    if (!p || !isVisible() || i < 0 || size_t(i) >= entries_.size())
        return;
    const auto place = FindPlace(*p, ChosenKind(), entries_[size_t(i)]);
    TNumEdit* field = Post(axis);
    // Leaving a field the user did not edit changes nothing.
    if (!place || field->isReadOnly() || !field->isModified())
        return;
    const std::optional<double> typed = field->TypedNumber();
    const auto step = typed ? TypedStep(*typed, place->Axes[size_t(axis)]) : std::nullopt;
    // Empty both when the text is no number and when TypedStep gives no step for it. The model
    // stays as it was, and the field takes the focus back with its text selected for retyping.
    if (!step) {
        field->selectAll();
        field->setFocus();
        return;
    }
    field->setModified(false);
    {
        // The slider is moved silently and SlideChange is called directly. That writes exactly
        // once: with signals on, a changed value would be written twice, and relying on the signal
        // alone would write nothing when the slider already stands at this step.
        const QSignalBlocker quiet(Slider(axis));
        Slider(axis)->setValue(*step);
    }
    SlideChange(axis, *step);
}

void TSetZon3DPos::Changed() {
    if (forms::Program())
        forms::Program()->SetModified(true, false);
}
