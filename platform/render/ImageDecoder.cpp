#include "platform/render/ImageDecoder.h"

#include <png.h>
#include <turbojpeg.h>

#include <bit>
#include <cstring>

#include "platform/core/TraceLog.h"
#include "platform/render/PixelOps.h"

namespace platform {
namespace {

Error failure(const char* format, std::string code, std::string message) {
    trace(std::string("ImageDecoder: ") + format + ": " + message);
    return Error{std::move(code), std::move(message)};
}

// Rewrites unmultiplied pixels (in Cairo's byte order) as premultiplied ones.
void premultiplyRows(BitmapData& bitmap) {
    uint8_t* data = bitmap.mutablePixels();
    int stride = bitmap.stride();
    for (int y = 0; y < bitmap.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < bitmap.width(); ++x) {
            row[x] = premultiply(row[x]);
        }
    }
}

}  // namespace

ImageFormat ImageDecoder::sniff(std::span<const uint8_t> bytes) {
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), png, 8) == 0) {
        return ImageFormat::Png;
    }
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        return ImageFormat::Jpeg;
    }
    return ImageFormat::Unknown;
}

Result<std::shared_ptr<BitmapData>> ImageDecoder::decode(std::span<const uint8_t> bytes,
                                                         const ImageLimits& limits) {
    switch (sniff(bytes)) {
        case ImageFormat::Png:
            return decodePng(bytes, limits);
        case ImageFormat::Jpeg:
            return decodeJpeg(bytes, limits);
        case ImageFormat::Unknown:
            break;
    }
    return failure("image", "format", "neither PNG nor JPEG data");
}

Result<std::shared_ptr<BitmapData>> ImageDecoder::decodePng(std::span<const uint8_t> bytes,
                                                            const ImageLimits& limits) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        Error e = failure("PNG", "corrupt", image.message);
        png_image_free(&image);
        return e;
    }
    if (Status s = limits.check(image.width, image.height); !s) {
        png_image_free(&image);
        return failure("PNG", s.error().code, s.error().message);
    }
    bool transparent =
        (image.format & PNG_FORMAT_FLAG_ALPHA) != 0 || (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    auto created = BitmapData::create(static_cast<int>(image.width), static_cast<int>(image.height),
                                      transparent, 0, limits);
    if (!created) {
        png_image_free(&image);
        return created.error();
    }
    std::shared_ptr<BitmapData> bitmap = std::move(created.value());
    // Cairo keeps each pixel as one native-endian 32-bit word, alpha in the high byte.
    image.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    if (!png_image_finish_read(&image, nullptr, bitmap->mutablePixels(), bitmap->stride(), nullptr)) {
        Error e = failure("PNG", "corrupt", image.message);
        png_image_free(&image);
        return e;
    }
    png_image_free(&image);
    if (transparent) {
        premultiplyRows(*bitmap);
    }
    bitmap->markChanged();
    return bitmap;
}

Result<std::shared_ptr<BitmapData>> ImageDecoder::decodeJpeg(std::span<const uint8_t> bytes,
                                                             const ImageLimits& limits) {
    if (bytes.empty() || bytes.size() > 0xFFFFFFFFu) {
        return failure("JPEG", "corrupt", "no data");
    }
    tjhandle handle = tjInitDecompress();
    if (!handle) {
        return failure("JPEG", "memory", "cannot start the decoder");
    }
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    auto size = static_cast<unsigned long>(bytes.size());
    if (tjDecompressHeader3(handle, bytes.data(), size, &width, &height, &subsampling, &colorspace) != 0) {
        Error e = failure("JPEG", "corrupt", tjGetErrorStr2(handle));
        tjDestroy(handle);
        return e;
    }
    if (width <= 0 || height <= 0) {
        tjDestroy(handle);
        return failure("JPEG", "corrupt", "no picture size in the header");
    }
    if (Status s = limits.check(width, height); !s) {
        tjDestroy(handle);
        return failure("JPEG", s.error().code, s.error().message);
    }
    auto created = BitmapData::create(width, height, false, 0, limits);
    if (!created) {
        tjDestroy(handle);
        return created.error();
    }
    std::shared_ptr<BitmapData> bitmap = std::move(created.value());
    int pixelFormat = std::endian::native == std::endian::little ? TJPF_BGRA : TJPF_ARGB;
    // A warning (a truncated file, a bad marker) is an error too: no half-grey pictures.
    int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
    if (tjDecompress2(handle, bytes.data(), size, bitmap->mutablePixels(), width, bitmap->stride(), height,
                      pixelFormat, flags) != 0) {
        Error e = failure("JPEG", "corrupt", tjGetErrorStr2(handle));
        tjDestroy(handle);
        return e;
    }
    tjDestroy(handle);
    bitmap->markChanged();
    return bitmap;
}

}  // namespace platform
