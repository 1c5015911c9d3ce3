#pragma once

#include "common/RequestIdentity.h"

#include <QString>
#include <optional>

namespace QuilmoCore {

// Whether a finished recognition still belongs to the request on show. Main thread only.
class OCRSession {
public:
    using Id = RequestIdentity::Id;

    Id begin();
    // The panel was closed: nothing is accepted or copied until the next begin().
    void cancel() { cancelled_ = true; }
    bool isWaiting(Id id) const;
    bool accept(Id id);
    bool canCopy(const QString& text) const;

    Id currentID() const { return identity_.current(); }
    std::optional<Id> resultID() const { return resultID_; }
    bool cancelled() const { return cancelled_; }

private:
    RequestIdentity identity_;
    std::optional<Id> resultID_;
    bool cancelled_ = false;
};

} // namespace QuilmoCore
