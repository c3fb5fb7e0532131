#pragma once
// The radiated emission (".ref") or susceptibility (".rsf") curves of a
// function unit, one page per file: a grid of points (MHz; dBµV/m and Hz, or
// V/m), notes and, for emission, the measuring distance. OK saves every
// changed page under a name the user gives and hands the unit the list of
// files; Cancel leaves the unit as it was. The caller sets ZoneIndex,
// UnitIndex and Emission and shows it.
#include "platform/forms/Form.h"

#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TNumEdit;
class fenhet;
namespace chart {
class Chart;
class Series;
} // namespace chart

class TDefReRs : public forms::Form {
    Q_OBJECT

public:
    explicit TDefReRs(QWidget* parent = nullptr);
    static TDefReRs& Instance();

    struct Page {
        QWidget* sheet = nullptr;
        QTableWidget* grid = nullptr;
        std::vector<std::string> notes;
        QString distance = "0";
        bool changed = true;
    };

    int ZoneIndex = 0, UnitIndex = 0;
    bool Emission = true;
    bool Loading = false;
    std::vector<std::string> PageFiles;
    std::vector<Page> Pages;

    QTabWidget* PageControl1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    TNumEdit* distance = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr;
    chart::Chart* Chart1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr,
                *Button5 = nullptr, *Button6 = nullptr, *Button7 = nullptr, *Button8 = nullptr,
                *AddPageBtn = nullptr, *DeletePageBtn = nullptr, *VisaAllaKurvor = nullptr;

    void AddPage(bool append);
    void DeleteActivePage();
    void PlotActivePage();
    // False, after its message, when the file is refused: the page keeps what it had.
    bool ReadFile(const std::string& file, int page);
    bool WriteFile(const std::string& file, int page);
    void PageControl1Change();
    void Memo1Change();
    void distanceChange();
    void Button1Click(); // OK
    void Button4Click(); // read file
    void Button5Click(); // number of points
    void Button6Click(); // delete list
    void Button7Click(); // delete row
    void Button8Click(); // sort
    void VisaAllaKurvorClick();

    int Active() const;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    fenhet& Unit() const;
    int Columns() const { return Emission ? 3 : 2; }
    void FillSeries(const Page& p, bool stopAtFirstGap);
    void ScaleLeftAxis();
    void FreePages();
};
