/*
 * Chooses the reader for a stream request and supplies the one source that needs no screen, a
 * plain black picture.
 */
#include "recorder/FrameSource.h"

#include "recorder/PipeWireReader.h"
#include "recorder/ScreenReader.h"

namespace Platform {

namespace {
class BlankSource final : public FrameSource {
public:
    explicit BlankSource(QSize size) : size_(size) {}
    std::optional<QString> open() override
    {
        picture_ = QImage(size_, QImage::Format_RGB32);
        picture_.fill(Qt::black);
        return std::nullopt;
    }
    // Lowers the recorder's grid to one slot a second. Its keep-alive then forces a read in each
    // slot, which gives one black picture a second.
    int framesPerSecondLimit() const override { return 1; }
    Read read(qint64, bool force) override
    {
        // Unforced, the picture is handed out once; after that it counts as unchanged.
        if (!force && !first_)
            return {};
        first_ = false;
        return {picture_, std::nullopt};
    }

private:
    QSize size_;
    QImage picture_;
    bool first_ = true;
};
} // namespace

std::unique_ptr<FrameSource> makeFrameSource(const StreamSpec& streamRequest)
{
    if (std::holds_alternative<StreamSpec::PipeWire>(streamRequest.source))
        return std::make_unique<PipeWireReader>(streamRequest);
    if (std::holds_alternative<StreamSpec::Blank>(streamRequest.source))
        return std::make_unique<BlankSource>(streamRequest.outputSize);
    // Root areas and single windows both end up here.
    return std::make_unique<ScreenReader>(streamRequest);
}

} // namespace Platform
