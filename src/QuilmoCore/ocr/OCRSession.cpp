/*
 * Ties a result to the request that asked for it: begin() clears the last result and the cancel
 * flag, and accept() then refuses an id that is no longer current.
 */
#include "ocr/OCRSession.h"

namespace QuilmoCore {

OCRSession::Id OCRSession::begin()
{
    resultID_.reset();
    cancelled_ = false;
    return identity_.next();
}

bool OCRSession::isWaiting(Id id) const
{
    return identity_.isCurrent(id) && !cancelled_ && !resultID_;
}

bool OCRSession::accept(Id id)
{
    // Accepting the current id again also returns true; isWaiting() is what turns false after the
    // first time.
    if (!identity_.isCurrent(id) || cancelled_)
        return false;
    resultID_ = id;
    return true;
}

bool OCRSession::canCopy(const QString& text) const
{
    return resultID_ && identity_.isCurrent(*resultID_) && !cancelled_ && !text.trimmed().isEmpty();
}

} // namespace QuilmoCore
