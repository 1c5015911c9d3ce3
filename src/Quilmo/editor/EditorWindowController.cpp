/*
 * Builds the editor around one image and carries its commands from a button or shortcut to their
 * result. Copy, save and hand-off share one path: open text is committed, the document is encoded
 * on a worker thread, and the PNG comes back to the interface thread with a snapshot taken at the
 * start. That snapshot is marked saved only after the copy, write or launch, and both the edited
 * mark and the close question depend on it. Closing goes through windowShouldClose(), which can
 * refuse now and let a finished copy or an answered question close the window later. The widgets
 * belong to the window, which the controller holds weakly, so delayed callbacks check what still
 * exists.
 */
#include "editor/EditorWindowController.h"

#include "clipboard/ClipboardImage.h"
#include "common/Texts.h"
#include "editor/CanvasView.h"
#include "editor/ColorSwatches.h"
#include "editor/EditorIcons.h"
#include "editor/EditorWindow.h"
#include "editor/ShelfHandOff.h"
#include "files/FileNames.h"
#include "ocr/OCRController.h"
#include "pins/PinnedImages.h"
#include "render/CanvasGeometry.h"
#include "render/Renderer.h"
#include "screens/Screens.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace Quilmo {

using namespace QuilmoCore;

namespace {

constexpr int kToolButtonWidth = 30;
constexpr int kStatusBarHeight = 26;
constexpr int kStatusFontPixels = 11;
const QSize kMinimumWindow(900, 400);
// This size and the scale below stand in only when Qt reports neither a screen under the pointer
// nor a primary one.
const QSizeF kFallbackVisible(1440, 900);
constexpr double kFallbackScale = 2;

// Plain text is forced so that a message or tool name is never read as markup. A secondary label
// takes the palette's placeholder colour, which keeps it dimmer than the main text under light and
// dark themes alike.
QLabel* statusLabel(bool secondary)
{
    auto* label = new QLabel;
    QFont font = label->font();
    font.setPixelSize(kStatusFontPixels);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    if (secondary) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
        label->setPalette(palette);
    }
    return label;
}

// A flexible spacer takes up the free width and so pushes whatever follows it to the far end of
// the toolbar; a fixed one is a 12 pixel gap.
QWidget* spacer(bool flexible)
{
    auto* space = new QWidget;
    if (flexible)
        space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    else
        space->setFixedWidth(12);
    return space;
}

// The desktop location Qt reports need not exist on disk, so it is checked first and the home
// folder takes its place.
QString desktopFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return QDir(desktop).exists() ? desktop : QDir::homePath();
}

} // namespace

QString EditorWindowController::titleFor(const QImage& image)
{
    return QStringLiteral("Lumzo — %1 × %2").arg(image.width()).arg(image.height());
}

std::optional<QString> EditorWindowController::shelfApplication()
{
    return ShelfHandOff::installed();
}

// The order matters: the labels, colours and canvas must exist before buildToolbar() wires them,
// and showTool() needs the picker that buildToolbar() creates. ocr and pins are borrowed, not
// deleted here, and may be null, since the commands test them before use.
EditorWindowController::EditorWindowController(QImage image, OCRController* ocr, PinnedImages* pins, QObject* parent)
    : QObject(parent), ocr_(ocr), pins_(pins)
{
    window_ = new EditorWindow;
    colors_ = new ColorSwatches;
    sizeLabel_ = statusLabel(true);
    toolLabel_ = statusLabel(true);
    status_ = statusLabel(false);
    status_->setObjectName(QStringLiteral("status"));
    canvas_ = new CanvasView(Document(image));
    canvas_->beep = [this] { ringBell(); };

    // Window size: the picture at one image pixel per device pixel plus room for the bars,
    // within the screen the user is looking at.
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QSizeF visible = screen ? QSizeF(screen->availableGeometry().size()) : kFallbackVisible;
    const double scale = screen ? screen->devicePixelRatio() : kFallbackScale;
    const QSizeF content = CanvasGeometry::editorContentSize(canvas_->document().size(), visible, scale);

    window_->setWindowTitle(titleFor(image));
    // The minimum is set before the resize, which Qt then bounds by it: a computed content size of
    // 600 × 300 would give a 900 × 400 window.
    window_->setMinimumSize(kMinimumWindow);
    window_->resize(content.toSize());

    // The window can outlive the controller until its deferred deletion, so its callbacks hold a
    // weak pointer and do nothing once the controller is gone.
    QPointer<EditorWindowController> weak(this);
    window_->shortcuts = {
        {u'c',
         [weak] {
             if (weak)
                 weak->copyImage();
         }},
        {u's',
         [weak] {
             if (weak)
                 weak->saveImage();
         }},
        {u'p',
         [weak] {
             if (weak)
                 weak->pinToScreen();
         }},
        {u'z',
         [weak] {
             if (weak)
                 weak->undoLast();
         }},
        {u'w',
         [weak] {
             // An ordinary close, so Ctrl+W passes through shouldClose and can bring up the
             // question about unsaved marks.
             if (weak && weak->window_)
                 weak->window_->close();
         }},
    };
    // Without a controller there is nobody left to ask, so the window may close.
    window_->shouldClose = [weak] { return weak ? weak->windowShouldClose() : true; };
    window_->willClose = [weak] {
        if (weak && weak->onClose)
            weak->onClose();
    };

    sizeLabel_->setText(QStringLiteral("%1 × %2 px").arg(image.width()).arg(image.height()));
    buildToolbar();
    buildLayout();
    showTool(Tool::arrow);
    if (screen) {
        QRect frame = window_->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window_->move(frame.topLeft());
    }
    canvas_->setFocus();
}

// The callbacks are dropped first so that nothing calls back into a half-destroyed controller, and
// hide() is used because close() would run the close handling again. Deletion is deferred because
// this destructor can run from onClose, while the window's own closeEvent() is still on the stack.
EditorWindowController::~EditorWindowController()
{
    if (window_) {
        window_->shouldClose = nullptr;
        window_->willClose = nullptr;
        window_->shortcuts.clear();
        window_->hide();
        window_->deleteLater();
    }
}

QWidget* EditorWindowController::window() const
{
    return window_;
}

void EditorWindowController::showAndActivate()
{
    if (!window_)
        return;
    window_->show();
    window_->raise();
    window_->activateWindow();
    canvas_->setFocus();
}

// canvas_ is a plain pointer owned by the window's widget tree. It stays valid after a close
// because EditorWindow turns off deletion on close, so the window is only hidden until the
// destructor runs.
void EditorWindowController::commitOpenText()
{
    canvas_->finishText(true);
}

bool EditorWindowController::hasUnsaved() const
{
    return canvas_->changes().hasUnsaved();
}

const Document& EditorWindowController::document() const
{
    return canvas_->document();
}

void EditorWindowController::buildToolbar()
{
    toolbar_ = new QToolBar(window_);
    toolbar_->setObjectName(QStringLiteral("editor"));
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // With the context menu blocked and the toggle action disabled, the user has no menu entry
    // that hides the toolbar and its commands.
    toolbar_->setContextMenuPolicy(Qt::PreventContextMenu);
    toolbar_->toggleViewAction()->setEnabled(false);
    window_->addToolBar(Qt::TopToolBarArea, toolbar_);

    // The tool picker: one exclusive group of buttons, in tool order.
    auto* picker = new QWidget;
    auto* pickerRow = new QHBoxLayout(picker);
    pickerRow->setContentsMargins(0, 0, 0, 0);
    pickerRow->setSpacing(0);
    toolPicker_ = new QButtonGroup(picker);
    toolPicker_->setExclusive(true);
    picker->setStyleSheet(
        QStringLiteral("QToolButton:checked { background: palette(highlight); border-radius: 4px; }"));
    for (std::size_t i = 0; i < kAllTools.size(); ++i) {
        const Tool tool = kAllTools[i];
        auto* button = new QToolButton(picker);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setIcon(EditorIcons::tool(tool));
        button->setToolTip(label(tool));
        button->setAccessibleName(label(tool));
        button->setFixedWidth(kToolButtonWidth);
        // Tool buttons take no focus, so a click leaves the keyboard with the canvas; the command
        // buttons below follow the same rule.
        button->setFocusPolicy(Qt::NoFocus);
        // The name is passed with its length, so it does not rely on a terminating zero.
        button->setObjectName(QString::fromLatin1(rawValue(tool).data(), qsizetype(rawValue(tool).size())));
        // The button's id is its position in kAllTools. toolPicked() and showTool() both rely on
        // this, so ids and array order must stay in step.
        toolPicker_->addButton(button, int(i));
        pickerRow->addWidget(button);
    }
    connect(toolPicker_, &QButtonGroup::idClicked, this, &EditorWindowController::toolPicked);

    // Canvas wiring; the callbacks hold the controller weakly.
    QPointer<EditorWindowController> weak(this);
    canvas_->onToolChange = [weak](Tool tool) {
        if (weak)
            weak->showTool(tool);
    };
    canvas_->onChangesUpdated = [weak] {
        if (weak)
            weak->changesUpdated();
    };
    // The canvas starts with the colour that the row shows as selected; later changes reach it
    // through onPick.
    canvas_->setColor(colors_->currentColor());
    colors_->onPick = [weak](const QColor& color) {
        if (!weak)
            return;
        weak->canvas_->setColor(color);
        weak->canvas_->setFocus();
    };

    // The toolbar wraps a plain widget in an action. Both get the same object name, and the action
    // gets the translated text because the widget itself carries none.
    const auto addView = [this](QWidget* view, const char* id, const char* labelKey) {
        view->setObjectName(QLatin1String(id));
        QAction* item = toolbar_->addWidget(view);
        item->setObjectName(QLatin1String(id));
        item->setText(tx(labelKey));
    };
    // QT_TRANSLATE_NOOP at the call sites only marks the keys for extraction; tx() looks up the
    // translation here, when the toolbar is built.
    const auto addCommand = [this](const char* id, const char* labelKey, const char* tipKey, const QIcon& icon,
                                   void (EditorWindowController::*command)()) {
        auto* item = new QAction(icon, tx(labelKey), toolbar_);
        item->setObjectName(QLatin1String(id));
        item->setToolTip(tx(tipKey));
        connect(item, &QAction::triggered, this, command);
        toolbar_->addAction(item);
        // The toolbar creates the button while adding the action, so it can only be fetched and
        // adjusted after addAction().
        if (auto* button = qobject_cast<QToolButton*>(toolbar_->widgetForAction(item))) {
            button->setAccessibleName(tx(labelKey));
            button->setFocusPolicy(Qt::NoFocus);
        }
    };

    addView(picker, "ferramentas", QT_TRANSLATE_NOOP("Lumzo", "Ferramentas"));
    toolbar_->addWidget(spacer(false));
    addView(colors_, "cores", QT_TRANSLATE_NOOP("Lumzo", "Cores"));
    toolbar_->addWidget(spacer(true));
    addCommand("extrair-texto", QT_TRANSLATE_NOOP("Lumzo", "Extrair texto"),
               QT_TRANSLATE_NOOP("Lumzo", "Extrair texto"), EditorIcons::extractText(),
               &EditorWindowController::extractText);
    addCommand("fixar-na-tela", QT_TRANSLATE_NOOP("Lumzo", "Fixar na tela"),
               QT_TRANSLATE_NOOP("Lumzo", "Fixar na tela (⌘P)"), EditorIcons::pin(),
               &EditorWindowController::pinToScreen);
    addCommand("desfazer", QT_TRANSLATE_NOOP("Lumzo", "Desfazer"), QT_TRANSLATE_NOOP("Lumzo", "Desfazer (⌘Z)"),
               EditorIcons::undo(), &EditorWindowController::undoLast);
    addCommand("copiar", QT_TRANSLATE_NOOP("Lumzo", "Copiar"), QT_TRANSLATE_NOOP("Lumzo", "Copiar (⌘C)"),
               EditorIcons::copy(), &EditorWindowController::copyImage);
    addCommand("salvar", QT_TRANSLATE_NOOP("Lumzo", "Salvar"), QT_TRANSLATE_NOOP("Lumzo", "Salvar (⌘S)"),
               EditorIcons::save(), &EditorWindowController::saveImage);
    // The lookup happens once per editor, so an application installed while this window is open
    // gets its button only in the next editor.
    shelf_ = shelfApplication();
    if (shelf_)
        addCommand("enviar-ao-ordalo", QT_TRANSLATE_NOOP("Lumzo", "Enviar ao Ordalo"),
                   QT_TRANSLATE_NOOP("Lumzo", "Enviar ao Ordalo"), EditorIcons::sendToShelf(),
                   &EditorWindowController::sendToShelf);
}

void EditorWindowController::buildLayout()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The stretch factor gives the canvas all the spare height; the separator and the status bar
    // keep their own.
    column->addWidget(canvas_, 1);

    auto* separator = new QFrame;
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    column->addWidget(separator);

    auto* bar = new QWidget;
    bar->setFixedHeight(kStatusBarHeight);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(14);
    row->addWidget(sizeLabel_);
    row->addStretch(1);
    row->addWidget(status_);
    row->addWidget(toolLabel_);
    column->addWidget(bar);

    window_->setCentralWidget(content);
}

// Brings the picker, the label and the colour row in line with a tool without touching the
// canvas's own tool. Checking a button from code does not emit idClicked, so this never leads back
// into toolPicked(). A tool missing from kAllTools checks the first button but still shows its own
// label.
void EditorWindowController::showTool(Tool tool)
{
    const auto found = std::find(kAllTools.begin(), kAllTools.end(), tool);
    const int index = found == kAllTools.end() ? 0 : int(found - kAllTools.begin());
    if (QAbstractButton* button = toolPicker_->button(index))
        button->setChecked(true);
    toolLabel_->setText(label(tool));
    if (tool == Tool::highlight)
        colors_->preferHighlighter();
}

// Handles a click in the picker. Valid ids run from 0 to one less than the number of tools;
// anything else is ignored before it can index the array. Open text is committed rather than
// dropped, and focus returns to the canvas so that typing and shortcuts go there.
void EditorWindowController::toolPicked(int index)
{
    if (index < 0 || index >= int(kAllTools.size()))
        return;
    const Tool tool = kAllTools[std::size_t(index)];
    canvas_->setTool(tool);
    canvas_->finishText(true);
    showTool(tool);
    canvas_->updateCursor();
    canvas_->setFocus();
}

// Recomputes the title's edited mark from the canvas. The commands call it right after markSaved()
// so that the mark follows the new state.
void EditorWindowController::changesUpdated()
{
    if (window_)
        window_->setEdited(canvas_->changes().hasUnsaved());
}

// The timer clears the label only if it still shows this message. If one message appears at 0 ms
// and a different one at 1000 ms, the first timer fires at 1600 ms and leaves the label alone, and
// the second clears it at 2600 ms.
void EditorWindowController::flash(const QString& message)
{
    status_->setText(message);
    QPointer<QLabel> label(status_);
    QTimer::singleShot(kFlashMilliseconds, this, [label, message] {
        if (label && label->text() == message)
            label->clear();
    });
}

void EditorWindowController::ringBell()
{
    if (beep)
        beep();
    else
        QApplication::beep();
}

// The common end of a failed command. It does not touch the saved state, so marks that were
// unsaved before still bring up the question on close.
void EditorWindowController::fail()
{
    ringBell();
    flash(tx("Não deu certo"));
}

void EditorWindowController::undoLast()
{
    canvas_->undo();
}

// Text is committed first so that it is part of both the snapshot and the picture. The snapshot
// and the document copy are taken in the same call, so they describe the same state even if the
// user draws while the worker runs.
void EditorWindowController::flattenToPng(Flattened done)
{
    canvas_->finishText(true);
    const auto snapshot = canvas_->changes().snapshot();
    // The watcher is a child of the controller, so destroying the controller also removes the
    // connection and done never runs; callers may therefore capture this. The connection is made
    // before setFuture() so that a quick result cannot be missed.
    auto* watcher = new QFutureWatcher<std::optional<QByteArray>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [watcher, snapshot, done = std::move(done)] {
        watcher->deleteLater();
        done(watcher->result(), snapshot);
    });
    // The worker draws its own copy of the document (the pictures are shared, not copied).
    watcher->setFuture(QtConcurrent::run([document = canvas_->document()] { return Renderer::pngData(document); }));
}

// A counter rather than a flag, because a second copy can start before the first ends: two quick
// presses give 2, then 1, then 0, and only at 0 does copying() turn false. A successful copy
// counts as saving the marks in its snapshot.
void EditorWindowController::copyImage()
{
    ++copiesInFlight_;
    flattenToPng([this](std::optional<QByteArray> png, UnsavedChanges::Snapshot snapshot) {
        --copiesInFlight_;
        if (!png) {
            fail();
        } else {
            Platform::ImageClipboard::copy(*png);
            canvas_->markSaved(snapshot);
            changesUpdated();
            flash(tx("Copiado ✓"));
        }
        // A close asked for while copying is asked again, now that the copy has counted.
        if (closeAfterCopy_ && !copying() && window_) {
            // The flag is cleared before close() so that the request is used once. If the copy
            // failed, or marks were added after its snapshot, the marks are still unsaved and this
            // close brings up the question instead.
            closeAfterCopy_ = false;
            window_->close();
        }
    });
}

// The dialog opens only after the encoding has finished, and open() does not block, so the method
// returns long before anything is written. If the user cancels, fileSelected is not emitted, then
// never runs and nothing is marked saved.
void EditorWindowController::writeImage(std::function<void()> then)
{
    if (!window_) {
        fail();
        return;
    }
    // What is written is what was flattened now, even if the window changed meanwhile.
    flattenToPng([this, then](std::optional<QByteArray> png, UnsavedChanges::Snapshot snapshot) {
        // The window is checked again because it may have gone while the worker was encoding, and
        // the dialog needs it as its parent.
        if (!png || !window_) {
            fail();
            return;
        }
        auto* dialog = new QFileDialog(window_);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setMimeTypeFilters({QStringLiteral("image/png")});
        dialog->setDefaultSuffix(QStringLiteral("png"));
        dialog->setDirectory(desktopFolder());
        dialog->selectFile(FileNames::screenshot(QDateTime::currentDateTime()));
        QPointer<EditorWindowController> weak(this);
        // The PNG bytes and the snapshot travel with the connection, so marks drawn while the
        // dialog is being prepared or shown are neither written nor counted as saved. A null then,
        // as saveImage() passes, is skipped.
        connect(dialog, &QFileDialog::fileSelected, this, [weak, data = *png, snapshot, then](const QString& path) {
            if (weak && !path.isEmpty() && weak->saveTo(path, data, snapshot) && then)
                then();
        });
        saveDialog_ = dialog;
        dialog->open();
    });
}

bool EditorWindowController::saveTo(const QString& path, const QByteArray& png,
                                    const UnsavedChanges::Snapshot& snapshot)
{
    // Written beside the target and renamed over it: a failed write never leaves a broken file.
    QSaveFile file(path);
    // The checks run from left to right and stop at the first failure. A short write counts as one
    // too, and only commit() puts the file in place, so its result decides whether the marks
    // become saved.
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit()) {
        file.cancelWriting();
        fail();
        return false;
    }
    canvas_->markSaved(snapshot);
    changesUpdated();
    flash(tx("Salvo ✓"));
    return true;
}

// The application is looked up again instead of using shelf_, because it may have been removed
// since the toolbar was built.
void EditorWindowController::sendToShelf()
{
    canvas_->finishText(true);
    const auto desktopFile = shelfApplication();
    if (!desktopFile) {
        fail();
        return;
    }
    flattenToPng([this, desktopFile](std::optional<QByteArray> png, UnsavedChanges::Snapshot snapshot) {
        if (!png) {
            fail();
            return;
        }
        handOff(*desktopFile, *png, snapshot);
    });
}

// Writes the PNG to a file and has gio launch the application with it. The marks count as saved
// once gio exits normally with code 0; a file that cannot be written ends in fail() before any
// process starts.
void EditorWindowController::handOff(const QString& desktopFile, const QByteArray& png,
                                     const UnsavedChanges::Snapshot& snapshot)
{
    const auto file =
        ShelfHandOff::writeFile(png, FileNames::screenshot(QDateTime::currentDateTime()), ShelfHandOff::baseFolder());
    if (!file) {
        fail();
        return;
    }
    const QString folder = QFileInfo(*file).absolutePath();

    // The process outlives a window closed meanwhile; its report then changes nothing.
    auto* gio = new QProcess(QCoreApplication::instance());
    gio->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    gio->setStandardOutputFile(QProcess::nullDevice());
    QPointer<EditorWindowController> weak(this);
    // Shared by all copies of the report lambda, one per connection, so that the outcome is
    // handled once whichever signal arrives first.
    auto reported = std::make_shared<bool>(false);
    const auto report = [weak, snapshot, folder, reported, gio](bool ok) {
        if (*reported)
            return;
        *reported = true;
        gio->deleteLater();
        // The folder is given up for removal on success and failure alike, and before the check on
        // weak, so that it also happens when the editor has already gone.
        ShelfHandOff::removeLater(folder);
        if (!weak)
            return;
        if (!ok) {
            weak->fail();
            return;
        }
        weak->canvas_->markSaved(snapshot);
        weak->changesUpdated();
        weak->flash(tx("Enviado ✓"));
    };
    // gio is the context object here, not the controller, so the report still arrives after the
    // editor has been destroyed.
    connect(gio, &QProcess::finished, gio,
            [report](int code, QProcess::ExitStatus status) { report(status == QProcess::NormalExit && code == 0); });
    connect(gio, &QProcess::errorOccurred, gio, [report](QProcess::ProcessError error) {
        // A process that never started emits no finished signal, so this is the only report of it.
        // A crash does emit finished, with CrashExit, and is handled there.
        if (error == QProcess::FailedToStart)
            report(false);
    });
    gio->start(QStringLiteral("gio"), ShelfHandOff::launchArguments(desktopFile, *file));
}

// Unlike copy and save, this renders on the interface thread, so the picture is ready before the
// window closes. A failed render leaves the editor open with its marks.
void EditorWindowController::pinToScreen()
{
    canvas_->finishText(true);
    const auto image = Renderer::render(canvas_->document());
    if (!image) {
        fail();
        return;
    }
    const std::vector<Platform::ScreenInfo> screens = Platform::Screens::list();
    // Stays null when the window is gone or no listed screen matches its own; pin() then gets no
    // screen.
    const Platform::ScreenInfo* on = nullptr;
    for (const auto& s : screens)
        if (window_ && s.qscreen && s.qscreen == window_->screen())
            on = &s;
    // Closing runs onClose, which may destroy this controller, so the pointer is copied beforehand
    // and no member is read after closeWithoutAsking().
    PinnedImages* pins = pins_;
    if (pins)
        pins->pin(*image, on);
    if (window_)
        window_->closeWithoutAsking();
    if (pins)
        pins->returnFocusIfIdle();
}

// Reading text does not count as saving: no snapshot is taken, and the edited mark stays as it
// was.
void EditorWindowController::extractText()
{
    canvas_->finishText(true);
    const auto image = Renderer::renderForReading(canvas_->document());
    if (!image) {
        fail();
        return;
    }
    if (ocr_)
        ocr_->extract(*image);
}

// Committing open text comes first, so that words still being typed count as unsaved. While a copy
// runs, the close is put off instead of asking, since that copy may cover the marks: copyImage()
// then closes again. Returning false otherwise means the question is open, and its answer closes
// the window.
bool EditorWindowController::windowShouldClose()
{
    canvas_->finishText(true);
    if (copying() && canvas_->changes().hasUnsaved()) {
        closeAfterCopy_ = true;
        return false;
    }
    if (!canvas_->changes().hasUnsaved())
        return true;
    // question_ empties itself when the box is deleted, so repeated close requests show one box at
    // a time.
    if (!question_)
        askToSave();
    return false;
}

void EditorWindowController::askToSave()
{
    auto* box = new QMessageBox(window_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Warning);
    box->setTextFormat(Qt::PlainText);
    box->setText(tx("Salvar as marcações deste print?"));
    box->setInformativeText(tx("Se você não salvar, as marcações feitas serão perdidas."));
    // The box's text format reaches only its main label; the informative one would guess.
    for (QLabel* label : box->findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    QPushButton* save = box->addButton(tx("Salvar"), QMessageBox::AcceptRole);
    QPushButton* discard = box->addButton(tx("Não salvar"), QMessageBox::DestructiveRole);
    discard->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    QPushButton* cancel = box->addButton(tx("Cancelar"), QMessageBox::RejectRole);
    box->setDefaultButton(save);
    box->setEscapeButton(cancel);
    QPointer<EditorWindowController> weak(this);
    // Cancel and Escape match neither branch, so the window simply stays open with its marks.
    connect(box, &QMessageBox::buttonClicked, this, [weak, save, discard](QAbstractButton* clicked) {
        if (!weak)
            return;
        if (clicked == save) {
            // After the question has gone: save, then close when the save went through.
            QTimer::singleShot(0, weak, [weak] {
                if (!weak)
                    return;
                // The follow-up needs only the window, so it holds that weakly. This close asks
                // again, but a successful save has marked its snapshot, so it goes through unless
                // newer marks exist.
                QPointer<EditorWindow> window = weak->window_;
                weak->writeImage([window] {
                    if (window)
                        window->close();
                });
            });
        } else if (clicked == discard) {
            // Also put off to the next turn of the event loop, so that the window does not close,
            // and perhaps take the box with it, inside the box's own click signal.
            QTimer::singleShot(0, weak, [weak] {
                if (weak && weak->window_)
                    weak->window_->closeWithoutAsking();
            });
        }
    });
    question_ = box;
    box->open();
}

} // namespace Quilmo
