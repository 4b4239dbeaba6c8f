#pragma once
// The frames of a silent AVI clip of the kind an animation control plays: one video stream,
// uncompressed (8, 24 or 32 bits per pixel) or RLE8-compressed frames. Reading checks every
// size against what remains and keeps within fixed limits of nesting, chunk count and
// decoded pixels, so a damaged file gives an error, never a crash or a huge allocation.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace kestrane::ui {

class AviClip {
public:
    // Limits of what a clip may hold. Every frame is kept decoded, so the pixels of all
    // frames together are bounded, not only one frame's.
    static constexpr int kMaxDimension = 4096;
    static constexpr int kMaxFrames = 10000;
    static constexpr qint64 kMaxDecodedPixels = 8 * 1024 * 1024;
    static constexpr int kMaxListDepth = 16;
    static constexpr int kMaxChunks = 100000;
    static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

    AviClip() = default;
    // Reads the clip; throws kestrane::Error naming the offset of what is wrong.
    static AviClip read(const QByteArray& bytes);
    static AviClip readFile(const QString& path);

    const QList<QImage>& frames() const { return m_frames; }
    int frameIntervalMs() const { return m_intervalMs; }
    QSize size() const { return m_size; }

private:
    QList<QImage> m_frames;
    int m_intervalMs = 100;
    QSize m_size;
};

} // namespace kestrane::ui
