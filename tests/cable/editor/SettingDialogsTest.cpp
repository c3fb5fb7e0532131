// The editor's small dialogs: reference, grid distance, radius, centre, flat
// cable, and the two conductor property dialogs: what OK refuses, in which
// order, and what it hands back.
#include "cable/editor/BerTraParCirkLedEd.h"
#include "cable/editor/BerTraParHorVerEd.h"
#include "cable/editor/BerTraParSetScale.h"
#include "cable/editor/FlatKabel.h"
#include "cable/editor/RefPlane.h"
#include "cable/editor/SetCentrum.h"
#include "cable/editor/SetRadius.h"
#include "common/NumEdit.h"
#include "tests/cable/editor/Refusals.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include <memory>

namespace {

using forms::CurrentScript;

// Tests each dialog alone, without the editor around it. Make builds one and has its controls
// created, so that a test can set fields and public members before the first showing. ShowWith and
// ExpectRefusals then queue a handler, show the dialog modally and let the handler press a button
// to end it. One object serves a whole test, so members set in one showing carry over to the next,
// and the order of the showings matters.
template <class T> std::unique_ptr<T> Make() {
    auto d = std::make_unique<T>();
    d->EnsureCreated();
    return d;
}

// Shows the dialog, runs `act` in it, returns the modal result.
template <class T> int ShowWith(T& d, const std::function<void(T&)>& act) {
    // Must come before ShowModal, which does not return until the dialog is closed; act therefore
    // has to end with a click that closes it.
    CurrentScript().ExpectForm<T>(act);
    return d.ShowModal();
}

TEST(RefPlane, SoilFieldsCheckedOnlyForSoil) {
    auto d = Make<TRefPlane>();
    // A valid set of soil entries from which each case spoils one or two. Checking mark is part of
    // it, since the soil fields count only in that mode.
    const auto soil = [](TRefPlane& f) {
        f.pos->SetText("0");
        f.eps->SetText("10");
        f.my->SetText("1");
        f.sigma->SetText("0.01");
        f.mark->setChecked(true);
    };
    const Refusal<TRefPlane> cases[] = {
        {"height no number", [](TRefPlane& f) { f.pos->setText("a"); }, 200, nullptr},
        // A permeability that is no number comes before any range check.
        {"my no number before eps range",
         [](TRefPlane& f) {
             // The permittivity alone would give message 493. Getting 200 shows that the fields
             // are all converted to numbers before a range is looked at.
             f.eps->SetText("0.5");
             f.my->setText("?");
         },
         200, nullptr},
        {"eps and my below 1: only eps",
         [](TRefPlane& f) {
             // Both values are out of range, yet ExpectRefusals waits for a single message: the
             // permittivity is tested first and ends the check.
             f.eps->SetText("0.5");
             f.my->SetText("0.5");
         },
         493, "eps"},
        {"my below 1", [](TRefPlane& f) { f.my->SetText("0.5"); }, 235, "my"},
        {"sigma 0", [](TRefPlane& f) { f.sigma->SetText("0"); }, 492, "sigma"},
        {"sigma 1e8", [](TRefPlane& f) { f.sigma->SetText("1e8"); }, 497, "sigma"},
    };
    // The conductivity limits are both exclusive: 0 is refused with 492 and 1e8 with 497, while
    // the showing after this one accepts 99999999.
    ExpectRefusals<TRefPlane>(*d, cases, soil, "Button1", "Button2");

    // 99999999 S/m is soil still.
    EXPECT_EQ(ShowWith<TRefPlane>(*d,
                                  [&](TRefPlane& f) {
                                      soil(f);
                                      f.sigma->SetText("99999999");
                                      forms::Click(f, "Button1");
                                  }),
              forms::mrOk);
    // The plane does not look at the soil fields.
    EXPECT_EQ(ShowWith<TRefPlane>(*d,
                                  [&](TRefPlane& f) {
                                      soil(f);
                                      // This text and the 1e9 below would be refused with mark
                                      // checked, so an accepted OK proves that neither is read
                                      // once plan is chosen.
                                      f.eps->setText("junk");
                                      f.sigma->SetText("1e9");
                                      f.plan->setChecked(true);
                                      EXPECT_TRUE(f.GroupBox3->isHidden());
                                      EXPECT_EQ(f.Label1->text().toStdString(), base::LoadStr(490));
                                      forms::Click(f, "Button1");
                                  }),
              forms::mrOk);
    d->mark->setChecked(true);
    // The dialog is closed by now, so isVisible() would be false whichever button is checked.
    // isHidden() reports the group box's own state and still tells the two modes apart.
    EXPECT_FALSE(d->GroupBox3->isHidden());
    EXPECT_EQ(d->Label1->text().toStdString(), base::LoadStr(491));
}

TEST(BerTraParSetScale, RefusesZeroAndReturnsTheDistance) {
    auto d = Make<TBerTraParSetScale>();
    // The distance goes in and comes out through this member: a showing fills the field from it,
    // and an accepted OK writes the field back.
    d->GridSpacing = 2.5;
    const Refusal<TBerTraParSetScale> cases[] = {
        {"no number", [](TBerTraParSetScale& f) { f.Scalet->setText("x"); }, 200, nullptr},
        {"zero", [](TBerTraParSetScale& f) { f.Scalet->SetText("0"); }, 182, "Scalet"},
    };
    // No reset is needed, as each case types its own entry.
    ExpectRefusals<TBerTraParSetScale>(
        *d, cases, [](TBerTraParSetScale&) {}, "OkBtn", "CancelBtn");
    EXPECT_EQ(ShowWith<TBerTraParSetScale>(*d,
                                           [](TBerTraParSetScale& f) {
                                               // The refused showings left "x" and "0" in the field
                                               // and were cancelled. Finding 2.5 again shows that
                                               // the field is refilled on opening and that Cancel
                                               // left the member alone.
                                               EXPECT_EQ(f.Scalet->text(), "2.5");
                                               f.Scalet->SetText("0.25");
                                               forms::Click(f, "OkBtn");
                                           }),
              forms::mrOk);
    EXPECT_DOUBLE_EQ(d->GridSpacing, 0.25);
}

TEST(SetRadius, SmallestWithoutTypingArbitraryKeepsTheText) {
    auto d = Make<TSetRadius>();
    // Both limits are set before the showing; the first two radio buttons offer them, and the
    // third lets the user type a radius.
    d->SmallestRadius = 0.5;
    d->LargestRadius = 4;
    EXPECT_EQ(ShowWith<TSetRadius>(*d,
                                   [](TSetRadius& f) {
                                       // With the smallest radius preselected the field is only a
                                       // display, so OK can be pressed at once and yields 0.5.
                                       EXPECT_FALSE(f.NumEdit1->isEnabled());
                                       forms::Click(f, "Button1");
                                   }),
              forms::mrOk);
    EXPECT_DOUBLE_EQ(d->ChosenRadius, 0.5);
    EXPECT_EQ(ShowWith<TSetRadius>(*d,
                                   [](TSetRadius& f) {
                                       f.RadioButton2->setChecked(true);
                                       EXPECT_EQ(f.NumEdit1->text(), "4");
                                       // Switching to the typed radius enables the field but keeps
                                       // the 4 that the largest radius put there, so OK without
                                       // typing returns 4.
                                       f.RadioButton3->setChecked(true);
                                       EXPECT_TRUE(f.NumEdit1->isEnabled());
                                       EXPECT_EQ(f.NumEdit1->text(), "4"); // kept until edited
                                       forms::Click(f, "Button1");
                                   }),
              forms::mrOk);
    EXPECT_DOUBLE_EQ(d->ChosenRadius, 4);
    // Opened again, it starts from the smallest radius.
    const Refusal<TSetRadius> cases[] = {
        {"typed zero",
         [](TSetRadius& f) {
             // Needed in this case and the next because every showing starts on the smallest
             // radius, where the field is disabled.
             f.RadioButton3->setChecked(true);
             f.NumEdit1->SetText("0");
         },
         480, "NumEdit1"},
        {"typed text",
         [](TSetRadius& f) {
             f.RadioButton3->setChecked(true);
             f.NumEdit1->setText("r");
         },
         200, nullptr},
        {"smallest is zero, field disabled: focus stays",
         [](TSetRadius& f) {
             // Set while the dialog is open, after the field was filled. Going to RadioButton2 and
             // back is what brings the new value in: checking a button that is already checked
             // emits no toggle. The 0 stays in the reused object, so a case added after this one
             // would start from it.
             f.SmallestRadius = 0;
             f.RadioButton2->setChecked(true);
             f.RadioButton1->setChecked(true);
         },
         480, nullptr},
    };
    ExpectRefusals<TSetRadius>(
        *d, cases, [](TSetRadius&) {}, "Button1", "Button2");
}

TEST(SetCentrum, OffsetAgainstThePresentCentreAsShown) {
    auto d = Make<TSetCentrum>();
    // The labels hold the present centre as text, and that text, not a stored number, is what the
    // offsets are measured from.
    d->presxc->setText("1.235");
    d->presyc->setText("-2");
    EXPECT_EQ(ShowWith<TSetCentrum>(*d,
                                    [](TSetCentrum& f) {
                                        EXPECT_EQ(f.xc->text(), "1.235");
                                        f.yc->SetText("3");
                                        forms::Click(f, "OkBtn");
                                    }),
              forms::mrOk);
    // The offset is the entry minus the label: 1.235 − 1.235 = 0 here, and 3 − (−2) = 5 for y.
    EXPECT_DOUBLE_EQ(d->CentreOffsetX, 0); // the shown value typed back: no move
    EXPECT_DOUBLE_EQ(d->CentreOffsetY, 5);
    // A label that is no number: no move, OK still closes.
    d->presxc->setText("xvalue");
    EXPECT_EQ(ShowWith<TSetCentrum>(*d,
                                    [](TSetCentrum& f) {
                                        f.xc->SetText("7");
                                        f.yc->SetText("7");
                                        forms::Click(f, "OkBtn");
                                    }),
              forms::mrOk);
    EXPECT_DOUBLE_EQ(d->CentreOffsetX, 0);
    // The y label still reads −2, so y alone would give 7 − (−2) = 9. One unreadable label cancels
    // the move in both directions.
    EXPECT_DOUBLE_EQ(d->CentreOffsetY, 0);
    const Refusal<TSetCentrum> cases[] = {
        {"y no number", [](TSetCentrum& f) { f.yc->setText("?"); }, 200, nullptr},
    };
    ExpectRefusals<TSetCentrum>(
        *d, cases, [](TSetCentrum&) {}, "OkBtn", "CancelBtn");
}

TEST(FlatKabel, ChecksInOrderAndAcceptsTheStartEntries) {
    auto d = Make<TFlatKabel>();
    // 0.38 + 2·0.25 = 0.88 < 1.27
    EXPECT_EQ(ShowWith<TFlatKabel>(*d, [](TFlatKabel& f) { forms::Click(f, "OkBtn"); }),
              forms::mrOk);
    // The suffixes scale the number: 380m is 0.38, 250m is 0.25 and 100M is 1e8. Each case starts
    // from these entries, so only what it changes can cause the refusal.
    const auto start = [](TFlatKabel& f) {
        f.antled->SetText("5");
        f.diam->SetText("380m");
        f.t->SetText("250m");
        f.eps->SetText("3.5");
        f.cc->SetText("1.27");
        f.sigma->SetText("100M");
        f.my->SetText("1");
    };
    const Refusal<TFlatKabel> cases[] = {
        {"count not integer", [](TFlatKabel& f) { f.antled->setText("2.5"); }, 199, nullptr},
        // Every field is read before any range is checked.
        {"cc no number after a bad count",
         [](TFlatKabel& f) {
             // A count of 1 alone gives 552, as the next case shows; here the unreadable distance
             // wins with 200.
             f.antled->SetText("1");
             f.cc->setText("c");
         },
         200, nullptr},
        {"one wire", [](TFlatKabel& f) { f.antled->SetText("1"); }, 552, "antled"},
        {"diameter 0", [](TFlatKabel& f) { f.diam->SetText("0"); }, 232, "diam"},
        {"sigma 0", [](TFlatKabel& f) { f.sigma->SetText("0"); }, 234, "sigma"},
        {"my below 1", [](TFlatKabel& f) { f.my->SetText("0.99"); }, 235, "my"},
        {"negative insulation", [](TFlatKabel& f) { f.t->SetText("-0.1"); }, 203, "t"},
        {"eps below 1", [](TFlatKabel& f) { f.eps->SetText("0.9"); }, 493, "eps"},
        {"wires touch", [](TFlatKabel& f) { f.cc->SetText("0.88"); }, 553, "cc"},
    };
    // In the last case the distance equals the insulated width, 0.38 + 2·0.25 = 0.88, so wires
    // that just touch are refused as well.
    ExpectRefusals<TFlatKabel>(*d, cases, start, "OkBtn", "CancelBtn");
    // Two bare wires of permittivity and permeability 1, a decimal comma.
    EXPECT_EQ(ShowWith<TFlatKabel>(*d,
                                   [&](TFlatKabel& f) {
                                       start(f);
                                       // These entries sit on the limits: 2 is the smallest count
                                       // that passes, and insulation 0 and permittivity 1 are
                                       // allowed. Without insulation the wires need only 0.38,
                                       // which is less than 0.5.
                                       f.antled->SetText("2");
                                       f.t->SetText("0");
                                       f.eps->SetText("1");
                                       f.cc->setText("0,5");
                                       forms::Click(f, "OkBtn");
                                   }),
              forms::mrOk);
}

TEST(ConductorDialogs, ChecksInOrder) {
    auto c = Make<TBerTraParCirkLedEd>();
    // cirkr and cirkt both take diameters, so this is a conductor of 2 inside insulation that
    // reaches out to 3.
    const auto circle = [](TBerTraParCirkLedEd& f) {
        f.cirkxc->SetText("0");
        f.cirkyc->SetText("5");
        f.cirkr->SetText("2");
        f.cirkt->SetText("3");
        f.cirkeps->SetText("3");
        f.cirkmy->SetText("1");
        f.cirksigma->SetText("1e8");
    };
    // Unlike the dialogs above, this one moves the focus to the field that holds no number, so the
    // cases with message 200 name a field instead of nullptr.
    const Refusal<TBerTraParCirkLedEd> circleCases[] = {
        {"x no number", [](TBerTraParCirkLedEd& f) { f.cirkxc->setText("x"); }, 200, "cirkxc"},
        {"diameter 0", [](TBerTraParCirkLedEd& f) { f.cirkr->SetText("0"); }, 848, "cirkr"},
        {"sigma 0 before my",
         [](TBerTraParCirkLedEd& f) {
             // Both entries are wrong, and message 234 with the focus on cirksigma shows that the
             // conductivity is checked before the permeability.
             f.cirksigma->SetText("0");
             f.cirkmy->SetText("0");
         },
         234, "cirksigma"},
        {"my below 1", [](TBerTraParCirkLedEd& f) { f.cirkmy->SetText("0.5"); }, 235, "cirkmy"},
        {"insulation no number", [](TBerTraParCirkLedEd& f) { f.cirkt->setText("?"); }, 200,
         "cirkt"},
        {"eps below 1", [](TBerTraParCirkLedEd& f) { f.cirkeps->SetText("0.5"); }, 493, "cirkeps"},
    };
    ExpectRefusals<TBerTraParCirkLedEd>(*c, circleCases, circle, "OkBtn", "CancelBtn");
    // An insulation diameter below the conductor's passes the dialog.
    EXPECT_EQ(ShowWith<TBerTraParCirkLedEd>(*c,
                                            [&](TBerTraParCirkLedEd& f) {
                                                circle(f);
                                                // Insulation of 1 around a conductor of 2 is
                                                // impossible as a shape, but OK checks the fields
                                                // one by one and does not compare these two. Code
                                                // that takes the values over cannot rely on cirkt
                                                // being the larger.
                                                f.cirkt->SetText("1");
                                                forms::Click(f, "OkBtn");
                                            }),
              forms::mrOk);

    auto h = Make<TBerTraParHorVerEd>();
    // The starting thickness is already 0, the lowest value accepted; a negative one is refused
    // with 289, whereas the width must be above 0.
    const auto strip = [](TBerTraParHorVerEd& f) {
        f.xc->SetText("0");
        f.yc->SetText("1");
        f.wh->SetText("2");
        f.t->SetText("0");
        f.sigma->SetText("1e8");
        f.my->SetText("1");
    };
    const Refusal<TBerTraParHorVerEd> stripCases[] = {
        {"width 0", [](TBerTraParHorVerEd& f) { f.wh->SetText("0"); }, 517, "wh"},
        {"negative thickness", [](TBerTraParHorVerEd& f) { f.t->SetText("-1"); }, 289, "t"},
        {"sigma 0", [](TBerTraParHorVerEd& f) { f.sigma->SetText("0"); }, 234, "sigma"},
        {"my no number", [](TBerTraParHorVerEd& f) { f.my->setText("m"); }, 200, "my"},
    };
    // As in the circle dialog, the entry that is no number gets the focus itself, here my.
    ExpectRefusals<TBerTraParHorVerEd>(*h, stripCases, strip, "OkBtn", "CancelBtn");
    // Thickness 0 is a thin strip.
    EXPECT_EQ(ShowWith<TBerTraParHorVerEd>(*h,
                                           [&](TBerTraParHorVerEd& f) {
                                               strip(f);
                                               forms::Click(f, "OkBtn");
                                           }),
              forms::mrOk);
}

} // namespace
