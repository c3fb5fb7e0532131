/*
 * Edits which radio file and which background file apply to the zone at ZoneIndex. FormShow copies
 * the two names into radio_ and background_; the check boxes and the two editors change only these
 * copies and mark them as touched. OKBtnClick asks before accepting an undefined file, and
 * FormClose writes the touched choices to the zone, or puts the saved names back when the form
 * ends without OK. ZoneIndex must therefore stay the same from show to close.
 */
#include "environment/SetMil.h"

#include "environment/DefRadio.h"
#include "environment/DefRadioBakgr.h"
#include "environment/Forms.h"
#include "environment/envfiles/EnvFiles.h"
#include "model/Objects.h"
#include "model/Project.h"
#include "platform/forms/Dialogs.h"
#include "platform/system/DataFiles.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using forms::Make;
using forms::Tr;
using namespace environment;

TSetMil::TSetMil(QWidget* parent) : Form(parent) {
    setObjectName("SetMil");
    SetCaption(Tr("Initial electromagnetic environment in outer zone",
                  "Initialt elektromagnetiskt fält i yttre zon"));
    SetHelpContext(12);
    auto* grid = new QGridLayout;
    CheckBox3 = Make<QCheckBox>(this, "CheckBox3", Tr("Radio", "Radiosignaler"));
    Button3 = Make<QPushButton>(this, "Button3", Tr("Properties", "Egenskaper"));
    radionamn = Make<QLabel>(this, "radionamn");
    CheckBox5 = Make<QCheckBox>(this, "CheckBox5", Tr("Background", "Bakgrund"));
    Button5 = Make<QPushButton>(this, "Button5", Tr("Properties", "Egenskaper"));
    bakgrnamn = Make<QLabel>(this, "bakgrnamn");
    grid->addWidget(Make<QLabel>(this, "Label1",
                                 Tr("Field strength for susceptibility comparison",
                                    "Fältstyrkenivå för bedömning av tålighet")),
                    0, 0, 1, 3);
    grid->addWidget(CheckBox3, 1, 0);
    grid->addWidget(Button3, 1, 1);
    grid->addWidget(radionamn, 1, 2);
    grid->addWidget(Make<QLabel>(this, "Label2",
                                 Tr("Field strength for evaluation of radio reception",
                                    "Fältstyrkenivå för bedömning av radiomottagning")),
                    2, 0, 1, 3);
    grid->addWidget(CheckBox5, 3, 0);
    grid->addWidget(Button5, 3, 1);
    grid->addWidget(bakgrnamn, 3, 2);
    grid->addWidget(Make<QLabel>(this, "Label3",
                                 Tr("(Emissions from functional units will be added)",
                                    "(Eventuell emission från funktionsenheter tillkommer)")),
                    4, 0, 1, 3);
    auto* note = Make<QLabel>(
        this, "Label4",
        Tr("Transient phenomena such as EMP and lightning and repetitive transient signals such "
           "as radar are taken into account by coupling unit on cable",
           "Transienta fenomen såsom EMP och Åska samt periodiska transienta signaler såsom "
           "radar behandlas med kopplingsenhet på kabel"));
    note->setWordWrap(true);
    grid->addWidget(note, 5, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    QBoxLayout* column = forms::LayOutBeside(*this, grid);
    forms::DialogButtons b = forms::AddDialogButtons(*this, column);
    OKBtn = b.Ok, CancelBtn = b.Cancel, HelpBtn = b.Help;
    column->addStretch(1);
    SetDefaultButton(OKBtn);
    SetCancelButton(CancelBtn);
    connect(OKBtn, &QPushButton::clicked, this, &TSetMil::OKBtnClick);
    // Uses clicked, which setChecked does not emit: when Show sets the box, Toggle does not run
    // and the choice stays untouched.
    connect(CheckBox3, &QCheckBox::clicked, this, &TSetMil::CheckBox3Click);
    connect(CheckBox5, &QCheckBox::clicked, this, &TSetMil::CheckBox5Click);
    connect(Button3, &QPushButton::clicked, this, &TSetMil::Button3Click);
    connect(Button5, &QPushButton::clicked, this, &TSetMil::Button5Click);
}

TSetMil& TSetMil::Instance() {
    return environment::SingleInstance<TSetMil>();
}

// A box is ticked only if its file can be opened. Otherwise it looks empty, but c.file keeps the
// name and nothing is marked as touched, so OK alone does not erase it from the zone.
void TSetMil::Show(Choice& c, QCheckBox* box, QPushButton* button, QLabel* label) {
    const bool present = envfiles::FileOpens(c.file);
    box->setChecked(present);
    button->setEnabled(present);
    label->setVisible(present);
    label->setText(present ? forms::Q(envfiles::BaseName(c.file)) : QString());
}

void TSetMil::FormShow() {
    // at() throws std::out_of_range for a zone that does not exist, before any member is changed.
    const zon& z = Model().ZoneList.at(size_t(ZoneIndex));
    // Kept apart from the working copies, so that FormClose can restore them after a cancel.
    SavedRadioFile = z.RadioFile;
    SavedBackgroundFile = z.RadioBackgroundFile;
    // The false means not touched: the user has not yet changed this file.
    radio_ = {SavedRadioFile, false};
    background_ = {SavedBackgroundFile, false};
    Show(radio_, CheckBox3, Button3, radionamn);
    Show(background_, CheckBox5, Button5, bakgrnamn);
    OKBtn->setFocus();
}

// Runs after the box has changed, so isChecked() is the new state. Ticking always starts from the
// default file: clearing a box that showed another file and ticking it again gives the default,
// not the earlier file.
void TSetMil::Toggle(Choice& c, QCheckBox* box, QPushButton* button, QLabel* label,
                     const std::string& defaultFile) {
    c.touched = true;
    button->setEnabled(box->isChecked());
    if (box->isChecked()) {
        // Without a default the choice becomes the "Not defined" text, which OKBtnClick later
        // looks for in the label.
        c.file = defaultFile.empty() ? base::LoadStr(0) : defaultFile;
        // That text is not a path, so it is shown whole instead of being cut to a base name.
        label->setText(forms::Q(c.file == base::LoadStr(0) ? c.file : envfiles::BaseName(c.file)));
        label->setVisible(true);
    } else {
        c.file = base::LoadStr(0);
        label->setVisible(false);
    }
}

void TSetMil::CheckBox3Click() {
    Toggle(radio_, CheckBox3, Button3, radionamn, Defaults().DefaultRadioTransmitterFile);
}

void TSetMil::CheckBox5Click() {
    Toggle(background_, CheckBox5, Button5, bakgrnamn, Defaults().DefaultRadioBackgroundFile);
}

void TSetMil::Button3Click() {
    TDefRadio& editor = TDefRadio::Instance();
    // The editor is a single shared instance, so it must be given this file before every show or
    // it would open with the one used last.
    editor.DataFile = radio_.file;
    if (editor.ShowModal() == forms::mrOk) {
        // Taken over only on OK; a cancelled editor leaves both the file and its touched mark as
        // they were.
        radio_ = {editor.DataFile, true};
        radionamn->setText(forms::Q(envfiles::BaseName(radio_.file)));
    }
    OKBtn->setFocus();
}

void TSetMil::Button5Click() {
    TDefRadioBakgr& editor = TDefRadioBakgr::Instance();
    // The same exchange as in Button3Click, but through the editor's BackgroundFile.
    editor.BackgroundFile = background_.file;
    if (editor.ShowModal() == forms::mrOk) {
        background_ = {editor.BackgroundFile, true};
        bakgrnamn->setText(forms::Q(envfiles::BaseName(background_.file)));
    }
    OKBtn->setFocus();
}

// Never sets mrOk; it can only withdraw the result, so closing depends on the button's own result.
void TSetMil::OKBtnClick() {
    const QString none = forms::Str(0);
    // A cleared box hides its label, so only ticked choices count. isVisibleTo(this) asks about
    // the label's own state, whether or not the form itself is on screen. Ticking a box that has
    // no default file is one way to get the question.
    const bool undefined = (radionamn->isVisibleTo(this) && radionamn->text() == none) ||
                           (bakgrnamn->isVisibleTo(this) && bakgrnamn->text() == none);
    if (undefined && forms::MessageBox(forms::Str(46), forms::Str(2), forms::Icon::Warning,
                                       forms::buttons::YesNo) != forms::mrYes)
        SetModalResult(forms::mrNone);
}

void TSetMil::FormClose() {
    zon& z = Model().ZoneList.at(size_t(ZoneIndex));
    if (ModalResult() == forms::mrOk) {
        // Only a touched choice is written. A stored file that could not be opened shows as a
        // cleared box, and without this test OK would replace its name with the "Not defined"
        // text.
        if (radio_.touched)
            z.RadioFile = CheckBox3->isChecked() ? radio_.file : base::LoadStr(0);
        if (background_.touched)
            z.RadioBackgroundFile = CheckBox5->isChecked() ? background_.file : base::LoadStr(0);
    } else {
        // Every result other than mrOk ends here, and both names return to what they were at
        // FormShow.
        z.RadioFile = SavedRadioFile;
        z.RadioBackgroundFile = SavedBackgroundFile;
    }
}
