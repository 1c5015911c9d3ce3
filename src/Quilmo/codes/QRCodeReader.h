#pragma once

#include "capture/AreaSelector.h"
#include "capture/Screenshot.h"
#include "codes/CodeReader.h"
#include "common/RequestIdentity.h"
#include "desktop/UrlOpener.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>

namespace Quilmo {

class QRPanel;

// What the reader asks of the desktop, replaceable in tests.
struct QRCodeReaderServices {
    std::function<bool()> ensurePermission;  // Permission::ensure
    std::function<void()> explainPermission; // Permission::explain: the system refused a grab
    // The capture controller's area selector and grabber; reading from the screen needs both.
    std::function<void(std::optional<QString>, std::function<void(std::optional<AreaSelection>)>)> select;
    std::function<void(const Platform::ScreenInfo&, const QuilmoCore::Rect&, Screenshot::Done)> grab;
    std::shared_ptr<const QuilmoCore::CodeDetector> detector;              // used on worker threads
    std::function<bool(const QString&)> copyText;                          // the clipboard; true when it took the text
    std::function<void(const QUrl&, Platform::UrlOpener::Opened)> openUrl; // the desktop's web browser
};

// Reads the codes in a screen area into the code panel: select, grab, decode on a worker
// thread, show. Only the newest request's answer is shown; an older one, error or not, is dropped.
class QRCodeReader : public QObject {
    Q_OBJECT
public:
    explicit QRCodeReader(QObject* parent = nullptr);
    explicit QRCodeReader(QRCodeReaderServices services, QObject* parent = nullptr);
    ~QRCodeReader() override;

    void readFromScreen();

    // The panel, once a first answer has been shown.
    QRPanel* panel() const { return panel_.get(); }

private:
    void capture(const AreaSelection& selection);
    void present(const QuilmoCore::CodeReadOutcome& outcome);

    QRCodeReaderServices services_;
    QuilmoCore::RequestIdentity request_;
    std::unique_ptr<QRPanel> panel_;
};

} // namespace Quilmo
