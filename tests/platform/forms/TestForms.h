#pragma once
// Small forms for the forms-layer tests: a line edit, OK and Cancel with their
// modal results, a button without one, and hooks that log what ran.
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/forms/Script.h"
#include "tests/support/QtPrinters.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>
#include <string>
#include <vector>

// Collects the script failures of a test that checks them itself, with its
// own script installed for the scope.
struct OwnScript {
    OwnScript() {
        script.OnFailure(
            [this](const std::string& message, const char*, int) { failures.push_back(message); });
    }
    forms::Script script;
    std::vector<std::string> failures;
    forms::ScopedScript installed{script};
};

class TTestForm : public forms::Form {
public:
    // handlerFirst: the OK handler is connected before OK gets its modal
    // result, so the two run in the other order.
    explicit TTestForm(bool handlerFirst = false) {
        setObjectName("TestForm");
        SetCaption("Test form");
        auto* layout = new QVBoxLayout(this);
        edit = Add(new QLineEdit(this), "Edit1");
        ok = Add(new QPushButton("OK", this), "OKBtn");
        cancel = Add(new QPushButton("Cancel", this), "CancelBtn");
        apply = Add(new QPushButton("Apply", this), "ApplyBtn");
        more = Add(new QPushButton("More...", this), "MoreBtn");
        for (QWidget* w :
             {static_cast<QWidget*>(edit), static_cast<QWidget*>(ok), static_cast<QWidget*>(cancel),
              static_cast<QWidget*>(apply), static_cast<QWidget*>(more)})
            layout->addWidget(w);
        if (handlerFirst)
            connect(ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });
        forms::SetButtonResult(ok, forms::mrOk);
        if (!handlerFirst)
            connect(ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });
        SetDefaultButton(ok);
        forms::SetButtonResult(cancel, forms::mrCancel);
        SetCancelButton(cancel);
        connect(apply, &QPushButton::clicked, this, [this] { events.push_back("apply"); });
        connect(more, &QPushButton::clicked, this, [this] {
            if (onMore)
                onMore();
        });
    }

    QLineEdit* edit;
    QPushButton *ok, *cancel, *apply, *more;
    std::vector<std::string> events;
    QString accepted;          // what the OK handler took
    bool requireValue = false; // OK refuses an empty Edit1 with an error box
    bool refuseClose = false;  // FormCloseQuery says no
    std::function<void()> onMore;

protected:
    void FormCreate() override { events.push_back("create"); }
    void FormShow() override { events.push_back("show"); }
    void FormActivate() override { events.push_back("activate"); }
    bool FormCloseQuery() override {
        events.push_back("closequery");
        return !refuseClose;
    }
    void FormClose() override {
        events.push_back("close " + forms::ModalResultName(ModalResult()));
    }
    void FormHide() override { events.push_back("hide"); }

private:
    template <class W> W* Add(W* w, const char* name) {
        w->setObjectName(name);
        return w;
    }

    void OKBtnClick() {
        events.push_back("ok handler");
        if (requireValue && edit->text().isEmpty()) {
            forms::ErrorBox("Enter a value");
            SetModalResult(forms::mrNone);
            return;
        }
        accepted = edit->text();
    }
};
