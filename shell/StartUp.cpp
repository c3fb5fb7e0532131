#include "shell/StartUp.h"
#include "shell/CheckFiles.h"
#include "shell/ExportProject.h"
#include "shell/FelRap.h"
#include "shell/FelRapInst.h"
#include "shell/FelRapPassword.h"
#include "shell/FilFixare.h"
#include "shell/FilerFanns.h"
#include "shell/MissingFiles.h"
#include "shell/VisaDetaljer.h"

#include "common/BrowseFolder.h"
#include "common/ListFEZonPort.h"
#include "common/ListFiles.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Kit.h"
#include "shell/AboutBox.h"
#include "shell/CompInProgress.h"
#include "shell/CreateQuillexFile.h"
#include "shell/MainForm.h"
#include "shell/ManageDefaultFiles.h"
#include "shell/Notes.h"
#include "shell/SetPaths.h"
#include "shell/SetStartUpValues.h"
#include "shell/Welcome.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLockFile>
#include <QProgressBar>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <exception>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

TSplash* Splash = nullptr;

TSplash::TSplash(std::function<QDateTime()> now, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      now_(std::move(now)) {
    setObjectName("Splash");
    setFixedSize(521, 175);
    setStyleSheet("background: white;");
    const char* const face = "background: #DAE3FE;"; // the colour value $00FEE3DA
    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setGeometry(0, 0, 521, 175);
    panel->setStyleSheet(face);
    auto* bevel = new QFrame(panel);
    bevel->setObjectName("Bevel2");
    bevel->setGeometry(4, 4, 513, 165);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto* image = new QLabel("YRLA Systemsimulator", panel);
    image->setObjectName("Image1");
    image->setGeometry(0, 0, 521, 209);
    image->setAlignment(Qt::AlignCenter);
    image->setStyleSheet("font-size: 28pt; font-weight: bold; color: #1F3A93;");
    Gauge = new QProgressBar(panel);
    Gauge->setObjectName("Gauge");
    Gauge->setGeometry(16, 155, 489, 4);
    Gauge->setTextVisible(false);
    Gauge->setStyleSheet("QProgressBar { border: none; background: #DAE3FE; }"
                         "QProgressBar::chunk { background: blue; }");
    Gauge->setValue(0);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TSplash::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    start_ = now_();
}

int TSplash::ElapsedMs() const {
    const qint64 ms = start_.msecsTo(now_());
    return ms < 0 ? 0 : int(std::min<qint64>(ms, 1 << 30));
}

void AddShellForms() {
    AddStartUpForms({
        {1, "TMainForm", [] { return new TMainForm; }},
        {12, "TAboutBox", [] { return AboutBox = forms::Create<TAboutBox>(); }},
        {16, "TWelcome", [] { return Welcome = forms::Create<TWelcome>(); }},
        {48, "TCompInProgress", [] { return CompInProgress = new TCompInProgress; }},
        {59, "TNotes", [] { return Notes = forms::Create<TNotes>(); }},
        {66, "TListFiles", [] { return ListFiles = forms::Create<TListFiles>(); }},
        {67, "TSetStartUpValues",
         [] { return SetStartUpValues = forms::Create<TSetStartUpValues>(); }},
        {105, "TBrowseFolder", [] { return BrowseFolder = forms::Create<TBrowseFolder>(); }},
        {114, "TListFEZonPort", [] { return ListFEZonPort = forms::Create<TListFEZonPort>(); }},
        {123, "TSetPaths", [] { return SetPaths = forms::Create<TSetPaths>(); }},
        {133, "TManageDefaultFiles",
         [] { return ManageDefaultFiles = forms::Create<TManageDefaultFiles>(); }},
    });
}

void ListShellForms() {
    forms::ListForms({
        {"TMainForm", [] { return static_cast<QWidget*>(MainForm); }},
        {"TAboutBox", [] { return forms::Create<TAboutBox>(); }},
        {"TWelcome", [] { return forms::Create<TWelcome>(); }},
        {"TCompInProgress", [] { return new TCompInProgress; }},
        {"TNotes", [] { return forms::Create<TNotes>(); }},
        {"TListFiles", [] { return forms::Create<TListFiles>(); }},
        {"TSetStartUpValues", [] { return forms::Create<TSetStartUpValues>(); }},
        {"TBrowseFolder", [] { return forms::Create<TBrowseFolder>(); }},
        {"TListFEZonPort", [] { return forms::Create<TListFEZonPort>(); }},
        {"TSetPaths", [] { return forms::Create<TSetPaths>(); }},
        {"TManageDefaultFiles", [] { return forms::Create<TManageDefaultFiles>(); }},
        {"TFilFixare", [] { return forms::Create<TFilFixare>(); }},
        {"TCheckFiles",
         [] {
             auto* f = forms::Create<TCheckFiles>();
             f->CheckClick();
             return f;
         }},
        {"TVisaDetaljer", [] { return forms::Create<TVisaDetaljer>(); }},
        {"TExportProject", [] { return forms::Create<TExportProject>(); }},
        {"TMissingFiles", [] { return forms::Create<TMissingFiles>(); }},
        {"TFilerFanns",
         [] {
             auto* f = forms::Create<TFilerFanns>();
             f->SetConflicts({{"/home/user/.local/share/YRLA/Data library/EMP/", "pulse.emp", ""}});
             return f;
         }},
        {"TFelRap", [] { return forms::Create<TFelRap>(); }},
        {"TFelRapInst", [] { return forms::Create<TFelRapInst>(); }},
        {"TFelRapPassword", [] { return forms::Create<TFelRapPassword>(); }},
        {"TCreateQuillexFile", [] { return forms::Create<TCreateQuillexFile>(); }},
    });
}

int RunStartUp(StartUpEnvironment env) {
    if (!env.Sleep)
        env.Sleep = [](int ms) { QThread::msleep(ulong(ms)); };
    if (!env.RunLoop)
        env.RunLoop = [] { return QApplication::exec(); };
    std::unique_ptr<TSplash> splash;
    try {
        splash = std::make_unique<TSplash>(env.Now);
        Splash = splash.get();
        const std::vector<StartUpForm> forms = StartUpForms();
        splash->Gauge->setRange(0, int(forms.size()) + 1);
        splash->show();
        QApplication::processEvents();
        QApplication::setApplicationDisplayName("YRLA Systemsimulator");
        QApplication::setWindowIcon(QIcon::fromTheme("applications-engineering"));
        const auto step = [&] {
            splash->Gauge->setValue(splash->Gauge->value() + 1);
            env.Sleep(10);
        };
        for (const StartUpForm& f : forms) {
            f.Create();
            step();
        }
        step();
        const int elapsed = splash->ElapsedMs();
        splash->Gauge->hide();
        splash->repaint();
        if (kMinimumSplashMs - elapsed > 0)
            env.Sleep(kMinimumSplashMs - elapsed);
        Splash = nullptr;
        splash.reset();
        StartingUp = false;
        if (MainForm)
            MainForm->show();
    } catch (const std::exception& e) {
        Splash = nullptr;
        splash.reset();
        forms::ShowException(e);
        return 0;
    }
    env.RunLoop();
    return 0;
}

std::string InstanceLockPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    return (folder + "/yrla.lock").toStdString();
}

InstanceLock AcquireInstanceLock(std::string& reason) {
    return AcquireInstanceLock(InstanceLockPath(), reason);
}

InstanceLock AcquireInstanceLock(const std::string& path, std::string& reason) {
    // Lives with the process: the lock is released when the program ends.
    static QLockFile* lock = nullptr;
    if (lock)
        return InstanceLock::Acquired;
    auto candidate = std::make_unique<QLockFile>(QString::fromStdString(path));
    candidate->setStaleLockTime(0); // only a dead owner makes a lock stale
    errno = 0;
    if (candidate->tryLock(0)) {
        lock = candidate.release();
        return InstanceLock::Acquired;
    }
    if (candidate->error() == QLockFile::LockFailedError)
        return InstanceLock::HeldByAnotherCopy;
    // Without the lock a second copy could not be told from this one.
    const int err = errno;
    reason = path + ": " + (err ? std::generic_category().message(err) : "not created");
    return InstanceLock::NotCreated;
}

void SeedDataLibrary(const fs::path& shipped, const fs::path& root) {
    std::error_code ec;
    for (const auto& e : DataFolderTable())
        if (e.SubPathMessage)
            fs::create_directories(DefaultFolder(e, root, root), ec);
    fs::create_directories(root / "Tools" / "Quillex", ec);
    if (!fs::is_directory(shipped, ec))
        return;
    for (fs::recursive_directory_iterator it(shipped, ec), end; !ec && it != end;
         it.increment(ec)) {
        const fs::path target = root / fs::relative(it->path(), shipped, ec);
        if (it->is_directory(ec)) {
            fs::create_directories(target, ec);
        } else if (it->path().filename() != ".keep" &&
                   !fs::exists(fs::symlink_status(target, ec))) {
            // Through a temporary name: a start cut short leaves no half file,
            // which would never be copied again.
            std::string bytes, error;
            if (base::ReadFile(it->path(), bytes, error, base::FileKind::Data))
                base::WriteFileAtomic(target, bytes);
        }
    }
}
