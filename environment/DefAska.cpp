/*
 * Edits a lightning file: notes and six numbers, three for the electric and three for the magnetic
 * pulse. FormShow picks a file and ReadFile puts it in the fields; Button1Click checks them and,
 * if something changed, writes them through the save dialog. DataFile follows the file last read
 * or saved with success, and Modified decides whether OK saves. The numbers are handled by index,
 * so their order must agree in the row table, in Fields() and wherever values are read, checked or
 * saved.
 */
#include "environment/DefAska.h"

#include "common/NumEdit.h"
#include "environment/Forms.h"
#include "environment/envfiles/Checks.h"
#include "environment/envfiles/EnvFiles.h"
#include "platform/forms/Dialogs.h"
#include "platform/system/DataFiles.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using forms::Make;
using forms::Tr;
using namespace environment;

TDefAska::TDefAska(QWidget* parent) : Form(parent) {
    setObjectName("DefAska");
    SetCaption(Tr("Properties for lightning", "Egenskaper för åska"));
    SetHelpContext(44);
    auto* body = new QVBoxLayout;
    Memo1 = Make<QPlainTextEdit>(this, "Memo1");
    Memo1->setMaximumHeight(90);
    body->addWidget(Make<QLabel>(this, "Label1", Tr("Notes:", "Anteckningar:")));
    body->addWidget(Memo1);
    auto* note = Make<QLabel>(
        this, "Label2",
        Tr("The field from lightning is described by a double exponential pulse. The electric "
           "field is vertical, the magnetic horizontal.",
           "Fältet från åska beskrivs av en dubbelexponentiell puls. Det elektriska fältet är "
           "vertikalt, det magnetiska horisontellt."));
    note->setWordWrap(true);
    body->addWidget(note);
    auto* grid = new QGridLayout;
    // Each row refers to the member pointer itself, so the loop below both creates the edit and
    // stores it in et, tret and the others. Until that loop is done Fields() returns null
    // pointers.
    const struct {
        TNumEdit*& field;
        const char *name, *label;
        Tr text;
    } rows[] = {
        {et, "et", "Label5",
         Tr("Peak electric field strength, [V/m]:", "Toppvärde elektrisk fältstyrka, [V/m]:")},
        {tret, "tret", "Label3", Tr("Rise time (10 - 90%), [s]", "Stigtid (10 - 90%), [s]")},
        {thet, "thet", "Label4",
         Tr("Half width time (50 - 50%), [s]", "Halvvärdestid (50 - 50%), [s]")},
        {ht, "ht", "Label6",
         Tr("Peak magnetic field strength, [A/m]:", "Toppvärde magnetisk fältstyrka, [A/m]:")},
        {trht, "trht", "Label9", Tr("Rise time (10 - 90%), [s]", "Stigtid (10 - 90%), [s]")},
        {thht, "thht", "Label10",
         Tr("Half width time (50 - 50%), [s]", "Halvvärdestid (50 - 50%), [s]")},
    };
    // Runs ahead of i, because each heading takes a grid row of its own: et lands on row 1, the
    // magnetic heading on row 4 and ht on row 5.
    int row = 0;
    for (int i = 0; i < 6; ++i) {
        if (i == 0)
            grid->addWidget(
                Make<QLabel>(this, "Label7", Tr("Electric field:", "Elektriska fältet:")), row++, 0,
                1, 2);
        if (i == 3)
            grid->addWidget(
                Make<QLabel>(this, "Label8", Tr("Magnetic field:", "Magnetiska fältet:")), row++, 0,
                1, 2);
        rows[i].field = Make<TNumEdit>(this, rows[i].name);
        grid->addWidget(Make<QLabel>(this, rows[i].label, rows[i].text), row, 0);
        grid->addWidget(rows[i].field, row++, 1);
        // textChanged also fires on setText, so filling_ keeps values put in by code from counting
        // as changes by the user.
        connect(rows[i].field, &QLineEdit::textChanged, this, [this] {
            if (!filling_)
                Modified = true;
        });
    }
    body->addLayout(grid);
    QBoxLayout* column = forms::LayOutBeside(*this, body);
    const forms::DialogButtons buttons = AddEditorButtons(*this, column);
    Button1 = buttons.Ok, Button2 = buttons.Cancel, Button3 = buttons.Help;
    Button4 = forms::AddButton(*this, column, "Button4", Tr("Read file", "Läs från fil"));
    column->addStretch(1);
    connect(Button1, &QPushButton::clicked, this, &TDefAska::Button1Click);
    connect(Button4, &QPushButton::clicked, this, &TDefAska::Button4Click);
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        if (!filling_)
            Modified = true;
    });
    DataFile = base::LoadStr(0);
}

TDefAska& TDefAska::Instance() {
    return environment::SingleInstance<TDefAska>();
}

// Tries the file named by DataFile, then a fixed library file, and starts with empty fields if
// neither opens.
void TDefAska::FormShow() {
    // The name is appended as it is, so PathLightning must end with a separator.
    const std::string library = Folders().PathLightning + "Åska 10m.ask";
    if (envfiles::FileOpens(DataFile)) {
        ReadFile(DataFile);
    } else if (envfiles::FileOpens(library)) {
        ReadFile(library);
    } else {
        filling_ = true;
        for (TNumEdit* f : Fields())
            f->setText("");
        SetMemoLines(Memo1, {base::LoadStr(418)});
        filling_ = false;
        DataFile = base::LoadStr(0);
        // No file holds what is shown now, so OK has to go on to the save step once the check
        // passes.
        Modified = true;
    }
    Button1->setFocus();
}

// Shows a file as far as it could be read, even if it is then refused. Only success takes over the
// name and clears Modified; a refusal leaves both as they were.
void TDefAska::ReadFile(const std::string& file) {
    const auto text = envfiles::ReadText(file);
    const auto r =
        text ? envfiles::ParseLightning(*text) : envfiles::NumbersRead<envfiles::LightningData>{};
    const envfiles::LightningData& d = r.data;
    const double values[] = {d.et, d.tret, d.thet, d.ht, d.trht, d.thht};
    filling_ = true;
    SetMemoLines(Memo1, d.notes);
    // With a count of 4, et to ht are filled and trht and thht are left blank, so a value that was
    // not read is not taken for one from the file.
    for (int i = 0; i < 6; ++i)
        Fields()[size_t(i)]->setText(i < r.count ? FieldText(values[i]) : QString());
    filling_ = false;
    if (!r.ok) {
        RefuseRead(35, file, r.line);
        return;
    }
    DataFile = file;
    Modified = false;
}

void TDefAska::Button1Click() {
    std::array<envfiles::Value, 6> v;
    for (size_t i = 0; i < 6; ++i)
        v[i] = Number(Fields()[i]);
    // Runs for unchanged content too. The dereferences further down rely on this check having
    // refused each field without a number. A negative focus means that no single field is to be
    // pointed out.
    if (const envfiles::CheckResult r = envfiles::CheckLightning(v); !r) {
        Refuse(r.message, r.focus >= 0 ? Fields()[size_t(r.focus)] : nullptr);
        SetModalResult(forms::mrNone);
        return;
    }
    // Notices inform without stopping the OK, and they appear even when nothing has changed and no
    // save follows.
    for (int notice : envfiles::LightningNotices(v))
        forms::InfoBox(base::LoadStr(notice));
    if (!Modified)
        return;
    // Filled by position, so the values must follow the member order of LightningData. The save
    // callback holds d by reference and has to run before this handler returns.
    const envfiles::LightningData d{MemoLines(Memo1), *v[0], *v[1], *v[2], *v[3], *v[4], *v[5]};
    const auto name =
        SaveWithDialog(*this, Tr("Save changes in lightning file", "Spara ändringar i åskfil"),
                       Tr("Lightning (*.ask)|*.ask", "Åska (*.ask)|*.ask"), Folders().PathLightning,
                       DataFile, ".ask", [&d] { return envfiles::LightningText(d); });
    if (!name)
        return;
    DataFile = *name;
    Modified = false;
}

void TDefAska::Button4Click() {
    LibraryChoice c{Folders().PathLightning, "*.ask", DataFile, Defaults().DefaultLightningFile};
    // The chooser is a hook that may be unset; the button then only moves the focus. The default
    // file is stored once the chosen file opens, whether or not ReadFile accepts its content.
    if (ChooseLibraryFile && ChooseLibraryFile(c) && envfiles::FileOpens(c.fileName)) {
        ReadFile(c.fileName);
        Defaults().DefaultLightningFile = c.defaultFile;
    }
    Button1->setFocus();
}
