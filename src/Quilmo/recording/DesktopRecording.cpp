/*
 * Supplies the recording controller with concrete services for this desktop. Small adapter classes
 * implement the interfaces the controller works through, and Parts holds one of each beside the
 * recording engine. The constructor fills a RecordingServices value with lambdas and with raw
 * pointers into Parts, then gives it to the controller. Requests go from the controller into an
 * adapter, and answers come back through the callback passed with the call. Because the pointers
 * are raw, Parts must be built before the controller and destroyed after it.
 */
#include "recording/DesktopRecording.h"

#include "AppIdentity.h"
#include "capture/AreaSelector.h"
#include "capture/Permission.h"
#include "common/Foco.h"
#include "common/Texts.h"
#include "countdown/CountdownView.h"
#include "files/FileReveal.h"
#include "files/RecordingFiles.h"
#include "hotkeys/AtalhoGlobal.h"
#include "menu/StatusIcon.h"
#include "microphone/MicrophoneProbe.h"
#include "microphone/SoundSettings.h"
#include "recording/AudioPanel.h"
#include "recording/RecorderPanel.h"
#include "recording/RecordingController.h"
#include "recording/RecordingEngine.h"
#include "recording/RecordingIcon.h"
#include "session/ScreenLockWatch.h"
#include "settings/Preferences.h"
#include "settings/RecordingOptionsStore.h"
#include "x11/WindowHints.h"

#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSystemTrayIcon>

namespace Quilmo {

using QuilmoCore::tx;

namespace {

// show() comes first so that the native window exists when the desktop hint is applied. Raising
// and activating then bring it to the front and ask for keyboard focus.
void present(QWidget* window)
{
    window->show();
    Platform::WindowHints::floatOnAllDesktops(window);
    window->raise();
    window->activateWindow();
}

// Turns the tray icon into a stop button and back again. showRecording() and restore() must
// alternate: a second showRecording() in a row would save the recording icon as the one to put
// back. The tray is held weakly, so once it is destroyed the calls do nothing to it.
class TrayForm final : public RecordingTray {
public:
    explicit TrayForm(QSystemTrayIcon* tray) : tray_(tray) {}
    void showRecording(std::function<void()> clicked) override
    {
        if (!tray_)
            return;
        // What the icon was, themed or drawn, and the menu a status-notifier host shows on its own.
        savedIcon_ = tray_->icon();
        // A tray icon does not own its context menu, so the menu is held weakly too and is put
        // back only if it still exists.
        savedMenu_ = tray_->contextMenu();
        tray_->setContextMenu(nullptr);
        tray_->setIcon(RecordingIcon::image());
        // Any click on the icon stops: its menu is off while recording.
        click_ = QObject::connect(tray_, &QSystemTrayIcon::activated, tray_,
                                  [clicked](QSystemTrayIcon::ActivationReason) { clicked(); });
    }
    void setElapsed(const QString& text) override
    {
        if (tray_)
            tray_->setToolTip(text);
    }
    void restore() override
    {
        // Disconnecting comes before the tray check and does no harm when the connection was never
        // made or has died with the tray.
        QObject::disconnect(click_);
        if (!tray_)
            return;
        // With no saved icon, the application's standard one is drawn again, so the recording
        // image does not stay behind.
        tray_->setIcon(savedIcon_.isNull() ? StatusIcon::image() : savedIcon_);
        tray_->setToolTip(StatusIcon::description());
        if (savedMenu_)
            tray_->setContextMenu(savedMenu_);
    }

private:
    QPointer<QSystemTrayIcon> tray_;
    QIcon savedIcon_;
    QPointer<QMenu> savedMenu_;
    QMetaObject::Connection click_;
};

// The shortcut, Ctrl+Meta+Escape, lasts as long as the key_ object: grab() creates it and
// release() destroys it. Releasing when nothing is held does nothing.
class StopKeyGrab final : public StopKey {
public:
    void grab(std::function<void()> pressed) override
    {
        key_ = std::make_unique<TarvenaKit::AtalhoGlobal>(
            QKeyCombination(Qt::ControlModifier | Qt::MetaModifier, Qt::Key_Escape),
            TarvenaKit::AtalhoGlobal::Rotulo{QStringLiteral("stopRecording"), QuilmoCore::tx("Parar a gravação")},
            std::move(pressed));
    }
    void release() override { key_.reset(); }

private:
    std::unique_ptr<TarvenaKit::AtalhoGlobal> key_;
};

// Watches for the screen lock only between watch() and unwatch(). The watch object is both sender
// and context of the connection, so destroying it also drops the callback.
class LockWatchOnBus final : public LockWatch {
public:
    void watch(std::function<void()> locked) override
    {
        watch_ = std::make_unique<Platform::ScreenLockWatch>();
        QObject::connect(watch_.get(), &Platform::ScreenLockWatch::locked, watch_.get(), std::move(locked));
    }
    void unwatch() override { watch_.reset(); }

private:
    std::unique_ptr<Platform::ScreenLockWatch> watch_;
};

// Keeps no state: each call goes straight to RecordingFiles, and the results, empty ones included,
// reach the controller unchanged.
class FilesOnDisk final : public RecordingFileStore {
public:
    QString desktop() override { return Platform::RecordingFiles::ensureDesktop(); }
    bool canWrite(const QString& folder) override { return Platform::RecordingFiles::canWrite(folder); }
    std::optional<QString> createUnique(const QString& folder, const QString& name) override
    {
        return Platform::RecordingFiles::createUnique(folder, name);
    }
    std::optional<QString> freeName(const QString& folder, const QString& name) override
    {
        return Platform::RecordingFiles::freeName(folder, name);
    }
    std::optional<QString> createTemporaryMovie() override { return Platform::RecordingFiles::createTemporaryMovie(); }
    void remove(const QString& path) override { Platform::RecordingFiles::remove(path); }
    QString moveUnique(const QString& from, const QString& folder, const QString& name) override
    {
        return Platform::RecordingFiles::moveUnique(from, folder, name);
    }
};

// Opens the setup panels, each without a parent and good for one answer. Either answer schedules
// the panel's deletion, so the returned pointer must not be kept as a plain pointer beyond that.
class PanelsOnScreen final : public RecordingPanels {
public:
    explicit PanelsOnScreen(SourceCatalog* sources) : sources_(sources) {}
    QWidget* openScreen(const QuilmoCore::RecordingOptions& options, const RecordingSources& sources,
                        std::function<void(QuilmoCore::RecordingOptions)> onRecord,
                        std::function<void()> onCancel) override
    {
        // This needs the source catalogue, which is null when there is no engine; openAudio() does
        // not use it.
        auto* panel = new RecorderPanel(options, sources, sources_->mainDisplayID());
        // Used once: it goes when it has answered.
        panel->onRecord = [panel, onRecord](QuilmoCore::RecordingOptions chosen) {
            // The deletion is deferred because this lambda is stored inside the panel. Deleting
            // the panel at once would destroy the function, and the onRecord it captured, while it
            // is still running.
            panel->deleteLater();
            onRecord(chosen);
        };
        panel->onCancel = [panel, onCancel] {
            panel->deleteLater();
            onCancel();
        };
        present(panel);
        return panel;
    }
    QWidget* openAudio(const QuilmoCore::AudioOptions& options,
                       const std::vector<RecordingSources::Microphone>& microphones,
                       std::function<void(QuilmoCore::AudioOptions)> onRecord, std::function<void()> onCancel) override
    {
        auto* panel = new AudioPanel(options, microphones);
        panel->onRecord = [panel, onRecord](QuilmoCore::AudioOptions chosen) {
            // Deferred for the same reason as in openScreen(): the running callback belongs to the
            // panel.
            panel->deleteLater();
            onRecord(chosen);
        };
        panel->onCancel = [panel, onCancel] {
            panel->deleteLater();
            onCancel();
        };
        present(panel);
        return panel;
    }

private:
    SourceCatalog* sources_;
};

class DialogsOnScreen final : public ResultDialogs {
public:
    void show(const ResultDialog& dialog, std::function<void(bool)> answered) override
    {
        // Not modal: the tray and the hotkeys keep working while it is up.
        auto* box = new QMessageBox;
        // The box has no parent and no owner, so closing it is what frees it.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowTitle(QString::fromLatin1(Platform::kAppName));
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
        // A file in the dialog means there is a result to show: it selects the information icon
        // here and adds the reveal button below. Without one the box is a warning.
        box->setIcon(dialog.file ? QMessageBox::Information : QMessageBox::Warning);
        // File names and reasons come from outside: never rich text.
        box->setTextFormat(Qt::PlainText);
        box->setText(dialog.title);
        box->setInformativeText(dialog.message);
        // setTextFormat() on the box covers only the main text. The informative text has its own
        // label, which Qt creates in setInformativeText(), so the lookup must come after that
        // call. The null check covers a Qt that names the label differently.
        if (auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            informative->setTextFormat(Qt::PlainText);
        // Stays null when there is no file, and the answer is then always false.
        QPushButton* reveal = nullptr;
        if (dialog.file)
            reveal = box->addButton(tx("Mostrar no Finder"), QMessageBox::ActionRole);
        QPushButton* ok = box->addButton(tx("OK"), QMessageBox::AcceptRole);
        box->setDefaultButton(ok);
        // Return and Escape both land on OK, so dismissing the box never counts as a request to
        // reveal the file.
        box->setEscapeButton(ok);
        // The clicked button is compared by pointer, since the result code of a box with custom
        // buttons does not say which one it was.
        QObject::connect(box, &QMessageBox::finished, box,
                         [box, reveal, answered] { answered(reveal && box->clickedButton() == reveal); });
        box->setModal(false);
        present(box);
    }
    void reveal(const QString& file) override { Platform::FileReveal::reveal(file); }
};

// status() and request() run the same probe and differ only in how they report it: a refusal
// becomes denied in one and false in the other. No separate state for "not asked yet" is ever
// reported.
class MicrophoneOnSoundServer final : public MicrophoneGate {
public:
    explicit MicrophoneOnSoundServer(QObject* context) : context_(context) {}
    void status(const QString& microphoneID, std::function<void(MicrophoneAccess)> done) override
    {
        // The server asks nobody: it accepts the stream or refuses it.
        Platform::MicrophoneProbe::probe(microphoneID, context_, [done](bool accepted) {
            done(accepted ? MicrophoneAccess::authorized : MicrophoneAccess::denied);
        });
    }
    void request(const QString& microphoneID, std::function<void(bool)> done) override
    {
        Platform::MicrophoneProbe::probe(microphoneID, context_, std::move(done));
    }
    // Blocks in a nested event loop until a button is chosen, and calls done before returning. The
    // box can therefore live on the stack.
    void askWithoutMicrophone(std::function<void(MicrophoneDecision)> done) override
    {
        QMessageBox box;
        box.setWindowTitle(QString::fromLatin1(Platform::kAppName));
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        box.setIcon(QMessageBox::Warning);
        box.setTextFormat(Qt::PlainText);
        box.setText(tx("Falta liberar o Microfone"));
        box.setInformativeText(tx("Em Ajustes do Sistema › Privacidade e Segurança › Microfone, ligue o Lumzo. "
                                  "Você também pode gravar agora sem o microfone."));
        QPushButton* settings = box.addButton(tx("Abrir Ajustes"), QMessageBox::AcceptRole);
        // This button shares its role with the settings button, so the choice has to be read from
        // clickedButton() and not from the role.
        QPushButton* without = box.addButton(tx("Gravar sem microfone"), QMessageBox::AcceptRole);
        QPushButton* cancel = box.addButton(tx("Cancelar"), QMessageBox::RejectRole);
        box.setDefaultButton(settings);
        // Escape and the close button cancel; they never open the settings.
        box.setEscapeButton(cancel);
        box.exec();
        if (box.clickedButton() == settings) {
            // Opening the settings also cancels this attempt: the user has to change something
            // there first and then start the recording again.
            Platform::SoundSettings::open();
            done(MicrophoneDecision::cancel);
        } else if (box.clickedButton() == without) {
            done(MicrophoneDecision::withoutMicrophone);
        } else {
            done(MicrophoneDecision::cancel);
        }
    }

private:
    QObject* context_;
};

// Converts the selector's result into the controller's own Area type, with an empty value for an
// abandoned selection. It keeps only a reference, so the selector must outlive it.
class AreaOnScreen final : public AreaPicker {
public:
    explicit AreaOnScreen(AreaSelector& selector) : selector_(selector) {}
    void select(std::function<void(std::optional<Area>)> done) override
    {
        selector_.select(std::nullopt, [done](std::optional<AreaSelection> selection) {
            if (!selection)
                done(std::nullopt);
            else
                done(Area{selection->screen, selection->rect});
        });
    }

private:
    AreaSelector& selector_;
};

// Passes the countdown on unchanged; done is handed over to CountdownView, which decides when it
// runs.
class CountdownOnScreen final : public CountdownRunner {
public:
    void run(int seconds, const Platform::ScreenInfo& screen, std::function<void()> done) override
    {
        CountdownView::run(seconds, screen, std::move(done));
    }
};

} // namespace

// Owns the engine and all adapters. Members are initialised in the order declared here, whatever
// the constructor's list says, so engine must stay above panels, which reads it. Destruction runs
// in reverse, so the source catalogue outlives the panels adapter that points to it.
struct DesktopRecording::Parts {
    Parts(QSystemTrayIcon* statusItem, AreaSelector& selector, QObject* context)
        : engine(RecordingEngine::make()), tray(statusItem), microphone(context), areas(selector),
          panels(engine ? engine->sources() : nullptr)
    {}
    std::unique_ptr<RecordingEngine> engine;
    TrayForm tray;
    StopKeyGrab stopKey;
    LockWatchOnBus lock;
    FilesOnDisk files;
    DialogsOnScreen dialogs;
    MicrophoneOnSoundServer microphone;
    AreaOnScreen areas;
    CountdownOnScreen countdown;
    PanelsOnScreen panels;
};

// Parts is built in the initialiser list, so every address taken below already exists. It lives on
// the heap behind parts_, and those addresses stay valid until the destructor ends.
DesktopRecording::DesktopRecording(QSystemTrayIcon* statusItem, AreaSelector& areas, QuilmoCore::Foco& focus,
                                   QObject* parent)
    : QObject(parent), parts_(std::make_unique<Parts>(statusItem, areas, this))
{
    RecordingServices s;
    s.screenPermission = [] { return Permission::ensure(); };
    s.permissionRefused = [] { Permission::explain(); };
    // Options are read from the preferences on each call and not cached, so a change saved
    // elsewhere is seen the next time they are loaded.
    s.loadOptions = [] { return Platform::RecordingOptionsStore::loadRecording(Platform::Preferences::standard()); };
    s.saveOptions = [](const QuilmoCore::RecordingOptions& o) {
        Platform::RecordingOptionsStore::save(Platform::Preferences::standard(), o);
    };
    s.loadAudioOptions = [] { return Platform::RecordingOptionsStore::loadAudio(Platform::Preferences::standard()); };
    s.saveAudioOptions = [](const QuilmoCore::AudioOptions& o) {
        Platform::RecordingOptionsStore::save(Platform::Preferences::standard(), o);
    };
    s.now = [] { return QDateTime::currentDateTime(); };
    // The focus object is captured by reference and must outlive the controller, which may call
    // this at any time.
    s.focusBack = [&focus] { focus.devolver(); };
    // Without an engine these three are not assigned, so available() has to be checked before a
    // recording is started.
    if (parts_->engine) {
        s.sources = parts_->engine->sources();
        s.recorders = parts_->engine->recorders();
        s.exporter = parts_->engine->exporter();
    }
    s.panels = &parts_->panels;
    s.dialogs = &parts_->dialogs;
    s.microphone = &parts_->microphone;
    s.areas = &parts_->areas;
    s.countdown = &parts_->countdown;
    s.tray = &parts_->tray;
    s.stopKey = &parts_->stopKey;
    s.lock = &parts_->lock;
    s.files = &parts_->files;
    // The services value is moved in, but the adapters it points to stay owned by parts_.
    controller_ = new RecordingController(std::move(s), this);
}

// Members are destroyed before the QObject base deletes its children. Left to its parent, the
// controller would still exist after parts_ was gone. Deleting it here also removes it from the
// child list, so it is not deleted twice.
DesktopRecording::~DesktopRecording()
{
    // The controller reaches the parts until it is gone.
    delete controller_;
}

// The engine is made once, at construction, and never replaced, so the answer stays the same for
// the life of this object.
bool DesktopRecording::available() const
{
    return parts_->engine != nullptr;
}

} // namespace Quilmo
