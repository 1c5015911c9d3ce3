#pragma once

#include <optional>
#include <vector>

namespace QuilmoCore {

// Tells whether the marks differ from what was last saved. Change identifiers are never reused,
// so undoing and redrawing never looks like the saved state by accident.
class UnsavedChanges {
public:
    using Snapshot = std::vector<long long>;

    void added();
    void removedLast();
    Snapshot snapshot() const { return current_; }
    // Marks the given snapshot (taken when a save started) as saved, or the present state.
    void markSaved(const std::optional<Snapshot>& snapshot = std::nullopt);
    bool hasUnsaved() const { return current_ != saved_; }

    friend bool operator==(const UnsavedChanges&, const UnsavedChanges&) = default;

private:
    Snapshot current_;
    Snapshot saved_;
    long long nextID_ = 0;
};

} // namespace QuilmoCore
