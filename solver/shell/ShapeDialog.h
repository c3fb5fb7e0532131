#pragma once
// The frame of the shape generators: a modeless tool window beside the main
// window that reads its fields, asks about a tag already in use, appends the
// body's wires below the wire list and reports the change. Each generator
// adds its fields and computes its mesh.
#include "platform/forms/Form.h"
#include "platform/forms/Kit.h"
#include "solver/shell/ReadField.h"

#ifndef Q_MOC_RUN
#include "solver/geometry/Shapes.h"
#endif

#include <functional>
#include <optional>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TNumEdit;

class TShapeDialog : public forms::Form {
    Q_OBJECT

public:
    // The grids the wires go into, their decimal mark, and what the main
    // window does after every change of the wire grid.
    quill::InputGrids* Grids = nullptr;
    char Mark = '.';
    std::function<void()> GridChanged;

    QPushButton *Button1 = nullptr, *Button2 = nullptr;
    TNumEdit *radiust = nullptr, *nobast = nullptr;
    QLineEdit* tagt = nullptr;

    // "Add to structure".
    void Button1Click();

protected:
    TShapeDialog(QWidget* parent, const char* name, const forms::Tr& caption, const char* tag);
    void FormShow() override;

    // The body's wires from the fields (in metres), or nullopt after a
    // message naming the field at fault.
    virtual std::optional<geo::Mesh> Generate() = 0;
    // The box and the tetrahedron remove the edges their faces share twice.
    virtual bool RemovesDuplicates() const { return false; }

    // Fields: a real (no range), an integer from `min` to `max`.
    TNumEdit* Real(const char* name, const char* text);
    TNumEdit* Integer(const char* name, const char* text, int min, int max);
    // A count within its range, set by its arrows or typed.
    QSpinBox* Counter(const char* name, int min, int max, int value);
    // A face's subdivision n, set by its arrows, showing the n x n small
    // triangles it cuts the face into.
    QSpinBox* SubdivisionCounter(const char* name, int max);
    // A labelled row of the body's fields, and a row of three fields under
    // the coordinate headings.
    void AddRow(const forms::Text& label, QWidget* field);
    void AddRow(QWidget* left, QWidget* field);
    std::array<TNumEdit*, 3> AddPoint(const forms::Text& label,
                                      const std::array<const char*, 3>& names,
                                      const geo::Point& start);
    void AddHeadings(const std::array<const char*, 3>& headings = {
                         "x-coordinate [m]", "y-coordinate [m]", "z-coordinate [m]"});
    // A group's title over the rows that follow.
    void AddSection(const forms::Text& title);
    // The radius, basis count and tag rows, the last fields of every body.
    void AddStyleRows(const char* radius = "1e-3");
    void Finish();

    // Reads a field; false after showing its error text.
    template <class T> bool Read(TNumEdit* field, T& value) { return ReadField(field, value); }
    bool Read(const std::array<TNumEdit*, 3>& fields, geo::Point& p);
    bool ReadStyle();

    // The centre and the two full axes of the ellipse-based bodies, with the
    // axis directions where the body has them.
    struct EllipseFields {
        std::array<TNumEdit*, 3> centre{}, majorDir{}, minorDir{};
        TNumEdit *majort = nullptr, *minort = nullptr;
    };
    EllipseFields AddEllipseFields(bool directions);
    bool ReadEllipseFields(const EllipseFields& f, geo::Point& centre, double& major, double& minor,
                           geo::Point* majorDir = nullptr, geo::Point* minorDir = nullptr);
    // A refusal of the body's own checks: its text, the focus to its field.
    void Refuse(const geo::Refusal& r);

    geo::WireStyle style_;
    QGridLayout* body_ = nullptr;
    int row_ = 0;
};
