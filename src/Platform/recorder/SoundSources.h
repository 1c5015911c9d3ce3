#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace Platform {

// One capture source of the sound server (a microphone, or a sink's monitor).
struct SoundSource {
    QString name;        // the server's name: what a stream records by
    QString description; // for showing
    bool isMonitor = false;
    friend bool operator==(const SoundSource&, const SoundSource&) = default;
};

struct SoundSourceList {
    std::vector<SoundSource> sources;
    QString defaultSource;
    QString defaultSink;
};

} // namespace Platform
