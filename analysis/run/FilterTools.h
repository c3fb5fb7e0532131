#pragma once
// The main window's commands on measured filters and computed equivalents:
// converting an S-parameter file into a filter file, and reviewing the notes
// of a filter file or of an equivalent.
#include <QObject>

#include <string>
#include <vector>

namespace forms {
class ProgramServices;
}

class TFilterTools : public QObject {
    Q_OBJECT
public:
    explicit TFilterTools(forms::ProgramServices& form);

    void Konverterafilterfiler1Click();
    void Granskaanteckningarfruppmttfilter1Click();
    void Granskaanteckningarfrberknadekvivalent1Click();

    // After an equivalent run: the run's node names go into the temporary
    // equivalent, which the equivalent dialog then offers to save.
    static void OfferComputedEquivalent(const std::vector<std::string>& nodeNames);

private:
    forms::ProgramServices& form_;
};
