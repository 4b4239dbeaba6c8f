// Feeds arbitrary bytes to the reader of the wait hint's animation clip: it must read or
// refuse with kestrane::Error, never crash, hang or allocate beyond its limits. A clip it reads
// has at least one frame, every frame of the clip's size, and no more pixels in all than the
// limit allows.
#include "common/Error.h"
#include "ui/AviClip.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using kestrane::ui::AviClip;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AviClip clip;
    try {
        clip = AviClip::read(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const kestrane::Error&) {
        return 0;
    }
    if (clip.frames().isEmpty() || clip.frameIntervalMs() <= 0)
        std::abort();
    const qint64 framePixels = qint64(clip.size().width()) * clip.size().height();
    if (framePixels * clip.frames().size() > AviClip::kMaxDecodedPixels)
        std::abort();
    for (const QImage& frame : clip.frames()) {
        if (frame.size() != clip.size())
            std::abort();
    }
    return 0;
}
