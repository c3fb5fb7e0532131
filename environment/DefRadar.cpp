/*
 * Edits the radar files of one zone on tabs, one file to a tab. RadarFileList, Pages and the tabs
 * of PageControl1 run in parallel: one index must mean the same radar in all three, so code that
 * adds or removes an entry has to change them together. FormShow fills them from the zone, edits
 * mark their page as modified, and Button1Click checks the pages before it saves the modified
 * ones. FormClose hands the file list to the zone after OK and empties everything for the next
 * showing.
 */
#include "environment/DefRadar.h"

#include "common/NumEdit.h"
#include "environment/Forms.h"
#include "environment/envfiles/Checks.h"
#include "environment/envfiles/EnvFiles.h"
#include "model/Objects.h"
#include "model/Project.h"
#include "platform/forms/Dialogs.h"
#include "platform/system/DataFiles.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using forms::Make;
using forms::Tr;
using namespace environment;

TDefRadar::TDefRadar(QWidget* parent) : Form(parent) {
    setObjectName("DefRadar");
    SetCaption(Tr("Properties for radar", "Egenskaper för radarsignaler"));
    SetHelpContext(49);
    auto* body = new QVBoxLayout;
    PageControl1 = Make<QTabWidget>(this, "PageControl1");
    body->addWidget(PageControl1);
    QBoxLayout* column = forms::LayOutBeside(*this, body);
    const forms::DialogButtons buttons = AddEditorButtons(*this, column);
    Button1 = buttons.Ok, Button2 = buttons.Cancel, Button3 = buttons.Help;
    Button4 = forms::AddButton(*this, column, "Button4", Tr("Read file", "Läs från fil"));
    Button5 = forms::AddButton(*this, column, "Button5", Tr("Add new", "Lägg till ny"));
    Button6 = forms::AddButton(*this, column, "Button6", Tr("Delete tab", "Ta bort flik"));
    column->addStretch(1);
    connect(Button1, &QPushButton::clicked, this, &TDefRadar::Button1Click);
    connect(Button4, &QPushButton::clicked, this, &TDefRadar::Button4Click);
    connect(Button5, &QPushButton::clicked, this, [this] {
        AddRadarPage(true);
        Button1->setFocus();
    });
    connect(Button6, &QPushButton::clicked, this, [this] {
        DeleteRadarPage();
        Button1->setFocus();
    });
}

TDefRadar& TDefRadar::Instance() {
    return environment::SingleInstance<TDefRadar>();
}

int TDefRadar::Active() const {
    return PageControl1->currentIndex();
}

// With newEntry the method also adds the list entry, a placeholder name. FormShow passes false
// because it has already pushed the file; the wrong value would put RadarFileList and Pages out of
// step.
void TDefRadar::AddRadarPage(bool newEntry) {
    if (newEntry)
        RadarFileList.push_back(base::LoadStr(0));
    Page p;
    p.sheet = new QWidget;
    auto* grid = new QGridLayout(p.sheet);
    const int labels[] = {27, 28, 24, 341};
    const char* names[] = {"numedit1", "numedit2", "numedit3", "numedit4"};
    // Counts grid rows as widgets are placed: the first three numbers take rows 0 to 2, Bevel1 and
    // the radio buttons 3 to 5, Bevel2 row 6, the fourth number row 7, and Bevel3 with the notes 8
    // to 10.
    int row = 0;
    for (int i = 0; i < 4; ++i) {
        auto* label = Make<QLabel>(p.sheet, i == 2 ? "label3" : "label", forms::Str(labels[i]));
        if (i == 2)
            p.label3 = label;
        p.numedit[i] = Make<TNumEdit>(p.sheet, names[i]);
        p.numedit[i]->setText("0");
        FitNumberWidth(p.numedit[i]);
        if (i == 3)
            grid->addWidget(forms::Separator(p.sheet, "Bevel2"), row++, 0, 1, 2);
        grid->addWidget(label, row, 0);
        grid->addWidget(p.numedit[i], row++, 1);
        if (i == 2) {
            p.radio1 = Make<QRadioButton>(p.sheet, "radio1", forms::Str(29));
            p.radio2 = Make<QRadioButton>(p.sheet, "radio2", forms::Str(340));
            auto* group = new QButtonGroup(p.sheet);
            group->addButton(p.radio1);
            group->addButton(p.radio2);
            p.radio1->setChecked(true);
            grid->addWidget(forms::Separator(p.sheet, "Bevel1"), row++, 0, 1, 2);
            grid->addWidget(p.radio1, row++, 0, 1, 2);
            grid->addWidget(p.radio2, row++, 0, 1, 2);
        }
    }
    grid->addWidget(forms::Separator(p.sheet, "Bevel3"), row++, 0, 1, 2);
    p.memo = Make<QPlainTextEdit>(p.sheet, "memo");
    grid->addWidget(Make<QLabel>(p.sheet, "label", forms::Str(342)), row++, 0, 1, 2);
    grid->addWidget(p.memo, row++, 0, 1, 2);
    QWidget* sheet = p.sheet;
    // Finds the page by its sheet, because an index would go stale when an earlier tab is deleted,
    // and a pointer to the Page when the vector moves its elements.
    const auto mark = [this, sheet] {
        if (filling_)
            return;
        for (Page& q : Pages)
            if (q.sheet == sheet)
                q.modified = true;
    };
    for (TNumEdit* f : p.numedit)
        connect(f, &QLineEdit::textChanged, this, mark);
    connect(p.memo, &QPlainTextEdit::textChanged, this, mark);
    QLabel* label3 = p.label3;
    QRadioButton* radio1 = p.radio1;
    // The clicked signal comes from the user, not from setChecked, so ReadRadarFile can reset the
    // choice without marking the page, but must then set label3 itself.
    for (QRadioButton* r : {p.radio1, p.radio2})
        connect(r, &QRadioButton::clicked, this, [label3, radio1, mark] {
            label3->setText(forms::Str(radio1->isChecked() ? 24 : 25));
            mark();
        });
    Pages.push_back(p);
    // Pages already holds the new page, so its size is the tab's number counted from 1.
    PageControl1->addTab(sheet, forms::Str(26) + QString::number(Pages.size()));
    PageControl1->setCurrentWidget(sheet);
}

void TDefRadar::Renumber() {
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->setTabText(i, forms::Str(26) + QString::number(i + 1));
}

// At least one page is kept, so that the other commands have a current tab to index with.
void TDefRadar::DeleteRadarPage() {
    if (Pages.size() <= 1)
        return;
    const int i = Active();
    RadarFileList.erase(RadarFileList.begin() + i);
    QWidget* sheet = Pages[size_t(i)].sheet;
    Pages.erase(Pages.begin() + i);
    // removeTab only detaches the sheet; deleting it afterwards also frees its fields and ends
    // their connections.
    PageControl1->removeTab(i);
    delete sheet;
    Renumber();
}

// Expects Pages and the tabs to be empty, as FormClose leaves them. A zone file that doesn't open
// gets no page, and a zone without one that opens starts with a single new page.
void TDefRadar::FormShow() {
    filling_ = true;
    RadarFileList.clear();
    const zon& z = Model().ZoneList.at(size_t(ZoneIndex));
    for (const std::string& f : z.RadarFiles)
        if (envfiles::FileOpens(f)) {
            RadarFileList.push_back(f);
            AddRadarPage(false);
        }
    if (RadarFileList.empty())
        AddRadarPage(true);
    filling_ = false;
    // A page whose name doesn't open keeps its zeros and stays modified, so OK asks for a file
    // name for it.
    for (size_t i = 0; i < RadarFileList.size(); ++i)
        ReadRadarFile(RadarFileList[i], int(i));
    PageControl1->setCurrentIndex(0);
    Button1->setFocus();
}

void TDefRadar::ReadRadarFile(const std::string& file, int page) {
    if (!envfiles::FileOpens(file))
        return;
    Page& p = Pages[size_t(page)];
    const auto text = envfiles::ReadText(file);
    const auto r =
        text ? envfiles::ParseRadar(*text) : envfiles::NumbersRead<envfiles::RadarData>{};
    const double values[] = {r.data.f0, r.data.fp, r.data.tau, r.data.E};
    filling_ = true;
    SetMemoLines(p.memo, r.data.notes);
    // Only the numbers that were parsed are set: with a count of 2, f0 and fp change while the
    // pulse length and E keep what the page showed.
    for (int i = 0; i < r.count; ++i)
        p.numedit[i]->setText(FieldText(values[i]));
    // Files hold the pulse length in seconds, since WriteRadarFile converts before saving, so the
    // unit choice goes back to radio1.
    p.radio1->setChecked(true);
    p.label3->setText(forms::Str(24));
    filling_ = false;
    // A refused read leaves the modified flag alone, so a page that was waiting to be saved still
    // is.
    if (!r.ok) {
        RefuseRead(35, file, r.line);
        return;
    }
    p.modified = false;
}

// Has to succeed before WriteRadarFile, which dereferences the four numbers without testing them.
// The radio choice goes along because the third number is a percentage of the period when radio2
// is checked.
bool TDefRadar::ValidateRadarPage(int page) {
    Page& p = Pages[size_t(page)];
    const envfiles::CheckResult r = envfiles::CheckRadar(
        {Number(p.numedit[0]), Number(p.numedit[1]), Number(p.numedit[2]), Number(p.numedit[3])},
        p.radio2->isChecked());
    if (r)
        return true;
    forms::MessageBox(base::LoadStr(r.message) + r.extra,
                      base::LoadStr(1) + " - " + base::LoadStr(26) + std::to_string(page + 1),
                      forms::Icon::Warning);
    return false;
}

bool TDefRadar::WriteRadarFile(const std::string& file, int page) {
    Page& p = Pages[size_t(page)];
    envfiles::RadarData d{MemoLines(p.memo), *Number(p.numedit[0]), *Number(p.numedit[1]),
                          *Number(p.numedit[2]), *Number(p.numedit[3])};
    if (p.radio2->isChecked())
        d.tau = envfiles::PulseSeconds(d.tau, d.fp);
    // An empty string means the file was written. After a failure the page keeps its old file name
    // and stays modified, so the next OK offers it again.
    if (const std::string why = envfiles::WriteText(file, envfiles::RadarText(d)); !why.empty()) {
        forms::ErrorBox(file + ": " + why);
        return false;
    }
    RadarFileList[size_t(page)] = file;
    p.modified = false;
    return true;
}

void TDefRadar::Button1Click() {
    bool failed = false;
    // The check doesn't stop at the first bad page, and nothing is saved until all pass. If tabs 1
    // and 3 fail, two messages appear and tab 3 ends up in front.
    for (int i = 0; i < int(Pages.size()); ++i)
        if (!ValidateRadarPage(i)) {
            failed = true;
            PageControl1->setCurrentIndex(i);
        }
    if (failed) {
        SetModalResult(forms::mrNone);
        return;
    }
    for (int i = 0; i < int(Pages.size()); ++i) {
        if (!Pages[size_t(i)].modified)
            continue;
        PageControl1->setCurrentIndex(i);
        // New names are welcome; the dialog asks before it replaces a file.
        const auto name = AskSaveName(forms::Str(343) + QString::number(i + 1),
                                      Tr("Radar file (*.rad)|*.rad|All files (*.*)|*.*",
                                         "Radarfil (*.rad)|*.rad|Alla filer (*.*)|*.*"),
                                      1, Folders().PathRadar, RadarFileList[size_t(i)], ".rad");
        // A cancelled name or failed write keeps the dialog open, yet the loop goes on to the
        // later pages. Pages already saved are no longer modified, so the next OK skips them.
        if (!name || !WriteRadarFile(*name, i))
            SetModalResult(forms::mrNone);
    }
}

void TDefRadar::Button4Click() {
    const int i = Active();
    LibraryChoice c{Folders().PathRadar, "*.rad", RadarFileList[size_t(i)],
                    Defaults().DefaultRadarFile};
    // ChooseLibraryFile may be unset, hence the test before the call; the button then only moves
    // the focus.
    if (ChooseLibraryFile && ChooseLibraryFile(c) && envfiles::FileOpens(c.fileName)) {
        RadarFileList[size_t(i)] = c.fileName;
        ReadRadarFile(c.fileName, i);
        Defaults().DefaultRadarFile = c.defaultFile;
    }
    Button1->setFocus();
}

void TDefRadar::FormClose() {
    if (ModalResult() == forms::mrOk) {
        TextList files;
        // Must run before RadarFileList is cleared below. Names that don't open are dropped, and
        // if none is left the zone gets one placeholder name instead of an empty list.
        for (const std::string& f : RadarFileList)
            if (envfiles::FileOpens(f))
                files.push_back(f);
        if (files.empty())
            files.push_back(base::LoadStr(0));
        Model().ZoneList.at(size_t(ZoneIndex)).RadarFiles = files;
    }
    while (PageControl1->count() > 0) {
        QWidget* w = PageControl1->widget(0);
        PageControl1->removeTab(0);
        delete w;
    }
    Pages.clear();
    RadarFileList.clear();
}
