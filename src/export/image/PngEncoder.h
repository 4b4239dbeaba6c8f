#pragma once
// PNG encoding of the pictures the document exports write beside or into their pages.
#include <QByteArray>
#include <QImage>

namespace kestrane::exporting {

QByteArray encodePng(const QImage& image);

} // namespace kestrane::exporting
