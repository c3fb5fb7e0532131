// The zone shield dialog: a zone's lines in and out, library files written
// only through the save dialog, reading, checks and the plot.
#include "common/ListFiles.h"
#include "common/NumEdit.h"
#include "dialogs/EditZon.h"
#include "dialogs/SetZonPos.h"
#include "results/forms/VisaGraf.h"
#include "tests/shield/ShieldFixture.h"
#include "tests/support/LastLineCases.h"
#include "tests/support/WindowInput.h"

#include <QApplication>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

using BerSkalTest = ShieldTest;
const std::string kTemplate = "*library template\n1 3.75\n5.76e+07 1\n0.2 0.002\n";

TEST_F(BerSkalTest, ZoneWithoutShieldGetsItsOwnLinesAndTheTemplateStaysUnchanged) {
    WriteFile(Library("default.ska"), kTemplate);
    Zone().RealSizeX = Zone().RealSizeY = Zone().RealSizeZ = 2; // R = 1
    form->ShowSaveChangedObject = false;
    Script().ExpectForm<TBerSkal>([](TBerSkal& d) {
        EXPECT_EQ(d.Edit4->text(), "200m"); // from the template
        d.Edit5->SetText("3m");
        forms::Click(d, "Button1");
    });
    const std::optional<TextList> lines = EditZoneShield(form->Model, 1);
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (TextList{"*library template", "1 1", "5.76e+07 1", "0.2 0.003"}));
    EXPECT_EQ(ReadAll(Library("default.ska")), kTemplate);
}

TEST_F(BerSkalTest, ZoneOkAsksToSaveOnlyRealChanges) {
    Zone().ShieldData = {"*z", "1 3.75", "5.76e+07 1", "0.1 0.004"};
    form->ShowSaveChangedObject = true;
    // Only the size changed: nothing to save, no question.
    Zone().RealSizeX = 20;
    Script().ExpectForm<TBerSkal>([](TBerSkal& d) { forms::Click(d, "Button1"); });
    std::optional<TextList> lines = EditZoneShield(form->Model, 1);
    ASSERT_TRUE(lines);
    EXPECT_EQ((*lines)[1], "1 4.28571"); // 20 × 10 × 5 m
    // A value changed: asked (string 758); Yes runs the save dialog.
    Script().ExpectForm<TBerSkal>([](TBerSkal& d) {
        d.Edit7->SetText("2");
        forms::Click(d, "Button1");
    });
    Script()
        .ExpectMessage()
        .WithText(base::LoadStr(758))
        .WithCaption(base::LoadStr(4))
        .Answer(forms::mrYes);
    Script()
        .ExpectSaveFile()
        .WithFilter("Zone shield (*.ska)|*.ska")
        .Answer(QString::fromStdString(Library("kept.ska")));
    lines = EditZoneShield(form->Model, 1);
    ASSERT_TRUE(lines);
    EXPECT_EQ((*lines)[2], "5.76e+07 2");
    EXPECT_EQ(ReadAll(Library("kept.ska")), "*z\n1 4.28571\n5.76e+07 2\n0.1 0.004\n");
    // The setting off: no question.
    form->ShowSaveChangedObject = false;
    Script().ExpectForm<TBerSkal>([](TBerSkal& d) {
        d.Edit7->SetText("3");
        forms::Click(d, "Button1");
    });
    EXPECT_TRUE(EditZoneShield(form->Model, 1));
    // Cancel gives nothing back.
    Script().ExpectForm<TBerSkal>([](TBerSkal& d) { forms::Click(d, "Button5"); });
    EXPECT_FALSE(EditZoneShield(form->Model, 1));
}

// "Change size" opens the zone's position dialog; the new size shows in the
// dimensions and goes into the radius. Cancel of the shield dialog gives the
// zone its old size back.
TEST_F(BerSkalTest, ChangeSizeSizesTheZoneThroughItsPositionDialog) {
    Zone().ShieldData = {"*z", "1 3.75", "5.76e+07 1", "0.1 0.004"};
    zon& owner = form->Model.ZoneList[0];
    owner.RealSizeX = owner.RealSizeY = owner.RealSizeZ = 100; // room to grow in
    owner.OriginX = owner.OriginY = owner.OriginZ = -50;
    Zone().OriginX = -5, Zone().OriginY = -5, Zone().OriginZ = -2.5;
    Zone().OffsetX = Zone().OffsetY = Zone().OffsetZ = 0; // in the owner's middle
    Zone().PositionLocked = true;
    form->ShowSaveChangedObject = false;
    auto resize = [this](TBerSkal& d) {
        EXPECT_TRUE(d.changesize->isEnabled());
        Script().ExpectForm<TSetZonPos>([](TSetZonPos& p) {
            EXPECT_EQ(p.widtht->text(), "10");
            p.widtht->setText("20");
            forms::Click(p, "Button1");
        });
        forms::Click(d, "changesize");
        EXPECT_EQ(d.length->text(), "20");
    };
    Script().ExpectForm<TBerSkal>([&](TBerSkal& d) {
        resize(d);
        forms::Click(d, "Button1");
    });
    std::optional<TextList> lines = EditZoneShield(form->Model, 1);
    ASSERT_TRUE(lines);
    EXPECT_EQ((*lines)[1], "1 4.28571"); // 20 × 10 × 5 m
    EXPECT_EQ(Zone().RealSizeX, 20);

    Zone().RealSizeX = 10;
    Script().ExpectForm<TBerSkal>([&](TBerSkal& d) {
        resize(d);
        forms::Click(d, "Button5");
    });
    EXPECT_FALSE(EditZoneShield(form->Model, 1));
    EXPECT_EQ(Zone().RealSizeX, 10);
}

TEST_F(BerSkalTest, ReadingALibraryFileKeepsTheZonesRadius) {
    WriteFile(Library("lib.ska"), "2 3.75\n1.03e+07 1000\n0.002 0\n");
    Zone().RealSizeX = Zone().RealSizeY = Zone().RealSizeZ = 2;
    form->ShowSaveChangedObject = false;
    Script().ExpectForm<TBerSkal>([&](TBerSkal& d) {
        Script().ExpectForm<TListFiles>([&](TListFiles& l) {
            l.FileName = Library("lib.ska");
            l.SetModalResult(forms::mrOk);
        });
        d.Button6Click();
        EXPECT_TRUE(d.RadioButton2->isChecked());
        forms::Click(d, "Button1");
    });
    const std::optional<TextList> lines = EditZoneShield(form->Model, 1);
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (TextList{"2 1", "1.03e+07 1000", "0.002 0"}));
}

TEST_F(BerSkalTest, AFailedReadKeepsTheFields) {
    WriteFile(Library("cut.ska"), "*cut\n1 3.75\n5.76e+07 1\n0.1\n");
    TBerSkal& d = *BerSkal;
    d.Edit4->SetText("50m");
    d.Memo1->setPlainText("mine");
    Script().ExpectMessage().WithText(base::LoadStr(36) + ": " + Library("cut.ska") +
                                      ", line 4: the file ends before the shield's five numbers");
    EXPECT_FALSE(d.ReadShieldFile(Library("cut.ska"), true));
    EXPECT_EQ(d.Edit4->text(), "50m");
    EXPECT_EQ(d.Memo1->toPlainText(), "mine");
    EXPECT_TRUE(d.Modified);
    // Too few points: the default points, and the read counts as failed.
    WriteFile(Library("one.ska"), "3 1\n1000 10\n");
    EXPECT_FALSE(d.ReadShieldFile(Library("one.ska"), false));
    EXPECT_TRUE(d.RadioButton3->isChecked());
    EXPECT_EQ(d.Points(), shield::DefaultAttenuationPoints());
}

// "Read file" on a file cut short, here at every place a cut shows, or with
// a value that is none: the message names the file, the line and why, and
// the zone's values stay; the whole file without its last line end reads.
TEST_F(BerSkalTest, ReadFileRefusesACutFileAndKeepsTheValues) {
    const std::string whole = "*net\n1 3.75\n5.76e+07 1\n0.1 0.004\n";
    const std::string none = "the file holds no shield description";
    const std::string five = "the file ends before the shield's five numbers";
    const std::string cut = "no line end follows it: the file was cut inside this line";
    const struct {
        std::string text;
        size_t line; // 0: the message names no line
        std::string why;
    } cuts[] = {
        {"", 0, none},
        {"*net\n", 1, none},                               // the notes only
        {whole.substr(0, whole.find(".75")), 2, five},     // inside the type line
        {whole.substr(0, whole.find("5.76")), 2, five},    // the type line only
        {whole.substr(0, whole.find("0.1")), 3, five},     // the material only
        {whole.substr(0, whole.find("0.1") + 3), 4, cut},  // the mesh size only
        {"3 1\n1000 10\n", 2, "the file holds fewer than two points"},
        {"1 3.75\n5.76e+07 one\n0.1 0.004\n", 2, "\"one\" is no number"},
        {"4 3.75\n5.76e+07 1\n0.1 0.004\n", 1, "\"4\" is no kind of shield (1, 2 or 3)"},
    };
    Zone().ShieldData = {"*z", "2 3.75", "1.03e+07 1000", "0.002 0"};
    Script().ExpectForm<TBerSkal>([&](TBerSkal& d) {
        for (const auto& c : cuts) {
            WriteFile(Library("cut.ska"), c.text);
            Script().ExpectForm<TListFiles>([&](TListFiles& l) {
                l.FileName = Library("cut.ska");
                l.SetModalResult(forms::mrOk);
            });
            Script().ExpectMessage().WithCaption("Error !").WithText(
                base::LoadStr(36) + ": " + Library("cut.ska") +
                (c.line ? ", line " + std::to_string(c.line) : "") + ": " + c.why);
            forms::Click(d, "Button6");
            EXPECT_TRUE(d.RadioButton2->isChecked()) << c.text;
            EXPECT_EQ(d.Edit1->text(), "2m") << c.text;
            EXPECT_EQ(d.Memo1->toPlainText(), "z") << c.text;
        }
        // The last line without its line end, as hand-made files end: read
        // when whole, else refused at that line.
        for (const lastline::Case& c : lastline::Cases(whole)) {
            SCOPED_TRACE(c.kind);
            WriteFile(Library("hand.ska"), c.text);
            Script().ExpectForm<TListFiles>([&](TListFiles& l) {
                l.FileName = Library("hand.ska");
                l.SetModalResult(forms::mrOk);
            });
            if (c.expect == lastline::Expect::Refused)
                Script().ExpectMessage().WithCaption("Error !").WithText(
                    base::LoadStr(36) + ": " + Library("hand.ska") + ", line 4: " + cut);
            forms::Click(d, "Button6");
            if (c.expect == lastline::Expect::Reads) {
                EXPECT_TRUE(d.RadioButton1->isChecked());
                EXPECT_EQ(d.Edit5->text(), "4m");
            }
        }
        forms::Click(d, "Button5");
    });
    EXPECT_FALSE(EditZoneShield(form->Model, 1));
    EXPECT_EQ(Zone().ShieldData, (TextList{"*z", "2 3.75", "1.03e+07 1000", "0.002 0"}));
}

TEST_F(BerSkalTest, StandAloneSavesOnlyThroughTheSaveDialog) {
    WriteFile(Library("default.ska"), kTemplate);
    // On the template: OK ("Save in file") asks for a name; Cancel keeps it open.
    Script().ExpectForm<TBerSkal>([&](TBerSkal& d) {
        EXPECT_EQ(d.Button1->text(), "Save in file");
        Script().ExpectSaveFile().Cancel();
        forms::Click(d, "Button1");
        EXPECT_TRUE(d.isVisible());
        Script().ExpectSaveFile().Answer(QString::fromStdString(Library("new.ska")));
        forms::Click(d, "Button1");
    });
    BerSkal->ShowStandAlone();
    EXPECT_EQ(ReadAll(Library("default.ska")), kTemplate);
    EXPECT_EQ(ReadAll(Library("new.ska")), "*library template\n1 3.75\n5.76e+07 1\n0.2 0.002\n");
    EXPECT_EQ(BerSkal->Button1->text(), "OK");
    EXPECT_FALSE(BerSkal->length->isEnabled());
}

TEST_F(BerSkalTest, ChecksShowTheFirstProblemAndFocusItsField) {
    TBerSkal& d = *BerSkal;
    d.show();
    for (QLineEdit* e : {d.length, d.width, d.height})
        e->setEnabled(true); // typed in when stand-alone
    struct Case {
        const char* what;
        std::function<void(TBerSkal&)> change;
        int message;
        std::function<QWidget*(TBerSkal&)> focus; // null: the focus stays
    } const cases[] = {
        {"length text", [](TBerSkal& f) { f.length->setText("x"); }, 304,
         [](TBerSkal& f) { return f.length; }},
        {"height zero", [](TBerSkal& f) { f.height->setText("0"); }, 230,
         [](TBerSkal& f) { return f.height; }},
        {"mesh text", [](TBerSkal& f) { f.Edit4->setText("x"); }, 307, nullptr},
        {"mesh below wire", [](TBerSkal& f) { f.Edit4->SetText("3m"); }, 233,
         [](TBerSkal& f) { return f.Edit4; }},
        {"diameter zero", [](TBerSkal& f) { f.Edit5->SetText("0"); }, 232,
         [](TBerSkal& f) { return f.Edit5; }},
        {"permeability", [](TBerSkal& f) { f.Edit7->SetText("0.5"); }, 235,
         [](TBerSkal& f) { return f.Edit7; }},
        {"thickness",
         [](TBerSkal& f) {
             f.RadioButton2Click();
             f.Edit1->SetText("0");
         },
         203, [](TBerSkal& f) { return f.Edit1; }},
    };
    for (const Case& c : cases) {
        d.length->setText("10"), d.width->setText("10"), d.height->setText("5");
        d.RadioButton1Click();
        d.Edit4->SetText("100m"), d.Edit5->SetText("4m"), d.Edit6->SetText("57.6M");
        d.Edit7->SetText("1"), d.Edit1->SetText("1m"), d.Edit2->SetText("57.6M");
        d.Edit3->SetText("1");
        c.change(d);
        d.Button1->setFocus();
        Script().ExpectMessage().WithText(base::LoadStr(c.message));
        EXPECT_FALSE(d.ValidateInput()) << c.what;
        EXPECT_EQ(d.focusWidget(), c.focus ? c.focus(d) : d.Button1) << c.what;
    }
    d.RadioButton3Click();
    EXPECT_TRUE(d.ValidateInput());
}

TEST_F(BerSkalTest, PlotAddsOneCurvePerPress) {
    TBerSkal& d = *BerSkal;
    d.RadioButton1Click();
    d.Edit13->setText("5");
    d.Button4Click();
    ASSERT_TRUE(d.PlotWindow);
    EXPECT_EQ(d.PlotWindow->Chart1->SeriesCount(), 1);
    EXPECT_TRUE(d.PlotWindow->Chart1->BottomAxis().logarithmic);
    // 10 × 10 × 5 m, 0.1 m mesh of 4 mm copper: 17.2167 dB at 100 Hz.
    EXPECT_NEAR(d.PlotWindow->Chart1->SeriesAt(0)->Y(0), 17.2167, 0.001);
    d.RadioButton2Click();
    d.Button4Click();
    EXPECT_EQ(d.PlotWindow->Chart1->SeriesCount(), 2);
    EXPECT_EQ(d.PlotWindow->Chart1->SeriesAt(1)->title, "Homogeneous");
    // Checked frequencies: lowest not above zero.
    d.Edit11->setText("0");
    Script().ExpectMessage().WithText(base::LoadStr(236));
    d.Button4Click();
    EXPECT_EQ(d.PlotWindow->Chart1->SeriesCount(), 2);
}

// Changing the kind of shield never shrinks the shown dialog: it keeps its
// size and grows where the kind shows more.
TEST_F(BerSkalTest, TheKindOfShieldKeepsTheDialogsSize) {
    Script().ExpectForm<TBerSkal>([](TBerSkal& d) {
        d.resize(d.size() + QSize(200, 150));
        QApplication::processEvents();
        const QSize opened = d.size();
        for (QRadioButton* kind : {d.RadioButton3, d.RadioButton2, d.RadioButton1}) {
            SCOPED_TRACE(kind->text().toStdString());
            testsupport::UserClick(*kind, QPoint(8, kind->height() / 2)); // on its circle
            QApplication::processEvents();
            EXPECT_TRUE(kind->isChecked());
            EXPECT_GE(d.size().width(), opened.width());
            EXPECT_GE(d.size().height(), opened.height());
        }
        testsupport::UserClick(*d.Button5);
    });
    EXPECT_FALSE(EditZoneShield(form->Model, 1));
}

TEST_F(BerSkalTest, ZoneEditorOpensTheDialogForAZoneWithoutShield) {
    EditZon = forms::Create<TEditZon>();
    const TextList before = Zone().ShieldData;
    ASSERT_TRUE(before.empty());
    form->ShowSaveChangedObject = false;
    Script().ExpectForm<TEditZon>([&](TEditZon& e) {
        // Cancelled: the box stays clear.
        Script().ExpectForm<TBerSkal>([](TBerSkal& d) { forms::Click(d, "Button5"); });
        forms::Click(e, "skarm");
        EXPECT_FALSE(e.skarm->isChecked());
        EXPECT_FALSE(e.skarmegenskaper->isEnabled());
        // No template in the library: the built-in mesh, whose size and wire are typed.
        Script().ExpectForm<TBerSkal>([](TBerSkal& d) {
            d.Edit4->SetText("100m");
            d.Edit5->SetText("4m");
            forms::Click(d, "Button1");
        });
        forms::Click(e, "skarm");
        EXPECT_TRUE(e.skarm->isChecked());
        EXPECT_TRUE(e.skarmegenskaper->isEnabled());
        EXPECT_EQ(Zone().ShieldData.size(), 3u);
        forms::Click(e, "CancelBtn");
    });
    EditZon->ZoneIndex = 1;
    EditZon->ShowModal();
    EXPECT_EQ(Zone().ShieldData, before);
    delete EditZon, EditZon = nullptr;
}

} // namespace
