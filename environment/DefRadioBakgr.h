#pragma once
// The radio background (".itu") editor: the man-made noise constants c and d
// of E(f) = c + (20 − d)·log10(f/MHz) − 95.5 dBµV/m/Hz, the band and notes,
// with a plot of the level. The caller sets BackgroundFile ("Not defined" for
// none), shows it and, after OK, takes BackgroundFile back.
#include "platform/forms/Form.h"

#include <QPointer>
#include <string>

class QPlainTextEdit;
class QPushButton;
class TNumEdit;
class TVisaGraf;

class TDefRadioBakgr : public forms::Form {
    Q_OBJECT

public:
    explicit TDefRadioBakgr(QWidget* parent = nullptr);
    static TDefRadioBakgr& Instance();

    std::string BackgroundFile;
    bool BackgroundModified = false;
    QPointer<TVisaGraf> BackgroundPlot;

    TNumEdit *ct = nullptr, *dt = nullptr, *fmint = nullptr, *fmaxt = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr,
                *Button5 = nullptr;

    void ReadBackgroundFile(const std::string& file);
    void Button1Click(); // OK
    void Button4Click(); // show plot
    void Button5Click(); // read file

protected:
    void FormShow() override;
    void FormClose() override;

private:
    bool Checked();
    bool filling_ = false;
};
