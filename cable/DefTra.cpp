/*
 * Edits a cable's matrices in one or two symmetric grids and moves them between the screen and a
 * parameter file. FormShow takes the size from the Size field, empties the grids and loads
 * ParFileName; edits then set Modified, and OK checks the input, settles the file name and writes.
 * The spin box holds the conductor count, Size repeats it as text, and ResizeGrids must follow a
 * change of it before cells are filled, because the filling loops expect an item in each cell.
 * Those loops run with the grid's signals blocked, so they neither mirror cells nor count as
 * edits.
 */
#include "cable/DefTra.h"

#include "common/NumEdit.h"
#include "platform/base/Messages.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/system/WorkingFolders.h"

#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

using forms::Named;
using forms::Tr;

namespace {

constexpr int kHelpContext = 17;
constexpr int kFirstColumnWidth = 25;

using forms::Str;

QString FileFilter() {
    // The dialog saves ".par": show those files too, not only the older ".pul".
    return Tr("Parameter file (*.par;*.pul)|*.par;*.pul", "Parameterfil (*.par;*.pul)|*.par;*.pul");
}

} // namespace

TDefTra::TDefTra(QWidget* parent) : Form(parent) {
    setObjectName("DefTra");
    SetCaption(Tr("Transmission line parameters", "Transmissionsledningsparametrar"));
    SetHelpContext(kHelpContext);
    // A starting value that the opener may replace. WorkingFile and the file dialogs read it at
    // each call, so a later change takes effect at once.
    PathCablePara = sys::WorkingFolders::DataRoot();

    auto* line =
        Named(new QGroupBox(Tr("Transmission line", "Transmissionsledning"), this), "GroupBox1");
    auto* label3 =
        Named(new QLabel(Tr("No. of wires excl. ref:", "Antal trådar exkl. ref:")), "Label3");
    Size = Named(new QLineEdit("1"), "Size");
    Size->setReadOnly(true);
    Size->setMaximumWidth(50);
    // The arrows of the size field.
    UpDown1 = Named(new QSpinBox, "UpDown1");
    // The lower limit of 1 keeps the grids from ever being empty; the upper one is the largest
    // matrix the parameter file code takes.
    UpDown1->setRange(1, cable::kMaxMatrixConductors);
    UpDown1->setValue(1);
    UpDown1->setFixedWidth(20);
    Label1 = Named(new QLabel(Tr("Relative permittivity:", "Relativ permittivitet:")), "Label1");
    eps = Named(new TNumEdit, "eps");
    eps->SetText("2");
    eps->setMaximumWidth(80);
    Label2 = Named(new QLabel(Str(432)), "Label2");
    StringGrid1 = Named(new QTableWidget(1, 1), "StringGrid1");
    StringGrid2 = Named(new QTableWidget(1, 1), "StringGrid2");
    Button1 = Named(new QPushButton(Str(426)), "Button1");
    auto* readFile = Named(new QPushButton(Tr("Read file...", "Läs från fil...")), "ReadFileBtn");
    auto* saveAs = Named(new QPushButton(Tr("Save as...", "Spara som...")), "SaveAsBtn");

    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(label3);
    sizeRow->addWidget(Size);
    sizeRow->addWidget(UpDown1);
    sizeRow->addSpacing(20);
    sizeRow->addWidget(Label1);
    sizeRow->addWidget(eps);
    sizeRow->addStretch();
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(Button1);
    fileRow->addStretch();
    fileRow->addWidget(readFile);
    fileRow->addWidget(saveAs);
    auto* lineLayout = new QVBoxLayout(line);
    lineLayout->addLayout(sizeRow);
    lineLayout->addWidget(Label2);
    lineLayout->addWidget(StringGrid1);
    lineLayout->addWidget(StringGrid2);
    lineLayout->addLayout(fileRow);

    auto* format = Named(new QGroupBox(Tr("Input format", "Inmatningsformat"), this), "GroupBox2");
    RadioButton1 = Named(new QRadioButton(Tr("Only inductance (homogeneous cross section)",
                                             "Enbart induktans (homogent tvärsnitt)")),
                         "RadioButton1");
    RadioButton2 = Named(new QRadioButton(Tr("Only capacitance (homogeneous cross section)",
                                             "Enbart kapacitans (homogent tvärsnitt)")),
                         "RadioButton2");
    RadioButton3 =
        Named(new QRadioButton(Tr("Both inductance and capacitance (general cross section)",
                                  "Både induktans och kapacitans (generellt tvärsnitt)")),
              "RadioButton3");
    RadioButton4 =
        Named(new QRadioButton(Tr("Capacitance for cross section with and without dielectric",
                                  "Kapacitans för tvärsnitt med och utan dielektrikum")),
              "RadioButton4");
    auto* formatLayout = new QVBoxLayout(format);
    for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        formatLayout->addWidget(b);

    auto* left = new QVBoxLayout;
    left->addWidget(line, 1);
    left->addWidget(format);
    QBoxLayout* buttons = forms::LayOutBeside(*this, left);
    // OK closes with OK unless its handler takes the result back.
    const forms::DialogButtons row = forms::AddDialogButtons(*this, buttons);
    buttons->addStretch();
    resize(560, 520);
    // The signals are connected only after the fields have their starting values, so filling them
    // in above does not run the edit handlers.
    connect(row.Ok, &QPushButton::clicked, this, &TDefTra::OKBtnClick);
    connect(saveAs, &QPushButton::clicked, this, &TDefTra::SaveAsBtnClick);
    connect(readFile, &QPushButton::clicked, this, &TDefTra::ReadFileBtnClick);
    connect(Button1, &QPushButton::clicked, this, &TDefTra::Button1Click);
    connect(RadioButton1, &QRadioButton::clicked, this, &TDefTra::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TDefTra::RadioButton2Click);
    connect(RadioButton3, &QRadioButton::clicked, this, &TDefTra::RadioButton3Click);
    connect(RadioButton4, &QRadioButton::clicked, this, &TDefTra::RadioButton4Click);
    connect(UpDown1, &QSpinBox::valueChanged, this, &TDefTra::UpDown1Click);
    connect(Size, &QLineEdit::textChanged, this, &TDefTra::SizeChange);
    connect(eps, &QLineEdit::textChanged, this, &TDefTra::epsChange);
    connect(StringGrid1, &QTableWidget::cellChanged, this, &TDefTra::StringGrid1SetEditText);
    connect(StringGrid2, &QTableWidget::cellChanged, this, &TDefTra::StringGrid2SetEditText);
    // The grids were made as 1 x 1 without items; this gives them their first items and headers.
    ResizeGrids();
}

// Built from PathCablePara at each call. OKBtnClick compares the result with ParFileName as text,
// so a working file spelled in another way counts as an ordinary file.
QString TDefTra::WorkingFile() const {
    return QString::fromStdString((PathCablePara / "~temp.~").string());
}

QTableWidget* TDefTra::Grid(int g) const {
    return g == 1 ? StringGrid1 : StringGrid2;
}

// The radio buttons are the only record of the format. Le is the fallback when none of the other
// three is checked, so the first button needs no test.
cable::MatrixKind TDefTra::Kind() const {
    if (RadioButton2->isChecked())
        return cable::MatrixKind::Ce;
    if (RadioButton3->isChecked())
        return cable::MatrixKind::LC;
    if (RadioButton4->isChecked())
        return cable::MatrixKind::CC;
    return cable::MatrixKind::Le;
}

void TDefTra::FormShow() {
    {
        // The opener may have written the conductor count into Size before showing, so here the
        // text leads and the spin box follows. With signals blocked, UpDown1Click does not run;
        // ResizeGrids is called below in any case, even if the value did not change. Text that is
        // no number gives 0, which the range lifts to 1.
        const QSignalBlocker blockSize(UpDown1);
        UpDown1->setValue(Size->text().toInt());
    }
    ResizeGrids();
    for (QTableWidget* grid : {StringGrid1, StringGrid2}) {
        const QSignalBlocker block(grid);
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                grid->item(r, c)->setText(QString());
    }
    // Gives the form a defined format if the file turns out to be missing or unreadable; a file
    // that can be read chooses its own format afterwards.
    ChooseFormat(cable::MatrixKind::Le);
    Button1->setText(Str(426));
    ReadMatrixFile(ParFileName);
    findChild<QPushButton*>("OKBtn")->setFocus();
    // Choosing a format has set the flag although the user has changed nothing. Without this
    // reset, OK on an untouched form would check and write.
    Modified = false;
}

void TDefTra::ChooseFormat(cable::MatrixKind kind) {
    // The buttons in the order of the kinds.
    QRadioButton* const buttons[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4};
    // Checking a button from code does not emit clicked, so its handler will not run and
    // ShowFormat has to be called here. The index relies on MatrixKind numbering its values from 0
    // in the order Le, Ce, LC, CC.
    buttons[int(kind)]->setChecked(true);
    ShowFormat(kind);
}

void TDefTra::ShowGrid(int g) {
    StringGrid1->setVisible(g == 1);
    StringGrid2->setVisible(g == 2);
}

namespace {

// What each input format shows: the permittivity field, the grid toggle's
// caption (0: no toggle) and the grid title.
struct FormatView {
    cable::MatrixKind kind;
    bool permittivity;
    int toggleCaption;
    int gridTitle;
};

// In a homogeneous cross section the permittivity ties inductance and capacitance together, so Le
// and Ce need one matrix and the eps field. LC and CC give two matrices instead, so they hide eps
// and show the toggle. A new kind needs a row here, or ShowFormat leaves the controls of the
// former kind in place.
constexpr FormatView kFormatViews[] = {
    {cable::MatrixKind::Le, true, 0, 432},
    {cable::MatrixKind::Ce, true, 0, 433},
    {cable::MatrixKind::LC, false, 427, 432},
    {cable::MatrixKind::CC, false, 428, 433},
};

} // namespace

void TDefTra::ShowFormat(cable::MatrixKind kind) {
    for (const FormatView& view : kFormatViews) {
        if (view.kind != kind)
            continue;
        Button1->setVisible(view.toggleCaption != 0);
        if (view.toggleCaption != 0)
            Button1->setText(Str(view.toggleCaption));
        eps->setVisible(view.permittivity);
        Label1->setVisible(view.permittivity);
        Label2->setText(Str(view.gridTitle));
    }
    // Each change of format starts at the first grid, which also keeps the second grid from
    // staying on screen for a kind without a toggle.
    ShowGrid(1);
    // Also set when the format comes from a file, so code that only loads must clear the flag
    // after this call.
    Modified = true;
}

void TDefTra::RadioButton1Click() {
    ShowFormat(cable::MatrixKind::Le);
}

void TDefTra::RadioButton2Click() {
    ShowFormat(cable::MatrixKind::Ce);
}

void TDefTra::RadioButton3Click() {
    ShowFormat(cable::MatrixKind::LC);
}

void TDefTra::RadioButton4Click() {
    ShowFormat(cable::MatrixKind::CC);
}

void TDefTra::Button1Click() {
    // The shown grid is itself the toggle's state. With LC and grid 1 showing, a click shows grid
    // 2 with caption 429 and title 433; the next click brings back grid 1 with 427 and 432, the
    // pair that ShowFormat starts with.
    const bool toSecond = !StringGrid2->isVisible() && StringGrid1->isVisible();
    const cable::MatrixKind kind = Kind();
    ShowGrid(toSecond ? 2 : 1);
    if (kind == cable::MatrixKind::LC) {
        Button1->setText(Str(toSecond ? 429 : 427));
        Label2->setText(Str(toSecond ? 433 : 432));
    } else if (kind == cable::MatrixKind::CC) {
        Button1->setText(Str(toSecond ? 430 : 431));
    }
}

void TDefTra::ResizeGrids() {
    const int n = UpDown1->value();
    for (QTableWidget* grid : {StringGrid1, StringGrid2}) {
        // Setting an item emits cellChanged, which would run MirrorCell and mark the form as
        // modified while the grid is only being built.
        const QSignalBlocker block(grid);
        grid->setRowCount(n);
        grid->setColumnCount(n);
        QStringList numbers;
        for (int i = 1; i <= n; ++i)
            numbers << QString::number(i);
        grid->setHorizontalHeaderLabels(numbers);
        grid->setVerticalHeaderLabels(numbers);
        grid->verticalHeader()->setMinimumWidth(kFirstColumnWidth);
        // Growing a table adds cells without items, and other methods use item(r, c) without a
        // test. Cells that already have an item keep it, so the values typed so far survive: going
        // from 2 to 3 adds items only in the third row and column.
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                if (!grid->item(r, c))
                    grid->setItem(r, c, new QTableWidgetItem);
    }
}

void TDefTra::MirrorCell(QTableWidget* grid, int row, int col) {
    // Setting the mirror cell's text below emits cellChanged again, for the swapped position. The
    // flag stops that second call, which would otherwise copy the text back.
    if (mirroring_)
        return;
    Modified = true;
    if (row == col)
        return;
    mirroring_ = true;
    QTableWidgetItem* mirror = grid->item(col, row);
    if (!mirror) {
        mirror = new QTableWidgetItem;
        grid->setItem(col, row, mirror);
    }
    // Keeps the matrix symmetric: text typed at row 0, column 2 also appears at row 2, column 0. A
    // diagonal cell is its own mirror and has returned above.
    mirror->setText(grid->item(row, col)->text());
    mirroring_ = false;
}

void TDefTra::StringGrid1SetEditText(int row, int col) {
    MirrorCell(StringGrid1, row, col);
}

void TDefTra::StringGrid2SetEditText(int row, int col) {
    MirrorCell(StringGrid2, row, col);
}

void TDefTra::UpDown1Click() {
    // Changing the text runs SizeChange, which marks the form as modified, so the spin box needs
    // no flag handling of its own.
    Size->setText(QString::number(UpDown1->value()));
    ResizeGrids();
}

void TDefTra::SizeChange() {
    Modified = true;
}

void TDefTra::epsChange() {
    Modified = true;
}

void TDefTra::ReadMatrixFile(const QString& name) {
    // A missing file is not an error. The name becomes the working file, so a later OK with edits
    // writes there without asking, and the grids stay as they are.
    if (!QFile::exists(name)) {
        ParFileName = WorkingFile();
        return;
    }
    // Both kinds of failure are handled before a control is touched, so a file that cannot be read
    // leaves the format, size and cells as they were.
    const cable::MatrixParRead read = cable::ReadMatrixPar(name.toStdString());
    if (!read.error.empty()) {
        forms::ErrorBox(read.error);
        return;
    }
    if (read.message != 0) {
        forms::ErrorBox(base::LoadStr(read.message));
        return;
    }
    ChooseFormat(read.kind);
    if (cable::HasPermittivity(read.kind))
        eps->SetText(QString::fromStdString(read.epsText));
    const cable::MatrixGrids values = cable::GridsFromPar(read);
    {
        // The spin box emits only when its value changes. Blocking it and calling UpDown1Click
        // below makes the resize happen exactly once, whether or not the size differs, and before
        // the loops use the cells.
        const QSignalBlocker block(UpDown1);
        UpDown1->setValue(values.size);
    }
    UpDown1Click();
    for (int g : {1, 2}) {
        const QSignalBlocker block(Grid(g));
        for (int r = 0; r < values.size; ++r)
            for (int c = 0; c < values.size; ++c)
                Grid(g)->item(r, c)->setText(QString::fromStdString(values.Cell(g, r, c)));
    }
    // Showing the format set the flag, but the screen now matches the file, so there is nothing to
    // write yet.
    Modified = false;
}

// Copies both grids whatever the format; the callers decide by kind whether the second one counts.
cable::MatrixGrids TDefTra::GridContents() const {
    cable::MatrixGrids grids;
    grids.kind = Kind();
    grids.Resize(UpDown1->value());
    for (int g : {1, 2})
        for (int r = 0; r < grids.size; ++r)
            for (int c = 0; c < grids.size; ++c)
                if (const QTableWidgetItem* item = Grid(g)->item(r, c))
                    grids.Cell(g, r, c) = item->text().toStdString();
    return grids;
}

bool TDefTra::CheckGrid(int g) {
    // The check works on a copy. On failure the grid keeps the user's text and the offending cell
    // is selected; on success the copy, with its corrected signs, is written back to the screen.
    cable::MatrixGrids grids = GridContents();
    const cable::GridCheck check = cable::CheckGrid(grids, g);
    if (check.message != 0) {
        forms::ErrorBox(base::LoadStr(check.message));
        Grid(g)->setCurrentCell(check.row, check.col);
        return false;
    }
    const QSignalBlocker block(Grid(g));
    for (int r = 0; r < grids.size; ++r)
        for (int c = 0; c < grids.size; ++c)
            Grid(g)->item(r, c)->setText(QString::fromStdString(grids.Cell(g, r, c)));
    return true;
}

bool TDefTra::CheckInput() {
    if (!CheckGrid(1))
        return false;
    // The second grid is checked only for kinds that use it, so text left there from another
    // format cannot hold up OK.
    if (cable::HasSecondMatrix(Kind()) && !CheckGrid(2))
        return false;
    if (!cable::HasPermittivity(Kind()))
        return true;
    const double value = eps->GetFloatValue();
    // ErrorFlag is read after GetFloatValue has parsed the text, and it comes first because the
    // value of unreadable text means nothing. A value of 0.5 gives message 493, while 1 and 2 give
    // 0 and pass.
    const int message = eps->ErrorFlag ? 200 : value < 1 ? 493 : 0;
    if (message == 0)
        return true;
    forms::ErrorBox(base::LoadStr(message));
    eps->selectAll();
    eps->setFocus();
    return false;
}

std::string TDefTra::WriteMatrixFile(const QString& name) {
    // Kinds without a permittivity field pass 1.0, so text left in the hidden field has no
    // influence.
    const double permittivity = cable::HasPermittivity(Kind()) ? eps->GetFloatValue() : 1.0;
    const std::optional<cable::MatrixPar> par = cable::ParFromGrids(GridContents(), permittivity);
    if (!par)
        return base::LoadStr(382);
    return cable::WriteMatrixPar(name.toStdString(), *par);
}

bool TDefTra::Save(const QString& name) {
    const std::string error = WriteMatrixFile(name);
    if (error.empty())
        return true;
    forms::ErrorBox(error);
    return false;
}

std::optional<QString> TDefTra::AskSaveName() {
    // The text of message 0 counts as no name here, so the dialog then opens with an empty file
    // name.
    const bool named = ParFileName != Str(0);
    const std::optional<forms::FileChoice> choice = forms::SaveFile({
        .caption = Tr("Save parameter file as...", "Spara parameterfil som..."),
        .filter = FileFilter(),
        .folder = QString::fromStdString(PathCablePara.string()),
        .fileName = named ? ParFileName : QString(),
        .defaultExt = "*.par",
    });
    if (!choice)
        return std::nullopt;
    return choice->path();
}

void TDefTra::OKBtnClick() {
    // Without edits the OK result stands: nothing is checked or written, and the opener gets
    // ParFileName as it is.
    if (!Modified)
        return;
    if (!CheckInput()) {
        // The button has already set the OK result; mrNone takes it back and keeps the dialog open
        // with the input intact. The same holds for a cancelled file dialog and a failed write
        // below.
        SetModalResult(forms::mrNone);
        return;
    }
    // The working file is written without a question. For another file the name is asked again,
    // with the current one proposed, so a plain OK does not silently replace it.
    if (ParFileName != WorkingFile()) {
        const std::optional<QString> name = AskSaveName();
        if (!name) {
            SetModalResult(forms::mrNone);
            return;
        }
        ParFileName = *name;
    }
    if (!Save(ParFileName))
        SetModalResult(forms::mrNone);
}

void TDefTra::SaveAsBtnClick() {
    if (!CheckInput())
        return;
    const std::optional<QString> name = AskSaveName();
    if (!name || !Save(*name))
        return;
    // The dialog now shows that file: an OK without further edits hands it over.
    ParFileName = *name;
    Modified = false;
}

void TDefTra::ReadFileBtnClick() {
    const std::optional<forms::FileChoice> choice = forms::OpenFile({
        .caption = Tr("Open parameter file...", "Öppna parameterfil..."),
        .filter = FileFilter(),
        .folder = QString::fromStdString(PathCablePara.string()),
    });
    if (!choice)
        return;
    // Set before reading, because ReadMatrixFile itself replaces the name with the working file if
    // the chosen one does not exist.
    ParFileName = choice->path();
    ReadMatrixFile(ParFileName);
}
