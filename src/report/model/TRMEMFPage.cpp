#include "report/model/TRMEMFPage.h"

#include "common/Error.h"

#include <lz4.h>

#include <tuple>
#include <vector>

namespace kestrane::report {

namespace {
constexpr std::size_t kKeptScratchBytes = std::size_t(4) << 20;
} // namespace

QByteArray TRMEMFPage::stream() const {
    if (m_streamSize == 0)
        return {};
    QByteArray bytes(m_streamSize, Qt::Uninitialized);
    const QByteArray packed = m_packed->bytes();
    const int n = LZ4_decompress_safe(packed.constData(), bytes.data(), int(packed.size()),
                                      int(m_streamSize));
    if (n != m_streamSize)
        throw Error(QStringLiteral("报表页数据已损坏。"));
    return bytes;
}

void TRMEMFPage::setStream(QByteArrayView bytes) {
    if (bytes.size() > LZ4_MAX_INPUT_SIZE)
        throw Error(QStringLiteral("报表页数据过大。"));
    m_streamSize = bytes.size();
    if (bytes.isEmpty()) {
        m_packed.reset();
        return;
    }
    // Packed into a buffer kept between pages, then copied at its packed size: a fresh
    // buffer of the worst-case size for every page costs more than the packing.
    thread_local std::vector<char> scratch;
    scratch.resize(std::size_t(LZ4_compressBound(int(bytes.size()))));
    const int n = LZ4_compress_default(bytes.constData(), scratch.data(), int(bytes.size()),
                                       int(scratch.size()));
    if (n <= 0)
        throw Error(QStringLiteral("报表页数据无法保存。"));
    m_packed = TRMPackedStream::keep(QByteArrayView(scratch.data(), n));
    // An unusually large page does not keep its room for the rest of the thread's life.
    if (scratch.capacity() > kKeptScratchBytes)
        std::vector<char>().swap(scratch);
}

bool operator==(const TRMEMFPage& a, const TRMEMFPage& b) {
    const auto record = [](const TRMEMFPage& p) {
        return std::tie(p.PaperCode, p.PaperWidth, p.PaperHeight, p.Orientation, p.PaperSource,
                        p.LeftMargin, p.TopMargin, p.RightMargin, p.BottomMargin, p.Geometry,
                        p.BackgroundIndex, p.DesignPageIndex, p.Visible, p.m_streamSize);
    };
    if (record(a) != record(b))
        return false;
    return a.m_packed == b.m_packed || a.stream() == b.stream();
}

} // namespace kestrane::report
