#pragma once
// The display options palette: one check box per kind of detail of the
// schematic, and "All details" ticking or clearing them all.
#include <QDockWidget>

class QCheckBox;
class TCanvas;

class TShowAlt : public QDockWidget {
    Q_OBJECT

public:
    explicit TShowAlt(TCanvas& canvas, QWidget* parent = nullptr);

    QCheckBox* shall = nullptr;
    // In column order: shzon, shfe, shke, shse, shnod, shgp, shep, shknut, shnamn, shorigo.
    QCheckBox* Items[10] = {};
    // While clear, unticking "All details" leaves the items alone.
    bool AllDetailsCascade = true;

    QCheckBox* Box(const char* name) const;
    void shallClick();
    void ItemClick(int item);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool& Flag(int item);
    TCanvas& canvas_;
};
