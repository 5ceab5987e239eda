#include "engine/render/Atlas.h"

#include <algorithm>
#include <cstring>

namespace Engine {

namespace {
constexpr int kPad = 1;
}

TextureAtlas::TextureAtlas(int pageSize, int firstSide) : pageSize_(std::max(64, pageSize)) {
    // The first side halves from the page size while it stays at least firstSide: a power-of-two
    // fraction, so that every growth doubles into the full size exactly.
    firstSide_ = pageSize_;
    while (firstSide > 0 && firstSide_ / 2 >= std::max(64, firstSide)) {
        firstSide_ /= 2;
    }
    Bitmap white(4, 4, {255, 255, 255, 255});
    white_ = Add(white);
    // Sample the middle only: no filtering reaches the edge.
    white_.x += 2;
    white_.y += 2;
    white_.w = 0;
    white_.h = 0;
}

AtlasUv TextureAtlas::Uv(const AtlasRegion& r) const {
    const Bitmap& pixels = pages_[static_cast<size_t>(r.page)]->pixels;
    const float pw = static_cast<float>(pixels.width()), ph = static_cast<float>(pixels.height());
    return {static_cast<float>(r.x) / pw, static_cast<float>(r.y) / ph, static_cast<float>(r.x + r.w) / pw,
            static_cast<float>(r.y + r.h) / ph};
}

bool TextureAtlas::Fit(Page& p, int side, int w, int h, int& x, int& y) {
    for (Shelf& s : p.shelves) {
        // A shelf takes images up to its height, but not much smaller ones (they waste rows).
        if (h <= s.h && h * 2 >= s.h && s.x + w <= side) {
            x = s.x;
            y = s.y;
            s.x += w;
            return true;
        }
    }
    if (w <= side && p.nextShelfY + h <= side) {
        p.shelves.push_back({p.nextShelfY, h, w});
        x = 0;
        y = p.nextShelfY;
        p.nextShelfY += h;
        return true;
    }
    return false;
}

void TextureAtlas::Grow(int pageIndex) {
    Page& p = *pages_[static_cast<size_t>(pageIndex)];
    const int side = p.pixels.width() * 2;
    Bitmap grown(side, side);
    grown.Blit(p.pixels, 0, 0);
    p.pixels = std::move(grown);
    // A texture of the old size is made again at the next Sync, whole.
    p.dirtyTop = 0;
    p.dirtyBottom = side;
    if (growHook_) {
        growHook_(pageIndex, 0.5f, 0.5f);
    }
}

bool TextureAtlas::Reserve(int w, int h, int& page, int& x, int& y) {
    const int limit = pageSize_ / 4;
    if (w > limit || h > limit) {
        auto p = std::make_unique<Page>();
        p->pixels.Resize(w, h);
        p->shared = false;
        p->dirtyTop = 0;
        p->dirtyBottom = h;
        pages_.push_back(std::move(p));
        page = PageCount() - 1;
        x = 0;
        y = 0;
        return true;
    }
    for (int pi = 0; pi < PageCount(); ++pi) {
        Page& p = *pages_[static_cast<size_t>(pi)];
        if (!p.shared) {
            continue;
        }
        // A page that is not full grown is the last shared one: it grows before a new page opens.
        while (true) {
            if (Fit(p, p.pixels.width(), w, h, x, y)) {
                page = pi;
                return true;
            }
            if (p.pixels.width() >= pageSize_) {
                break;
            }
            Grow(pi);
        }
    }
    auto p = std::make_unique<Page>();
    p->pixels.Resize(firstSide_, firstSide_);
    pages_.push_back(std::move(p));
    return Reserve(w, h, page, x, y);
}

void TextureAtlas::MarkDirty(Page& p, int y, int h) {
    // An empty range is replaced, not merged, or its 0 would pull the top up to row 0. Otherwise
    // one range covers both: rows 10 to 20 and 50 to 60 become 10 to 60.
    if (p.dirtyBottom <= p.dirtyTop) {
        p.dirtyTop = y;
        p.dirtyBottom = y + h;
    } else {
        p.dirtyTop = std::min(p.dirtyTop, y);
        p.dirtyBottom = std::max(p.dirtyBottom, y + h);
    }
}

AtlasRegion TextureAtlas::Add(const Bitmap& image) {
    if (image.Empty()) {
        return {};
    }
    const int w = image.width(), h = image.height();
    int page = 0, px = 0, py = 0;
    const bool own = w > pageSize_ / 4 || h > pageSize_ / 4;
    const int pad = own ? 0 : kPad;
    if (!Reserve(w + 2 * pad, h + 2 * pad, page, px, py)) {
        return {};
    }
    Page& p = *pages_[static_cast<size_t>(page)];
    const int x0 = px + pad, y0 = py + pad;
    p.pixels.Blit(image, x0, y0);
    // Repeat the edges into the padding.
    for (int i = 1; i <= pad; ++i) {
        for (int yy = 0; yy < h; ++yy) {
            p.pixels.Set(x0 - i, y0 + yy, image.At(0, yy));
            p.pixels.Set(x0 + w - 1 + i, y0 + yy, image.At(w - 1, yy));
        }
        for (int xx = -pad; xx < w + pad; ++xx) {
            const int sx = std::clamp(xx, 0, w - 1);
            p.pixels.Set(x0 + xx, y0 - i, image.At(sx, 0));
            p.pixels.Set(x0 + xx, y0 + h - 1 + i, image.At(sx, h - 1));
        }
    }
    MarkDirty(p, py, h + 2 * pad);
    return {page, x0, y0, w, h};
}

AtlasRegion TextureAtlas::AddCoverage(const uint8_t* coverage, int w, int h, int pitch) {
    if (w <= 0 || h <= 0 || coverage == nullptr) {
        return {};
    }
    int page = 0, px = 0, py = 0;
    if (!Reserve(w + 2 * kPad, h + 2 * kPad, page, px, py)) {
        return {};
    }
    Page& p = *pages_[static_cast<size_t>(page)];
    const int pad = p.shared ? kPad : 0;
    const int x0 = px + pad, y0 = py + pad;
    for (int yy = 0; yy < h; ++yy) {
        uint8_t* row = p.pixels.Data() + static_cast<ptrdiff_t>(y0 + yy) * p.pixels.Pitch() + (x0 * 4);
        const uint8_t* src = coverage + static_cast<ptrdiff_t>(yy) * pitch;
        for (int xx = 0; xx < w; ++xx) {
            row[xx * 4 + 0] = 255;
            row[xx * 4 + 1] = 255;
            row[xx * 4 + 2] = 255;
            row[xx * 4 + 3] = src[xx];
        }
    }
    MarkDirty(p, py, h + 2 * pad);
    return {page, x0, y0, w, h};
}

void TextureAtlas::Sync(RenderBackend& backend) {
    const bool fresh = &backend != backend_ || backend.deviceGeneration() != deviceGeneration_;
    if (fresh) {
        backend_ = &backend;
        deviceGeneration_ = backend.deviceGeneration();
        for (auto& p : pages_) {
            p->texture = 0;
        }
    }
    for (auto& p : pages_) {
        if (p->texture != 0 && p->textureSide != p->pixels.width()) {
            backend.DestroyTexture(p->texture); // the page grew
            p->texture = 0;
        }
        if (p->texture == 0) {
            p->texture = backend.CreateTexture(p->pixels.width(), p->pixels.height(), p->pixels.Data());
            p->textureSide = p->pixels.width();
            p->dirtyTop = p->dirtyBottom = 0;
            continue;
        }
        if (p->dirtyBottom > p->dirtyTop) {
            const int top = std::max(0, p->dirtyTop);
            const int bottom = std::min(p->pixels.height(), p->dirtyBottom);
            backend.UpdateTexture(p->texture, {0, top, p->pixels.width(), bottom - top},
                                  p->pixels.Data() + static_cast<ptrdiff_t>(top) * p->pixels.Pitch(),
                                  p->pixels.Pitch());
            p->dirtyTop = p->dirtyBottom = 0;
        }
    }
}

} // namespace Engine
