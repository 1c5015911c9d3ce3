#pragma once

#include "app/CommandTable.h"
#include "capture/CaptureController.h"
#include "common/Foco.h"
#include "desktop/Alerts.h"
#include "instance/UmSoAberto.h"
#include "language/Idioma.h"

#include <QAction>
#include <QImage>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>
#include <vector>

namespace Platform {
class CaptureBackend;
}

namespace TarvenaKit {
class AtalhoGlobal;
class Suporte;
class BoasVindas;
} // namespace TarvenaKit

namespace Quilmo {

class DesktopCaptureServices;
class Atualizacoes;
class EditorWindowController;
class OCRController;
class PinnedImages;
class QRCodeReader;
class RecordingController;

// What the controller asks of the desktop, replaceable in tests.
struct AppServices {
    Platform::AlertPresenter* alerts = nullptr;               // modal alerts; the desktop's message box when null
    std::function<void()> beep;                               // the system beep; QApplication::beep when empty
    std::function<void(int)> exit;                            // ends the event loop; QCoreApplication::exit when empty
    std::shared_ptr<Platform::CaptureBackend> captureBackend; // the one picked at start-up when null
};

// The application's spine: starts everything in order, owns the long-lived objects, carries
// out every command and decides about quitting.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    using Services = AppServices;

    explicit AppDelegate(Services services = {}, QObject* parent = nullptr);
    ~AppDelegate() override;

    // The launch sequence, in its fixed order. `arguments` are the process arguments, the
    // program path first.
    void finishLaunching(const QStringList& arguments);
    void handleReopen();
    void showWelcome();
    // The language row: stores the choice and starts again in it, once unsaved work is settled.
    void escolherIdioma(TarvenaKit::Idioma idioma);
    // Launch step 2, before finishLaunching: exports the hand-over methods and takes the bus name,
    // or hands the command line's images to the copy already running.
    TarvenaKit::UmSoAberto::Resultado claimSingleInstance(const QStringList& arguments);
    void openImagesFromAnotherStart(const QStringList& paths);
    // A newer version asks this copy to quit: the usual decision, its outcome answered.
    void quitForNewerCopy(std::function<void(bool willQuit)> answer);

    enum class TerminateReply { cancel, now, later };
    TerminateReply shouldTerminate();
    // Every way of quitting comes here: the quit command, Ctrl+Q, SIGTERM, SIGINT, the bus.
    void requestQuit();
    // The session manager's end of session: false cancels the logout.
    bool sessionMayEnd();

    bool confirmExit();

    // Commands.
    void captureScreen();
    void captureArea();
    void captureWindow();
    void captureDelayed(int tag);
    void recordScreen();
    void recordAudio();
    void extractText();
    void readQRCode();
    void pinClipboard();
    void closePinned();
    void openImage();
    void fixPermission();
    void alternarAbrirAoEntrar();
    void quit() { requestQuit(); }

    // What a command of the table runs on this controller; empty for a command that runs
    // nothing by itself. The handler does nothing once the controller is gone.
    std::function<void()> handlerFor(const Commands::Command& command);

    void openEditor(const QImage& image);

    const std::vector<std::unique_ptr<EditorWindowController>>& editors() const { return editors_; }
    RecordingController* recording() const { return recording_; }
    PinnedImages* pins() const { return pins_; }
    CaptureController& captureController() const { return *capture_; }
    QuilmoCore::Foco& focus() { return focus_; }
    Atualizacoes* updates() const { return updates_; }
    TarvenaKit::Suporte* suporte() const { return suporte_; }
    TarvenaKit::BoasVindas& boasVindas() { return *boasVindas_; }
    QMenu* menu() const { return menu_.get(); }
    QSystemTrayIcon* statusItem() const { return statusItem_; }
    bool exitConfirmed() const { return exitConfirmed_; }

    // Menu items the menu refresh touches.
    QAction* placaItem = nullptr;
    QList<QAction*> permissionItems;
    QAction* closePinsItem = nullptr;
    QAction* abrirAoEntrarItem = nullptr;

private:
    enum class RecordingKind { screen, audio };
    void capture(CaptureMode mode, int delaySeconds);
    void recordingToggle(RecordingKind kind);
    void openCommandLineImages(const QStringList& arguments);
    void observeWindowClosing();
    void registerHotkeys();
    void serveBusCommands();
    void activateApplication();
    int runAlert(const Platform::AlertRequest& alert);

    // Hands focus back through the pins, which know whether a window of ours is up.
    class PinsFocus final : public QuilmoCore::Foco {
    public:
        void devolver() override;
        QPointer<PinnedImages> pins;
    };

    Services services_;
    PinsFocus focus_;
    std::unique_ptr<DesktopCaptureServices> captureServices_;
    std::unique_ptr<CaptureController> capture_;
    QSystemTrayIcon* statusItem_ = nullptr;
    std::unique_ptr<QMenu> menu_;
    std::vector<std::unique_ptr<EditorWindowController>> editors_;
    RecordingController* recording_ = nullptr;
    OCRController* ocr_ = nullptr;
    QRCodeReader* qr_ = nullptr;
    PinnedImages* pins_ = nullptr;
    Atualizacoes* updates_ = nullptr;
    TarvenaKit::Suporte* suporte_ = nullptr;
    std::unique_ptr<TarvenaKit::BoasVindas> boasVindas_;
    bool exitConfirmed_ = false;
    bool deciding_ = false; // a quit decision is on screen; a second request waits for it
    bool launched_ = false; // finishLaunching has run to its end
    std::vector<std::function<void()>> commandsDuringLaunch_; // bus commands that came before that
    std::vector<std::unique_ptr<TarvenaKit::AtalhoGlobal>> atalhos_;
    std::unique_ptr<Platform::MessageBoxAlerts> defaultAlerts_;
};

} // namespace Quilmo
