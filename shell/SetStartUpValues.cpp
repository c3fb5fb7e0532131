/*
 * Edits the values that new projects and objects start from, together with some program switches.
 * The constructor builds the grid through small helpers, FormShow copies the current values into
 * the widgets, and OkBtnClick checks the grid size and copies them back. Change and Reset touch
 * just the widgets, so this form's values reach the main window and the model on OK. The font is
 * held by the sample label itself and the colour by colour_, which is invalid while the main
 * window's colour is a negative number.
 */
#include "shell/SetStartUpValues.h"
#include "shell/FilFixare.h"
#include "platform/forms/Kit.h"

#include "platform/base/Messages.h"
#include "platform/forms/Dialogs.h"
#include "shell/MainForm.h"
#include "shell/ManageDefaultFiles.h"
#include "shell/SetPaths.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <charconv>

using forms::Tr;

TSetStartUpValues* SetStartUpValues = nullptr;

namespace {

// A QFont carries no colour, so the canvas font's colour is neither shown nor changed by this
// form.
QFont FontOf(const CanvasFont& f) {
    QFont font(QString::fromStdString(f.Name), f.Size);
    font.setBold(f.Bold);
    font.setItalic(f.Italic);
    font.setUnderline(f.Underline);
    return font;
}

// The name setting as stored: trimmed, one blank after.
std::string Prefix(const QLineEdit* edit) {
    // "  Zone  " becomes "Zone ", and an empty field becomes a single blank. Trimming first keeps
    // blanks from piling up each time the form is opened and accepted.
    return edit->text().trimmed().toStdString() + " ";
}

} // namespace

TSetStartUpValues::TSetStartUpValues(QWidget* parent) : Form(parent) {
    setObjectName("SetStartUpValues");
    SetCaption(
        Tr("Default values for new projects / objects", "Defaultvärden för nya projekt / objekt"));
    resize(544, 544);
    SetHelpContext(68);
    auto* grid = new QGridLayout(this);
    // The helpers capture this counter by reference and place their widget in the row it has at
    // the time of the call. The order of the statements is therefore the layout: the value in
    // column 0, its label in 1, Change in 2 and Reset in 3.
    int row = 0;
    const auto label = [&](const char* name, const char* en, const char* svText) {
        auto* l = new QLabel(Tr(en, svText), this);
        l->setObjectName(name);
        grid->addWidget(l, row, 1);
    };
    const auto button = [&](const char* name, const char* en, const char* svText, int column) {
        auto* b = new QPushButton(Tr(en, svText), this);
        b->setObjectName(name);
        grid->addWidget(b, row, column);
        return b;
    };
    const auto edit = [&](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        grid->addWidget(e, row, 0);
        return e;
    };
    const auto track = [&](const char* name) {
        auto* s = new QSlider(Qt::Horizontal, this);
        s->setObjectName(name);
        // A slider clamps what it is given: a stored width of 15 shows as 10, and OK then writes
        // 10 back.
        s->setRange(1, 10);
        grid->addWidget(s, row, 0);
        return s;
    };
    // The handler type is a template parameter, so each lambda is passed straight on to connect.
    const auto reset = [&](const char* name, auto apply) {
        connect(button(name, "Reset", "Återställ", 3), &QPushButton::clicked, this, apply);
    };

    fontexempel = new QLabel(Tr("Example", "Exempel"), this);
    fontexempel->setObjectName("fontexempel");
    grid->addWidget(fontexempel, row, 0);
    label("Label1", "- Font for objects on drawing area", "- Teckensnitt för objekt på ritytan");
    connect(button("Button1", "Change", "Ändra", 2), &QPushButton::clicked, this,
            &TSetStartUpValues::Button1Click);
    // Starts from the form's own font and not from the sample, so the family and style chosen
    // before are dropped along with the size.
    reset("Button2", [this] {
        QFont f = font();
        f.setPointSize(12);
        fontexempel->setFont(f);
    });
    ++row;
    colorpanel = new QLabel(this);
    colorpanel->setObjectName("colorpanel");
    // A label paints its palette's Window colour just when this is on; without it the sample would
    // stay blank.
    colorpanel->setAutoFillBackground(true);
    grid->addWidget(colorpanel, row, 0);
    label("Label2", "- Colour on drawing area (and new objects)",
          "- Färg på rityta (och nya objekt)");
    connect(button("Button3", "Change", "Ändra", 2), &QPushButton::clicked, this,
            &TSetStartUpValues::Button3Click);
    reset("Button4", [this] { SetSampleColour(ColorFromTColor(-2147483633)); });
    ++row;
    Trackzonwidth = track("Trackzonwidth");
    label("Label3", "- Line width for zone boundary", "- Linjebredd för zongräns");
    reset("Button5", [this] { Trackzonwidth->setValue(2); });
    ++row;
    Trackfewidth = track("Trackfewidth");
    label("Label6", "- Line width for functional unit", "- Linjebredd för funktionsenhet");
    reset("Button6", [this] { Trackfewidth->setValue(1); });
    ++row;
    Trackcablewidth = track("Trackcablewidth");
    label("Label8", "- Line width for cable", "- Linjebredd för kabel");
    reset("Button7", [this] { Trackcablewidth->setValue(1); });
    ++row;
    // Edit points at the form's member pointer, so that the loop below can create the field and
    // store it in the member in one step.
    struct NameRow {
        QLineEdit** Edit;
        const char *Name, *Label, *En, *Sv, *Button;
        int Message;
    };
    // The order here is the order of the rows on the form, and Message is the number of the text
    // that Reset puts back.
    const NameRow names[] = {
        {&nyttzonnamn, "nyttzonnamn", "Label4", "- Name for new zone", "- Namn för nya zoner",
         "Button8", 14},
        {&nyttytterstanamn, "nyttytterstanamn", "Label5", "- Name for outer zone (new project)",
         "- Namn för yttersta zonen (nytt projekt)", "Button9", 13},
        {&nyttfenhetnamn, "nyttfenhetnamn", "Label7", "- Name for new functional unit",
         "- Namn för nya funktionsenheter", "Button10", 15},
        {&nytteportnamn, "nytteportnamn", "Label10", "- Name for new port", "- Namn för nya portar",
         "Button11", 16},
        {&nyttkabelnamn, "nyttkabelnamn", "Label9", "- Name for new cable", "- Namn för nya kablar",
         "Button12", 17},
        {&nyttknutnamn, "nyttknutnamn", "Label11", "- Name for new junction",
         "- Namn för nya knutpunkter", "Button13", 18},
    };
    for (const NameRow& n : names) {
        QLineEdit* e = *n.Edit = edit(n.Name);
        label(n.Label, n.En, n.Sv);
        const QString text = QString::fromStdString(base::LoadStr(n.Message));
        // The field and its text are captured by value, since the table and the loop variable are
        // gone by the time the button is clicked.
        reset(n.Button, [e, text] { e->setText(text); });
        ++row;
    }
    gridsize = edit("gridsize");
    label("Label12", "- Grid size for drawing area", "- Gridstorlek för rityta");
    reset("Button14", [this] { gridsize->setText("10"); });
    ++row;
    // Unlike the helpers above, this one advances the row itself, so no increment follows its
    // calls.
    const auto check = [&](const char* name, const char* en, const char* svText) {
        auto* c = new QCheckBox(Tr(en, svText), this);
        c->setObjectName(name);
        grid->addWidget(c, row++, 0, 1, 3);
        return c;
    };
    CheckBox1 = check("CheckBox1", "Show welcome dialog at program start up",
                      "Visa välkomstruta vid programstart");
    CheckBox2 = check("CheckBox2", "Enter name manually when object is created",
                      "Ange namn manuellt då objekt skapas");
    CheckBox3 =
        check("CheckBox3", "Show warnings before computation", "Visa varningar vid beräkning");
    CheckBox4 = check("CheckBox4", "Ask if new/modified objects should be saved in data library",
                      "Fråga om nya/modifierade objekt skall sparas i databiblioteket");
    Diagnostik = check("Diagnostik", "Diagnostic", "Diagnostik");
    Diagnostik->setToolTip("Create diagnostic file in Bin-folder");
    // Stays hidden until mousePressEvent shows it, as does FilFix below.
    Diagnostik->hide();
    connect(button("Button15", "Paths...", "Sökvägar...", 0), &QPushButton::clicked, this, [] {
        // The dialog is made on the first click and used again afterwards. It stores its folders
        // on its own OK, so cancelling this form does not take them back.
        if (!SetPaths)
            SetPaths = forms::Create<TSetPaths>();
        SetPaths->ShowModal();
    });
    connect(button("Button16", "Manage default files...", "Hantera förhandsvalda filer...", 1),
            &QPushButton::clicked, this, [] {
                if (!ManageDefaultFiles)
                    ManageDefaultFiles = forms::Create<TManageDefaultFiles>();
                ManageDefaultFiles->ShowModal();
            });
    FilFix = button("FilFix", "Pro-file fix...", "Pro-fil fix...", 2);
    FilFix->hide();
    connect(FilFix, &QPushButton::clicked, this, [] {
        if (!FilFixare)
            FilFixare = forms::Create<TFilFixare>();
        FilFixare->ShowModal();
    });
    ++row;
    const forms::DialogButtons buttons =
        forms::AddDialogButtons(*this, nullptr, forms::AllButtons, "OkBtn");
    // The last row holds OK, Cancel and Help in columns 0, 1 and 2.
    for (int column = 0; QPushButton * b : {buttons.Ok, buttons.Cancel, buttons.Help})
        grid->addWidget(b, row, column++);
    connect(buttons.Ok, &QPushButton::clicked, this, &TSetStartUpValues::OkBtnClick);
}

// Sets the stored colour and the visible sample together, so that the two cannot differ by
// accident.
void TSetStartUpValues::SetSampleColour(const QColor& colour) {
    colour_ = colour;
    QPalette p = colorpanel->palette();
    p.setColor(QPalette::Window, colour);
    colorpanel->setPalette(p);
}

// Reads the current values anew on every showing, which discards whatever was left in the widgets
// by an earlier Cancel.
void TSetStartUpValues::FormShow() {
    const Project& model = MainForm->Model;
    fontexempel->setFont(FontOf(model.Header.Font));
    SetSampleColour(ColorFromTColor(MainForm->Color));
    // Must follow SetSampleColour, which has just set colour_. The panel keeps showing the
    // converted colour while colour_ is made invalid for a negative number, and OK then stores
    // -2147483633 if no colour is picked.
    colour_ = MainForm->Color < 0 ? QColor() : colour_;
    Trackzonwidth->setValue(model.Settings.ZoneLine);
    Trackfewidth->setValue(model.Settings.FunitLine);
    Trackcablewidth->setValue(model.Settings.CableLine);
    nyttzonnamn->setText(QString::fromStdString(model.Settings.ZoneName));
    nyttytterstanamn->setText(QString::fromStdString(model.Settings.OuterZoneName));
    nyttfenhetnamn->setText(QString::fromStdString(model.Settings.FunitName));
    nytteportnamn->setText(QString::fromStdString(model.Settings.EportName));
    nyttkabelnamn->setText(QString::fromStdString(model.Settings.CableName));
    nyttknutnamn->setText(QString::fromStdString(model.Settings.JunctionName));
    gridsize->setText(QString::number(MainForm->GridSize));
    CheckBox1->setChecked(MainForm->ShowWelcome);
    CheckBox2->setChecked(MainForm->Manuelltnamn);
    CheckBox3->setChecked(MainForm->ShowUnconWarn);
    CheckBox4->setChecked(MainForm->ShowSaveChangedObject);
}

void TSetStartUpValues::Button1Click() {
    QFont font = fontexempel->font();
    if (forms::FontBox(font))
        fontexempel->setFont(font);
}

void TSetStartUpValues::Button3Click() {
    // With no valid colour_ the colour dialog starts from what the panel shows.
    QColor colour = colour_.isValid() ? colour_ : colorpanel->palette().color(QPalette::Window);
    if (!forms::ColourBox(colour))
        return;
    SetSampleColour(colour);
    // These two yellows bring up a warning, but the choice stands.
    if (colour == QColor(255, 255, 0) || colour == QColor(255, 255, 128))
        forms::WarningBox(base::LoadStr(166));
}

// The grid size is checked before anything is written, so a rejected entry leaves the main window
// and the model as they were.
void TSetStartUpValues::OkBtnClick() {
    const std::string text = gridsize->text().toStdString();
    int grid = 0;
    // The number must fill the whole field. "10" passes; "10x" stops at the x, " 10" fails on the
    // blank and a number too large for an int gives an error code, all three ending in message
    // 181. "1" and "-5" are read as integers but give message 180.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), grid);
    int error = 0;
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        error = 181; // not an integer
    else if (grid <= 1)
        error = 180;
    if (error) {
        forms::ErrorBox(base::LoadStr(error));
        // Takes back the OK result, and the focus goes to the field that needs correcting.
        SetModalResult(forms::mrNone);
        gridsize->setFocus();
        return;
    }
    Project& model = MainForm->Model;
    MainForm->Color = colour_.isValid() ? TColorFromColor(colour_) : -2147483633;
    model.Settings.ZoneLine = Trackzonwidth->value();
    model.Settings.FunitLine = Trackfewidth->value();
    model.Settings.CableLine = Trackcablewidth->value();
    // The names pass through Prefix, so the model gets them with exactly one blank at the end.
    model.Settings.ZoneName = Prefix(nyttzonnamn);
    model.Settings.OuterZoneName = Prefix(nyttytterstanamn);
    model.Settings.FunitName = Prefix(nyttfenhetnamn);
    model.Settings.EportName = Prefix(nytteportnamn);
    model.Settings.CableName = Prefix(nyttkabelnamn);
    model.Settings.JunctionName = Prefix(nyttknutnamn);
    MainForm->ShowWelcome = CheckBox1->isChecked();
    MainForm->Manuelltnamn = CheckBox2->isChecked();
    // The switch is held both in the main window's field and as the check mark of its action, so
    // the two are set together. The same goes for the warnings below.
    MainForm->Action("manuellnamn")->setChecked(CheckBox2->isChecked());
    MainForm->ShowUnconWarn = CheckBox3->isChecked();
    MainForm->Action("visavarning")->setChecked(CheckBox3->isChecked());
    MainForm->ShowSaveChangedObject = CheckBox4->isChecked();
    MainForm->GridSize = grid;
    const QFont f = fontexempel->font();
    CanvasFont& font = model.Header.Font;
    font.Name = f.family().toStdString();
    // pointSize is -1 for a font whose size was given in pixels; the old size is kept then.
    font.Size = f.pointSize() > 0 ? f.pointSize() : font.Size;
    font.Bold = f.bold();
    font.Italic = f.italic();
    font.Underline = f.underline();
    MainForm->SaveCanvasFont();
}

void TSetStartUpValues::mousePressEvent(QMouseEvent* event) {
    const auto all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // All three keys must be down; masking first lets other modifiers, such as the keypad one, be
    // ignored. The press has to reach the form, so it works on the background or a plain label but
    // not on a button. A second press hides the widgets again.
    if ((event->modifiers() & all) == all) {
        Diagnostik->setVisible(!Diagnostik->isVisible());
        FilFix->setVisible(!FilFix->isVisible());
    }
    Form::mousePressEvent(event);
}
