// The transfer-impedance calculator and the shield connection dialog.
#include "common/NumEdit.h"
#include "platform/chart/Chart.h"
#include "results/forms/VisaGraf.h"
#include "tests/shield/ShieldFixture.h"

#include <QRadioButton>

namespace {

using BerKabelTrTest = ShieldTest;
using ShieldConTest = ShieldTest;

// The two kinds of shield are plotted one after the other into one PlotWindow, so the braid's
// curve is series 0 and the tube's is series 1.
TEST_F(BerKabelTrTest, DefaultsPlotTheBraidAndTheTube) {
    Script().ExpectForm<TBerKabelTr>([](TBerKabelTr& d) {
        EXPECT_TRUE(d.RadioButton1->isChecked());
        EXPECT_EQ(d.NumEdit3->text(), "57.6M");
        EXPECT_EQ(d.NumEdit7->text(), "57.6M");
        // With two points the curve holds just the ends of its range, which is why Y(0) is the 100
        // Hz value and Y(1) the 1 GHz one.
        d.NumEdit13->setText("2");
        d.ShowPlotBtnClick();
        ASSERT_TRUE(d.PlotWindow);
        const chart::Series& braid = *d.PlotWindow->Chart1->SeriesAt(0);
        EXPECT_NEAR(braid.Y(0), 0.6860e-3, 0.0001e-3); // 100 Hz
        EXPECT_NEAR(braid.Y(1), 21.29, 0.01);          // 1 GHz
        EXPECT_TRUE(d.PlotWindow->Chart1->LeftAxis().logarithmic);
        d.RadioButton2Click();
        d.ShowPlotBtnClick();
        const chart::Series& tube = *d.PlotWindow->Chart1->SeriesAt(1);
        EXPECT_EQ(tube.title, "Homogeneous shield");
        EXPECT_NEAR(tube.Y(0), 0.61784e-3, 0.00001e-3);
        // The tube's value falls with frequency, while the braid's above rises from 0.686e-3 to
        // 21.29.
        EXPECT_LT(tube.Y(1), tube.Y(0));
        // Closed by hand: the same window, its left axis logarithmic again.
        TVisaGraf* window = d.PlotWindow;
        window->close();
        // Set to linear by hand, so that the check below can only pass if the next plot makes the
        // axis logarithmic itself.
        window->Chart1->LeftAxis().logarithmic = false;
        d.ShowPlotBtnClick();
        EXPECT_EQ(d.PlotWindow, window);
        EXPECT_TRUE(window->Chart1->LeftAxis().logarithmic);
        forms::Click(d, "CloseBtn");
    });
    BerKabelTr->ShowModal();
    // The plot window was in use again when CloseBtn was clicked; ending the dialog must still
    // leave this pointer null.
    EXPECT_FALSE(BerKabelTr->PlotWindow);
}

TEST_F(BerKabelTrTest, ChecksRefuseWithTheirMessageAndFocus) {
    TBerKabelTr& d = *BerKabelTr;
    struct Case {
        bool braid;
        TNumEdit* TBerKabelTr::*field;
        const char* text;
        int message; // 0: accepted
        // Null means the refusal moves no focus, so it must still be on CloseBtn.
        TNumEdit* TBerKabelTr::*focus;
    } const cases[] = {
        {true, &TBerKabelTr::NumEdit9, "0", 243, &TBerKabelTr::NumEdit9},
        {true, &TBerKabelTr::NumEdit9, "100", 243, &TBerKabelTr::NumEdit9},
        {true, &TBerKabelTr::NumEdit9, "99.9", 0, nullptr},
        {true, &TBerKabelTr::NumEdit2, "5m", 242, &TBerKabelTr::NumEdit2},
        {true, &TBerKabelTr::NumEdit4, "0.99", 235, &TBerKabelTr::NumEdit4},
        {true, &TBerKabelTr::NumEdit4, "1", 0, nullptr},
        {true, &TBerKabelTr::NumEdit14, "2.5", 319, nullptr},
        {false, &TBerKabelTr::NumEdit6, "5m", 247, &TBerKabelTr::NumEdit6},
        {false, &TBerKabelTr::NumEdit6, "x", 320, nullptr},
    };
    for (const Case& c : cases) {
        // Puts back accepted values before each case, so that a bad one left by the case before,
        // such as "0" in NumEdit9, can't cause the refusal. The first pair fixes the type of the
        // list.
        for (auto [f, t] : {std::pair{&TBerKabelTr::NumEdit1, "10m"},
                            {&TBerKabelTr::NumEdit2, "1m"},
                            {&TBerKabelTr::NumEdit9, "90"},
                            {&TBerKabelTr::NumEdit4, "1"},
                            {&TBerKabelTr::NumEdit14, "7"},
                            {&TBerKabelTr::NumEdit6, "1m"}})
            (d.*f)->SetText(t);
        // The kind must be chosen before checking: the NumEdit6 cases run with the tube, the
        // others with the braid.
        c.braid ? d.RadioButton1Click() : d.RadioButton2Click();
        (d.*c.field)->setText(c.text);
        // Parks the focus away from the inputs, so that a move to the refused field shows.
        d.CloseBtn->setFocus();
        if (c.message)
            Script().ExpectMessage().WithText(base::LoadStr(c.message));
        EXPECT_EQ(d.CheckInput().has_value(), c.message == 0) << c.text;
        EXPECT_EQ(d.focusWidget(),
                  c.focus ? static_cast<QWidget*>(d.*c.focus) : static_cast<QWidget*>(d.CloseBtn))
            << c.text;
    }
}

TEST_F(ShieldConTest, EachKindGivesItsTriple) {
    struct Case {
        const char* what;
        std::function<void(TShieldCon&)> choose;
        int message; // 0: accepted
        // The triple expected after the dialog closes; a refused case expects the 7s set before it
        // opened.
        double R, L, C;
    } const cases[] = {
        {"ideal", [](TShieldCon& d) { d.idealClick(); }, 0, 0, 0, 0},
        {"pigtail 10 mm",
         [](TShieldCon& d) {
             d.pigtailClick();
             // "10m" is 10 milli, so 0.01 m times 4π·1e-7 H/m gives 1.2566e-8 H.
             d.lengtht->SetText("10m");
         },
         0, 0, 1.2566370614359173e-8, 0},
        {"pigtail 0",
         [](TShieldCon& d) {
             d.pigtailClick();
             // Zero length is accepted and gives the same triple as the ideal connection.
             d.lengtht->SetText("0");
         },
         0, 0, 0, 0},
        {"pigtail -1",
         [](TShieldCon& d) {
             d.pigtailClick();
             d.lengtht->SetText("-1");
         },
         360, 7, 7, 7},
        {"pigtail abc",
         [](TShieldCon& d) {
             d.pigtailClick();
             d.lengtht->setText("abc");
         },
         200, 7, 7, 7},
        {"infinite",
         [](TShieldCon& d) {
             d.impedansClick();
             // An infinite resistance is stored as -1.
             d.Button5Click();
         },
         0, -1, 0, 0},
        {"negative R",
         [](TShieldCon& d) {
             d.impedansClick();
             // A negative resistance isn't refused as a negative L or C is: -5 ends up as -1, the
             // mark for infinite.
             d.r1t->SetText("-5");
         },
         0, -1, 0, 0},
        {"R only",
         [](TShieldCon& d) {
             d.impedansClick();
             d.r1t->SetText("5");
         },
         0, 5, 0, 0},
        {"L negative",
         [](TShieldCon& d) {
             d.impedansClick();
             d.l1t->SetText("-1");
         },
         278, 7, 7, 7},
        {"C negative",
         [](TShieldCon& d) {
             d.impedansClick();
             d.c1t->SetText("-1");
         },
         279, 7, 7, 7},
    };
    for (const Case& c : cases) {
        // No accepted case yields 7, so a 7 left afterwards proves that the dialog wrote nothing.
        ShieldCon->Resistance = ShieldCon->Inductance = ShieldCon->Capacitance = 7;
        Script().ExpectForm<TShieldCon>([&](TShieldCon& d) {
            // Clears what was loaded from the 7s before the case makes its choice, so "R only"
            // ends with L and C at 0.
            d.r1t->SetText("0"), d.l1t->SetText("0"), d.c1t->SetText("0");
            c.choose(d);
            if (c.message) {
                Script().ExpectMessage().WithText(base::LoadStr(c.message));
                forms::Click(d, "OkBtn");
                EXPECT_TRUE(d.isVisible()) << c.what;
                // The refused OK left the dialog open, so Cancel is needed for ShowModal to
                // return.
                forms::Click(d, "CancelBtn");
            } else {
                forms::Click(d, "OkBtn");
            }
        });
        ShieldCon->ShowModal();
        EXPECT_EQ(ShieldCon->Resistance, c.R) << c.what;
        // Compared exactly: computing the pigtail's inductance in another order of multiplication
        // could change the last digit and fail here.
        EXPECT_EQ(ShieldCon->Inductance, c.L) << c.what;
        EXPECT_EQ(ShieldCon->Capacitance, c.C) << c.what;
    }
}

// Three zeros open as ideal and the other two triples as impedance. An inductance alone, as a
// pigtail leaves it, also shows as impedance.
TEST_F(ShieldConTest, ShowsTheStoredConnection) {
    const struct {
        double R, L, C;
        bool impedance;
        const char* rText;
    } cases[] = {{0, 0, 0, false, "0"}, {-1, 0, 0, true, "Infinite"}, {0, 1e-8, 0, true, "0"}};
    for (const auto& c : cases) {
        ShieldCon->Resistance = c.R, ShieldCon->Inductance = c.L, ShieldCon->Capacitance = c.C;
        Script().ExpectForm<TShieldCon>([&](TShieldCon& d) {
            EXPECT_EQ(d.impedans->isChecked(), c.impedance);
            EXPECT_EQ(d.ideal->isChecked(), !c.impedance);
            EXPECT_EQ(d.r1t->text(), c.rText);
            forms::Click(d, "CancelBtn");
        });
        ShieldCon->ShowModal();
        // Cancel must keep the stored number, so -1 stays -1 although the field showed "Infinite".
        EXPECT_EQ(ShieldCon->Resistance, c.R);
    }
}

} // namespace
