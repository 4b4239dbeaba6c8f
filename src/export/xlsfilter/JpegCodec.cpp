/*
 * Wraps the IJG library's in-memory compressor and decompressor so that codec failures become
 * kestrane::Error exceptions. Both functions install an ErrorManager whose error_exit formats the
 * library's message and longjmps back to a setjmp placed right after setup. That branch destroys
 * the codec object, frees what was allocated and throws, so everything the work touches must be
 * something the branch can release.
 */
#include "export/xlsfilter/JpegCodec.h"

#include "common/Error.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace kestrane::report::JpegCodec {

namespace {

// The codec reports errors through a callback that must not return: it jumps back to the
// call that started the work, which turns the message into our error.
struct ErrorManager {
    // Must stay the first member: info->err points at it, and onError casts that pointer back to
    // the whole ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Called by the library in place of exiting; it never returns, so the library's own call stack is
// abandoned at the longjmp.
void onError(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

Error codecError(const char* what, const ErrorManager& manager) {
    return Error(QStringLiteral("JPEG %1失败：%2")
                     .arg(QString::fromUtf8(what), QString::fromLocal8Bit(manager.message)));
}

} // namespace

QByteArray encode(const QImage& picture, int quality) {
    // RGB888 rows hold three bytes per pixel, which matches input_components 3 and JCS_RGB below.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info{};
    ErrorManager manager{};
    info.err = jpeg_std_error(&manager.base);
    manager.base.error_exit = onError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(manager.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        throw codecError("编码", manager);
    }
    jpeg_create_compress(&info);
    // The library allocates and grows buffer itself; it is released with std::free on the error
    // path and the normal path.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(rgb.width());
    info.image_height = JDIMENSION(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so the colour fields are set first.
    jpeg_set_defaults(&info);
    // Out-of-range qualities are pulled in: 0 becomes 1, 150 becomes 100.
    jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The bytes are copied out before the library's buffer is freed.
    QByteArray bytes(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return bytes;
}

QImage decode(const QByteArray& jpeg) {
    jpeg_decompress_struct info{};
    ErrorManager manager{};
    info.err = jpeg_std_error(&manager.base);
    manager.base.error_exit = onError;
    // Set up before the jump point: a local changed after setjmp is unreliable after it.
    QImage* volatile result = new QImage;
    if (setjmp(manager.jump)) {
        jpeg_destroy_decompress(&info);
        delete result;
        throw codecError("解码", manager);
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    // Set after the header is read and before decompression starts, so a greyscale file also
    // yields three components per pixel, as the RGB888 rows expect.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    *result = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB888);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = result->scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    QImage picture = std::move(*result);
    delete result;
    return picture;
}

} // namespace kestrane::report::JpegCodec
