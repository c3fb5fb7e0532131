#pragma once
// A solver window showing one chart with a pop-up menu: copies to the
// clipboard, printing, pictures and "Stay on top", whose tick the solver keeps
// in its start-up settings under the window's own value name.
#include "platform/chart/Chart.h"
#include "platform/forms/Form.h"

#include <QMarginsF>

#include <functional>
#include <string>

class QAction;
class QMenu;

class TSolverChartWindow : public forms::Form {
    Q_OBJECT

public:
    // `stayOnTopValue` names the setting in section "Startup".
    TSolverChartWindow(const char* stayOnTopValue, QWidget* parent = nullptr);

    chart::Chart* Chart1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Stayontop1 = nullptr;

    bool StayOnTop() const;
    // Ticks the item and gives the window the stay-on-top style exactly when on.
    void SetStayOnTop(bool onTop);
    void Stayontop1Click();
    // The stored tick (none stored: not on top), and storing it; a failure
    // to store is shown.
    void ReadStayOnTop();
    void WriteStayOnTop();

    // The chart as a picture of the extension of `name` (.svg, .pdf, .bmp or
    // .jpg, any case); empty text on success, else why.
    std::string WriteChartPicture(const std::string& name);

protected:
    QAction* AddItem(const char* name, const char* caption, const std::function<void()>& handler);
    void AddSeparator(const char* name);
    void AddStayOnTopItem();
    // The clipboard copy, as SVG and an image or the image alone, without the
    // panel's bevel; the lowered bevel comes back after.
    void CopyChart(bool vector);
    // The print preview of the chart within margins in per cent of the page
    // (left, top, right, bottom).
    void PrintChart(const QMarginsF& percent);
    // "Save in file...": a name without extension takes the chosen type's;
    // a type not offered gives "Wrong type of file" and writes nothing.
    void SaveChart();

private:
    const char* stayOnTopValue_;
};
