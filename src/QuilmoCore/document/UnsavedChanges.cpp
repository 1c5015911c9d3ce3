/*
 * Keeps one identifier per mark: saving with 0, undoing and drawing again gives 1, so the state
 * counts as unsaved.
 */
#include "document/UnsavedChanges.h"

namespace QuilmoCore {

void UnsavedChanges::added()
{
    current_.push_back(nextID_++);
}

void UnsavedChanges::removedLast()
{
    if (!current_.empty())
        current_.pop_back();
}

void UnsavedChanges::markSaved(const std::optional<Snapshot>& snapshot)
{
    saved_ = snapshot ? *snapshot : current_;
}

} // namespace QuilmoCore
