// The differential voltage dialog's lists worked with the mouse: entries
// picked by clicks and dragged, each drop delivered to the target list as
// the window system delivers it (enter, move, drop), carrying the data the
// source list's drag carries.
#include "analysis/forms/DefDiffVolt.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"
#include "tests/analysis/Models.h"
#include "tests/support/MouseInput.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QMimeData>

#include <memory>

namespace analysis::test {
namespace {

using forms::CurrentScript;

QStringList EntriesOf(const QListWidget* l) {
    QStringList out;
    for (int k = 0; k < l->count(); ++k)
        out << l->item(k)->text();
    return out;
}

QStringList SelectedOf(const QListWidget* l) {
    QStringList out;
    for (int k = 0; k < l->count(); ++k)
        if (l->item(k)->isSelected())
            out << l->item(k)->text();
    return out;
}

// Clicks the rows of `list` in turn, the later ones with Ctrl held.
void Pick(QListWidget* list, std::initializer_list<int> rows) {
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    for (int r : rows) {
        const QPoint at = list->visualItemRect(list->item(r)).center();
        testsupport::MouseClick(*list->viewport(), at, Qt::LeftButton, mods);
        mods = Qt::ControlModifier;
    }
}

// Drops `data` on `target` over its row `row` (-1: below its last entry);
// true when the list took the drag as it entered.
bool DropOn(QListWidget* target, int row, const QMimeData& data) {
    QWidget* box = target->viewport();
    const QPoint at = row >= 0 ? target->visualItemRect(target->item(row)).center()
                               : QPoint(5, box->height() - 3);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &enter);
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &move);
    QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &drop);
    return enter.isAccepted();
}

// What a drag out of `source` carries: the data its view hands the drag.
std::unique_ptr<QMimeData> DragData(const QListWidget* source) {
    return std::unique_ptr<QMimeData>(
        source->model()->mimeData(source->selectionModel()->selectedIndexes()));
}

TEST(DefDiffVoltDrop, PairsBuiltByDraggingBecomeTheDifferentialVoltages) {
    Project p;
    zon z = Zone("Z", -1);
    eport zp = Port("ZP");
    zp.FilterFile = "eq.ekv";
    zp.InnerConnections = Table(1, 3, 1);
    z.Ports.push_back(zp);
    p.ZoneList.push_back(z);
    TDefDiffVolt dialog(p);
    dialog.ZoneIndex = 0, dialog.PortIndex = 0;
    CurrentScript().ExpectForm<TDefDiffVolt>([](TDefDiffVolt& f) {
        ASSERT_EQ(EntriesOf(f.AvailList), QStringList({"A1", "A2", "Ref."}));
        const struct {
            const char* what;
            QListWidget* TDefDiffVolt::*from;
            std::initializer_list<int> rows;
            QListWidget* TDefDiffVolt::*to;
            int at;
            QStringList plus, minus, selected; // selected: in the target
        } steps[] = {
            {"two available to the plus side",
             &TDefDiffVolt::AvailList,
             {0, 1},
             &TDefDiffVolt::Sp1List,
             -1,
             {"A1", "A2"},
             {},
             {"A1", "A2"}},
            {"the reference to the minus side",
             &TDefDiffVolt::AvailList,
             {2},
             &TDefDiffVolt::Sp2List,
             -1,
             {"A1", "A2"},
             {"Ref."},
             {"Ref."}},
            {"an entry used twice",
             &TDefDiffVolt::AvailList,
             {0},
             &TDefDiffVolt::Sp2List,
             0,
             {"A1", "A2"},
             {"Ref.", "A1"},
             {"A1"}},
            {"moved down within a list",
             &TDefDiffVolt::Sp1List,
             {0},
             &TDefDiffVolt::Sp1List,
             1,
             {"A2", "A1"},
             {"Ref.", "A1"},
             {"A1"}},
            {"moved between the pair lists",
             &TDefDiffVolt::Sp2List,
             {1},
             &TDefDiffVolt::Sp1List,
             -1,
             {"A2", "A1", "A1"},
             {"Ref."},
             {"A1"}},
            {"moved up within a list",
             &TDefDiffVolt::Sp1List,
             {2},
             &TDefDiffVolt::Sp1List,
             0,
             {"A1", "A2", "A1"},
             {"Ref."},
             {"A1"}},
        };
        for (const auto& s : steps) {
            SCOPED_TRACE(s.what);
            QListWidget* from = f.*s.from;
            QListWidget* to = f.*s.to;
            Pick(from, s.rows);
            ASSERT_EQ(SelectedOf(from).size(), qsizetype(s.rows.size()));
            EXPECT_TRUE(DropOn(to, s.at, *DragData(from)));
            EXPECT_EQ(EntriesOf(f.Sp1List), s.plus);
            EXPECT_EQ(EntriesOf(f.Sp2List), s.minus);
            EXPECT_EQ(EntriesOf(f.AvailList), QStringList({"A1", "A2", "Ref."}));
            EXPECT_EQ(SelectedOf(to).size(), s.selected.size());
            EXPECT_EQ(SelectedOf(to), s.selected);
            for (QListWidget* other : {f.AvailList, f.Sp1List, f.Sp2List})
                if (other != to)
                    EXPECT_TRUE(SelectedOf(other).isEmpty()) << other->objectName().toStdString();
        }

        // A drag from elsewhere (another program's text) is refused and changes nothing.
        QMimeData text;
        text.setText("A1");
        EXPECT_FALSE(DropOn(f.Sp2List, -1, text));
        EXPECT_EQ(EntriesOf(f.Sp2List), QStringList({"Ref."}));
        forms::Click(f, "OkBtn");
    });
    ASSERT_EQ(dialog.ShowModal(), forms::mrOk);
    // One pair: the plus side's surplus rows are ignored.
    ASSERT_EQ(dialog.PlusIndex.size(), 1);
    EXPECT_EQ(dialog.PlusIndex(1), 0);
    EXPECT_EQ(dialog.MinusIndex(1), 2);
    EXPECT_EQ(dialog.VoltageNames, (std::vector<std::string>{"A1 - Ref."}));
}

} // namespace
} // namespace analysis::test
