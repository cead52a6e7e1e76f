/*
 * Keeps up to four released render targets for reuse and copies textures pixel by pixel on the
 * CPU. ReleasePooled lists a target and AcquirePooled takes it off the list again, so a listed
 * target goes to one caller at a time. The pool and the active target are shared by the whole
 * process, without a lock.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace engine {

std::shared_ptr<RenderTexture> RenderTexture::active_;

namespace {
// Released targets waiting for reuse; a few are enough for copy-through passes.
constexpr std::size_t kPoolSize = 4;
std::vector<RenderTexturePtr>& Pool() {
    static std::vector<RenderTexturePtr> pool;
    return pool;
}
}  // namespace

// A reused target still holds its old pixels, so the caller has to clear or overwrite it.
RenderTexturePtr RenderTexture::AcquirePooled(int width, int height, int depthBits, bool linear) {
    if (!SizeAllowed(width, height)) return nullptr;
    auto& pool = Pool();
    for (auto it = pool.begin(); it != pool.end(); ++it) {
        RenderTexture& t = **it;
        if (t.IsLive() && t.width_ == width && t.height_ == height && t.depthBits_ == depthBits &&
            t.linear_ == linear) {
            auto found = *it;
            pool.erase(it);
            return found;
        }
    }
    return std::make_shared<RenderTexture>(width, height, depthBits, linear);
}

void RenderTexture::ReleasePooled(const RenderTexturePtr& target) {
    if (!target || !target->IsLive()) return;
    if (active_ == target) active_.reset();
    auto& pool = Pool();
    // Listing a target twice would hand it to two callers; past the limit, the one waiting longest
    // is dropped.
    if (std::find(pool.begin(), pool.end(), target) != pool.end()) return;
    if (pool.size() >= kPoolSize) pool.erase(pool.begin());
    pool.push_back(target);
}

bool Blit(const Texture* source, RenderTexture* target) {
    if (!source || !target || !source->IsLive() || !target->IsLive()) return false;
    const int sw = source->width_, sh = source->height_, tw = target->width_, th = target->height_;
    if (sw == 0 || sh == 0 || tw == 0 || th == 0) return false;
    if (sw == tw && sh == th) {
        std::memcpy(target->pixels_.data(), source->pixels_.data(), source->pixels_.size() * sizeof(Rgba8));
        return true;
    }
    // A draw samples whether the source is readable or not.
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x)
            target->pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(tw) +
                            static_cast<std::size_t>(x)] =
                Rgba8(source->SampleBilinear((static_cast<float>(x) + 0.5f) / static_cast<float>(tw),
                                             (static_cast<float>(y) + 0.5f) / static_cast<float>(th)));
    return true;
}

}  // namespace engine
