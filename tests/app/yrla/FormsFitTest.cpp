// Every form of the program, opened in English and in Swedish on a small
// project: no label, button, check box, radio button, group title, column
// header, grid cell or tree entry narrower than its text, no text box whose
// text runs past its right edge, and no control over another. The forms are
// checked as listed and, for some, in the states a user sees: with an
// object's data loaded, the file chooser with a folder listed.
// Every form opens inside the free area of its screen. The suite runs once
// at the screen's own scale, once more at twice it (QT_SCALE_FACTOR=2) and
// once at one and a half times it on a screen of 1024 by 768 pixels, smaller
// than the 3D overview, the wire solver's dialog and others (CMakeLists.txt).
#include "analysis/run/SystemAnalysis.h"
#include "cable/DefTra.h"
#include "cable/ShowCablePar.h"
#include "cable/editor/Forms.h"
#include "canvas/Canvas.h"
#include "circuit/analysis/Forms.h"
#include "circuit/editor/Forms.h"
#include "common/ListFiles.h"
#include "dialogs/EditFE.h"
#include "dialogs/Forms.h"
#include "platform/forms/Kit.h"
#include "results/forms/Forms.h"
#include "shell/StartUp.h"
#include "solver/shell/Forms.h"
#include "tests/app/yrla/EveryForm.h"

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
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTreeView>
#include <algorithm>
#include <set>

#include <QSpinBox>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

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

    // Text that runs past a text box's right edge is cut; so is a cell
    // narrower than its text.
    void CheckScrolledText(const QAbstractScrollArea& area) {
        if (!qobject_cast<const QPlainTextEdit*>(&area) && !qobject_cast<const QTextEdit*>(&area))
            return;
        if (area.horizontalScrollBar()->maximum() > 0)
            Fault(area, "text runs past the right edge");
        // A word broken across two lines to fit the box is cut as well.
        const auto* plain = qobject_cast<const QPlainTextEdit*>(&area);
        if (!plain)
            return;
        for (QTextBlock b = plain->document()->begin(); b.isValid(); b = b.next()) {
            const QTextLayout* layout = b.layout();
            const QString text = b.text();
            for (int i = 1; layout && i < layout->lineCount(); ++i) {
                const int at = layout->lineAt(i).textStart();
                if (at > 0 && at < text.size() && text[at - 1].isLetterOrNumber() &&
                    text[at].isLetterOrNumber())
                    Fault(area, "word broken in \"" + text.toStdString() + "\"");
            }
        }
    }
    void CheckCells(const QAbstractItemView& view) {
        const auto* table = qobject_cast<const QTableView*>(&view);
        if (!table || !view.model())
            return;
        const int margin =
            2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
        const QAbstractItemModel& m = *view.model();
        for (int r = 0; r < std::min(m.rowCount(), 200); ++r)
            for (int c = 0; c < m.columnCount(); ++c) {
                if (table->isColumnHidden(c) || table->isRowHidden(r))
                    continue;
                const QString text = m.index(r, c).data().toString();
                const int need = view.fontMetrics().horizontalAdvance(text) + margin;
                if (!text.isEmpty() && table->columnWidth(c) < need)
                    Fault(view, "cell \"" + text.toStdString() + "\" cut");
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
        if (const auto* view = qobject_cast<const QAbstractItemView*>(&w)) {
            for (const auto* header : view->findChildren<QHeaderView*>())
                CheckHeader(*header);
            CheckCells(*view);
        }
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(&w))
            CheckScrolledText(*area);
        // The controls of a form that scrolls on a small screen are checked as any others.
        if (const auto* scroll = qobject_cast<const QScrollArea*>(&w); scroll && scroll->widget())
            Visit(*scroll->widget());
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

class FormsFit : public EveryForm {};

TEST_F(FormsFit, EveryFormOfTheStartUpTableIsListed) {
    std::set<std::string> listed;
    for (const forms::ListedForm& f : forms::ListedForms())
        listed.insert(f.Name);
    for (const StartUpForm& f : StartUpForms())
        EXPECT_TRUE(listed.count(f.Name)) << f.Name << " is missing from the form list";
}

// Shows a form, checks it (also that it opens inside the screen) and hides it; YRLA_FORM_SHOTS
// names a folder for a picture of each form, for a look by eye.
void CheckShown(const std::string& name, QWidget& w, bool swedish) {
    w.show();
    QApplication::processEvents();
    if (const QString shots = qEnvironmentVariable("YRLA_FORM_SHOTS"); !shots.isEmpty())
        w.grab().save(shots + "/" + QString::fromStdString(name) + (swedish ? "-sv" : "-en") +
                      ".png");
    std::vector<std::string> faults = FitCheck(w).Faults();
    const QRect area = w.screen()->availableGeometry();
    const QRect frame = w.frameGeometry();
    if (!area.contains(frame))
        faults.push_back("at " + std::to_string(frame.x()) + "," + std::to_string(frame.y()) +
                         ", " + std::to_string(frame.width()) + " by " +
                         std::to_string(frame.height()) + ", not inside the screen's " +
                         std::to_string(area.width()) + " by " + std::to_string(area.height()));
    for (const std::string& fault : faults)
        ADD_FAILURE() << name << (swedish ? " (Swedish" : " (English") << ", pixel ratio "
                      << qApp->devicePixelRatio() << "): " << fault;
    w.hide();
}

TEST_F(FormsFit, TextsFitAndControlsDoNotOverlap) {
    for (const bool swedish : {false, true}) {
        base::SwedishUI = swedish;
        form->SwedishUI = swedish;
        for (const forms::ListedForm& listed : forms::ListedForms()) {
            QWidget* w = listed.Open();
            ASSERT_NE(w, nullptr) << listed.Name << " did not open";
            CheckShown(listed.Name, *w, swedish);
            if (w != form.get())
                delete w;
        }
    }
}

// Names as long as users give them, without a blank to break at.
const std::string kLongTitle = "MIL-STD-461G_RE102_fixed_wing_internal_and_helicopters";

TEST_F(FormsFit, TextsFitWithTheirDataLoaded) {
    // A library folder of files whose names and first notes are long.
    const fs::path library = root / "Data library" / "Cable parameters";
    fs::create_directories(library);
    const std::vector<std::string> files = {kLongTitle + ".par", "coax.par",
                                            "Screened_pair_with_drain_wire_and_overall_foil.par"};
    for (const std::string& f : files)
        base::WriteFileAtomic(library / f,
                              "*Measured at the supplier's laboratory, sample " + f +
                                  ", conductor resistance at 20 degrees\n*second note\nLe\n");
    const fs::path requirement = root / (kLongTitle + ".ref");
    base::WriteFileAtomic(requirement, "*requirement\n");
    Project& p = form->Model;
    fenhet& unit = p.ZoneList[1].FunctionUnits[0];
    unit.Emission = {requirement.string(), requirement.string()};
    unit.RadioFile = requirement.string();

    for (const bool swedish : {false, true}) {
        base::SwedishUI = swedish;
        form->SwedishUI = swedish;
        {
            TListFiles chooser;
            chooser.EnsureCreated();
            chooser.Folder = library.string() + "/";
            chooser.Extension = "*.par";
            chooser.FileName = (library / files[0]).string();
            chooser.DefaultFile = (library / files[2]).string();
            CheckShown("TListFiles with a folder listed", chooser, swedish);
        }
        {
            TEditFE editor;
            editor.EnsureCreated();
            editor.ZoneIndex = 1;
            editor.FunitIndex = 0;
            CheckShown("TEditFE with its unit", editor, swedish);
        }
        {
            TShowCablePar window;
            window.EnsureCreated();
            Eigen::MatrixXd c(2, 2), l(2, 2), z(2, 2);
            c << 9.86e-11, -4.1e-11, -4.1e-11, 9.86e-11;
            l << 3.1e-7, 1.3e-7, 1.3e-7, 3.1e-7;
            z << 92.9, 39.0, 39.0, 92.9;
            window.Results = {c, l, z, Eigen::Vector2d(2.1e8, 2.2e8), c, z};
            window.RowNames = {"Screened pair, wire 1", "Screened pair, wire 2"};
            window.nodec->setValue(6);
            window.ShowParameters();
            CheckShown("TShowCablePar with a cable's parameters", window, swedish);
        }
    }
}

} // namespace
