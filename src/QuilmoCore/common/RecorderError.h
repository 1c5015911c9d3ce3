/*
 * Carries one of three outcomes of a capture or recording that went wrong, built through the
 * factories and told apart by the variant's active alternative.
 */
#pragma once

#include <QString>
#include <variant>

namespace QuilmoCore {

// The error value of captures and recordings.
struct RecorderError {
    struct Failed {
        QString reason; // already localised
    };
    struct Partial {
        QString file;
        QString reason;
    };
    struct Empty {};

    // Failed comes first, so a default-constructed error counts as failed with an empty reason.
    std::variant<Failed, Partial, Empty> kind;

    static RecorderError failed(QString reason) { return {Failed{std::move(reason)}}; }
    static RecorderError partial(QString file, QString reason) { return {Partial{std::move(file), std::move(reason)}}; }
    static RecorderError empty() { return {Empty{}}; }

    bool isFailed() const { return std::holds_alternative<Failed>(kind); }
    bool isPartial() const { return std::holds_alternative<Partial>(kind); }
    bool isEmpty() const { return std::holds_alternative<Empty>(kind); }

    // Localised when read.
    QString message() const;
};

} // namespace QuilmoCore
