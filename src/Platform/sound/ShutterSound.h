#pragma once

#include <QString>
#include <memory>

namespace Platform {

// The camera-shutter sound of the desktop's sound theme ("screen-capture"), or a sound file
// when one is given. Playing never waits: the sound server is reached from a worker thread
// that lives as long as this object.
class ShutterSound {
public:
    explicit ShutterSound(QString soundFile = {});
    ~ShutterSound();
    ShutterSound(const ShutterSound&) = delete;
    ShutterSound& operator=(const ShutterSound&) = delete;

    void play();

private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

} // namespace Platform
