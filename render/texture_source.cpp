#include "render/texture_source.h"

#include <atomic>

#include "render/image_cache.h"

namespace {

class ImageCacheTextures : public TextureSource {
public:
    bool GetTexture(std::string_view path, TexturePixels& out) override {
        std::shared_ptr<const CCachedImage> image = g_imageCache.Lookup(path);
        if (!image || image->IsEmpty()) return false;
        out.pixels = image->GetPixels();
        out.width = image->GetWidth();
        out.height = image->GetHeight();
        out.owner = std::move(image);
        return true;
    }
};

std::atomic<TextureSource*> g_source{nullptr};

}  // namespace

TextureSource& GetTextureSource() {
    static ImageCacheTextures cache;
    TextureSource* source = g_source.load(std::memory_order_acquire);
    return source ? *source : cache;
}

void SetTextureSource(TextureSource* source) {
    g_source.store(source, std::memory_order_release);
}
