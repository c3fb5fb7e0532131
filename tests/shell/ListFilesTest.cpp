// The data-library file chooser on a small temporary library.
#include "ShellFixture.h"

#include "common/BrowseFolder.h"
#include "common/ListFEZonPort.h"
#include "common/ListFiles.h"
#include "platform/forms/Controls.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeView>

namespace {

// Runs the modal file chooser, the folder dialog and a pick-one list over real files, checking
// what they show, what they change on disk and what they hand back. A test fills the chooser's
// public fields, queues a script, then calls ShowModal; the script works on the open form and ends
// by closing it. Results are read afterwards from the same object, so a second run in one test
// starts from the fields the first left behind. The script must be queued before ShowModal, and
// likewise a message or folder answer before the call that asks for it.
class ChooserTest : public ShellTest {
protected:
    void SetUp() override {
        // Must come first: the library path is built on root, which this class does not set
        // itself.
        ShellTest::SetUp();
        lib = root / "lib";
        // Makes lib as well as its subfolder; Write needs both to exist, as an ofstream creates no
        // folders.
        fs::create_directories(lib / "other");
        Write("b.par", "*Second cable\n*two\n*three\n1 2 3\n");
        Write("X.PAR", "*Upper case\n");
        // The starred line comes second here, so this file tests that only a note at the very top
        // counts.
        Write("a.par", "no notes\n*not a note\n");
        Write("c.pul", "*pulse\n");
        Write("other/o.par", "*elsewhere\n");
        chooser = new TListFiles;
        // Folder carries its closing slash; the tests compare it in that form.
        chooser->Folder = lib.string() + "/";
        chooser->Extension = "*.par";
        // Msg(0) is the text that stands for "no file", both going in and coming back.
        chooser->FileName = Msg(0);
        chooser->DefaultFile = Msg(0);
    }
    void TearDown() override {
        delete chooser;
        ShellTest::TearDown();
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the chooser reads it. Binary mode keeps each \n as written.
        std::ofstream((lib / name).string(), std::ios::binary) << text;
    }
    static QStringList Names(TListFiles& c) {
        QStringList names;
        // Reads column 0 as displayed, so a "-->" mark is part of the name. A row without a cell
        // reads as "", which is why a list with no files compares equal to {""}.
        for (int i = 0; i < c.fillista->rowCount(); ++i)
            names << (c.fillista->item(i, 0) ? c.fillista->item(i, 0)->text() : QString());
        return names;
    }
    // Shows the chooser; `work` acts in it, then OK is pressed.
    int Show(std::function<void(TListFiles&)> work, bool ok = true) {
        // Capturing by reference is enough, because ShowModal does not return until the form is
        // closed, and work and ok live until then.
        Script().ExpectForm<TListFiles>([&](TListFiles& c) {
            work(c);
            forms::Click(c, ok ? "OKBtn" : "CancelBtn");
        });
        return chooser->ShowModal();
    }

    fs::path lib;
    TListFiles* chooser = nullptr;
};

} // namespace

TEST_F(ChooserTest, ListsMatchingFilesByNameWithTheirFirstNote) {
    Show([](TListFiles& c) {
        // The mask ignores case but the order does not: "X" sorts before "a" because capitals have
        // the lower character codes.
        EXPECT_EQ(Names(c), (QStringList{"X.PAR", "a.par", "b.par"}));
        EXPECT_EQ(c.fillista->item(2, 1)->text(), "Second cable");
        EXPECT_EQ(c.fillista->item(1, 1)->text(), "");
        EXPECT_EQ(c.fillista->currentRow(), 0);
        c.fillista->selectRow(2);
        // The memo takes the leading starred lines without their stars and stops at "1 2 3", the
        // first line with none.
        EXPECT_EQ(c.Memo1->toPlainText(), "Second cable\ntwo\nthree");
        QStringList masks;
        for (int i = 0; i < c.ComboExtension->count(); ++i)
            masks << c.ComboExtension->itemText(i);
        EXPECT_EQ(masks, (QStringList{"*.par", "*.pul", "*.*"}));
        EXPECT_EQ(c.StatusBar1->text().toStdString(), Msg(605) + Msg(0));
    });
    EXPECT_EQ(chooser->FileName, (lib / "b.par").string());
}

TEST_F(ChooserTest, AnEmptyFolderGivesOneEmptyRowAndNotDefined) {
    fs::create_directories(lib / "empty");
    // An existing folder without files and a folder that does not exist look the same: one blank
    // row. OK still closes with mrOk, so a caller has to compare FileName with Msg(0) to learn
    // that nothing was chosen.
    chooser->Folder = (lib / "empty").string() + "/";
    EXPECT_EQ(Show([](TListFiles& c) { EXPECT_EQ(c.fillista->rowCount(), 1); }), forms::mrOk);
    EXPECT_EQ(chooser->FileName, Msg(0));
    chooser->Folder = (lib / "missing").string() + "/";
    Show([](TListFiles& c) { EXPECT_EQ(Names(c), QStringList{""}); });
    EXPECT_EQ(chooser->FileName, Msg(0));
}

TEST_F(ChooserTest, OpensWhereTheCurrentFileLiesWithItSelected) {
    // FileName outranks Folder, which still points to lib at this moment.
    chooser->FileName = (lib / "other" / "o.par").string();
    Show([&](TListFiles& c) {
        EXPECT_EQ(c.Folder, (lib / "other").string() + "/");
        EXPECT_EQ(c.fillista->currentRow(), 0);
    });
    EXPECT_EQ(chooser->FileName, (lib / "other" / "o.par").string());
    // The first run left Folder at lib/other. With lib listed as X.PAR, a.par, b.par, the current
    // file is row 2.
    chooser->Folder = lib.string() + "/";
    chooser->FileName = (lib / "b.par").string();
    Show([](TListFiles& c) { EXPECT_EQ(c.fillista->currentRow(), 2); });
}

TEST_F(ChooserTest, DefaultIsMarkedAndOKGivesThePlainPath) {
    chooser->DefaultFile = (lib / "a.par").string();
    Show([](TListFiles& c) {
        EXPECT_EQ(c.fillista->item(1, 0)->text(), "-->a.par");
        c.fillista->selectRow(2);
        forms::Click(c, "DefaultBtn");
        EXPECT_EQ(c.fillista->item(1, 0)->text(), "a.par");
        EXPECT_EQ(c.fillista->item(2, 0)->text(), "-->b.par");
        // Selected again so that OK takes b.par whatever the button did to the selection. Its cell
        // now reads "-->b.par", yet the paths below come back without the mark.
        c.fillista->selectRow(2);
    });
    EXPECT_EQ(chooser->FileName, (lib / "b.par").string());
    EXPECT_EQ(chooser->DefaultFile, (lib / "b.par").string());
}

TEST_F(ChooserTest, DeletingTheDefaultClearsIt) {
    chooser->DefaultFile = (lib / "a.par").string();
    const std::string file = (lib / "a.par").string();
    Script().ExpectForm<TListFiles>([&](TListFiles& c) {
        c.fillista->selectRow(1);
        // Queued first because the question is asked inside DeleteSelectedFile. Answering No must
        // leave the file on disk.
        forms::CurrentScript()
            .ExpectMessage()
            .WithCaption(Msg(6))
            .WithText("Do you want to delete the file '" + file + "' ?")
            .Answer(forms::mrNo);
        c.DeleteSelectedFile();
        EXPECT_TRUE(fs::exists(file));
        forms::CurrentScript().ExpectMessage().Answer(forms::mrYes);
        // The list acts on the release of the Delete key. sendEvent delivers at once, so the event
        // may live on the stack and the result can be checked on the next line.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
        QCoreApplication::sendEvent(c.fillista, &release);
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(c.DefaultFile, Msg(0));
        EXPECT_EQ(c.StatusBar1->text().toStdString(), Msg(605) + Msg(0));
        forms::Click(c, "CancelBtn");
    });
    EXPECT_EQ(chooser->ShowModal(), forms::mrCancel);
}

TEST_F(ChooserTest, TypingFolderAndMaskReReadsTheList) {
    Show([&](TListFiles& c) {
        // Setting the text is enough to re-read the list; no Enter is needed, and the missing
        // closing slash is added to Folder.
        c.EditFolder->setText(QString::fromStdString((lib / "other").string()));
        EXPECT_EQ(c.Folder, (lib / "other").string() + "/");
        EXPECT_EQ(Names(c), QStringList{"o.par"});
        // A half-typed name such as "oth" matches no folder and gives the blank row, not the
        // previous files.
        c.EditFolder->setText(QString::fromStdString((lib / "oth").string()));
        EXPECT_EQ(Names(c), QStringList{""});
        c.EditFolder->setText(QString::fromStdString(lib.string() + "/"));
        c.ComboExtension->setCurrentIndex(2);
        c.EditExtension->setText(c.ComboExtension->itemText(2));
        // "*.*" adds c.pul but leaves out the subfolder "other".
        EXPECT_EQ(Names(c), (QStringList{"X.PAR", "a.par", "b.par", "c.pul"}));
        c.fillista->selectRow(3);
    });
    EXPECT_EQ(chooser->FileName, (lib / "c.pul").string());
}

// A typed folder is taken as it stands: "\" is part of its name here.
TEST_F(ChooserTest, AFolderTypedWithABackslashListsItsFiles) {
    // The C++ literal holds a single backslash, so this makes one folder, not two nested ones.
    fs::create_directories(lib / "back\\slash");
    Write("back\\slash/s.par", "*in back slash\n");
    Show([&](TListFiles& c) {
        c.EditFolder->setText(QString::fromStdString((lib / "back\\slash").string()));
        EXPECT_EQ(c.Folder, (lib / "back\\slash").string() + "/");
        EXPECT_EQ(Names(c), QStringList{"s.par"});
        c.fillista->selectRow(0);
    });
    EXPECT_EQ(chooser->FileName, (lib / "back\\slash" / "s.par").string());
}

// Enter in the folder field changes folder and stays in the chooser; the
// highlighted file is not taken. Enter in the list then takes its file.
TEST_F(ChooserTest, EnterInTheFolderFieldChangesFolderAndOpensNothing) {
    bool stillOpen = false;
    Script().ExpectForm<TListFiles>([&](TListFiles& c) {
        c.EditFolder->setFocus();
        c.EditFolder->setText(QString::fromStdString((lib / "other").string()));
        forms::PressKey(*c.EditFolder, Qt::Key_Return);
        // mrNone means that no button has ended the dialog. The value is kept outside the script
        // so that the final check also fails if the script never ran.
        stillOpen = c.isVisible() && c.ModalResult() == forms::mrNone;
        EXPECT_EQ(Names(c), QStringList{"o.par"});
        // Key_Enter is the keypad key, Key_Return the main one; the mask field must not close the
        // chooser either.
        forms::PressKey(*c.EditExtension, Qt::Key_Enter);
        EXPECT_TRUE(c.isVisible());
        forms::Click(c, "OKBtn");
    });
    EXPECT_EQ(chooser->ShowModal(), forms::mrOk);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(chooser->FileName, (lib / "other" / "o.par").string());
}

TEST_F(ChooserTest, BrowseFindsAFolderEitherWay) {
    const QString other = QString::fromStdString((lib / "other").string());
    Show([&](TListFiles& c) {
        forms::CurrentScript().ExpectFolder().WithCaption(Msg(296)).Answer(other);
        forms::Click(c, "Button1");
        EXPECT_EQ(c.Folder, (lib / "other").string() + "/");
        // With Shift held: the program's own dialog, starting in the typed folder.
        c.EditFolder->setText(QString::fromStdString(lib.string()));
        // The flag stands in for a held Shift key, and the handler is called directly. The plain
        // click further down gets the system's folder dialog again, and cancelling that keeps the
        // folder.
        c.BrowseWithShift = true;
        forms::CurrentScript().ExpectForm<TBrowseFolder>([&](TBrowseFolder& b) {
            EXPECT_EQ(b.Folder().toStdString(), lib.string());
            b.SetFolder(other);
            forms::Click(b, "OKBtn");
        });
        c.Button1Click();
        EXPECT_EQ(Names(c), QStringList{"o.par"});
        forms::CurrentScript().ExpectFolder().Cancel();
        forms::Click(c, "Button1");
        EXPECT_EQ(Names(c), QStringList{"o.par"});
    });
    // The dialog is reached through a global pointer, so it is cleared along with the object;
    // otherwise a later test could meet a freed dialog.
    delete BrowseFolder;
    BrowseFolder = nullptr;
}

// The folder tree opens at the library folder, not at the top of the file
// system, and follows a typed folder.
TEST_F(ChooserTest, FolderTreeStartsAtTheLibraryFolder) {
    const auto shown = [](TListFiles& c) {
        const QModelIndex at = c.DirectoryListBox->currentIndex();
        // The cast holds only while the tree shows the file system model directly, with no proxy
        // model between.
        const auto* model = static_cast<QFileSystemModel*>(c.DirectoryListBox->model());
        // An expanded parent means that the current folder can be seen in the tree, not merely
        // that it is current.
        EXPECT_TRUE(c.DirectoryListBox->isExpanded(at.parent()));
        return model->filePath(at).toStdString();
    };
    Show([&](TListFiles& c) {
        EXPECT_EQ(shown(c), lib.string());
        c.EditFolder->setText(QString::fromStdString((lib / "other").string()));
        EXPECT_EQ(shown(c), (lib / "other").string());
        c.EditFolder->setText(QString::fromStdString((lib / "missing").string()));
        EXPECT_EQ(shown(c), (lib / "other").string()); // no folder: the tree stays
    });
    // The program's own folder dialog too.
    TBrowseFolder browse;
    browse.SetFolder(QString::fromStdString((lib / "other").string()));
    const QModelIndex at = browse.DirectoryListBox->currentIndex();
    EXPECT_EQ(static_cast<QFileSystemModel*>(browse.DirectoryListBox->model())
                  ->filePath(at)
                  .toStdString(),
              (lib / "other").string());
}

TEST_F(ChooserTest, AFileGoneMeanwhileComesBackNotDefined) {
    // This file was never written, while b.par vanishes between being selected and OK. Both paths
    // are therefore tested for existence on closing, and both come back as Msg(0).
    chooser->DefaultFile = (lib / "gone.par").string();
    Show([&](TListFiles& c) {
        c.fillista->selectRow(2);
        fs::remove(lib / "b.par");
    });
    EXPECT_EQ(chooser->FileName, Msg(0));
    EXPECT_EQ(chooser->DefaultFile, Msg(0));
}

TEST_F(ShellTest, PickOneReturnsThePositionOrNone) {
    TListFEZonPort pick;
    pick.ListBox1->addItems({"Cable 1 in Zone 1", "Cable 2 in Zone 1"});
    pick.SetCaption("Select cable");
    Script().ExpectForm<TListFEZonPort>([](TListFEZonPort& p) {
        // The test selects nothing itself: showing the form puts the first row forward, so Return
        // alone gives position 0.
        EXPECT_EQ(p.ListBox1->currentRow(), 0);
        forms::PressKey(p, Qt::Key_Return);
    });
    EXPECT_EQ(pick.ShowModal(), forms::mrOk);
    EXPECT_EQ(pick.ListBox1->currentRow(), 0);
    Script().ExpectForm<TListFEZonPort>([](TListFEZonPort& p) {
        p.ListBox1->setCurrentRow(1);
        // Emits the signal by hand in place of a real double click; that alone must close the form
        // with mrOk.
        emit p.ListBox1->itemDoubleClicked(p.ListBox1->item(1));
    });
    EXPECT_EQ(pick.ShowModal(), forms::mrOk);
    EXPECT_EQ(pick.ListBox1->currentRow(), 1);
    Script().ExpectForm<TListFEZonPort>(
        [](TListFEZonPort& p) { forms::PressKey(p, Qt::Key_Escape); });
    EXPECT_EQ(pick.ShowModal(), forms::mrCancel);
    pick.ListBox1->clear();
    Script().ExpectForm<TListFEZonPort>([](TListFEZonPort& p) { forms::Click(p, "OkBtn"); });
    EXPECT_EQ(pick.ShowModal(), forms::mrOk);
    // With an empty list OK still gives mrOk, so a caller must check for row -1 before using the
    // position.
    EXPECT_EQ(pick.ListBox1->currentRow(), -1);
}
