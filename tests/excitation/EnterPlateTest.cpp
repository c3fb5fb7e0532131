// The entry-plate window: the computation, its checks and the mode switch.
#include "common/NumEdit.h"
#include "excitation/DefEnterPlate.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

namespace {

using forms::CurrentScript;

TEST(EnterPlateTest, ComputesMeshAndHomogeneousPlates) {
    TDefEnterPlate d;
    d.EnsureCreated();
    forms::Click(d, "ComputeBtn");
    EXPECT_NEAR(d.IndValue->TypedNumber().value_or(0), 12.497e-9, 0.01e-9);
    EXPECT_EQ(d.SizeLabel->text(), "0.15 x 0.15 [m^2]");
    d.diamt->SetText("150m");
    CurrentScript().ExpectMessage().WithText("Mesh size must be larger than diameter");
    forms::Click(d, "ComputeBtn");
    // Homogeneous 0.5 × 0.3 m, two screws per edge: 34.05 nH.
    d.breddt->SetText("0.4");
    forms::Click(d, "HomoCheck");
    EXPECT_TRUE(d.UpDownskruvx->isVisibleTo(&d));
    EXPECT_FALSE(d.breddt->isReadOnly());
    d.breddt->SetText("0.5");
    d.hojdt->SetText("0.3");
    forms::Click(d, "ComputeBtn");
    EXPECT_NEAR(d.IndValue->TypedNumber().value_or(0), 34.05e-9, 0.005e-9);
    d.hojdt->SetText("0");
    CurrentScript().ExpectMessage().WithText("Height must be larger than zero");
    forms::Click(d, "ComputeBtn");
    // Back to whole meshes: a width in metres becomes one mesh.
    d.breddt->SetText("0.4");
    forms::Click(d, "NetCheck");
    EXPECT_EQ(d.breddt->text(), "1");
    EXPECT_EQ(d.UpDownBredd->value(), 1);
    EXPECT_EQ(TDefEnterPlate::GridCount(10, 1), 20);
    EXPECT_EQ(TDefEnterPlate::GridCount(1, 20), 40);
}

} // namespace
