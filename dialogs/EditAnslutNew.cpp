/*
 * Draws one cable end beside the terminals of a port or junction and passes mouse and button input
 * to a ConnectionEditor, which holds the connection matrix, the topology and the drag state.
 * Prepare creates that editor and must run before the form is shown; FormShow then loads the first
 * cable. A change in the chooser and the OK button both go through StoreAndLoadCable with the
 * cable shown so far. Painting and mouse hits take their coordinates from the same Layout, so what
 * the user sees is what a click meets. Most handlers do nothing while there is no editor.
 */
#include "dialogs/EditAnslutNew.h"

#include "dialogs/CircuitEditing.h"
#include "dialogs/EditorSupport.h"
#include "model/ZonePortEditor.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"
#include "platform/system/DataFiles.h"
#include "shield/ShieldCon.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TEditAnslutNew* EditAnslutNew = nullptr;

using forms::Make;
using forms::Tr;

namespace {

// The paint box: paints and passes the mouse to its form.
class PaintBox : public QWidget {
public:
    explicit PaintBox(TEditAnslutNew& form) : QWidget(&form), form_(form) {
        // With tracking on, moves arrive with no button held, so the rubber line can also follow
        // the pointer between two separate clicks.
        setMouseTracking(true);
        setMinimumSize(420, 320);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Qt does not clear the background of an opaque widget, so PBoxPaint has to fill the whole
        // box before it draws or returns.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        form_.PBoxPaint(painter);
    }
    void mousePressEvent(QMouseEvent* e) override {
        form_.PBoxMouseDown(e->button(), int(e->position().x()), int(e->position().y()));
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        form_.PBoxMouseMove(int(e->position().x()), int(e->position().y()));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        form_.PBoxMouseUp(e->button(), int(e->position().x()), int(e->position().y()));
    }

private:
    TEditAnslutNew& form_;
};

QString Trimmed(int message) {
    return forms::Q(std::string(base::TrimBlanks(base::LoadStr(message))));
}

const QColor kConductorBlue(0, 0, 255);

// The radius of 5 is shared with the callers: lines to a ring end at x - 5 or start at x + 5, so
// they meet its edge and leave the inside open. A new radius must be changed there too.
void Ring(QPainter& p, int x, int y) {
    p.drawEllipse(QPoint(x, y), 5, 5);
}

// A row's or terminal's name: its bottom 2 pixels above the row, its right
// end at `right` (or its left end at `left`).
void NameLeftOf(QPainter& p, int right, int y, const QString& name) {
    const QFontMetrics m = p.fontMetrics();
    // drawText takes the left end of the baseline, so the width comes off first: with right at 195
    // and a name 40 pixels wide, drawing starts at 155. Taking off the descent keeps letters such
    // as g clear of the line.
    p.drawText(right - m.horizontalAdvance(name), y - 2 - m.descent(), name);
}
void NameRightOf(QPainter& p, int left, int y, const QString& name) {
    p.drawText(left, y - 2 - p.fontMetrics().descent(), name);
}

} // namespace

TEditAnslutNew::TEditAnslutNew(QWidget* parent) : Form(parent) {
    setObjectName("EditAnslutNew");
    SetCaption(Tr("Cable connections in port", "Kabelanslutning i port"));
    SetHelpContext(63);
    Label1 = Make<QLabel>(this, "Label1", Tr("Cable", "Kabel"));
    PortLabel = Make<QLabel>(this, "PortLabel", Trimmed(16));
    auto* header = new QHBoxLayout;
    header->addWidget(Label1);
    header->addStretch(1);
    header->addWidget(PortLabel);
    PBox = new PaintBox(*this);
    PBox->setObjectName("PBox");
    NotesMemo = Make<QPlainTextEdit>(this, "NotesMemo");
    NotesMemo->setReadOnly(true);
    // A few lines of notes; the picture keeps the room.
    NotesMemo->setMaximumHeight(6 * NotesMemo->fontMetrics().lineSpacing());
    NotesMemo->hide();
    StatusLine = Make<QLabel>(this, "StatusLine");
    StatusLine->setText(
        Tr("To join: click a conductor, then a terminal, or drag between them.",
           "Anslut: klicka på en ledare och sedan på en plint, eller dra mellan dem."));
    Label2 = Make<QLabel>(this, "Label2", Tr("Select cable:", "Välj kabel:"));
    SelCable = Make<QComboBox>(this, "SelCable");
    SelCable->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* chooser = new QHBoxLayout;
    chooser->addWidget(Label2);
    chooser->addWidget(SelCable);
    chooser->addStretch(1);
    auto* body = new QVBoxLayout;
    body->addLayout(header);
    body->addWidget(forms::Separator(this, "Bevel1"));
    body->addWidget(PBox, 1);
    body->addWidget(NotesMemo);
    body->addLayout(chooser);
    body->addWidget(StatusLine);
    QBoxLayout* column = forms::LayOutBeside(*this, body);
    const forms::DialogButtons b =
        forms::AddDialogButtons(*this, column, forms::OkButton | forms::CancelButton, "OkBtn");
    OkBtn = b.Ok;
    CancelBtn = b.Cancel;
    HlpBtn = forms::AddHelpButton(*this, column, "HlpBtn", OkBtn);
    column->addSpacing(fontMetrics().height());
    Button1 = forms::AddButton(*this, column, "Button1", Tr("Delete con.", "Radera ansl."));
    Button2 = forms::AddButton(*this, column, "Button2", Tr("Connect all", "Anslut alla"));
    EkvBtn = forms::AddButton(*this, column, "EkvBtn", Tr("Show port", "Visa port"));

    // This signal also fires when code changes the index, so Prepare and FormShow block it while
    // they fill or reset the list. Without that, SelCableChange would store and load a cable
    // halfway through the set-up.
    connect(SelCable, &QComboBox::currentIndexChanged, this, &TEditAnslutNew::SelCableChange);
    connect(OkBtn, &QPushButton::clicked, this, &TEditAnslutNew::OkBtnClick);
    connect(Button1, &QPushButton::clicked, this, &TEditAnslutNew::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TEditAnslutNew::Button2Click);
    connect(EkvBtn, &QPushButton::clicked, this, &TEditAnslutNew::EkvBtnClick);
}

TEditAnslutNew::~TEditAnslutNew() = default;

void TEditAnslutNew::Prepare(const CableConnectionRequest& request) {
    // A new editor replaces the former one on each call, so no selection or drag carries over from
    // an earlier request. The request is read back later through editor_->Request().
    editor_ = std::make_unique<ConnectionEditor>(EditedModel(), request);
    {
        // The first item added to an empty combo box becomes current and would otherwise run
        // SelCableChange before the form is shown.
        const QSignalBlocker block(SelCable);
        SelCable->clear();
        for (const std::string& name : request.SelCable)
            SelCable->addItem(forms::Q(name));
    }
    const bool junction = request.JunctionIndex >= 0;
    // Only a function unit's port has a circuit that EkvBtnClick can look up. JunctionIndex -1
    // with UnitIndex 2 shows the button; UnitIndex -1, or a junction, hides it.
    EkvBtn->setVisible(!junction && request.UnitIndex >= 0);
    // A port of a function unit matches neither branch and keeps the labels as they stand. That is
    // why Open puts them back after each run.
    if (junction) {
        PortLabel->setText(Trimmed(18));
        SetCaption(forms::Text(base::LoadStr(44)));
    } else if (request.UnitIndex < 0) {
        PortLabel->setText(request.UseInsideTable ? Tr("Port - Inside", "Port - Insida")
                                                  : Tr("Port - Outside", "Port - Utsida"));
    }
}

int TEditAnslutNew::Open(const CableConnectionRequest& request) {
    Prepare(request);
    const int result = ShowModal();
    EkvBtn->setVisible(true);
    PortLabel->setText(Trimmed(16));
    // Prepare changes the caption only for a junction, so only then is there one to put back.
    if (request.JunctionIndex >= 0)
        SetCaption(forms::Text(base::LoadStr(45)));
    return result;
}

void TEditAnslutNew::EkvBtnClick() {
    if (!editor_ || !circuitediting::EditLines)
        return;
    const CableConnectionRequest& r = editor_->Request();
    const auto& zones = EditedModel().ZoneList;
    // The casts let one comparison cover both ends: an index of -1 becomes the largest size_t
    // value and fails the test just as one past the end does.
    if (size_t(r.PortZone) >= zones.size() ||
        size_t(r.UnitIndex) >= zones[size_t(r.PortZone)].FunctionUnits.size())
        return;
    const auto& ports = zones[size_t(r.PortZone)].FunctionUnits[size_t(r.UnitIndex)].Ports;
    // The circuit is opened with editable false and the returned lines are dropped, so the port in
    // the model stays as it was.
    if (size_t(r.PortIndex) < ports.size())
        circuitediting::EditLines(ports[size_t(r.PortIndex)].Circuit,
                                  Services().LibraryFolders().PathPorts, false,
                                  base::Msg(580) + ports[size_t(r.PortIndex)].Name);
}

void TEditAnslutNew::FormShow() {
    circuitediting::ShowAvailable(EkvBtn, bool(circuitediting::EditLines));
    ShowFilterNotes();
    if (!editor_)
        return;
    // The form may be shown again with the same editor, so what the last show left is reset first:
    // no current cable and no drag under way.
    editor_->CurrentCable = -1;
    editor_->EndDrag();
    {
        // The index may already be 0, and then Qt sends no signal. The load is therefore made
        // explicitly below, and the signal is blocked so that it cannot happen twice.
        const QSignalBlocker block(SelCable);
        SelCable->setCurrentIndex(0);
    }
    editor_->Selected = 0;
    // -1 goes where later calls pass CurrentCable, since no cable has been on screen yet in this
    // show.
    editor_->StoreAndLoadCable(-1);
    PBox->update();
    OkBtn->setFocus();
}

void TEditAnslutNew::FormHide() {
    NotesMemo->clear();
    NotesMemo->hide();
}

void TEditAnslutNew::ShowFilterNotes() {
    // Only a zone port's measured filter has notes to show.
    NotesMemo->clear();
    // Hidden before the test, so a request without a measured filter does not keep the notes of
    // the one before.
    NotesMemo->hide();
    if (!editor_ || !IsMeasuredFilterFile(editor_->Request().FilterFile))
        return;
    for (const std::string& line : ReadFilterNotes(editor_->Request().FilterFile))
        NotesMemo->appendPlainText(forms::Q(line));
    // Appending can leave the view at the last line; moving the cursor brings the first one back
    // into sight.
    NotesMemo->moveCursor(QTextCursor::Start);
    NotesMemo->show();
}

void TEditAnslutNew::SelCableChange() {
    if (!editor_)
        return;
    // A drag started on the old cable's conductors means nothing for the new one, so it ends
    // first. Selected then names the new cable while CurrentCable still names the old one, and the
    // call needs both. Going from entry 0 to entry 2, Selected is 2 while the cable left behind is
    // the one passed.
    editor_->EndDrag();
    editor_->Selected = SelCable->currentIndex();
    editor_->StoreAndLoadCable(editor_->CurrentCable);
    PBox->update();
}

// Cables left through the chooser have already gone through this call, so only the one still on
// screen remains.
void TEditAnslutNew::OkBtnClick() {
    if (editor_)
        editor_->StoreAndLoadCable(editor_->CurrentCable);
}

void TEditAnslutNew::Button1Click() {
    if (editor_ && forms::AskYesNo(forms::Text(base::Msg(613)), forms::Text(base::Msg(4)))) {
        editor_->DeleteConnections();
        PBox->update();
    }
    // The focus goes back to OK whatever the answer, so the keyboard does not stay on the delete
    // button.
    OkBtn->setFocus();
}

void TEditAnslutNew::Button2Click() {
    const bool yes =
        editor_ && forms::AskYesNo(forms::Text(base::Msg(614)), forms::Text(base::Msg(4)));
    OkBtn->setFocus();
    if (yes) {
        editor_->ConnectAll();
        PBox->update();
    }
}

// Worked out anew from the paint box's present size on each call, so nothing has to be updated
// when the form is resized. Without an editor the result is a default layout.
ConnectionLayout TEditAnslutNew::Layout() const {
    return editor_ ? editor_->Layout(PBox->width(), PBox->height()) : ConnectionLayout{};
}

void TEditAnslutNew::PBoxMouseDown(Qt::MouseButton button, int x, int y) {
    if (!editor_)
        return;
    // Filled in by MouseDown and read only when the answer is EditShield.
    int shield = -1;
    switch (editor_->MouseDown(button == Qt::RightButton, x, y, Layout(), shield)) {
    case ConnectionEditor::Press::Nothing:
        return;
    case ConnectionEditor::Press::Repaint:
        PBox->update();
        return;
    case ConnectionEditor::Press::EditShield:
        EditShieldConnection(shield);
        return;
    }
}

void TEditAnslutNew::EditShieldConnection(int conductor) {
    if (!ShieldCon)
        return;
    // The order is resistance, inductance, capacitance, both here and in the SetShieldValues call
    // below; the two must change together. The dialog's fields are loaded on each call, so values
    // left from another shield never show. After Cancel nothing is written back. No repaint
    // follows, because the picture draws the box without its numbers.
    const std::array<double, 3> v = editor_->ShieldValues(conductor);
    ShieldCon->Resistance = v[0];
    ShieldCon->Inductance = v[1];
    ShieldCon->Capacitance = v[2];
    if (ShieldCon->ShowModal() == forms::mrOk)
        editor_->SetShieldValues(
            conductor, {ShieldCon->Resistance, ShieldCon->Inductance, ShieldCon->Capacitance});
}

void TEditAnslutNew::PBoxMouseMove(int x, int y) {
    if (editor_ && editor_->MouseMove(x, y))
        PBox->update();
}

void TEditAnslutNew::PBoxMouseUp(Qt::MouseButton button, int x, int y) {
    // The layout is passed on release so that the end point can be matched to the picture; a plain
    // move needs only the coordinates.
    if (button == Qt::LeftButton && editor_ && editor_->MouseUp(x, y, Layout()))
        PBox->update();
}

void TEditAnslutNew::PBoxPaint(QPainter& painter) {
    painter.fillRect(PBox->rect(), PBox->palette().color(QPalette::Window));
    painter.setRenderHint(QPainter::Antialiasing);
    // DrawCable and DrawConnections dereference the editor's Topology, so they are reached only
    // past this test. Otherwise a message fills the box.
    if (!editor_ || !editor_->CanShow()) {
        painter.setPen(Qt::black);
        painter.drawText(PBox->rect(), Qt::AlignCenter, forms::Q(base::LoadStr(187)));
        return;
    }
    const ConnectionLayout l = Layout();
    DrawCable(painter, l);
    DrawTerminals(painter, l);
    DrawConnections(painter, l);
    const ConnectionEditor::DragState& d = editor_->Drag;
    if (d.Active) {
        // The rubber line, drawn anew on each move.
        painter.setPen(QPen(Qt::darkGray, 2, Qt::DashLine));
        painter.drawLine(d.StartX, d.StartY, d.EndX, d.EndY);
    }
}

// Shields come first and conductors after them, so conductor lines lie on top of the ellipses.
// Rows and shields are numbered from 1, while the Shields vector counts from 0.
void TEditAnslutNew::DrawCable(QPainter& p, const ConnectionLayout& l) const {
    const cable::CableTopology& t = *editor_->Topology;
    const int x = l.LeftX(), centre = x / 2;
    for (int s = 1; s <= int(t.Shields.size()); ++s) {
        const cable::ShieldRows& shield = t.Shields[size_t(s - 1)];
        // A shield that opens and closes on the same row spans nothing and is left out.
        if (shield.Opening == shield.Closing)
            continue;
        const ShieldShape shape = ShapeOfShield(l, t, s);
        const int top = shape.TopY, bottom = shape.BottomY;
        p.setPen(QPen(Qt::red, 2));
        p.setBrush(Qt::NoBrush);
        // The ellipse is centred halfway between the left edge and the rings: LeftX 200 gives
        // centre 100, and a HalfWidth of 20 makes it reach from 80 to 120.
        p.drawEllipse(QRect(centre - shape.HalfWidth, top, 2 * shape.HalfWidth, bottom - top));
        p.drawLine(shape.LineFromX, top, centre, top);
        // Only the bottom line runs on to a ring, so that is where the shield is joined. The name
        // beside it comes from the opening row.
        Ring(p, x, bottom);
        p.drawLine(shape.LineFromX, bottom, x - 5, bottom);
        p.setPen(QPen(Qt::black, 1));
        NameLeftOf(p, x - 5, bottom, forms::Q(t.Row(shield.Opening).Name));
    }
    for (int r = 1; r <= t.RowCount(); ++r) {
        const cable::TopologyRow& row = t.Row(r);
        if (!row.IsConductor())
            continue;
        const int y = l.RowY(r);
        const bool plain = row.Type == cable::PlainConductor;
        p.setPen(QPen(plain ? kConductorBlue : QColor(Qt::black), 2));
        Ring(p, x, y);
        // A conductor inside a shield starts at the ellipse's centre, others at the left edge.
        // With LeftX 200 these lines run from 100 or from 0 to 195. Plain conductors always start
        // at 0, even on a row inside a shield.
        p.drawLine(!plain && t.InsideShield(r) ? centre : 0, y, x - 5, y);
        p.setPen(QPen(Qt::black, 1));
        NameLeftOf(p, x - 5, y, forms::Q(row.Name));
    }
}

void TEditAnslutNew::DrawTerminals(QPainter& p, const ConnectionLayout& l) const {
    const std::vector<std::string>& names = editor_->Request().TerminalNames;
    const int x = l.RightX();
    for (int t = 1; t <= l.Terminals; ++t) {
        const int y = l.TerminalY(t);
        p.setPen(QPen(Qt::black, 2));
        Ring(p, x, y);
        p.drawLine(x + 5, y, l.Width, y);
        p.setPen(QPen(Qt::black, 1));
        // The name list may be shorter than the terminal count: with two names and three
        // terminals, the third is labelled 3.
        const QString name =
            size_t(t) <= names.size() ? forms::Q(names[size_t(t - 1)]) : QString::number(t);
        NameRightOf(p, x + 5, y, name);
    }
}

void TEditAnslutNew::DrawConnections(QPainter& p, const ConnectionLayout& l) const {
    const cable::CableTopology& t = *editor_->Topology;
    const i2Darray& m = editor_->M;
    p.setPen(QPen(kConductorBlue, 2));
    // The matrix is indexed from 1, with cable rows first and terminals second; each entry other
    // than 0 is one line in the picture.
    for (int i = 1; i <= m.sizeX(); ++i)
        for (int k = 1; k <= m.sizeY(); ++k) {
            if (m(i, k) == 0)
                continue;
            const QPointF from(l.LeftX(), l.RowY(i)), to(l.RightX(), l.TerminalY(k));
            // The row count is tested first, so the topology is not asked about a row it does not
            // have. Such rows, and rows where no shield closes, get a straight line.
            if (i > t.RowCount() || t.ShieldClosedAt(i) == 0) {
                p.drawLine(from, to);
                continue;
            }
            // A shield's line carries the box of its connection values.
            const ShieldBoxCorners b = ShieldBoxOn(from.x(), from.y(), to.x(), to.y());
            // The line is drawn in two parts, up to the box and on from it, so that none of it
            // crosses the inside.
            p.drawLine(from, QPointF(b.FromX, b.FromY));
            QPainterPath box(QPointF(b.FromX, b.FromY));
            box.lineTo(b.X[0], b.Y[0]);
            box.lineTo(b.X[1], b.Y[1]);
            box.lineTo(b.X[2], b.Y[2]);
            box.lineTo(b.X[3], b.Y[3]);
            box.closeSubpath();
            p.drawPath(box);
            p.drawLine(QPointF(b.ToX, b.ToY), to);
        }
}
