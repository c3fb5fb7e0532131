// The structure view's display dialogs and the stored colour defaults of
// both 3D views.
#include "solver/shell/SetGPSize.h"
#include "solver/shell/ShowTagOptions.h"
#include "solver/shell/View3DColor.h"

#include "common/NumEdit.h"
#include "platform/chart/Draw3D.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"
#include "platform/system/Registry.h"
#include "platform/system/WorkingFolders.h"
#include "solver/shell/Pattern3D.h"
#include "solver/shell/PatternColorMap.h"
#include "solver/shell/StructureView.h"
#include "solver/view3d/ColorMap.h"
#include "tests/solver/shell/OwnStore.h"
#include "tests/support/TempFolder.h"

#include <QCheckBox>
#include <QColor>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

TEST(SolverViewDialogs, GroundPlaneSizes) {
    const struct {
        const char* x;
        const char* y;
        bool automatic;
        int sizeX, sizeY;
        bool refused;
    } cases[] = {{"300", "150", false, 300, 150, false}, {"200", "200", false, 200, 200, false},
                 {"0", "150", false, 120, 80, true},     {"300", "100000", false, 120, 80, true},
                 {"x", "150", false, 120, 80, true},     {"300", "150", true, 200, 200, false}};
    for (const auto& c : cases) {
        quill::TView3D view;
        view.Style.GroundPlaneSizeX = 120;
        view.Style.GroundPlaneSizeY = 80;
        forms::CurrentScript().ExpectForm<quill::TSetGPSize>([&](quill::TSetGPSize& f) {
            EXPECT_FALSE(f.autosize->isChecked());
            EXPECT_TRUE(f.xs->isEnabled());
            f.autosize->setChecked(c.automatic);
            f.autosizeClick();
            f.xs->setText(c.x);
            f.ys->setText(c.y);
            if (c.refused)
                forms::CurrentScript().ExpectMessage().WithCaption("Error !").Answer(forms::mrOk);
            f.OkBtnClick();
        });
        view.SpeedButton2Click();
        EXPECT_EQ(view.Style.GroundPlaneSizeX, c.sizeX) << c.x << " " << c.y;
        EXPECT_EQ(view.Style.GroundPlaneSizeY, c.sizeY) << c.x << " " << c.y;
        if (c.sizeX == 200 && c.sizeY == 200) {
            // The next show ticks "Automatic size".
            forms::CurrentScript().ExpectForm<quill::TSetGPSize>([](quill::TSetGPSize& f) {
                EXPECT_TRUE(f.autosize->isChecked());
                EXPECT_FALSE(f.xs->isEnabled());
                f.SetModalResult(forms::mrCancel);
            });
            view.SpeedButton2Click();
        }
    }
}

TEST(SolverViewDialogs, LabelChoicesAndColours) {
    OwnStore own;
    quill::TView3D view;
    view.showidtagoptClick();
    quill::TShowTagOptions& tags = *view.TagOptions;
    EXPECT_FALSE(tags.ShowWireId->isEnabled());
    forms::Click(*tags.ShowWireIdTag);
    EXPECT_TRUE(tags.ShowWireId->isEnabled());
    EXPECT_TRUE(tags.ShowWireTag->isChecked());
    view.Scene(400, 300);
    EXPECT_TRUE(view.Style.labels.wires);
    forms::Click(*tags.ShowWireIdTag);
    EXPECT_FALSE(tags.ShowWireTag->isEnabled());
    view.Scene(400, 300);
    EXPECT_FALSE(view.Style.labels.wires);

    // "Set as default" then Cancel: stored, the view unchanged.
    forms::CurrentScript().ExpectForm<quill::TView3DColor>([](quill::TView3DColor& f) {
        EXPECT_EQ(f.shown[0], 0xFF0000); // blue wires
        f.shown[0] = 0x123456;
        forms::CurrentScript().ExpectMessage().WithCaption("Confirm").Answer(forms::mrYes);
        f.DefaultBtnClick();
        f.SetModalResult(forms::mrCancel);
    });
    view.ColorsClick();
    EXPECT_EQ(view.Style.colors.Wire, 0xFF0000);
    {
        sys::Registry store(sys::kSolverKey);
        EXPECT_EQ(store.ReadInteger("View3DColor", "Wire", 0), 0x123456);
    }
    // The next view starts with the stored colours; OK takes the panels.
    quill::TView3D next;
    EXPECT_EQ(next.Style.colors.Wire, 0x123456);
    forms::CurrentScript().ExpectForm<quill::TView3DColor>([](quill::TView3DColor& f) {
        f.shown[9] = 0x00FF00; // background
        f.SetModalResult(forms::mrOk);
    });
    next.ColorsClick();
    EXPECT_EQ(next.Style.colors.Background, 0x00FF00);
    EXPECT_EQ(next.Draw3D1->Color, QColor(0, 255, 0));
}

// A stored table of 0, -5 or 10^9 colours gives both views the default;
// "Set as default" after deleting colours leaves no colour of the longer table.
TEST(SolverViewDialogs, StoredColourTables) {
    OwnStore own;
    for (const int count : {0, -5, 1000000000}) {
        {
            sys::Registry store(sys::kSolverKey);
            for (const char* key : {"View3DPatternColor", "PatternColor"}) {
                store.WriteInteger(key, "NoColors", count);
                store.WriteInteger(key, "Color0", 77);
            }
        }
        quill::TView3D view;
        EXPECT_EQ(view.Currents.colors, quill::DefaultColorMap()) << count;
        quill::TPattern3D pattern;
        EXPECT_EQ(pattern.PatternColors, quill::DefaultColorMap()) << count;
    }
    quill::TView3D view;
    forms::CurrentScript().ExpectForm<quill::TPatternColorMap>([](quill::TPatternColorMap& f) {
        f.DrawGrid1->setCurrentRow(0);
        f.SpeedButton3Click();
        f.SpeedButton3Click();
        f.DefaultBtnClick();
        f.SetModalResult(forms::mrCancel);
    });
    view.colormapClick();
    sys::Registry store(sys::kSolverKey);
    EXPECT_EQ(store.ReadInteger("View3DPatternColor", "NoColors", 0), 3);
    EXPECT_TRUE(store.ValueExists("View3DPatternColor", "Color2"));
    EXPECT_FALSE(store.ValueExists("View3DPatternColor", "Color3"));
    EXPECT_FALSE(store.ValueExists("View3DPatternColor", "Color4"));
}

// The colour-map editor's list: a new colour goes to the bottom (lowest
// values), a loaded file's first colour is at the bottom, the top dragged onto
// the bottom becomes the lowest; "Auto scale" hands back the data range, and
// with "Log scale" a data minimum of 0 becomes 0.001 of the top.
TEST(SolverViewDialogs, ColourMapEditorEdits) {
    TempDir dir;
    quill::TPatternColorMap f;
    f.Map.colors = {1, 2, 3};
    f.ShowList();
    forms::CurrentScript().ExpectColour().Answer(QColor(0, 0, 255));
    f.AddBtnClick();
    EXPECT_EQ(f.Map.colors, (std::vector<int>{0xFF0000, 1, 2, 3}));
    EXPECT_EQ(f.DrawGrid1->currentRow(), 3); // the new bottom row

    // Dragging the top row (3) onto the bottom row.
    f.DrawGrid1->model()->moveRow(QModelIndex(), 0, QModelIndex(), 4);
    EXPECT_EQ(f.Map.colors, (std::vector<int>{3, 0xFF0000, 1, 2}));

    const auto file = dir.path() / "map.col";
    ASSERT_EQ(quill::WriteColorMapFile(file, {7, 8}), "");
    forms::CurrentScript().ExpectOpenFile().Answer(QString::fromStdString(file.string()));
    f.LoadBtnClick();
    EXPECT_EQ(f.Map.colors, (std::vector<int>{7, 8}));
    EXPECT_EQ(f.DrawGrid1->item(1)->data(Qt::UserRole).toInt(), 7); // bottom row

    const struct {
        bool log;
        double dataMin, low;
    } ranges[] = {{false, 0, 0}, {true, 0, 0.004}, {true, 1, 1}};
    for (const auto& r : ranges) {
        f.autoscale->setChecked(true);
        f.logscale->setChecked(r.log);
        f.min->setText("9");
        f.max->setText("10");
        f.Map.dataMin = r.dataMin;
        f.Map.dataMax = 4;
        f.OkBtnClick();
        double low = 0, high = 0;
        f.ReadRange(low, high);
        EXPECT_EQ(high, 4);
        EXPECT_EQ(low, r.low) << r.log << " " << r.dataMin;
    }
}
