#pragma once
// The project details report window: the model as lines of text, rebuilt at
// each showing; it can be edited, given fonts, printed and saved as rich text
// or plain text.
#include "platform/forms/Form.h"

class QAction;
namespace forms {
class ProgramServices;
}
class QMenuBar;
class QTextEdit;

class TVisaDetaljer : public forms::Form {
    Q_OBJECT

public:
    explicit TVisaDetaljer(QWidget* parent = nullptr);
    ~TVisaDetaljer() override;

    QTextEdit* RichEdit1 = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QAction* Tilltredigering1 = nullptr;

    void Tilltredigering1Click();
    void Skrivut1Click();
    void Markeraallt1Click();
    void Font1Click();
    void Sparaifil1Click();

protected:
    void FormShow() override;
};

extern TVisaDetaljer* VisaDetaljer;

// "Details...": shows the window, or brings it forward without rebuilding it.
void ShowProjectDetails(forms::ProgramServices& program);
