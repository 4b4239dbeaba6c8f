/*
 * Builds one length byte followed by the text in GBK, cut to at most 255 bytes.
 */
#include "host/CountedShortString.h"

#include "common/Gbk.h"

namespace kestrane::host {

QByteArray countedShortString(const QString& text) {
    QByteArray bytes = gbk::encode(gbk::truncateToBytes(text, 255));
    bytes.prepend(char(uint8_t(bytes.size())));
    return bytes;
}

} // namespace kestrane::host
