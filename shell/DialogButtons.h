#pragma once
// A push button that ends its form with a modal result: OK also becomes the
// button Enter presses, Cancel the one Esc presses.
#include <QString>

class QPushButton;
namespace forms {
class Form;
}

QPushButton* AddResultButton(forms::Form& form, const QString& caption, const char* name,
                             int result);
