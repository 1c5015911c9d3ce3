#pragma once

#include <optional>
#include <vector>

namespace QuilmoCore {

class Document;

// Tells whether the marks differ from what was last saved. Change identifiers are never reused,
// so undoing and redrawing never looks like the saved state by accident. Only the document it
// belongs to records changes, as its marks change.
class UnsavedChanges {
public:
    using Snapshot = std::vector<long long>;

    Snapshot snapshot() const { return current_; }
    bool hasUnsaved() const { return current_ != saved_; }

    friend bool operator==(const UnsavedChanges&, const UnsavedChanges&) = default;

private:
    friend class Document;
    void added();
    void removedLast();
    void markSaved(const std::optional<Snapshot>& snapshot);

    Snapshot current_;
    Snapshot saved_;
    long long nextID_ = 0;
};

} // namespace QuilmoCore
