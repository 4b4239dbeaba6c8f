#include "report/model/TRMEMFPage.h"

#include "common/Error.h"

#include <lz4.h>

namespace kestrane::report {

QByteArray TRMEMFPage::stream() const {
    if (m_streamSize == 0)
        return {};
    QByteArray bytes(m_streamSize, Qt::Uninitialized);
    const int n = LZ4_decompress_safe(m_packed.constData(), bytes.data(), int(m_packed.size()),
                                      int(m_streamSize));
    if (n != m_streamSize)
        throw Error(QStringLiteral("报表页数据已损坏。"));
    return bytes;
}

void TRMEMFPage::setStream(const QByteArray& bytes) {
    if (bytes.size() > LZ4_MAX_INPUT_SIZE)
        throw Error(QStringLiteral("报表页数据过大。"));
    m_streamSize = bytes.size();
    if (bytes.isEmpty()) {
        m_packed.clear();
        return;
    }
    QByteArray packed(LZ4_compressBound(int(bytes.size())), Qt::Uninitialized);
    const int n = LZ4_compress_default(bytes.constData(), packed.data(), int(bytes.size()),
                                       int(packed.size()));
    if (n <= 0)
        throw Error(QStringLiteral("报表页数据无法保存。"));
    packed.truncate(n);
    packed.squeeze();
    m_packed = std::move(packed);
}

} // namespace kestrane::report
