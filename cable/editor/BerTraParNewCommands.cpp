// The cross-section editor's Edit and Tools menus: they hand the marked
// conductors to the arrangement commands, show the small dialogs and repaint.
#include "cable/editor/BerTraParNew.h"
#include "cable/editor/SetCentrum.h"
#include "cable/editor/SetRadius.h"
#include "cable/section/Arrange.h"
#include "common/ListFEZonPort.h"
#include "platform/base/Messages.h"
#include "platform/base/Numbers.h"
#include "platform/forms/Kit.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>

using forms::Tr;

namespace {} // namespace

// Gives the Edit and Tools menus their entries and carries them out on the cross-section X.
// Entries that need no question go straight from the menu to a section function, while the others
// ask through a modal dialog first and leave X alone when it is cancelled. The object names given
// to the actions tie the code together: Redigera1Click finds the entries by these names when the
// Edit menu opens and enables them by the state of X. Both menus must exist before the entries are
// built, as they are added through the menu pointers.
void TBerTraParNew::BuildEditMenus() {
    const auto item = [this](QMenu* menu, const char* name, const Tr& text,
                             std::function<void()> run) {
        QAction* a = menu->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, std::move(run));
        return a;
    };
    // A command on the cross-section, then the picture and the counts.
    const auto command = [this](void (*f)(section::CrossSection&)) {
        // The function pointer is captured by value because the outer call has long returned when
        // the entry is chosen. X is reached through the window, so the command works on the
        // drawing as it is at that moment.
        return [this, f] {
            f(X);
            PaintBox1Paint();
            ShowCounts();
        };
    };
    QMenu* e = Redigera1;
    item(e, "Kopiera1", Tr("Copy", "Kopiera"), command(section::Copy));
    item(e, "Klistrain1", Tr("Paste", "Klistra in"), [this] {
        // The switch to the pointer tool has to come before the change to X, so this entry can't
        // use the shared wrapper, which starts with the command.
        SelectTool(Tool::Pointer);
        section::Paste(X);
        PaintBox1Paint();
        ShowCounts();
    });
    item(e, "Markeraalla1", Tr("Select all", "Markera alla"), [this] {
        SelectTool(Tool::Pointer);
        section::SelectAll(X);
        // Panel 2 describes a single conductor, so its text is emptied when everything is marked.
        // Marking adds and removes no conductors, so the counts need no refresh.
        SetPanel(2, "");
        PaintBox1Paint();
    });
    // The caption is a string number, which SelectByKind turns into the title of its pick list.
    const struct {
        const char* name;
        Tr text;
        section::KindCode kind;
        int caption;
    } kinds[] = {
        {"Markeracirkulrledare1", Tr("Select circular conductor...", "Markera cirkulär ledare..."),
         section::kCircular, 858},
        {"Markeraskrm1", Tr("Select shield...", "Markera skärm..."), section::kShield, 859},
        {"Markerahorisontellledare1",
         Tr("Select horizontal conductor...", "Markera horisontell ledare..."),
         section::kHorizontal, 860},
        {"Markeravertikalledare1", Tr("Select vertical conductor...", "Markera vertikal ledare..."),
         section::kVertical, 861},
    };
    // Kind and caption are copied into the lambda. The table is local to this method, so a
    // captured reference to k would dangle by the time the menu is used.
    for (const auto& k : kinds)
        item(e, k.name, k.text,
             [this, kind = k.kind, caption = k.caption] { SelectByKind(kind, caption); });
    e->addSeparator();
    item(e, "moveinfront", Tr("Bring to front", "Flytta längst fram"),
         command(section::BringToFront));
    item(e, "moveback", Tr("Move to back", "Flytta längst bak"), command(section::MoveToBack));
    item(e, "Sttradie1", Tr("Set radius...", "Sätt radie..."), [this] { Sttradie1Click(); });
    item(e, "Sttcentrumfrmarkeradeledare1",
         Tr("Set centre for selected conductors...", "Sätt centrum för markerade ledare..."),
         [this] { Sttcentrumfrmarkeradeledare1Click(); });
    item(e, "Centreraledareinutiskrm1",
         Tr("Centre conductor inside shield", "Centrera ledare inuti skärm"),
         command(section::CentreInsideShield));
    item(e, "Justerahorisontellt1", Tr("Adjust to same y value", "Justera till samma y-värde"),
         command(section::AlignSameY));
    item(e, "Justeravertikalt1", Tr("Adjust to same x value", "Justera till samma x-värde"),
         command(section::AlignSameX));
    item(e, "Frdelavgrtt1", Tr("Distribute horizontally", "Fördela vågrätt"),
         command(section::DistributeHorizontally));
    item(e, "Frdelalodrtt1", Tr("Distribute vertically", "Fördela lodrätt"),
         command(section::DistributeVertically));
    item(e, "Frdelacirkulrt1", Tr("Distribute circularly", "Fördela cirkulärt"),
         command(section::DistributeCircularly));
    e->addSeparator();
    const struct {
        const char* name;
        Tr text;
        section::KindCode kind;
    } deletes[] = {
        {"Tagbortallacirkulraledare1",
         Tr("Delete all circular conductors", "Tag bort alla cirkulära ledare"),
         section::kCircular},
        {"Tagbortallaskrmar1", Tr("Delete all shields", "Tag bort alla skärmar"), section::kShield},
        {"Tagbortallahorisontellaledare1",
         Tr("Delete all horizontal conductors", "Tag bort alla horisontella ledare"),
         section::kHorizontal},
        {"Tagbortallavertikalaledare1",
         Tr("Delete all vertical conductor", "Tag bort alla vertikala ledare"), section::kVertical},
    };
    for (const auto& d : deletes)
        item(e, d.name, d.text, [this, kind = d.kind] {
            section::DeleteAll(X, kind);
            PaintBox1Paint();
            ShowCounts();
        });
    // The entries are enabled just before the menu appears, so no command that changes marks or
    // conductors has to update them itself.
    connect(e, &QMenu::aboutToShow, this, &TBerTraParNew::Redigera1Click);

    // Redigera1Click has no rules for the entries added from here on, so opening the Edit menu
    // does not change whether they are enabled.
    QMenu* t = Verktyg1;
    t->addSeparator();
    item(t, "Slsammanverlappandehorsiontellaledare1",
         Tr("Group overlapping horizontal conductors", "Gruppera överlappande horsiontella ledare"),
         command(section::MergeOverlappingHor));
    item(t, "Slsammanverlappandevertikalaledare1",
         Tr("Group overlapping vertical conductors", "Gruppera överlappande vertikala ledare"),
         command(section::MergeOverlappingVert));
    item(t, "Slsammanmarkeradehorisontellavertikalaledare1",
         Tr("Group selected horizontal/vertical conductors",
            "Gruppera markerade horisontella/vertikala ledare"),
         command(section::GroupMarked));
    item(t, "Slsammankorsandehorisontellaochvertikalaledare1",
         Tr("Group crossing horizontal and vertical conductors",
            "Gruppera korsande horisontella och vertikala ledare"),
         command(section::GroupCrossing));
    item(t, "Brytisrkorsandehorisontellaochvertikalaledare1",
         Tr("Ungroup horizontal and vertical conductors",
            "Dela upp grupperade horisontella och vertikala ledare"),
         command(section::Ungroup));
}

// Works out the state once and applies it by name. The names must match those in BuildEditMenus
// exactly: an entry that isn't found is skipped without a message and keeps its last enabled
// state.
void TBerTraParNew::Redigera1Click() {
    const section::EditMenuState s = section::EnableEditMenu(X);
    // One flag per kind serves two entries. When s.shield is false, for example, both
    // "Markeraskrm1" and "Tagbortallaskrmar1" are disabled.
    const std::pair<const char*, bool> rules[] = {
        {"moveinfront", s.moveinfront},
        {"moveback", s.moveback},
        {"Centreraledareinutiskrm1", s.Centreraledareinutiskrm1},
        {"Justerahorisontellt1", s.Justerahorisontellt1},
        {"Justeravertikalt1", s.Justeravertikalt1},
        {"Sttradie1", s.Sttradie1},
        {"Frdelavgrtt1", s.Frdelavgrtt1},
        {"Frdelalodrtt1", s.Frdelalodrtt1},
        {"Frdelacirkulrt1", s.Frdelacirkulrt1},
        {"Kopiera1", s.Kopiera1},
        {"Sttcentrumfrmarkeradeledare1", s.Sttcentrumfrmarkeradeledare1},
        {"Markeraalla1", s.Markeraalla1},
        {"Klistrain1", s.Klistrain1},
        {"Markeracirkulrledare1", s.circular},
        {"Tagbortallacirkulraledare1", s.circular},
        {"Markeraskrm1", s.shield},
        {"Tagbortallaskrmar1", s.shield},
        {"Markerahorisontellledare1", s.horizontal},
        {"Tagbortallahorisontellaledare1", s.horizontal},
        {"Markeravertikalledare1", s.vertical},
        {"Tagbortallavertikalaledare1", s.vertical},
    };
    for (const auto& [name, on] : rules)
        if (QAction* a = findChild<QAction*>(name))
            a->setEnabled(on);
}

// Marks one conductor of the given kind and shows its data. Cancelling the pick list returns
// before MarkOne, so the marks stay as they were, but the pointer tool has been chosen by then.
void TBerTraParNew::SelectByKind(section::KindCode kind, int caption) {
    SelectTool(Tool::Pointer);
    const std::vector<std::string> names = section::PickNames(X, kind);
    int index = 0;
    // With fewer than two names there is nothing to choose and index stays 0. With three names the
    // list is shown, and picking the second line gives index 1. PickNames and MarkOne must
    // therefore count in the same order.
    if (names.size() >= 2) {
        // The program's shared pick list is preferred, and the editor makes one of its own only
        // when that pointer is null. Either one outlives this call, so the lines of its last use
        // are cleared first.
        TListFEZonPort& pick = ListFEZonPort ? *ListFEZonPort : Made(pick_);
        pick.ListBox1->clear();
        for (const std::string& n : names)
            pick.ListBox1->addItem(forms::Q(n));
        pick.SetCaption(forms::Str(caption));
        if (pick.ShowModal() != forms::mrOk)
            return;
        index = pick.ListBox1->currentRow();
    }
    section::MarkOne(X, kind, index);
    // The last branch has no test of its own: a kind that is not circular, shield or horizontal is
    // looked up as vertical.
    const int single = kind == section::kCircular     ? X.SingleMarkedCirc()
                       : kind == section::kShield     ? X.SingleMarkedShield()
                       : kind == section::kHorizontal ? X.SingleMarkedHor()
                                                      : X.SingleMarkedVert();
    // A negative index means there is no single marked conductor to describe, and the panel then
    // keeps its earlier text.
    if (single >= 0)
        SetPanel(2, section::DataText(X, kind, single));
    PaintBox1Paint();
}

void TBerTraParNew::Sttradie1Click() {
    const section::RadiusRange r = section::MarkedRadiusRange(X);
    TSetRadius& d = Made(setRadius_);
    // The dialog object is kept between uses, so the limits are set again before it is shown;
    // otherwise it would still hold those of the previous selection.
    d.SmallestRadius = r.smallest;
    d.LargestRadius = r.largest;
    if (d.ShowModal() != forms::mrOk)
        return;
    // Reached only after OK. Changing a radius leaves the number of conductors alone, so a repaint
    // is enough.
    section::SetMarkedRadius(X, d.ChosenRadius);
    PaintBox1Paint();
}

void TBerTraParNew::Sttcentrumfrmarkeradeledare1Click() {
    // Without marked conductors there is no centre to compute or show.
    if (X.CountMarked() == 0)
        return;
    const auto [cx, cy] = X.MarkedCentre();
    TSetCentrum& d = Made(setCentrum_);
    d.presxc->setText(forms::Q(base::FormatG(cx, 4)));
    d.presyc->setText(forms::Q(base::FormatG(cy, 4)));
    if (d.ShowModal() != forms::mrOk)
        return;
    // The values passed on are the dialog's offsets, not the centre shown in its fields, which is
    // text formatted with FormatG for reading.
    X.MoveMarked(d.CentreOffsetX, d.CentreOffsetY);
    PaintBox1Paint();
}
