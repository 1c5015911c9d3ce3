/*
 * Turns the access state reported by the gate into one decision, asking for access first when it
 * is still undecided and offering a recording without the microphone when it is refused.
 */
#include "recording/MicrophonePermission.h"

namespace Quilmo {

void ensureMicrophone(MicrophoneGate& gate, const QString& microphoneID, std::function<void(MicrophoneDecision)> done)
{
    // The callbacks capture this pointer, so the gate must outlive every answer it still owes.
    MicrophoneGate* const g = &gate;
    gate.status(microphoneID, [g, microphoneID, done = std::move(done)](MicrophoneAccess access) {
        switch (access) {
        case MicrophoneAccess::authorized:
            done(MicrophoneDecision::allowed);
            break;
        case MicrophoneAccess::notDetermined:
            g->request(microphoneID, [g, done](bool granted) {
                if (granted)
                    done(MicrophoneDecision::allowed);
                else
                    g->askWithoutMicrophone(done);
            });
            break;
        case MicrophoneAccess::denied:
            g->askWithoutMicrophone(done);
            break;
        }
    });
}

} // namespace Quilmo
