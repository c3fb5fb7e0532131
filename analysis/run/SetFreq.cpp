#include "analysis/run/SetFreq.h"

#include "analysis/forms/DialogButtons.h"
#include "common/NumEdit.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Dialogs.h"
#include "platform/system/WorkingFolders.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString Str(int n) {
    return QString::fromStdString(base::LoadStr(n));
}

constexpr int kBandRows = 50;

// A table cell as a plain number; "," is taken as the decimal mark too.
std::optional<double> CellNumber(const QTableWidgetItem* cell) {
    if (!cell)
        return std::nullopt;
    std::string t = cell->text().trimmed().toStdString();
    std::replace(t.begin(), t.end(), ',', '.');
    return base::ParseDouble(t);
}

QString G(double v) {
    return QString::fromStdString(base::FormatG(v, 6));
}

} // namespace

TSetFreq::TSetFreq(QWidget* parent) : TOKRightDlg(parent) {
    setObjectName("SetFreq");
    const auto tr = analysis::UiText;
    SetCaption(tr("Definiera beräkningsfrekvenser", "Define frequencies for computation"));
    SetHelpContext(10);
    OKBtn->setText("OK");
    CancelBtn->setText(tr("Avbryt", "Cancel"));
    Bevel1->hide();

    Label6 = analysis::Named<QLabel>(this, "Label6",
                                     tr("Skriv in frekvenser i Hz", "Enter frequencies in Hz"));
    Label6->setGeometry(8, 4, 320, 20);
    RadioGroup1 = new QGroupBox(tr("Typ", "Type"), this);
    RadioGroup1->setObjectName("RadioGroup1");
    RadioGroup1->setGeometry(8, 26, 320, 96);
    auto* radios = new QVBoxLayout(RadioGroup1);
    linsweep =
        analysis::Named<QRadioButton>(RadioGroup1, "linsweep", tr("Linjärt svep", "Linear swep"));
    logsweep = analysis::Named<QRadioButton>(RadioGroup1, "logsweep",
                                             tr("Logaritmiskt svep", "Logarithmic swep"));
    listsweep =
        analysis::Named<QRadioButton>(RadioGroup1, "listsweep", tr("Från lista", "From list"));
    auto* group = new QButtonGroup(this);
    for (QRadioButton* r : {linsweep, logsweep, listsweep}) {
        group->addButton(r);
        radios->addWidget(r);
    }
    logsweep->setChecked(true);

    GroupBox1 = new QGroupBox(tr("Logaritmiskt svep", "Logarithmic swep"), this);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setGeometry(8, 128, 320, 110);
    const auto field = [this](const char* name, const char* text, int y) {
        auto* e = new TNumEdit(GroupBox1);
        e->setObjectName(name);
        e->SetText(text);
        e->setGeometry(90, y, 120, 24);
        return e;
    };
    startf = field("startf", "1e6", 20);
    stopf = field("stopf", "1e9", 48);
    antalf = field("antalf", "100", 76);
    antalf->SetFormatEngineering(false);
    const auto label = [this](const char* name, const QString& text, int x, int y) {
        auto* l = analysis::Named<QLabel>(GroupBox1, name, text);
        l->setGeometry(x, y, 76, 24);
        return l;
    };
    Label1 = label("Label1", tr("Start:", "Start:"), 10, 20);
    Label2 = label("Label2", tr("Stopp:", "Stop:"), 10, 48);
    Label3 = label("Label3", tr("Antal:", "No. freq.:"), 10, 76);
    Label4 = label("Label4", "Hz", 216, 20);
    Label5 = label("Label5", "Hz", 216, 48);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setGeometry(8, 128, 320, 110);
    Button1 = analysis::NamedButton(this, "Button1", tr("Radera lista", "Delete list"));
    Button2 = analysis::NamedButton(this, "Button2", tr("Läs från fil", "Read file"));
    Button3 = analysis::NamedButton(this, "Button3", tr("Spara i fil", "Save in file"));
    for (int k = 0; QPushButton * b : {Button1, Button2, Button3})
        b->setGeometry(8 + 108 * k++, 244, 100, 25);

    StringGrid1 = new QTableWidget(kBandRows + 1, 4, this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setDefaultSectionSize(99);
    StringGrid1->setGeometry(8, 8, 420, 262);
    HelpBtn = analysis::NamedButton(this, "HelpBtn", tr("&Hjälp", "&Help"));
    Bandbredd = analysis::NamedButton(this, "Bandbredd", tr("Bandbredd", "Bandwidth"));
    RaderaTabell = analysis::NamedButton(this, "RaderaTabell", tr("Radera tabell", "Delete table"));
    // The band table is not offered: its button stays hidden.
    Bandbredd->hide();

    connect(linsweep, &QRadioButton::clicked, this, &TSetFreq::linsweepClick);
    connect(logsweep, &QRadioButton::clicked, this, &TSetFreq::logsweepClick);
    connect(listsweep, &QRadioButton::clicked, this, &TSetFreq::listsweepClick);
    connect(Button1, &QPushButton::clicked, this, &TSetFreq::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TSetFreq::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TSetFreq::Button3Click);
    connect(Bandbredd, &QPushButton::clicked, this, &TSetFreq::BandbreddClick);
    connect(RaderaTabell, &QPushButton::clicked, this, &TSetFreq::RaderaTabellClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TSetFreq::HelpBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &TSetFreq::OKBtnClick);
    SweepFields(true);
    ShowSweepView();
}

void TSetFreq::SweepFields(bool visible) {
    GroupBox1->setVisible(visible);
    for (QWidget* w : std::initializer_list<QWidget*>{Memo1, Button1, Button2, Button3})
        w->setVisible(!visible);
}

void TSetFreq::linsweepClick() {
    SweepFields(true);
    GroupBox1->setTitle(Str(299));
}

void TSetFreq::logsweepClick() {
    SweepFields(true);
    GroupBox1->setTitle(Str(323));
}

void TSetFreq::listsweepClick() {
    SweepFields(false);
}

void TSetFreq::ShowSweepView() {
    StringGrid1->hide();
    RaderaTabell->hide();
    Bandbredd->setText(Str(444));
    for (QWidget* w : std::initializer_list<QWidget*>{RadioGroup1, Label6})
        w->show();
    SweepFields(!listsweep->isChecked());
    setFixedSize(425, 280);
    for (int k = 0; QPushButton * b : {OKBtn, CancelBtn, HelpBtn, Bandbredd, RaderaTabell})
        b->setGeometry(337, 8 + 30 * k++, 80, 25);
}

void TSetFreq::ShowTableView() {
    for (QWidget* w : std::initializer_list<QWidget*>{RadioGroup1, Label6, GroupBox1, Memo1,
                                                      Button1, Button2, Button3})
        w->hide();
    StringGrid1->show();
    RaderaTabell->show();
    Bandbredd->setText(Str(445));
    setFixedSize(535, 280);
    for (int k = 0; QPushButton * b : {OKBtn, CancelBtn, HelpBtn, Bandbredd, RaderaTabell})
        b->setGeometry(444, 8 + 30 * k++, 80, 25);
}

void TSetFreq::FormShow() {
    ShowSweepView();
    for (int c = 0; c < 4; ++c) {
        auto* heading = new QTableWidgetItem(Str(c == 3 ? 354 : 446 + c));
        heading->setFlags(heading->flags() & ~Qt::ItemIsEditable);
        StringGrid1->setItem(0, c, heading);
    }
    OKBtn->setFocus();
}

void TSetFreq::Button1Click() {
    Memo1->clear();
}

void TSetFreq::Button2Click() {
    const auto tr = analysis::UiText;
    const auto choice = forms::OpenFile(
        {.filter = tr("Textfil (*.txt)|*.txt|Alla filer (*.*)|*.*",
                      "Text file (*.txt)|*.txt|All files (*.*)|*.*"),
         .folder = QString::fromStdString(sys::WorkingFolders::ProgramFolder().string()),
         .defaultExt = "*.txt"});
    if (!choice)
        return;
    std::string text, error;
    if (!base::ReadFile(choice->path().toStdString(), text, error, base::FileKind::Data)) {
        forms::ErrorBox(choice->path() + ": " + QString::fromStdString(error));
        return;
    }
    QStringList lines;
    for (const std::string& l : base::SplitLines(text))
        lines << QString::fromStdString(l);
    Memo1->setPlainText(lines.join('\n'));
}

void TSetFreq::Button3Click() {
    const auto tr = analysis::UiText;
    const auto choice = forms::SaveFile(
        {.filter = tr("Textfil (*.txt)|*.txt", "Text file (*.txt)|*.txt"),
         .folder = QString::fromStdString(sys::WorkingFolders::ProgramFolder().string()),
         .defaultExt = "*.txt"});
    if (!choice)
        return;
    std::string text;
    for (const QString& l : Memo1->toPlainText().split('\n'))
        text += l.toStdString() + "\r\n";
    if (const std::string why = base::WriteFileAtomic(choice->path().toStdString(), text);
        !why.empty())
        forms::ErrorBox(choice->path() + ": " + QString::fromStdString(why));
}

void TSetFreq::BandbreddClick() {
    if (StringGrid1->isVisible())
        ShowSweepView();
    else
        ShowTableView();
    OKBtn->setFocus();
}

void TSetFreq::RaderaTabellClick() {
    for (int r = 1; r <= kBandRows; ++r)
        for (int c = 0; c < 4; ++c)
            delete StringGrid1->takeItem(r, c);
    OKBtn->setFocus();
}

void TSetFreq::HelpBtnClick() {
    ShowDialogHelp();
}

void TSetFreq::Fail(int message, QWidget* focus) {
    forms::ErrorBox(Str(message));
    SetModalResult(forms::mrNone);
    if (focus)
        focus->setFocus();
}

bool TSetFreq::TableText(QString& text) {
    int n = 0;
    while (n < kBandRows && StringGrid1->item(n + 1, 0) &&
           !StringGrid1->item(n + 1, 0)->text().isEmpty())
        ++n;
    struct Band {
        double start, stop, width;
        int count;
    };
    std::vector<Band> bands;
    for (int r = 1; r <= n; ++r) {
        const auto start = CellNumber(StringGrid1->item(r, 0));
        const auto stop = CellNumber(StringGrid1->item(r, 1));
        const auto width = CellNumber(StringGrid1->item(r, 3));
        const QTableWidgetItem* countCell = StringGrid1->item(r, 2);
        const auto count =
            countCell ? base::ParseInt(countCell->text().trimmed().toStdString()) : std::nullopt;
        if (!start || !stop || !width || !count) {
            Fail(201, StringGrid1);
            return false;
        }
        bands.push_back({*start, *stop, *width, *count});
    }
    for (const Band& b : bands) {
        const int message = !(b.start > 0)        ? 207
                            : !(b.stop > b.start) ? 208
                            : b.count < 2         ? 209
                            : !(b.width > 0)      ? 210
                                                  : 0;
        if (message) {
            Fail(message, StringGrid1);
            return false;
        }
    }
    for (size_t i = 0; i + 1 < bands.size(); ++i)
        if (bands[i].start > bands[i + 1].start) {
            Fail(211, StringGrid1);
            return false;
        }
    for (size_t i = 0; i + 1 < bands.size(); ++i)
        if (bands[i + 1].start < bands[i].stop) {
            Fail(212, StringGrid1);
            return false;
        }
    text = "rade\r\n";
    for (const Band& b : bands)
        text += G(b.start) + " " + G(b.stop) + " " + QString::number(b.count) + " 1 " + G(b.width) +
                " " + QString::number(n) + "\r\n";
    return true;
}

bool TSetFreq::SweepText(QString& text) {
    const int count = antalf->GetIntValue();
    if (antalf->ErrorFlag) {
        Fail(199, nullptr);
        return false;
    }
    const double start = startf->GetFloatValue();
    if (startf->ErrorFlag) {
        Fail(200, nullptr);
        return false;
    }
    const double stop = stopf->GetFloatValue();
    if (stopf->ErrorFlag) {
        Fail(200, nullptr);
        return false;
    }
    const int message = count < 1      ? 213
                        : !(start > 0) ? 214
                        : !(stop > 0)  ? 214
                        : start > stop ? 215
                                       : 0;
    if (message) {
        Fail(message, count < 1 ? antalf : !(start > 0) ? startf : stopf);
        return false;
    }
    text = "fsvp\r\n" + G(start) + " " + G(stop) + " " + QString::number(count) +
           (linsweep->isChecked() ? " 1" : " 2") + "\r\n";
    return true;
}

void TSetFreq::OKBtnClick() {
    QString text;
    if (StringGrid1->isVisible()) {
        if (!TableText(text))
            return;
    } else if (listsweep->isChecked()) {
        text = "fpkt\r\n";
        if (!Memo1->toPlainText().isEmpty())
            for (const QString& l : Memo1->toPlainText().split('\n'))
                text += l + "\r\n";
    } else if (!SweepText(text)) {
        return;
    }
    // Without a file name there is nothing to write; a named file that cannot
    // be written keeps the dialog open with the reason.
    if (FrequencyFile.isEmpty())
        return;
    if (const std::string why =
            base::WriteFileAtomic(FrequencyFile.toStdString(), text.toStdString());
        !why.empty()) {
        forms::ErrorBox(FrequencyFile + ": " + QString::fromStdString(why));
        SetModalResult(forms::mrNone);
    }
}
