/*
 * Shows the generator and port nodes as two columns and lets the mouse edit the connections
 * between them. The box keeps no state of its own: it paints from the owner's table, names and
 * Picker, and sends each press to PBoxMouseDown, where Picker works on the table. Painting and hit
 * testing both use Layout(), so they agree at any window size. The caller sets the counts, names
 * and table before showing the dialog.
 */
#include "analysis/run/AnslTestGen.h"

#include "platform/base/Messages.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

using forms::Tr;

TAnslTestGenBox::TAnslTestGenBox(TAnslTestGen& owner) : QWidget(&owner), owner_(owner) {
    setObjectName("PBox");
    // Without tracking, Qt reports moves only while a button is held, and the dashed line could
    // not follow the pointer between two separate clicks.
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void TAnslTestGenBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const analysis::ConnectionLayout l = owner_.Layout();
    const QFontMetrics m = p.fontMetrics();
    const int w = width();
    // Nodes are numbered from 1 and the names from 0. A node beyond the end of the list gets an
    // empty text: with two names, node 3 asks for index 2 and 2 < 2 fails.
    const auto name = [](const std::vector<std::string>& names, int i) {
        return size_t(i - 1) < names.size() ? QString::fromStdString(names[size_t(i - 1)])
                                            : QString();
    };
    p.setBrush(Qt::white);
    p.setPen(QPen(Qt::black, 2));
    for (int j = 1; j <= l.PortNodes; ++j) {
        const int x = l.PortX(), y = l.PortY(j);
        p.drawEllipse(QPoint(x, y), 5, 5);
        // The lead runs from the right edge to the rim of the circle, whose radius is 5.
        p.drawLine(w, y, x + 5, y);
        p.drawText(x + 5, y - 2 - m.descent(), name(owner_.PortNodeNames, j));
    }
    for (int i = 1; i <= l.GeneratorNodes; ++i) {
        const int x = l.GeneratorX(), y = l.GeneratorY(i);
        p.setPen(QPen(Qt::blue, 2));
        p.drawEllipse(QPoint(x, y), 5, 5);
        p.drawLine(0, y, x - 5, y);
        p.setPen(QPen(Qt::black, 1));
        const QString text = name(owner_.GeneratorNodeNames, i);
        // Moving the text left by its own width makes it end at the circle's rim, whatever its
        // length.
        p.drawText(x - 5 - m.horizontalAdvance(text), y - 2 - m.descent(), text);
    }
    p.setPen(QPen(Qt::blue, 2));
    // Rows are generator nodes and columns are port nodes, both from 1. The loops follow the size
    // of the table, so it has to match the node counts that the layout is built from.
    const i2Darray& t = owner_.ConnectionTable;
    for (int i = 1; i <= t.sizeX(); ++i)
        for (int j = 1; j <= t.sizeY(); ++j)
            if (t(i, j) > 0)
                p.drawLine(l.GeneratorX(), l.GeneratorY(i), l.PortX(), l.PortY(j));
    const analysis::ConnectionPicker& k = owner_.Picker;
    if (k.Dragging) {
        p.setPen(QPen(Qt::gray, 2, Qt::DashLine));
        p.drawLine(k.StartX, k.StartY, k.EndX, k.EndY);
    }
}

void TAnslTestGenBox::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    owner_.PBoxMouseDown(at.x(), at.y(), event->button() == Qt::RightButton);
}

void TAnslTestGenBox::mouseMoveEvent(QMouseEvent* event) {
    analysis::ConnectionPicker& k = owner_.Picker;
    // Moves are reported all the time, so those outside a drag are dropped before they cause a
    // repaint.
    if (!k.Dragging)
        return;
    const QPoint at = event->position().toPoint();
    k.EndX = at.x(), k.EndY = at.y();
    update();
}

TAnslTestGen::TAnslTestGen(QWidget* parent) : Form(parent) {
    setObjectName("AnslTestGen");
    SetCaption(Tr("Connection of test generator", "Anslutning av testgenerator"));
    SetHelpContext(85);
    setMinimumSize(430, 270);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    TestGenLabel = forms::Make<QLabel>(this, "TestGenLabel", Tr("Test generator", "Testgenerator"));
    PortLabel = forms::Make<QLabel>(this, "PortLabel", Tr("Port", "Port"));
    PBox = new TAnslTestGenBox(*this);
    PBox->setMinimumSize(200, 120);
    auto* body = new QVBoxLayout;
    auto* header = new QHBoxLayout;
    header->addWidget(TestGenLabel);
    header->addStretch(1);
    header->addWidget(PortLabel);
    body->addLayout(header);
    body->addWidget(PBox, 1);
    // The returned row takes the buttons: the clear button goes in first at index 0, then the
    // standard ones are added to the same row.
    QBoxLayout* row = forms::LayOutAbove(*this, body);
    DelAnslBtn = forms::Make<QPushButton>(this, "DelAnslBtn", Tr("Clear conn.", "Radera ansl."));
    row->insertWidget(0, DelAnslBtn);
    const forms::DialogButtons b = forms::AddDialogButtons(*this, row, forms::AllButtons, "OkBtn");
    OkBtn = b.Ok, CancelBtn = b.Cancel, HelpBtn = b.Help;
    OkBtn->setDefault(true);
    connect(DelAnslBtn, &QPushButton::clicked, this, &TAnslTestGen::DelAnslBtnClick);
}

analysis::ConnectionLayout TAnslTestGen::Layout() const {
    return {PBox->width(), PBox->height(), GeneratorNodeCount, PortNodeCount};
}

// Picker can change both the table and its own drag state; its result decides whether the picture
// is drawn again.
void TAnslTestGen::PBoxMouseDown(int x, int y, bool rightButton) {
    if (Picker.MouseDown(Layout(), ConnectionTable, x, y, rightButton))
        PBox->update();
}

void TAnslTestGen::DelAnslBtnClick() {
    const bool yes = forms::AskYesNo(base::LoadStr(615), base::LoadStr(4));
    // Done before the answer is looked at, so the focus returns to OK after a No as well.
    OkBtn->setFocus();
    if (!yes)
        return;
    ConnectionTable.zero();
    PBox->update();
}

void TAnslTestGen::FormShow() {
    // The same dialog object is shown many times, and a line left half drawn at the last closing
    // must not continue in this showing.
    Picker.Reset();
    OkBtn->setFocus();
}
