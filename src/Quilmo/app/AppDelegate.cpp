#include "app/AppDelegate.h"

#include "AppIdentity.h"
#include "app/CommandWiring.h"
#include "app/LaunchImages.h"
#include "app/OpenImageDialog.h"
#include "bundle/Bundle.h"
#include "bus/CommandBus.h"
#include "bus/InstanceBus.h"
#include "capture/DesktopCaptureServices.h"
#include "capture/Permission.h"
#include "clipboard/ClipboardImage.h"
#include "codes/QRCodeReader.h"
#include "common/Texts.h"
#include "crash/CrashHandler.h"
#include "editor/EditorWindowController.h"
#include "grab/CaptureBackends.h"
#include "hotkeys/AtalhoGlobal.h"
#include "image/ImageDecoder.h"
#include "instance/UmSoAberto.h"
#include "loader/HeapTrim.h"
#include "log/Log.h"
#include "login/AbrirAoEntrar.h"
#include "menu/MenuOnWayland.h"
#include "menu/StatusIcon.h"
#include "menu/StatusMenu.h"
#include "menu/TrayProtocol.h"
#include "move/MoverParaAplicativos.h"
#include "ocr/OCRController.h"
#include "pins/PinnedImages.h"
#include "recording/DesktopRecording.h"
#include "recording/RecordingController.h"
#include "screens/Screens.h"
#include "settings/Preferences.h"
#include "support/Suporte.h"
#include "updates/Atualizacoes.h"
#include "welcome/BoasVindasDoApp.h"
#include <QDateTime>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <cstdio>
#include <utility>

namespace Quilmo {

using QuilmoCore::tx;
using QuilmoCore::txInt;

namespace {
constexpr const char* kWelcomeSeenKey = "boasVindasVista";

// Hands focus back after any top-level window closes.
class WindowCloseObserver : public QObject {
public:
    WindowCloseObserver(QuilmoCore::Foco& focus, QObject* parent) : QObject(parent), focus_(focus) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            QTimer::singleShot(0, this, [this] { focus_.devolver(); });
        return false;
    }

private:
    QuilmoCore::Foco& focus_;
};
} // namespace

AppDelegate::AppDelegate(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)), ocr_(new OCRController(this)),
      boasVindas_(std::make_unique<TarvenaKit::BoasVindas>())
{
    if (!services_.captureBackend) {
        Platform::CaptureBackends::Choice choice = Platform::CaptureBackends::make();
        services_.captureBackend =
            choice.backend ? std::move(choice.backend) : Platform::CaptureBackends::unavailable(choice.error);
    }
    QPointer<AppDelegate> quietWeak(this);
    const auto quiet = [quietWeak] {
        return quietWeak && quietWeak->recording_ && quietWeak->recording_->silencesOwnSounds();
    };
    captureServices_ = std::make_unique<DesktopCaptureServices>(focus_, quiet);
    capture_ = std::make_unique<CaptureController>(*services_.captureBackend, *captureServices_);
    ocr_->setCapture(capture_.get());
    QRCodeReaderServices codes;
    codes.select = [capture = capture_.get()](std::optional<QString> hint, auto done) {
        capture->areaSelector().select(std::move(hint), std::move(done));
    };
    codes.grab = [capture = capture_.get()](const Platform::ScreenInfo& screen, const QuilmoCore::Rect& rect,
                                            Screenshot::Done done) {
        capture->screenshot().area(screen, rect, std::move(done));
    };
    qr_ = new QRCodeReader(std::move(codes), this);
    FocusServices pinFocus;
    pinFocus.keepKeyboard = [capture = capture_.get()] { capture->stage().keepKeyboard(); };
    if (!services_.alerts) {
        defaultAlerts_ = std::make_unique<Platform::MessageBoxAlerts>();
        services_.alerts = defaultAlerts_.get();
    }
    // Every beep of ours goes through here: the bell can reach the sound server's monitor, so it stays
    // silent while a recording takes the computer's sound.
    if (!services_.beep)
        services_.beep = [quiet] {
            if (!quiet())
                Platform::beep();
        };
    PinServices pinServices;
    pinServices.beep = services_.beep;
    pins_ = new PinnedImages(std::move(pinServices), std::move(pinFocus), this);
    if (!services_.exit)
        services_.exit = [](int code) { QCoreApplication::exit(code); };
}

AppDelegate::~AppDelegate()
{
    focus_.pins = nullptr;
    editors_.clear();
}

void AppDelegate::finishLaunching(const QStringList& arguments)
{
    // Our name is on the bus from the single-instance claim on, and the start-up checks below may
    // wait in a dialog (the last crash, the install offer): a command sent meanwhile finds its
    // object and waits for the launch to end instead of failing as unknown.
    serveBusCommands();

    // 1–4: the kit's start-up checks.
    QPointer<AppDelegate> front(this);
    const auto bringToFront = [front] {
        if (front)
            front->activateApplication();
    };
    updates_ = new Atualizacoes(QCoreApplication::applicationVersion(), Atualizacoes::configuredFeed(),
                                {services_.alerts, {}, bringToFront}, this);
    updates_->ligar();
    // 2: one copy per user runs before this, in claimSingleInstance.
    TarvenaKit::MoverParaAplicativos mover(TarvenaKit::MoverParaAplicativos::lugaresDoUsuario(),
                                           {services_.alerts, bringToFront, {}, {}, {}});
    if (mover.oferecerSePreciso(Platform::Bundle::currentEnvironment())) {
        // The installed copy starts once this one has ended.
        QTimer::singleShot(0, this, [front] {
            if (front)
                front->requestQuit();
        });
        return;
    }
    suporte_ =
        new TarvenaKit::Suporte(Platform::Preferences::standard(), {services_.alerts, nullptr, bringToFront, {}}, this);
    suporte_->verificarQuedaAnterior(Platform::CrashHandler::reportsFolder(),
                                     QString::fromLatin1(Platform::kExecutableName), QDateTime::currentDateTime());

    // 5–6: the status item and its menu.
    statusItem_ = new QSystemTrayIcon(this);
    statusItem_->setIcon(StatusIcon::image());
    statusItem_->setToolTip(StatusIcon::description());
    // The menu's header shows the application's icon.
    if (QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/lumzo.svg")));
    menu_ = StatusMenu::build(*this);
    connect(menu_.get(), &QMenu::aboutToShow, this, [this] { StatusMenu::willOpen(*this, *menu_); });
    MenuOnWayland::fitAsWindow(*menu_);
    // Our own menu popped up at the icon: hosts that export menus over the bus drop custom rows.
    connect(statusItem_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // While recording the icon is a stop button: the recording takes the click.
        if (recording_ && recording_->statusItemStops())
            return;
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context) {
            const QRect icon = statusItem_->geometry();
            menu_->popup(icon.isValid() ? icon.bottomLeft() : QCursor::pos());
        }
    });
    TrayProtocol::exportOverBus(*statusItem_, *menu_, {QString::fromLatin1(StatusMenu::kQuit)},
                                [this] { StatusMenu::willOpen(*this, *menu_); });
    statusItem_->show();

    // 7: the recording controller.
    recording_ = (new DesktopRecording(statusItem_, capture_->areaSelector(), focus_, this))->controller();

    // 8: focus return goes through the pins, which know whether a window of ours is up.
    focus_.pins = pins_;
    QPointer<AppDelegate> weak(this);

    // A restart for the capture permission quits the normal way, asking about unsaved work.
    Permission::setExitPath([weak] { return !weak || weak->confirmExit(); },
                            [weak] {
                                if (weak)
                                    weak->requestQuit();
                            });

    capture_->warmUp();

    // 9: every window close hands focus back.
    observeWindowClosing();

    // 10: the welcome card, once per user.
    Platform::Preferences& defaults = Platform::Preferences::standard();
    if (!defaults.value(QString::fromLatin1(kWelcomeSeenKey)).toBool()) {
        defaults.setValue(QString::fromLatin1(kWelcomeSeenKey), true);
        BoasVindasDoApp::mostrar(*boasVindas_);
    }

    // 11: the six hotkeys.
    registerHotkeys();

    // 12: warm the text recogniser up in the background.
    ocr_->warmUp();

    // 13: images named on the command line.
    openCommandLineImages(arguments);

    launched_ = true;
    for (const auto& command : std::exchange(commandsDuringLaunch_, {}))
        command();
}

void AppDelegate::showWelcome()
{
    BoasVindasDoApp::mostrar(*boasVindas_);
}

void AppDelegate::escolherIdioma(TarvenaKit::Idioma idioma)
{
    Platform::Preferences& defaults = Platform::Preferences::standard();
    if (idioma == TarvenaKit::IdiomaDe::atual(defaults))
        return;
    if (recording_ && !recording_->state().isIdle())
        return;
    if (!confirmExit())
        return;
    TarvenaKit::IdiomaDe::gravar(idioma, defaults);
    defaults.sync();
    if (TarvenaKit::IdiomaDe::reabrirApp())
        requestQuit();
}

void AppDelegate::handleReopen()
{
    if (editors_.empty())
        showWelcome();
}

TarvenaKit::UmSoAberto::Resultado AppDelegate::claimSingleInstance(const QStringList& arguments)
{
    QPointer<AppDelegate> weak(this);
    const QString version = QCoreApplication::applicationVersion();
    Platform::DBusInstanceChannel::exportHandlers(this, {version,
                                                         [weak](const QStringList& paths) {
                                                             if (weak)
                                                                 weak->openImagesFromAnotherStart(paths);
                                                         },
                                                         [weak](std::function<void(bool)> answer) {
                                                             if (!weak) {
                                                                 answer(true);
                                                                 return;
                                                             }
                                                             weak->quitForNewerCopy(std::move(answer));
                                                         }});
    QStringList images;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (!arguments[i].startsWith(QLatin1Char('-')))
            images << QFileInfo(arguments[i]).absoluteFilePath();
    Platform::DBusInstanceChannel channel;
    return TarvenaKit::UmSoAberto::fecharCopiasAntigas(
        channel, version, images,
        TarvenaKit::UmSoAberto::variavelDeTeste(QProcessEnvironment::systemEnvironment().keys()));
}

void AppDelegate::openImagesFromAnotherStart(const QStringList& paths)
{
    if (paths.isEmpty()) {
        handleReopen();
        return;
    }
    for (const QString& path : paths)
        if (const auto image = Platform::ImageDecoder::decodeFile(path))
            openEditor(*image);
}

void AppDelegate::quitForNewerCopy(std::function<void(bool)> answer)
{
    if (deciding_) {
        answer(true);
        return;
    }
    deciding_ = true;
    const TerminateReply reply = shouldTerminate();
    deciding_ = false;
    answer(reply != TerminateReply::cancel);
    if (reply == TerminateReply::now)
        services_.exit(0);
    else if (reply == TerminateReply::later)
        deciding_ = true;
}

void AppDelegate::PinsFocus::devolver()
{
    if (pins)
        pins->returnFocusIfIdle();
}

void AppDelegate::observeWindowClosing()
{
    qApp->installEventFilter(new WindowCloseObserver(focus_, this));
}

void AppDelegate::registerHotkeys()
{
    atalhos_ = Commands::registerHotkeys(Commands::table(),
                                         [this](const Commands::Command& command) { return handlerFor(command); });
}

void AppDelegate::serveBusCommands()
{
    QPointer<AppDelegate> weak(this);
    Platform::CommandBus::serve(
        this,
        Commands::busHandlers(Commands::table(),
                              [this, weak](const Commands::Command& command) -> std::function<void()> {
                                  auto run = handlerFor(command);
                                  if (!run)
                                      return {};
                                  return [weak, run] {
                                      if (!weak)
                                          return;
                                      if (weak->launched_)
                                          run();
                                      else
                                          weak->commandsDuringLaunch_.push_back(run);
                                  };
                              }),
        [weak](const QString& path, Platform::CommandBus::TextReply reply) {
            if (!weak) {
                reply({1, {}, QStringLiteral("Lumzo is quitting")});
                return;
            }
            weak->ocr_->readFile(path, [reply](const ReadTextCommand::Answer& a) {
                reply({a.status, a.output, a.message});
            });
        });
}

void AppDelegate::openCommandLineImages(const QStringList& arguments)
{
    // A skipped argument is named on standard error, so a mistyped path or option is not lost
    // without a word; the program starts all the same.
    LaunchImages::read(
        arguments, [this](const QImage& image) { openEditor(image); },
        [](const QString& notice) { std::fprintf(stderr, "lumzo: %s\n", qUtf8Printable(notice)); });
}

// ---- commands

void AppDelegate::capture(CaptureMode mode, int delaySeconds)
{
    static const char* const kModes[] = {"screen", "area", "window"};
    qCDebug(Platform::Log::app, "capture: %s, delay %d s", kModes[static_cast<int>(mode)], delaySeconds);
    QPointer<AppDelegate> weak(this);
    capture_->run(mode, delaySeconds, [weak](QImage image) {
        if (weak)
            weak->openEditor(image);
    });
}

void AppDelegate::captureScreen()
{
    capture(CaptureMode::screen, 0);
}
void AppDelegate::captureArea()
{
    capture(CaptureMode::area, 0);
}
void AppDelegate::captureWindow()
{
    capture(CaptureMode::window, 0);
}

void AppDelegate::captureDelayed(int tag)
{
    capture(tag > 0 ? CaptureMode::screen : CaptureMode::area, std::abs(tag));
}

void AppDelegate::recordScreen()
{
    recordingToggle(RecordingKind::screen);
}
void AppDelegate::recordAudio()
{
    recordingToggle(RecordingKind::audio);
}

void AppDelegate::recordingToggle(RecordingKind kind)
{
    switch (recording_->state().hotKeyAction()) {
    case QuilmoCore::HotKeyAction::stop:
        recording_->stop();
        break;
    case QuilmoCore::HotKeyAction::openPanel:
        kind == RecordingKind::screen ? recording_->openPanel() : recording_->openAudioPanel();
        break;
    case QuilmoCore::HotKeyAction::showPanel:
        // Whichever kind of panel is open comes back; the command's own kind is not compared.
        if (QWidget* panel = recording_->panel()) {
            // show() leaves a minimised panel minimised, and it has no taskbar entry to come back by.
            panel->setWindowState(panel->windowState() & ~Qt::WindowMinimized);
            panel->show();
            panel->raise();
            panel->activateWindow();
            activateApplication();
        }
        break;
    case QuilmoCore::HotKeyAction::ignore:
        break;
    }
}

void AppDelegate::extractText()
{
    ocr_->extractFromScreen();
}
void AppDelegate::readQRCode()
{
    qr_->readFromScreen();
}

void AppDelegate::pinClipboard()
{
    const auto image = Platform::ClipboardImage::read();
    if (!image) {
        services_.beep();
        return;
    }
    const auto screens = Platform::Screens::list();
    pins_->pin(*image, Platform::Screens::screenContaining(screens, Platform::Screens::pointerLocation()));
}

void AppDelegate::closePinned()
{
    const QList<QWidget*> copy = pins_->panels();
    for (QWidget* panel : copy)
        if (panel)
            panel->close();
}

void AppDelegate::openImage()
{
    activateApplication();
    QFileDialog dialog;
    OpenImageDialog::configure(dialog);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        if (const auto image = Platform::ImageDecoder::decodeFile(dialog.selectedFiles().constFirst())) {
            openEditor(*image);
            return;
        }
    }
    focus_.devolver();
}

void AppDelegate::fixPermission()
{
    Permission::ensure();
}

void AppDelegate::alternarAbrirAoEntrar()
{
    if (TarvenaKit::AbrirAoEntrar::precisaAprovar())
        TarvenaKit::AbrirAoEntrar::abrirAjustes();
    else
        TarvenaKit::AbrirAoEntrar::alternar();
}

void AppDelegate::openEditor(const QImage& image)
{
    auto editor = std::make_unique<EditorWindowController>(image, ocr_, pins_);
    EditorWindowController* raw = editor.get();
    raw->beep = services_.beep;
    QPointer<AppDelegate> weakSelf(this);
    QPointer<EditorWindowController> weakEditor(raw);
    raw->onClose = [weakSelf, weakEditor] {
        if (!weakSelf || !weakEditor)
            return;
        auto& list = weakSelf->editors_;
        const auto it =
            std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.get() == weakEditor.data(); });
        if (it == list.end())
            return;
        // Released after the close event has finished with the window.
        it->release()->deleteLater();
        list.erase(it);
    };
    // An editor holds the capture several times over (image, canvas cache, encodings): hand the
    // pages back once it is gone, so the tray program returns to its idle size.
    connect(raw, &QObject::destroyed, this, [] { Platform::HeapTrim::trimNow(); });
    editors_.push_back(std::move(editor));
    raw->showAndActivate();
    activateApplication();
}

void AppDelegate::activateApplication()
{
    if (QWidget* window = QApplication::activeWindow())
        window->activateWindow();
}

// ---- quitting

int AppDelegate::runAlert(const Platform::AlertRequest& alert)
{
    return services_.alerts->run(alert);
}

bool AppDelegate::confirmExit()
{
    if (exitConfirmed_)
        return true;
    std::vector<EditorWindowController*> unsaved;
    for (const auto& editor : editors_) {
        editor->commitOpenText();
        if (editor->hasUnsaved())
            unsaved.push_back(editor.get());
    }
    if (unsaved.empty())
        return true;

    activateApplication();
    Platform::AlertRequest alert;
    alert.message = unsaved.size() == 1 ? tx("Um print tem marcações não salvas.")
                                        : txInt("%lld prints têm marcações não salvas.", qint64(unsaved.size()));
    alert.informativeText = tx("Se você continuar, essas marcações serão perdidas.");
    alert.buttons = {tx("Cancelar"), tx("Continuar sem salvar")};
    alert.destructiveIndex = 1;
    alert.style = Platform::AlertRequest::Style::warning;
    if (runAlert(alert) == Platform::kFirstButton + 1) {
        exitConfirmed_ = true;
        return true;
    }
    // The editor may have closed while the alert was up.
    for (const auto& editor : editors_)
        if (editor.get() == unsaved.front()) {
            editor->showAndActivate();
            activateApplication();
            break;
        }
    return false;
}

AppDelegate::TerminateReply AppDelegate::shouldTerminate()
{
    if (!confirmExit())
        return TerminateReply::cancel;
    QPointer<AppDelegate> weak(this);
    const bool waiting = recording_ && recording_->pararParaSair([weak] {
        if (weak)
            weak->services_.exit(0);
    });
    return waiting ? TerminateReply::later : TerminateReply::now;
}

void AppDelegate::requestQuit()
{
    if (deciding_)
        return;
    deciding_ = true;
    const TerminateReply reply = shouldTerminate();
    deciding_ = false;
    if (reply == TerminateReply::now)
        services_.exit(0);
    else if (reply == TerminateReply::later)
        deciding_ = true; // the recording calls back; further requests change nothing
}

bool AppDelegate::sessionMayEnd()
{
    if (deciding_)
        return true;
    if (!confirmExit())
        return false;
    // The session is ending: a recording closes its file through the one quit path.
    if (recording_ && recording_->writesAFile())
        requestQuit();
    return true;
}

} // namespace Quilmo
