// Open and New again and again through the File menu, with every tool window
// that rebuilds from the project shown: after the first cycle, each leaves
// the program's windows with as many objects as it found.
#include "dialogs/VisaZonLista.h"
#include "tests/app/yrla/EveryForm.h"

#include <QApplication>
#include <QDockWidget>

namespace {

class OpenNewCycles : public EveryForm {
protected:
    void SetUp() override {
        EveryForm::SetUp();
        // The overview, as start-up attaches it to the main window.
        VisaZonLista = forms::Create<TVisaZonLista>();
        AttachOverview(*form, *VisaZonLista);
    }
    void TearDown() override {
        VisaZonLista = nullptr; // the main window owns it
        EveryForm::TearDown();
    }
    // The objects of every window, those waiting to be deleted gone first.
    static size_t Objects() {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        size_t n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += 1 + size_t(w->findChildren<QObject*>().size());
        return n;
    }
    void Cycle(const std::string& project) {
        Script().ExpectOpenFile().Answer(QString::fromStdString(project));
        Choose("Arkiv1", "ppnaprojekt1");
        ASSERT_EQ(form->Model.CurrentProjectFile, project);
        Choose("Arkiv1", "Nyttprojekt1");
        ASSERT_TRUE(form->Model.ProjectUntitled);
    }
};

TEST_F(OpenNewCycles, KeepNoObjectFromOneToTheNext) {
    const fs::path example = fs::path(YRLA_SOURCE_DIR) / "data" / "Projects" / "Matched line.pro";
    const std::string project = (root / example.filename()).string();
    fs::copy_file(example, project);
    form->show();
    for (QDockWidget* d : form->findChildren<QDockWidget*>())
        d->show();
    ASSERT_TRUE(form->ToolWindow("VisaZonLista")->isVisible());
    Cycle(project);
    const size_t objects = Objects();
    const qsizetype widgets = QApplication::allWidgets().size();
    for (int i = 0; i < 3; ++i)
        Cycle(project);
    EXPECT_EQ(Objects(), objects);
    EXPECT_EQ(QApplication::allWidgets().size(), widgets);
}

} // namespace
