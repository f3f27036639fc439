/*
 * Tells PNG from JPEG by the first bytes and decodes either into RGBA pixels in memory. Both
 * decoders read the header first and refuse an oversized picture before its pixel buffer is
 * allocated. A failure returns false with a reason and leaves the picture empty; for a JPEG,
 * libjpeg's callbacks get there by a long jump back into decodeJpeg. A decoded JPEG is then turned
 * as its Exif data says, while a PNG stays as stored.
 */
#include "platform/common/picture_decode.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

#include "platform/common/picture_orientation.h"
#include "text/language.h"

namespace mq {

namespace {

std::string sizeRefusal(unsigned w, unsigned h) {
    return fill(tr("picture of {1} x {2} pixels is too large to import (at most {3} on each side)"),
                {std::to_string(w), std::to_string(h), std::to_string(MaxDecodedSide)});
}

bool decodePng(const std::vector<std::uint8_t>& bytes, RgbaPicture& out, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = image.message;
        return false;
    }
    if (image.width > MaxDecodedSide || image.height > MaxDecodedSide) {
        error = sizeRefusal(image.width, image.height);
        // The finish call, which would release libpng's state, is not reached on this path.
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    // Four bytes a pixel: the largest picture, 8192 x 8192, takes 268,435,456 bytes.
    out.pixels.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        error = image.message;
        out = {};
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    return true;
}

// libjpeg reports errors through a callback that must not return.
struct JpegError {
    // Must stay the first member: jpegFailed casts libjpeg's pointer to it back to the whole
    // JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf escape;
    char message[JMSG_LENGTH_MAX];
};

// A progressive JPEG is decoded scan by scan, each scan going over the whole
// picture: a small file of thousands of repeated scans would take minutes.
// Pictures from cameras and programs have about ten.
constexpr int MaxJpegScans = 100;

struct JpegProgress {
    // First for the same reason, as jpegProgress casts it back.
    jpeg_progress_mgr manager;
    JpegError* error;
};

void jpegProgress(j_common_ptr info) {
    auto* p = reinterpret_cast<JpegProgress*>(info->progress);
    // Scans count from 1, so scan 100 still passes and scan 101 ends the decoding.
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= MaxJpegScans) return;
    std::snprintf(
        p->error->message, sizeof p->error->message, "%s",
        fill(tr("a JPEG of more than {1} scans, which is not imported"), {std::to_string(MaxJpegScans)}).c_str());
    // The jump runs no destructors; the temporary strings above are gone by the end of their
    // statement.
    std::longjmp(p->error->escape, 1);
}

void jpegFailed(j_common_ptr info) {
    auto* e = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, e->message);
    std::longjmp(e->escape, 1);
}

// Keeps libjpeg's warnings off stderr. A warning does not end the decoding, so a damaged picture
// may still be accepted.
void jpegQuiet(j_common_ptr) {}

bool decodeJpeg(const std::vector<std::uint8_t>& bytes, RgbaPicture& out, std::string& error) {
    // Zeroed, so that the destroy after a jump out of the create call finds no memory manager and
    // does nothing.
    jpeg_decompress_struct info{};
    JpegError e{};
    info.err = jpeg_std_error(&e.manager);
    e.manager.error_exit = jpegFailed;
    e.manager.output_message = jpegQuiet;
    JpegProgress progress{};
    progress.manager.progress_monitor = jpegProgress;
    progress.error = &e;
    // Only plain data lives across the jump: the rows are written into `out`.
    if (setjmp(e.escape)) {
        jpeg_destroy_decompress(&info);
        error = e.message;
        out = {};
        return false;
    }
    jpeg_create_decompress(&info);
    info.progress = &progress.manager;  // after the create, which clears it
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.image_width > MaxDecodedSide || info.image_height > MaxDecodedSide) {
        error = sizeRefusal(info.image_width, info.image_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Set after the header, which chooses a default. Grey pictures are converted too; libjpeg has
    // no conversion from CMYK to RGB and fails through jpegFailed.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const int w = static_cast<int>(info.output_width), h = static_cast<int>(info.output_height);
    out.width = w;
    out.height = h;
    // Filling with 255 makes the alpha opaque, since the loop below writes just three bytes a
    // pixel. With w = 100, the pixel x = 5, y = 2 starts at (200 + 5) * 4 = 820, and byte 823
    // keeps its 255.
    out.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 255);
    // The row buffer belongs to libjpeg, so an error's jump leaks nothing.
    JSAMPARRAY rows = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                static_cast<JDIMENSION>(w) * 3, 1);
    while (info.output_scanline < info.output_height) {
        // Taken before the read, which advances output_scanline.
        const int y = static_cast<int>(info.output_scanline);
        jpeg_read_scanlines(&info, rows, 1);
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k)
                out.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) *
                               4 +
                           static_cast<std::size_t>(k)] = rows[0][x * 3 + k];
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

bool decodePictureFile(const std::vector<std::uint8_t>& bytes, RgbaPicture& out, std::string& error) {
    // Cleared here because the early refusals in the decoders return without touching it.
    out = {};
    static const std::uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= 8 && std::equal(pngSignature, pngSignature + 8, bytes.begin()))
        return decodePng(bytes, out, error);
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        if (!decodeJpeg(bytes, out, error)) return false;
        // A phone's photo is stored as the sensor saw it: turned upright here.
        applyOrientation(out, jpegOrientation(bytes));
        return true;
    }
    error = tr("not a PNG or JPEG picture");
    return false;
}

}  // namespace mq
