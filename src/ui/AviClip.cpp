#include "ui/AviClip.h"

#include "common/Error.h"

#include <QFile>
#include <optional>

namespace kestrane::ui {

namespace {

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;

[[noreturn]] void fail(qsizetype offset, const QString& what) {
    throw Error(QStringLiteral("AVI, byte %1: %2").arg(offset).arg(what));
}

struct Reader {
    const QByteArray& bytes;

    uint32_t u32(qsizetype at) const {
        if (at < 0 || at + 4 > bytes.size())
            fail(at, QStringLiteral("4 bytes needed but the file ends"));
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + at;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    int32_t i32(qsizetype at) const { return int32_t(u32(at)); }
    uint16_t u16(qsizetype at) const {
        if (at < 0 || at + 2 > bytes.size())
            fail(at, QStringLiteral("2 bytes needed but the file ends"));
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + at;
        return uint16_t(p[0] | p[1] << 8);
    }
    QByteArray fourcc(qsizetype at) const {
        if (at < 0 || at + 4 > bytes.size())
            fail(at, QStringLiteral("a chunk identifier needed but the file ends"));
        return bytes.mid(at, 4);
    }
};

struct Format {
    int width = 0;
    int height = 0;
    bool bottomUp = true;
    int bitCount = 0;
    uint32_t compression = 0;
    QList<QRgb> palette;
};

QRgb paletteColour(const Format& f, int index) {
    return index < f.palette.size() ? f.palette[index] : qRgb(0, 0, 0);
}

void decodeRgb(const Reader& r, qsizetype at, uint32_t size, const Format& f, QImage& image) {
    const int bytesPerPixel = f.bitCount / 8;
    const qsizetype stride = ((qsizetype(f.width) * f.bitCount + 31) / 32) * 4;
    if (qsizetype(size) < stride * f.height)
        fail(at, QStringLiteral("frame of %1 bytes, %2 needed").arg(size).arg(stride * f.height));
    const uchar* data = reinterpret_cast<const uchar*>(r.bytes.constData() + at);
    for (int y = 0; y < f.height; ++y) {
        const uchar* row = data + stride * (f.bottomUp ? f.height - 1 - y : y);
        QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < f.width; ++x) {
            if (bytesPerPixel == 1) {
                out[x] = paletteColour(f, row[x]);
            } else {
                const uchar* p = row + x * bytesPerPixel;
                out[x] = qRgb(p[2], p[1], p[0]);
            }
        }
    }
}

// RLE8 frames draw over the previous one: runs, literal runs, end of line, end of frame and
// position deltas, the way bitmap RLE8 is defined. The pen never goes back to a row it has
// left nor leftwards within a row, and only what lies inside the picture is drawn, so a frame
// costs at most its pixels plus its bytes however long the runs it declares.
void decodeRle8(const Reader& r, qsizetype at, uint32_t size, const Format& f, QImage& image) {
    const uchar* data = reinterpret_cast<const uchar*>(r.bytes.constData() + at);
    qsizetype i = 0;
    qint64 x = 0, row = 0;
    // Draws `count` pixels from x on, the k-th of colour index `indexAt(k)`.
    auto draw = [&](int count, auto indexAt) {
        if (row < f.height) {
            QRgb* line =
                reinterpret_cast<QRgb*>(image.scanLine(int(f.bottomUp ? f.height - 1 - row : row)));
            for (int k = 0; k < count && x + k < f.width; ++k)
                line[x + k] = paletteColour(f, indexAt(k));
        }
        x += count;
    };
    while (i + 1 < qsizetype(size)) {
        const uchar count = data[i], value = data[i + 1];
        i += 2;
        if (count > 0) {
            draw(count, [value](int) { return value; });
        } else if (value == 0) {
            x = 0;
            ++row;
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            if (i + 1 >= qsizetype(size))
                fail(at + i, QStringLiteral("delta cut short"));
            x += data[i];
            row += data[i + 1];
            i += 2;
        } else {
            if (i + value > qsizetype(size))
                fail(at + i, QStringLiteral("literal run of %1 bytes cut short").arg(value));
            const uchar* literal = data + i;
            draw(value, [literal](int k) { return literal[k]; });
            i += value + (value & 1);
        }
    }
}

// A chunk that holds data, as opposed to a list of chunks.
struct Chunk {
    QByteArray id;
    qsizetype at = 0;   // its header
    qsizetype body = 0; // its data
    uint32_t size = 0;
};

// Walks the chunks of a RIFF file in file order and hands out the ones that hold data. Lists
// are entered with an explicit stack of the lists still open instead of by recursion, so a
// file of lists nested a million deep costs no call depth; the stack, the number of chunks
// and every chunk's size (against what remains of the list around it) are checked.
class ChunkWalker {
public:
    ChunkWalker(const Reader& r, qsizetype begin, qsizetype end) : m_r(r), m_at(begin) {
        m_open.append({end, end});
    }

    // The next data chunk; false once the outermost list is done.
    bool next(Chunk& chunk) {
        while (!m_open.isEmpty()) {
            if (m_at + 8 > m_open.last().end) {
                m_at = m_open.takeLast().next;
                continue;
            }
            if (++m_count > AviClip::kMaxChunks)
                fail(m_at, QStringLiteral("more than %1 chunks").arg(AviClip::kMaxChunks));
            chunk = {m_r.fourcc(m_at), m_at, m_at + 8, m_r.u32(m_at + 4)};
            const qsizetype remain = m_open.last().end - chunk.body;
            if (qsizetype(chunk.size) > remain)
                fail(m_at,
                     QStringLiteral("chunk of %1 bytes but %2 remain").arg(chunk.size).arg(remain));
            m_at = chunk.body + chunk.size + (chunk.size & 1);
            if (chunk.id != "LIST" && chunk.id != "RIFF")
                return true;
            enter(chunk);
        }
        return false;
    }

private:
    struct OpenList {
        qsizetype end;  // where its chunks end
        qsizetype next; // where the chunk after it starts
    };

    void enter(const Chunk& list) {
        if (list.size < 4)
            fail(list.at, QStringLiteral("list without a type"));
        if (m_open.size() >= AviClip::kMaxListDepth)
            fail(list.at,
                 QStringLiteral("lists nested deeper than %1").arg(AviClip::kMaxListDepth));
        m_open.append({list.body + list.size, m_at});
        m_at = list.body + 4;
    }

    const Reader& m_r;
    qsizetype m_at;
    QList<OpenList> m_open; // innermost last
    int m_count = 0;
};

void requireSize(const Chunk& chunk, uint32_t needed) {
    if (chunk.size < needed)
        fail(chunk.at, QStringLiteral("%1 chunk of %2 bytes, %3 needed")
                           .arg(QString::fromLatin1(chunk.id))
                           .arg(chunk.size)
                           .arg(needed));
}

// The main header: only the frame interval is of use.
int readInterval(const Reader& r, const Chunk& chunk, int current) {
    requireSize(chunk, 4);
    const uint32_t microseconds = r.u32(chunk.body);
    return microseconds > 0 ? int(qBound<uint32_t>(10, microseconds / 1000, 10000)) : current;
}

void readPalette(const Reader& r, const Chunk& chunk, uint32_t headerSize, uint32_t colours,
                 Format& format) {
    if (colours == 0 || colours > 256)
        colours = 256;
    const qsizetype end = chunk.body + chunk.size;
    const qsizetype paletteAt = chunk.body + headerSize;
    if (paletteAt + qsizetype(colours) * 4 > end)
        colours = uint32_t(qMax<qsizetype>(0, (end - paletteAt) / 4));
    for (uint32_t c = 0; c < colours; ++c) {
        const uint32_t bgra = r.u32(paletteAt + c * 4);
        format.palette.append(qRgb((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF));
    }
}

// The video stream's format: a bitmap header, for 8-bit frames followed by the palette.
Format readFormat(const Reader& r, const Chunk& chunk) {
    requireSize(chunk, 40);
    const qsizetype body = chunk.body;
    Format format;
    const uint32_t headerSize = r.u32(body);
    const int32_t width = r.i32(body + 4);
    const int32_t height = r.i32(body + 8);
    format.bitCount = r.u16(body + 14);
    format.compression = r.u32(body + 16);
    if (width <= 0 || width > AviClip::kMaxDimension || height == 0 ||
        qAbs(height) > AviClip::kMaxDimension)
        fail(body, QStringLiteral("frame size %1 x %2").arg(width).arg(height));
    format.width = width;
    format.height = qAbs(height);
    format.bottomUp = height > 0;
    if (qint64(format.width) * format.height > AviClip::kMaxDecodedPixels)
        fail(body, QStringLiteral("frame of %1 x %2 pixels, more than %3 in all")
                       .arg(format.width)
                       .arg(format.height)
                       .arg(AviClip::kMaxDecodedPixels));
    const bool supported =
        (format.compression == kBiRgb &&
         (format.bitCount == 8 || format.bitCount == 24 || format.bitCount == 32)) ||
        (format.compression == kBiRle8 && format.bitCount == 8);
    if (!supported)
        fail(body, QStringLiteral("frames of %1 bits, compression %2 not supported")
                       .arg(format.bitCount)
                       .arg(format.compression));
    if (format.bitCount == 8)
        readPalette(r, chunk, headerSize, r.u32(body + 32), format);
    return format;
}

bool isFrame(const QByteArray& id) {
    return id.size() == 4 && id.startsWith("00") && (id.endsWith("db") || id.endsWith("dc"));
}

// Turns frame chunks into pictures. RLE8 frames draw over the previous one, so the decoder
// keeps the picture it drew last and hands out a copy of it per frame.
class FrameDecoder {
public:
    FrameDecoder(const Reader& r, const Format& format)
        : m_r(r), m_format(format), m_current(format.width, format.height, QImage::Format_RGB32) {
        m_current.fill(Qt::black);
    }

    QSize size() const { return m_current.size(); }

    // Frame number `index` (counted from 0); checks the frame count and the pixels of all
    // frames so far against the limits before it decodes.
    QImage decode(const Chunk& chunk, qsizetype index) {
        if (index >= AviClip::kMaxFrames)
            fail(chunk.at, QStringLiteral("more than %1 frames").arg(AviClip::kMaxFrames));
        const qint64 pixels = (index + 1) * qint64(m_format.width) * m_format.height;
        if (pixels > AviClip::kMaxDecodedPixels)
            fail(chunk.at, QStringLiteral("frame %1 takes the clip to %2 pixels, more than %3")
                               .arg(index + 1)
                               .arg(pixels)
                               .arg(AviClip::kMaxDecodedPixels));
        if (m_format.compression == kBiRle8)
            decodeRle8(m_r, chunk.body, chunk.size, m_format, m_current);
        else
            decodeRgb(m_r, chunk.body, chunk.size, m_format, m_current);
        return m_current.copy();
    }

private:
    const Reader& m_r;
    Format m_format;
    QImage m_current;
};

} // namespace

AviClip AviClip::readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("无法打开动画文件 %1").arg(path));
    if (file.size() > kMaxFileBytes)
        throw Error(QStringLiteral("动画文件 %1 有 %2 字节，超过 %3")
                        .arg(path)
                        .arg(file.size())
                        .arg(kMaxFileBytes));
    return read(file.readAll());
}

AviClip AviClip::read(const QByteArray& bytes) {
    const Reader r{bytes};
    if (r.fourcc(0) != "RIFF" || r.fourcc(8) != "AVI ")
        fail(0, QStringLiteral("not an AVI file"));
    AviClip clip;
    std::optional<FrameDecoder> decoder;
    const qsizetype riffEnd = qMin<qsizetype>(bytes.size(), 8 + qsizetype(r.u32(4)));
    ChunkWalker chunks(r, 12, riffEnd);
    Chunk chunk;
    while (chunks.next(chunk)) {
        if (chunk.id == "avih") {
            clip.m_intervalMs = readInterval(r, chunk, clip.m_intervalMs);
        } else if (chunk.id == "strf" && !decoder) {
            decoder.emplace(r, readFormat(r, chunk));
            clip.m_size = decoder->size();
        } else if (isFrame(chunk.id)) {
            if (!decoder)
                fail(chunk.at, QStringLiteral("frame before the stream format"));
            clip.m_frames.append(decoder->decode(chunk, clip.m_frames.size()));
        }
    }
    if (clip.m_frames.isEmpty())
        fail(0, QStringLiteral("no frames"));
    return clip;
}

} // namespace kestrane::ui
