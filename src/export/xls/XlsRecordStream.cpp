/*
 * Buffers bytes and hands them to the device once 1 MiB has gathered, or at once when a single
 * write is that large. pos is the count flushed plus the count buffered, and patch uses that split
 * to tell where a byte now lives.
 */
#include "export/xls/XlsRecordStream.h"

#include "export/xls/XlsDeviceWrite.h"

#include <algorithm>

namespace kestrane::xls {

namespace {
constexpr size_t kFlushSize = 1 << 20;
}

XlsRecordStream::XlsRecordStream(QIODevice& device, qint64 base) : m_device(device), m_base(base) {
    m_buffer.reserve(kFlushSize + 2 * MaxRecordData);
}

void XlsRecordStream::write(const char* data, size_t size) {
    if (size >= kFlushSize) {
        // The buffer goes first, so the bytes reach the device in stream order.
        flush();
        handOver(data, size);
        return;
    }
    m_buffer.insert(m_buffer.end(), data, data + size);
    if (m_buffer.size() >= kFlushSize)
        flush();
}

void XlsRecordStream::record(quint16 id, const char* data, size_t size) {
    size_t done = 0;
    quint16 current = id;
    // A do-while, so a record with no data still gets its header. Example: 20000 bytes go out as
    // 8224 bytes under id, then 8224 and 3552 bytes under ContinueId.
    do {
        const size_t piece = std::min<size_t>(size - done, MaxRecordData);
        const char header[4] = {static_cast<char>(current & 0xFF), static_cast<char>(current >> 8),
                                static_cast<char>(piece & 0xFF), static_cast<char>(piece >> 8)};
        write(header, 4);
        if (piece)
            write(data + done, piece);
        done += piece;
        current = ContinueId;
    } while (done < size);
}

void XlsRecordStream::patch(quint64 at, const char* data, size_t size) {
    if (at >= m_flushed) {
        std::memcpy(m_buffer.data() + (at - m_flushed), data, size);
        return;
    }
    flush();
    seekTo(m_device, m_base + static_cast<qint64>(at));
    writeWhole(m_device, data, static_cast<qint64>(size));
    // Returns to the end of what was handed over, so the next handOver appends instead of
    // overwriting; the flush above makes that end current.
    seekTo(m_device, m_base + static_cast<qint64>(m_flushed));
}

void XlsRecordStream::flush() {
    if (m_buffer.empty())
        return;
    handOver(m_buffer.data(), m_buffer.size());
    m_buffer.clear();
}

// Bytes that follow the flushed ones go to the device and on towards the disk.
void XlsRecordStream::handOver(const char* data, size_t size) {
    writeWhole(m_device, data, static_cast<qint64>(size));
    // Called before m_flushed grows, so the range it names is the one just written.
    startWriteback(m_device, m_base + static_cast<qint64>(m_flushed), static_cast<qint64>(size));
    m_flushed += size;
}

} // namespace kestrane::xls
