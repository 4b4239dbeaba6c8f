#include "export/image/JpegEncoder.h"

#include "common/Error.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace kestrane::exporting {

namespace {

// libjpeg's default error handler ends the process; ours jumps back to the encoder with the
// codec's message.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr cinfo) {
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    manager->base.format_message(cinfo, manager->message);
    std::longjmp(manager->jump, 1);
}

// Owns the compressor and the memory destination's buffer whichever way encoding ends.
struct Compressor {
    jpeg_compress_struct cinfo{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    ~Compressor() {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
    }
};

} // namespace

namespace {

// 32-bit pixels lie in memory as blue, green, red and an unused byte on a little-endian
// machine, a layout libjpeg-turbo reads as it stands; so do RGB bytes. Other layouts are
// converted to RGB bytes first.
bool readAsItStands(const QImage& image) {
    return image.format() == QImage::Format_RGB888 ||
           (image.format() == QImage::Format_RGB32 && Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
}

} // namespace

QByteArray encodeJpeg(const QImage& image, const JpegSettings& settings) {
    const QImage rows =
        readAsItStands(image) ? image : image.convertToFormat(QImage::Format_RGB888);
    const bool bgrx = rows.format() == QImage::Format_RGB32;
    Compressor c;
    ErrorManager errors;
    c.cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    // Nothing that needs a destructor lives between here and the jump back.
    if (setjmp(errors.jump))
        throw kestrane::Error(QStringLiteral("JPEG 编码失败：") +
                              QString::fromLocal8Bit(errors.message));
    jpeg_create_compress(&c.cinfo);
    jpeg_mem_dest(&c.cinfo, &c.buffer, &c.size);
    c.cinfo.image_width = JDIMENSION(rows.width());
    c.cinfo.image_height = JDIMENSION(rows.height());
    c.cinfo.input_components = bgrx ? 4 : 3;
    c.cinfo.in_color_space = bgrx ? JCS_EXT_BGRX : JCS_RGB;
    jpeg_set_defaults(&c.cinfo);
    jpeg_set_quality(&c.cinfo, std::clamp(settings.quality, 1, 100), TRUE);
    if (settings.grayscale)
        jpeg_set_colorspace(&c.cinfo, JCS_GRAYSCALE);
    if (settings.progressive)
        jpeg_simple_progression(&c.cinfo);
    jpeg_start_compress(&c.cinfo, TRUE);
    while (c.cinfo.next_scanline < c.cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rows.constScanLine(int(c.cinfo.next_scanline)));
        jpeg_write_scanlines(&c.cinfo, &row, 1);
    }
    jpeg_finish_compress(&c.cinfo);
    return QByteArray(reinterpret_cast<const char*>(c.buffer), qsizetype(c.size));
}

} // namespace kestrane::exporting
