// Every form of the program, opened in English and in Swedish on a small
// project: no label, button, check box, radio button, group title, column
// header or tree entry narrower than its text, and no control over another.
// The suite runs once at the screen's own scale and once more at twice it
// (QT_SCALE_FACTOR=2, see CMakeLists.txt).
#include "analysis/run/SystemAnalysis.h"
#include "cable/DefTra.h"
#include "cable/editor/Forms.h"
#include "canvas/Canvas.h"
#include "circuit/editor/Forms.h"
#include "dialogs/Forms.h"
#include "platform/forms/Kit.h"
#include "results/forms/Forms.h"
#include "shell/StartUp.h"
#include "solver/shell/Forms.h"
#include "tests/shell/ShellFixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTreeView>
#include <algorithm>
#include <set>

namespace {

std::string Name(const QWidget& w) {
    const QString name = w.objectName().isEmpty() ? w.metaObject()->className() : w.objectName();
    return name.toStdString();
}

// A control that shows one text and has nothing inside it to check.
bool Leaf(const QWidget& w) {
    return qobject_cast<const QAbstractButton*>(&w) || qobject_cast<const QLabel*>(&w) ||
           qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QComboBox*>(&w) ||
           qobject_cast<const QAbstractSpinBox*>(&w) ||
           qobject_cast<const QAbstractScrollArea*>(&w);
}

class FitCheck {
public:
    explicit FitCheck(QWidget& form) : form_(form) {}

    std::vector<std::string> Faults() {
        Visit(form_);
        return faults_;
    }

private:
    void Fault(const QWidget& w, const std::string& what) {
        faults_.push_back(Name(w) + ": " + what);
    }
    bool Shown(const QWidget& w) const { return &w == &form_ || w.isVisibleTo(&form_); }

    void CheckText(const QWidget& w) {
        const QSize size = w.size();
        if (const auto* label = qobject_cast<const QLabel*>(&w)) {
            if (label->text().isEmpty())
                return;
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(&w)) {
            if (button->text().isEmpty())
                return;
        } else if (const auto* group = qobject_cast<const QGroupBox*>(&w)) {
            if (size.width() < group->minimumSizeHint().width())
                Fault(w, "group title cut");
            return;
        } else {
            return;
        }
        // A text that wraps needs its height at its width; one that does not, its width.
        if (w.hasHeightForWidth()) {
            if (size.height() < w.heightForWidth(size.width()))
                Fault(w, "wrapped text cut at the bottom");
            return;
        }
        const QSize hint = w.sizeHint();
        if (size.width() < hint.width())
            Fault(w, "width " + std::to_string(size.width()) + " below its text's " +
                         std::to_string(hint.width()));
        if (size.height() < w.minimumSizeHint().height())
            Fault(w, "height below its text's");
    }

    void CheckHeader(const QHeaderView& header) {
        if (!Shown(header) || header.orientation() != Qt::Horizontal)
            return;
        const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
        for (int i = 0; i < header.count(); ++i) {
            if (header.isSectionHidden(i))
                continue;
            const QString text = header.model()->headerData(i, Qt::Horizontal).toString();
            const int need = header.fontMetrics().horizontalAdvance(text) + 2 * margin;
            if (!text.isEmpty() && header.sectionSize(i) < need)
                Fault(header, "column header \"" + text.toStdString() + "\" cut");
        }
    }

    // A tree without a header shows its entries whole or lets them scroll;
    // it never cuts them with "...".
    void CheckTree(const QTreeView& tree) {
        if (tree.isHeaderHidden() && tree.textElideMode() != Qt::ElideNone &&
            tree.header()->sectionResizeMode(0) != QHeaderView::ResizeToContents)
            Fault(tree, "entries can be cut");
    }

    void CheckOverlap(const QWidget& parent) {
        std::vector<const QWidget*> shown;
        for (const QObject* o : parent.children())
            if (const auto* w = qobject_cast<const QWidget*>(o);
                w && !w->isWindow() && Shown(*w) && !qobject_cast<const QHeaderView*>(w))
                shown.push_back(w);
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                if (shown[i]->geometry().intersects(shown[j]->geometry()))
                    Fault(*shown[i], "over " + Name(*shown[j]));
    }

    void Visit(QWidget& w) {
        CheckText(w);
        if (const auto* tree = qobject_cast<const QTreeView*>(&w))
            CheckTree(*tree);
        if (const auto* view = qobject_cast<const QAbstractItemView*>(&w))
            for (const auto* header : view->findChildren<QHeaderView*>())
                CheckHeader(*header);
        if (Leaf(w) || qobject_cast<QAbstractScrollArea*>(&w))
            return;
        CheckOverlap(w);
        for (QObject* o : w.children())
            if (auto* child = qobject_cast<QWidget*>(o);
                child && !child->isWindow() && Shown(*child))
                Visit(*child);
    }

    QWidget& form_;
    std::vector<std::string> faults_;
};

class FormsFit : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        AddShellForms();
        AddDialogForms();
        AddCanvasForms();
        AddComputationForms();
        ListShellForms();
        ListDialogForms();
        ListCanvasForms();
        ListComputationForms();
        ListPlotForms();
        ListCableForms();
        ListCableEditorForms();
        ListSolverShellForms();
        ListCircuitEditorForms();
        MakeWithProject();
        FirstActivationPending = false; // showing the window must not start a project
        form->resize(1280, 1000);
        // A zone with what every editor edits, its port with a long name.
        Project& p = form->Model;
        p.ZoneList.push_back(zon(p, 1, 100, 600, 800, 600, 0));
        p.ZoneList[0].ChildZones = {1};
        zon& z = p.ZoneList[1];
        z.Name = "Z1";
        fenhet f(p, 0, 200, 100, 700, 100, 1);
        f.Name = "U0";
        f.ParentZone = 1;
        f.Ports.resize(1);
        f.Ports[0].Name = "Port to the far end of the long cable harness";
        z.FunctionUnits.push_back(f);
        z.Junctions.resize(1);
        z.Junctions[0].Name = "J0";
        z.Ports.resize(1);
        z.Ports[0].Name = "Zone port to the cable duct of the hall";
        z.Ports[0].FilterFile = base::LoadStr(0);
        z.Cables.resize(1);
        z.Cables[0].Name = "C0";
        z.Cables[0].WireCount = 3;
        // From the unit's port to the junction.
        z.Cables[0].Owner1 = 0, z.Cables[0].Port1 = 1;
        z.Cables[0].AtJunction2 = z.Cables[0].OnZone2 = true, z.Cables[0].Junction2 = 0;
        z.Cables[0].CouplingUnits.resize(1);
        z.Cables[0].CouplingUnits[0].Name = "Excitation 1";
    }
    void TearDown() override {
        base::SwedishUI = false;
        AttachCanvas = nullptr;
        AttachComputation = nullptr;
        ShellTest::TearDown();
    }
};

TEST_F(FormsFit, EveryFormOfTheStartUpTableIsListed) {
    std::set<std::string> listed;
    for (const forms::ListedForm& f : forms::ListedForms())
        listed.insert(f.Name);
    for (const StartUpForm& f : StartUpForms())
        EXPECT_TRUE(listed.count(f.Name)) << f.Name << " is missing from the form list";
}

TEST_F(FormsFit, TextsFitAndControlsDoNotOverlap) {
    const double ratio = qApp->devicePixelRatio();
    for (const bool swedish : {false, true}) {
        base::SwedishUI = swedish;
        form->SwedishUI = swedish;
        for (const forms::ListedForm& listed : forms::ListedForms()) {
            QWidget* w = listed.Open();
            ASSERT_NE(w, nullptr) << listed.Name << " did not open";
            w->show();
            QApplication::processEvents();
            // For a look by eye: YRLA_FORM_SHOTS names a folder for a picture of each form.
            if (const QString shots = qEnvironmentVariable("YRLA_FORM_SHOTS"); !shots.isEmpty())
                w->grab().save(shots + "/" + QString::fromStdString(listed.Name) +
                               (swedish ? "-sv" : "-en") + ".png");
            for (const std::string& fault : FitCheck(*w).Faults())
                ADD_FAILURE() << listed.Name << (swedish ? " (Swedish" : " (English")
                              << ", pixel ratio " << ratio << "): " << fault;
            w->hide();
            if (w != form.get())
                delete w;
        }
    }
}

} // namespace
