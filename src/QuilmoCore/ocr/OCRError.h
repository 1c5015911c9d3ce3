#pragma once

#include <QString>

namespace QuilmoCore {

// Why a recognition gave no blocks. The reason of `failed` is for the log, never for the user.
struct OCRError {
    enum class Kind { failed, cancelled };

    Kind kind = Kind::failed;
    QString reason;

    static OCRError failed(QString reason) { return {Kind::failed, std::move(reason)}; }
    static OCRError cancelled() { return {Kind::cancelled, {}}; }
    bool isCancelled() const { return kind == Kind::cancelled; }

    friend bool operator==(const OCRError& a, const OCRError& b)
    {
        return a.kind == b.kind && (a.kind == Kind::cancelled || a.reason == b.reason);
    }
};

} // namespace QuilmoCore
