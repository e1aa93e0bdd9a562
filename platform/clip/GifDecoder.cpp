#include "platform/clip/GifDecoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace platform {

namespace {

struct Reader {
    std::span<const uint8_t> bytes;
    size_t pos = 0;
};

int readBytes(GifFileType* gif, GifByteType* out, int length) {
    auto* reader = static_cast<Reader*>(gif->UserData);
    size_t n = std::min(static_cast<size_t>(std::max(length, 0)), reader->bytes.size() - reader->pos);
    std::memcpy(out, reader->bytes.data() + reader->pos, n);
    reader->pos += n;
    return static_cast<int>(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

Error corrupt(const std::string& what) {
    return Error{"corrupt", "GIF: " + what};
}

// What the graphic control block before an image says about it.
struct Control {
    int delayMs = 100;
    int transparent = -1;
    int disposal = 0;
};

int delayFromCentiseconds(int cs) {
    // Delays under 20 ms are shown at 100 ms, as browsers do; many files rely on it.
    return cs < 2 ? 100 : cs * 10;
}

class Decoder {
  public:
    Decoder(GifFileType* gif, const GifLimits& limits) : _gif(gif), _limits(limits) {}

    Result<GifAnimation> run() {
        _out.width = _gif->SWidth;
        _out.height = _gif->SHeight;
        if (_out.width <= 0 || _out.height <= 0 || _out.width > _limits.maxSide ||
            _out.height > _limits.maxSide) {
            return Error{"too-large", "GIF canvas of " + std::to_string(_out.width) + " x " +
                                          std::to_string(_out.height) + " is out of bounds"};
        }
        _canvas.assign(size_t(_out.width) * _out.height * 4, 0);
        while (true) {
            GifRecordType type;
            if (DGifGetRecordType(_gif, &type) == GIF_ERROR) {
                return corrupt("truncated or unreadable record");
            }
            if (type == TERMINATE_RECORD_TYPE) {
                break;
            }
            if (type == EXTENSION_RECORD_TYPE) {
                if (auto status = readExtension(); !status) {
                    return status.error();
                }
            } else if (type == IMAGE_DESC_RECORD_TYPE) {
                if (auto status = readImage(); !status) {
                    return status.error();
                }
            } else {
                return corrupt("unknown record");
            }
        }
        if (_out.frames.empty()) {
            return corrupt("no image");
        }
        return std::move(_out);
    }

  private:
    Status readExtension() {
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(_gif, &code, &block) == GIF_ERROR) {
            return corrupt("bad extension");
        }
        bool netscape = false;
        bool first = true;
        while (block) {
            int length = block[0];
            if (code == GRAPHICS_EXT_FUNC_CODE && first && length >= 4) {
                int flags = block[1];
                _control.delayMs = delayFromCentiseconds(block[2] | (block[3] << 8));
                _control.transparent = (flags & 1) ? block[4] : -1;
                _control.disposal = (flags >> 2) & 7;
            } else if (code == APPLICATION_EXT_FUNC_CODE && first) {
                netscape = length == 11 && (std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0 ||
                                            std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0);
            } else if (netscape && length >= 3 && block[1] == 1) {
                _out.loops = block[2] | (block[3] << 8);
            }
            first = false;
            if (DGifGetExtensionNext(_gif, &block) == GIF_ERROR) {
                return corrupt("bad extension block");
            }
        }
        return {};
    }

    Status readImage() {
        if (DGifGetImageDesc(_gif) == GIF_ERROR) {
            return corrupt("bad image descriptor");
        }
        const GifImageDesc& desc = _gif->Image;
        if (desc.Width <= 0 || desc.Height <= 0 || desc.Width > _limits.maxSide ||
            desc.Height > _limits.maxSide) {
            return Error{"too-large", "GIF frame out of bounds"};
        }
        if (_out.frames.size() >= _limits.maxFrames) {
            return Error{"too-large", "GIF with more than " + std::to_string(_limits.maxFrames) + " frames"};
        }
        if ((_out.frames.size() + 1) * _canvas.size() > _limits.maxDecodedBytes) {
            return Error{"too-large", "GIF frames over the decoded size limit"};
        }
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : _gif->SColorMap;
        if (!map) {
            return corrupt("no colour table");
        }
        std::vector<GifPixelType> indices(size_t(desc.Width) * desc.Height);
        auto readRow = [&](int row) {
            return DGifGetLine(_gif, indices.data() + size_t(row) * desc.Width, desc.Width);
        };
        if (desc.Interlace) {
            static const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass) {
                for (int row = start[pass]; row < desc.Height; row += step[pass]) {
                    if (readRow(row) == GIF_ERROR) {
                        return corrupt("truncated image data");
                    }
                }
            }
        } else {
            for (int row = 0; row < desc.Height; ++row) {
                if (readRow(row) == GIF_ERROR) {
                    return corrupt("truncated image data");
                }
            }
        }
        std::vector<uint8_t> saved;
        if (_control.disposal == 3) {
            saved = _canvas;
        }
        paint(desc, indices, *map);
        _out.frames.push_back(GifFrame{_canvas, _control.delayMs});
        if (_control.disposal == 2) {
            clearArea(desc);
        } else if (_control.disposal == 3) {
            _canvas = std::move(saved);
        }
        _control = Control{};
        return {};
    }

    void paint(const GifImageDesc& desc, const std::vector<GifPixelType>& indices,
               const ColorMapObject& map) {
        for (int y = 0; y < desc.Height; ++y) {
            int cy = desc.Top + y;
            if (cy < 0 || cy >= _out.height) {
                continue;
            }
            for (int x = 0; x < desc.Width; ++x) {
                int cx = desc.Left + x;
                int index = indices[size_t(y) * desc.Width + x];
                if (cx < 0 || cx >= _out.width || index == _control.transparent || index >= map.ColorCount) {
                    continue;
                }
                uint8_t* p = &_canvas[(size_t(cy) * _out.width + cx) * 4];
                p[0] = map.Colors[index].Red;
                p[1] = map.Colors[index].Green;
                p[2] = map.Colors[index].Blue;
                p[3] = 255;
            }
        }
    }

    void clearArea(const GifImageDesc& desc) {
        for (int y = std::max(0, desc.Top); y < std::min(_out.height, desc.Top + desc.Height); ++y) {
            for (int x = std::max(0, desc.Left); x < std::min(_out.width, desc.Left + desc.Width); ++x) {
                std::memset(&_canvas[(size_t(y) * _out.width + x) * 4], 0, 4);
            }
        }
    }

    GifFileType* _gif;
    const GifLimits& _limits;
    GifAnimation _out;
    std::vector<uint8_t> _canvas;
    Control _control;
};

}  // namespace

Result<GifAnimation> GifDecoder::decode(std::span<const uint8_t> bytes, const GifLimits& limits) {
    if (bytes.size() > limits.maxBytes) {
        return Error{"too-large", "GIF file over " + std::to_string(limits.maxBytes) + " bytes"};
    }
    Reader reader{bytes};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, readBytes, &error));
    if (!gif) {
        return corrupt(std::string("cannot open: ") +
                       (GifErrorString(error) ? GifErrorString(error) : "unknown"));
    }
    try {
        return Decoder(gif.get(), limits).run();
    } catch (const std::bad_alloc&) {
        return Error{"too-large", "out of memory while decoding a GIF"};
    }
}

}  // namespace platform
