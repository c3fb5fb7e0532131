/*
 * Sends a description, and on request the saved project file, by e-mail through the server set up
 * in the main window. The mail settings live in MainForm: showing the form copies them into the
 * fields, the settings dialog writes host and user back on OK, and each send reads them from
 * there. A send checks the sender, then the receiver, then asks for a password if a user id is
 * set. Each refusal or failure returns with the form still open, so the text can be sent again;
 * only a completed send closes it.
 */
#include "shell/FelRap.h"

#include "platform/forms/BusyCursor.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "shell/FelRapInst.h"
#include "shell/FelRapPassword.h"
#include "shell/MainForm.h"
#include "shell/core/ErrorMail.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using forms::Q;
using forms::S;
using forms::Tr;

TFelRap* FelRap = nullptr;

TFelRap::TFelRap(QWidget* parent) : Form(parent) {
    setObjectName("FelRap");
    SetCaption(Tr("Error report", "Felrapportering"));
    SetHelpContext(18);
    auto* body = new QVBoxLayout;
    auto* label1 = forms::Make<QLabel>(
        this, "Label1",
        Tr("Text in box below can be sent via E-mail to developers by clicking on the button "
           "\"Send E-mail\". By checking the box \"Attach project file\" the active project file "
           "will be attached to the E-mail.",
           "Texten i rutan nedan kan skickas via E-post till projektledaren hos myndigheten "
           "genom att klicka på knappen \"Sänd E-post\". Genom att markera rutan \"Bifoga "
           "projektfil\" bifogas den aktiva projektfilen, vilket underlättar felsökningen."));
    label1->setWordWrap(true);
    body->addWidget(label1);
    body->addWidget(
        forms::Make<QLabel>(this, "Label2", Tr("Descriptive text:", "Beskrivande text:")));
    Memo1 = forms::Make<QPlainTextEdit>(this, "Memo1");
    Memo1->setMinimumSize(240, 40);
    body->addWidget(Memo1, 1);
    body->addWidget(forms::Make<QLabel>(
        this, "Label3", Tr("E-mail address, sender:", "E-postadress för avsändare:")));
    avs = forms::Make<QLineEdit>(this, "avs");
    body->addWidget(avs);
    CheckBox1 = forms::Make<QCheckBox>(this, "CheckBox1",
                                       Tr("Attach project file", "Bifoga projektfil"));
    body->addWidget(CheckBox1);
    QBoxLayout* row = forms::LayOutAbove(*this, body);
    Button1 = forms::AddButton(*this, row, "Button1", Tr("Close", "Stäng"), forms::mrCancel);
    SetCancelButton(Button1);
    Button2 = forms::AddButton(*this, row, "Button2", Tr("Send E-mail", "Sänd E-post"));
    forms::AddHelpButton(*this, row, "Button3", Button1);
    auto* settings = forms::AddButton(*this, row, "Button4", Tr("Settings", "Inställningar"));
    connect(Button2, &QPushButton::clicked, this, &TFelRap::Button2Click);
    connect(settings, &QPushButton::clicked, this, &TFelRap::Button4Click);
    // Created without a parent, so the unique_ptr alone owns it and destroys it with this form.
    Settings.reset(forms::Create<TFelRapInst>());
}

// Made on the main window, it goes with it: no one may find it afterwards.
TFelRap::~TFelRap() {
    // Only the instance the global points to clears it; the end of another one leaves the pointer
    // as it is.
    if (FelRap == this)
        FelRap = nullptr;
}

void TFelRap::FormShow() {
    Settings->host->setText(Q(MainForm->EHost));
    Settings->userid->setText(Q(MainForm->EUser));
    // Filled at showing only, so a refused address stays to be mended.
    avs->setText(Q(MainForm->ESender));
    Button1->setFocus();
}

void TFelRap::Button4Click() {
    if (Settings->ShowModal() == forms::mrOk) {
        // Trimmed, so blanks around a pasted host or user id do not reach the server settings. The
        // new values apply from the next send, as that builds its MailServer from these fields.
        MainForm->EHost = S(Settings->host->text().trimmed());
        MainForm->EUser = S(Settings->userid->text().trimmed());
    }
    Button1->setFocus();
}

void TFelRap::Button2Click() {
    const std::string sender = S(avs->text());
    if (sender.empty()) {
        forms::ErrorBox(forms::Str(331));
        avs->setFocus();
        return;
    }
    if (!AddressRefusal(sender).empty()) {
        forms::ErrorBox(forms::Str(338));
        avs->setFocus();
        return;
    }
    // The receiver cannot be edited in this form, so no field gets the focus here, and the reason
    // is shown with the message.
    if (const std::string why = AddressRefusal(MainForm->EReceiver); !why.empty()) {
        forms::ErrorBox(Tr("No receiver of error reports is set up: ",
                           "Ingen mottagare av felrapporter är inställd: ")
                            .str() +
                        why);
        return;
    }
    MailServer server{MainForm->EHost, MainForm->EUser, {}, CaFile};
    // An empty user id means no password is asked for and the password stays empty. Cancelling the
    // question drops the whole send.
    if (!server.User.empty()) {
        TFelRapPassword ask(this);
        if (ask.ShowModal() != forms::mrOk)
            return;
        server.Password = S(ask.password->text());
    }
    ErrorReport report{sender, MainForm->EReceiver, base::Msg(470), S(Memo1->toPlainText()), {}};
    const Project& project = MainForm->Model;
    // The file as last saved; a project never saved has none to attach.
    if (CheckBox1->isChecked() && !project.ProjectUntitled && !project.CurrentProjectFile.empty())
        report.Attachment = project.CurrentProjectFile;
    SendResult sent;
    {
        // The cursor object dies with this block, before the error box below can open.
        forms::BusyCursor busy;
        sent = SendErrorReport(server, report);
    }
    // Same length as before, so the characters are overwritten in the string's own buffer. It
    // stands ahead of the result checks, so it is done whether or not the mail was sent.
    server.Password.assign(server.Password.size(), '\0');
    // A connection is enough for the sender to be remembered in the main window, even if the mail
    // then fails; SaveEmailSettings is called only after a completed send.
    if (sent.Connected)
        MainForm->ESender = sender;
    if (!sent.Sent) {
        forms::ErrorBox(forms::Str(338) + "\n\n" + Q(sent.Error));
        Button1->setFocus();
        return;
    }
    MainForm->SaveEmailSettings();
    SetModalResult(forms::mrOk);
}
