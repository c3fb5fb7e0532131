/*
 * Shows a measured filter's connection count, file name and notes, and lets the user edit the
 * notes. FormShow reads FilterFile and ConnectionCount, so both must be set before the dialog is
 * shown. The document's modified flag links loading to saving: FormShow clears it after filling
 * the text, and Button1Click writes the file if it is set and the user agrees. The dialog ends
 * with mrOk, mrCancel or, for creating a new filter, -1.
 */
#include "dialogs/ShowFilterInfo.h"

#include "analysis/FilterNotes.h"
#include "common/MultiLineButton.h"
#include "platform/base/Messages.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using forms::Make;
using forms::Tr;

TShowFilterInfo* ShowFilterInfo = nullptr;

TShowFilterInfo::TShowFilterInfo(QWidget* parent) : Form(parent) {
    setObjectName("ShowFilterInfo");
    SetCaption(Tr("Measured filter", "Uppmätt filter"));
    SetHelpContext(110);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(460, 320); // a starting size; the layout keeps every text whole
    auto* info = new QGridLayout;
    info->addWidget(Make<QLabel>(this, "Label1", Tr("Type of filter:", "Typ av filter:")), 0, 0);
    info->addWidget(Make<QLabel>(this, "Label5", Tr("Measured", "Uppmätt")), 0, 1);
    info->addWidget(
        Make<QLabel>(this, "Label2", Tr("Number of connections:", "Antal anslutningar:")), 1, 0);
    LabelAntal = Make<QLabel>(this, "LabelAntal", Tr("Number of", "Antal"));
    info->addWidget(LabelAntal, 1, 1);
    info->addWidget(Make<QLabel>(this, "Label4", Tr("File name:", "Filnamn:")), 2, 0);
    LabelFileName = Make<QLabel>(this, "LabelFileName", "?");
    // The path is shortened to the room there is; the label must not ask for more.
    LabelFileName->setMinimumWidth(80);
    LabelFileName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    info->addWidget(LabelFileName, 2, 1);
    info->setColumnStretch(1, 1);

    auto* body = new QVBoxLayout;
    body->addLayout(info);
    body->addWidget(Make<QLabel>(this, "Label3", Tr("Notes:", "Anteckningar:")));
    Anteckningar = Make<QPlainTextEdit>(this, "Anteckningar");
    // No wrapping, so one line on screen is one note, as the notes are read and written line by
    // line.
    Anteckningar->setLineWrapMode(QPlainTextEdit::NoWrap);
    Anteckningar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Anteckningar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    body->addWidget(Anteckningar, 1);

    QBoxLayout* buttons = forms::LayOutBeside(*this, body);
    // No modal result is given here; Button1Click sets it, since a failed save must keep the
    // dialog open.
    Button1 = forms::AddButton(*this, buttons, "Button1", "OK");
    Button2 = forms::AddButton(*this, buttons, "Button2", Tr("Cancel", "Avbryt"), forms::mrCancel);
    SetDefaultButton(Button1);
    SetCancelButton(Button2);
    CreateNewBtn = Make<TMultiLineButton>(this, "CreateNewBtn",
                                          Tr("  Create new   filter", "  Skapa nytt   filter"));
    CreateNewBtn->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    buttons->addWidget(CreateNewBtn);
    forms::AddHelpButton(*this, buttons, "Button3", Button1)->setText(Tr("&Help", "&Hjälp"));
    buttons->addStretch();
    connect(Button1, &QPushButton::clicked, this, &TShowFilterInfo::Button1Click);
    connect(CreateNewBtn, &QPushButton::clicked, this, &TShowFilterInfo::CreateNewBtnClick);
}

void TShowFilterInfo::FormShow() {
    Anteckningar->clear();
    // A negative count shows message 611 instead of a number; a count of 3 shows as 3 x 2.
    LabelAntal->setText(ConnectionCount < 0
                            ? forms::Str(611)
                            : QString::number(ConnectionCount) + QStringLiteral(" x 2"));
    ShowFileName();
    for (const std::string& note : analysis::ReadFilterNotes(FilterFile))
        Anteckningar->appendPlainText(forms::Q(note));
    // Filling the text can set the modified flag; without this reset OK could ask about saving
    // notes nobody touched.
    Anteckningar->document()->setModified(false);
    Button1->setFocus();
}

// The shortened path depends on the label's width, so it is made anew from FilterFile on each
// resize.
void TShowFilterInfo::resizeEvent(QResizeEvent* event) {
    Form::resizeEvent(event);
    ShowFileName();
}

void TShowFilterInfo::ShowFileName() {
    const QString path = forms::Q(FilterFile);
    LabelFileName->setToolTip(path);
    LabelFileName->setText(path.isEmpty() ? QStringLiteral("?")
                                          : LabelFileName->fontMetrics().elidedText(
                                                path, Qt::ElideMiddle, LabelFileName->width()));
}

void TShowFilterInfo::Button1Click() {
    // Set first, so the early returns close the dialog with OK: when nothing was edited, or when
    // the user answers No and the edits are dropped.
    SetModalResult(forms::mrOk);
    if (!Anteckningar->document()->isModified())
        return;
    if (forms::MessageBox(base::Msg(612), base::Msg(4), forms::Icon::Question,
                          forms::buttons::YesNo) != forms::mrYes)
        return;
    std::vector<std::string> notes;
    const QString text = Anteckningar->toPlainText();
    // Splitting an empty text would yield one empty line, so it is kept out: cleared notes are
    // passed on as no lines at all, while a blank line between two notes is kept.
    if (!text.isEmpty())
        for (const QString& line : text.split(QLatin1Char('\n')))
            notes.push_back(forms::S(line));
    std::string why;
    {
        // The enclosing block ends the busy cursor before an error box can open.
        forms::BusyCursor busy;
        why = analysis::WriteFilterNotes(FilterFile, notes);
    }
    // The notes stay in the dialog when the file could not take them.
    if (!why.empty()) {
        forms::ErrorBox(FilterFile + ": " + why);
        SetModalResult(forms::mrNone);
    }
}

// The result -1 lets the caller tell this way out from OK and Cancel. Edited notes are neither
// written nor asked about here.
void TShowFilterInfo::CreateNewBtnClick() {
    SetModalResult(-1);
    Button1->setFocus();
}
