/*
 * Builds the two dialogs that ask for the source curves and number format of a Fourier transform
 * and its inverse; no transform is computed here. Both get their bottom row from OkCancelHelp and
 * keep dB and Rad enabled in step with the Amplitude button through AmplitudeClick. The
 * constructors leave the combo boxes empty, so the opener has to fill them before it shows a
 * dialog, and reads the radio buttons, ticks and chosen entries afterwards. The solver differs in
 * texts, help and first focus.
 */
#include "results/forms/VisaGrafSelectFFT.h"

#include "platform/forms/Kit.h"
#include "results/forms/DialogParts.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace dialogparts;
using forms::Named;
using forms::Tr;

namespace {

// help is null in the solver, so code that uses Button3 must check it first.
struct Buttons {
    QPushButton *ok, *cancel, *help;
};
// Puts the button row under body and hands back the buttons, so that both dialogs get the same
// names and modal results.
Buttons OkCancelHelp(forms::Form& form, QLayout* body) {
    QBoxLayout* row = forms::LayOutAbove(form, body);
    QPushButton* ok = forms::AddButton(form, row, "Button1", "OK", forms::mrOk);
    QPushButton* cancel =
        forms::AddButton(form, row, "Button2", Tr("Cancel", "Avbryt"), forms::mrCancel);
    // The solver's transform dialogs have no help.
    return {ok, cancel,
            TVisaGraf::Solver() ? nullptr : forms::AddHelpButton(form, row, "Button3", ok)};
}

QRadioButton* Radio(QWidget* parent, const char* name, const QString& text) {
    return Named(new QRadioButton(text, parent), name);
}
QCheckBox* Check(QWidget* parent, const char* name, const QString& text) {
    return Named(new QCheckBox(text, parent), name);
}

} // namespace

TVisaGrafSelectFFT::TVisaGrafSelectFFT(QWidget* parent) : Form(parent) {
    setObjectName("VisaGrafSelectFFT");
    SetCaption(VariantText(Tr("Fourier transform - FFT", "Fouriertransform - FFT"),
                           "Fourier Transform - FFT"));
    SetHelpContext(78);
    GroupBox1 = Named(new QGroupBox(VariantText(Tr("Select source curve", "Välj kurva som indata"),
                                                "Select curve as input data"),
                                    this),
                      "GroupBox1");
    ComboBox1 = Named(new QComboBox(GroupBox1), "ComboBox1");
    (new QVBoxLayout(GroupBox1))->addWidget(ComboBox1);
    GroupBox2 = Named(new QGroupBox(VariantText(Tr("Format for output", "Format för utdata"),
                                                "Format for output data"),
                                    this),
                      "GroupBox2");
    Amplitude =
        Radio(GroupBox2, "Amplitude",
              VariantText(Tr("Amplitude and phase", "Amplitud och fas"), "Amplitude and Phase"));
    Complex = Radio(GroupBox2, "Complex",
                    VariantText(Tr("Real and imaginary parts", "Real och imaginärdel"),
                                "Real and Imaginary-parts"));
    dB = Check(GroupBox2, "dB",
               VariantText(Tr("Amplitude i dB", "Amplitud i dB"), "Amplitude in dB"));
    Rad = Check(GroupBox2, "Rad", Tr("Phase in radians", "Fas i radianer"));
    // Set before the signals are connected, so AmplitudeClick does not run here; dB and Rad are
    // enabled from the start, which already fits this choice.
    Amplitude->setChecked(true);
    auto* format = new QGridLayout(GroupBox2);
    format->addWidget(Amplitude, 0, 0);
    format->addWidget(dB, 0, 1);
    format->addWidget(Complex, 1, 0);
    format->addWidget(Rad, 1, 1);
    auto* body = new QVBoxLayout;
    body->addWidget(GroupBox1);
    body->addWidget(GroupBox2);
    const Buttons b = OkCancelHelp(*this, body);
    Button1 = b.ok;
    Button2 = b.cancel;
    Button3 = b.help;
    // One switch makes both buttons emit toggled, so the handler runs twice; it reads the current
    // state instead of the signal's argument, and the last run leaves the right result.
    for (QRadioButton* r : {Amplitude, Complex})
        connect(r, &QRadioButton::toggled, this, &TVisaGrafSelectFFT::AmplitudeClick);
}

void TVisaGrafSelectFFT::AmplitudeClick() {
    // Disabling leaves the ticks as they are, so a dB tick survives a detour over Complex; a
    // reader must look at Amplitude before it uses dB or Rad.
    dB->setEnabled(Amplitude->isChecked());
    Rad->setEnabled(Amplitude->isChecked());
}

void TVisaGrafSelectFFT::FormShow() {
    if (!TVisaGraf::Solver())
        Button1->setFocus();
}

TVisaGrafSelectIFFT::TVisaGrafSelectIFFT(QWidget* parent) : Form(parent) {
    setObjectName("VisaGrafSelectIFFT");
    SetCaption(VariantText(Tr("Inverse Fourier transform - IFFT", "Invers Fouriertransform - IFFT"),
                           "Inverse Fourier Transform - IFFT"));
    SetHelpContext(79);
    GroupBox1 = Named(new QGroupBox(VariantText(Tr("Select source curve", "Välj kurvor som indata"),
                                                "Select curves as input data"),
                                    this),
                      "GroupBox1");
    Amplitude =
        Radio(GroupBox1, "Amplitude",
              VariantText(Tr("Amplitude and phase", "Amplitud och fas"), "Amplitude and Phase"));
    dB = Check(GroupBox1, "dB", Tr("Amplitude in dB", "Amplitud i dB"));
    Complex = Radio(GroupBox1, "Complex",
                    VariantText(Tr("Real and imaginary parts", "Real och imaginärdel"),
                                "Real and Imaginary-parts"));
    Rad = Check(GroupBox1, "Rad", Tr("Phase in radians", "Fas i radianer"));
    RadioButton1 = Radio(GroupBox1, "RadioButton1",
                         Tr("Only amplitude (minimum phase)", "Enbart amplitud (minimum fas)"));
    // Starts greyed out and is left out of the connect loop below, so the choice is between
    // Amplitude and Complex.
    RadioButton1->setEnabled(false);
    Amplitude->setChecked(true);
    Label1 = Named(new QLabel(Tr("Amplitude:", "Amplitud:"), GroupBox1), "Label1");
    Label2 = Named(new QLabel(Tr("Phase:", "Fas:"), GroupBox1), "Label2");
    ComboBox1 = Named(new QComboBox(GroupBox1), "ComboBox1");
    ComboBox2 = Named(new QComboBox(GroupBox1), "ComboBox2");
    // Amplitude, Complex and RadioButton1 share GroupBox1 as parent, which is what makes Qt treat
    // them as one exclusive group.
    auto* grid = new QGridLayout(GroupBox1);
    grid->addWidget(Amplitude, 0, 0);
    grid->addWidget(dB, 0, 1);
    grid->addWidget(Complex, 1, 0);
    grid->addWidget(Rad, 1, 1);
    grid->addWidget(RadioButton1, 2, 0, 1, 2);
    grid->addWidget(Label1, 3, 0, 1, 2);
    grid->addWidget(ComboBox1, 4, 0, 1, 2);
    grid->addWidget(Label2, 5, 0, 1, 2);
    grid->addWidget(ComboBox2, 6, 0, 1, 2);
    auto* body = new QVBoxLayout;
    body->addWidget(GroupBox1);
    const Buttons b = OkCancelHelp(*this, body);
    Button1 = b.ok;
    Button2 = b.cancel;
    Button3 = b.help;
    for (QRadioButton* r : {Amplitude, Complex})
        connect(r, &QRadioButton::toggled, this, &TVisaGrafSelectIFFT::AmplitudeClick);
    // The first check was made before the connection, so the solver's list labels are set by hand
    // here; the main program shows the constructor's own texts until the first switch.
    if (TVisaGraf::Solver())
        AmplitudeClick();
}

void TVisaGrafSelectIFFT::AmplitudeClick() {
    const bool amplitude = Amplitude->isChecked();
    dB->setEnabled(amplitude);
    Rad->setEnabled(amplitude);
    // ComboBox1 holds amplitude or real part and ComboBox2 phase or imaginary part: Amplitude
    // gives texts 839 and 840, Complex gives 841 and 842.
    Label1->setText(
        VariantText(Str(amplitude ? 839 : 841), amplitude ? "Amplitude data:" : "Real-part data:"));
    Label2->setText(VariantText(Str(amplitude ? 840 : 842),
                                amplitude ? "Phase data:" : "Imaginary-part data:"));
}

void TVisaGrafSelectIFFT::FormShow() {
    if (!TVisaGraf::Solver())
        Button1->setFocus();
}

TVisaGrafSelectFFT& VisaGrafSelectFFT() {
    return VariantForm<TVisaGrafSelectFFT>();
}

TVisaGrafSelectIFFT& VisaGrafSelectIFFT() {
    return VariantForm<TVisaGrafSelectIFFT>();
}
