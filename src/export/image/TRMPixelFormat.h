#pragma once
// The colour depths a page bitmap of an export can have, and a drawn page brought to one of
// them. A page is drawn in full colour; the depth then decides which colours survive: 1 bit
// keeps black and white, 4 bits the sixteen standard colours, 8 bits a palette of at most 256
// colours, 15 and 16 bits five or six bits per channel.
#include <QImage>
#include <QStringList>

namespace kestrane::exporting {

enum TRMPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit };

// The entries of the pixel-format lists of the options dialogs, in the order of the formats:
// "Device", "1 bit", ... "32 bit".
QStringList pixelFormatNames();

// `image` reduced to the colours of `format`, in the image format that holds them (indexed
// for 1, 4 and 8 bits). The device depth is the screen's, 32 bits.
QImage toPixelFormat(const QImage& image, TRMPixelFormat format);

// The colours `image` shows once brought to `format`, in full colour: for 8 bits a page of at
// most 256 colours keeps them all, so it is the page itself, found with one quick pass instead
// of building a palette; otherwise toPixelFormat's picture.
QImage colorsAtPixelFormat(const QImage& image, TRMPixelFormat format);

} // namespace kestrane::exporting
