
// The colour-map editor's list: a new colour goes to the bottom (lowest
// values), a loaded file's first colour is at the bottom, the top dragged onto
// the bottom becomes the lowest; "Auto scale" hands back the data range, and
// with "Log scale" a data minimum of 0 becomes 0.001 of the top.
TEST(SolverViewDialogs, ColourMapEditorEdits) {
    TempDir dir;
    quill::TPatternColorMap f;
    f.MapColors = {1, 2, 3};
    f.ShowList();
    forms::CurrentScript().ExpectColour().Answer(QColor(0, 0, 255));
    f.AddBtnClick();
    EXPECT_EQ(f.MapColors, (std::vector<int>{0xFF0000, 1, 2, 3}));
    EXPECT_EQ(f.DrawGrid1->currentRow(), 3); // the new bottom row

    // Dragging the top row (3) onto the bottom row.
    f.DrawGrid1->model()->moveRow(QModelIndex(), 0, QModelIndex(), 4);
    EXPECT_EQ(f.MapColors, (std::vector<int>{3, 0xFF0000, 1, 2}));

    const auto file = dir.path() / "map.col";
    ASSERT_EQ(quill::WriteColorMapFile(file, {7, 8}), "");
    forms::CurrentScript().ExpectOpenFile().Answer(QString::fromStdString(file.string()));
    f.LoadBtnClick();
    EXPECT_EQ(f.MapColors, (std::vector<int>{7, 8}));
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
        f.MapDataMin = r.dataMin;
        f.MapDataMax = 4;
        f.OkBtnClick();
        double low = 0, high = 0;
        f.ReadRange(low, high);
        EXPECT_EQ(high, 4);
        EXPECT_EQ(low, r.low) << r.log << " " << r.dataMin;
    }
}
