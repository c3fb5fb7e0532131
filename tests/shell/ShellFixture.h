#pragma once
// A main window on a temporary per-user root (settings, Bin, data library),
// with the start-up flags cleared, and helpers for project files.
#include "model/Project.h"
#include "platform/base/Messages.h"
#include "platform/forms/Script.h"
#include "platform/system/Registry.h"
#include "platform/system/WorkingFolders.h"
#include "shell/MainForm.h"
#include "tests/support/MenuInput.h"
#include "tests/support/QtPrinters.h"

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace fs = std::filesystem;

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root = dir.path().toStdString();
        sys::WorkingFolders::UseRoot(root);
        // The settings' start notices are told once a process: each test is
        // a start of its own.
        sys::Registry::ForgetStartNotices();
        StartingUp = false;
        FirstActivationPending = true;
    }
    void TearDown() override {
        form.reset();
        sys::WorkingFolders::UseRoot({});
    }

    TMainForm& Make() {
        form = std::make_unique<TMainForm>();
        form->PathProject = root.string() + "/";
        return *form;
    }
    // A new project, as the first activation leaves it without a welcome window.
    TMainForm& MakeWithProject() {
        Make().Nyttprojekt1Click();
        return *form;
    }
    forms::Script& Script() { return forms::CurrentScript(); }
    std::string Path(const std::string& name) const { return (root / name).string(); }

    // A project file with `zones` zones (the first the outer one) and one note.
    std::string WriteProject(const std::string& name, int zones = 1) {
        Project p;
        p.Header.Notes = {"note of " + name};
        for (int i = 0; i < zones; ++i)
            p.ZoneList.push_back(zon(p, i, 10 + 60 * i, 400, 300, 200, i == 0 ? -1 : 0));
        const std::string path = Path(name);
        EXPECT_TRUE(p.WriteProjectFile(path).ok());
        return path;
    }
    static std::string Msg(int n) { return base::LoadStr(n); }
    // Chooses `item` of the main window's `menu` as a user does: the window
    // shown (its project already chosen), a click on the menu's title in the
    // menu bar, then on the item.
    void Choose(const char* menu, const char* item) {
        FirstActivationPending = false;
        form->show();
        testsupport::ChooseMenuItem(*form->menuBar(), *form->Menu(menu), item);
    }
    // Marks the project changed as an editor would.
    void Change() {
        form->Model.ZoneList.push_back(zon(form->Model, 1, 50, 60, 200, 60, 0));
        form->SetModified(true, true);
    }

    QTemporaryDir dir;
    fs::path root;
    std::unique_ptr<TMainForm> form;
};
