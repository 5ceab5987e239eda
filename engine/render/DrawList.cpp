#include "engine/render/DrawList.h"

namespace Engine {

void DrawList::Reset() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    hasClip_ = false;
}

void DrawList::Clear(Color32 c, const IRect* area) {
    Command cmd;
    cmd.clear = true;
    cmd.color = c;
    cmd.hasArea = area != nullptr;
    if (area != nullptr) {
        cmd.area = *area;
    }
    commands_.push_back(cmd);
}

void DrawList::SetClip(const IRect* clip) {
    hasClip_ = clip != nullptr;
    if (clip != nullptr) {
        clip_ = *clip;
    }
}

int DrawList::Reserve(int page, int vertexCount, int indexCount, Vertex*& vertices, int*& indices) {
    // Only the last command may grow. Joining an earlier one would change what is painted over
    // what, and its vertices would no longer be contiguous.
    const bool merge = !commands_.empty() && !commands_.back().clear && commands_.back().page == page &&
                       commands_.back().hasClip == hasClip_ && (!hasClip_ || commands_.back().clip == clip_);
    if (!merge) {
        Command cmd;
        cmd.page = page;
        cmd.hasClip = hasClip_;
        cmd.clip = clip_;
        cmd.vStart = static_cast<uint32_t>(vertices_.size());
        cmd.iStart = static_cast<uint32_t>(indices_.size());
        commands_.push_back(cmd);
    }
    Command& cmd = commands_.back();
    const size_t v0 = vertices_.size();
    const size_t i0 = indices_.size();
    vertices_.resize(v0 + static_cast<size_t>(vertexCount));
    indices_.resize(i0 + static_cast<size_t>(indexCount));
    cmd.vCount += static_cast<uint32_t>(vertexCount);
    cmd.iCount += static_cast<uint32_t>(indexCount);
    // The pointers last until the next Reserve, whose resize may move the storage.
    vertices = vertices_.data() + v0;
    indices = indices_.data() + i0;
    // Indices count from the batch's first vertex.
    return static_cast<int>(v0 - cmd.vStart);
}

void DrawList::AddQuad(int page, const Vertex corners[4]) {
    Vertex* v = nullptr;
    int* idx = nullptr;
    const int base = Reserve(page, 4, 6, v, idx);
    for (int i = 0; i < 4; ++i) {
        v[i] = corners[i];
    }
    // Two triangles sharing the diagonal from corner 0 to 2, so corners must go around the quad.
    // The second quad of a batch has base 4 and gets 4, 5, 6, 4, 6, 7.
    const int rel[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) {
        idx[i] = base + rel[i];
    }
}

void DrawList::ScaleTextureCoordinates(int page, float scaleU, float scaleV) {
    for (const Command& c : commands_) {
        if (c.clear || c.page != page) {
            continue;
        }
        for (uint32_t i = c.vStart; i < c.vStart + c.vCount; ++i) {
            vertices_[i].u *= scaleU;
            vertices_[i].v *= scaleV;
        }
    }
}

int DrawList::BatchCount() const {
    int n = 0;
    for (const Command& c : commands_) {
        n += c.clear ? 0 : 1;
    }
    return n;
}

int DrawList::DrawCallCount() const {
    int n = 0;
    for (const Command& c : commands_) {
        n += !c.clear && c.vCount > 0 ? 1 : 0;
    }
    return n;
}

void DrawList::Submit(RenderBackend& backend, const TextureAtlas& atlas) const {
    bool clipSet = false;
    for (const Command& c : commands_) {
        if (c.clear) {
            backend.Clear(c.color, c.hasArea ? &c.area : nullptr);
            // From here an unclipped batch makes no SetClip call, which relies on the backend's
            // Clear leaving no clip in force.
            clipSet = false;
            continue;
        }
        if (c.vCount == 0) {
            continue;
        }
        if (c.hasClip) {
            backend.SetClip(&c.clip);
            clipSet = true;
        } else if (clipSet) {
            backend.SetClip(nullptr);
            clipSet = false;
        }
        // A page number outside the atlas draws with texture 0.
        const TextureId tex = c.page >= 0 && c.page < atlas.PageCount() ? atlas.Texture(c.page) : 0;
        backend.DrawTriangles(tex, std::span<const Vertex>(vertices_.data() + c.vStart, c.vCount),
                              std::span<const int>(indices_.data() + c.iStart, c.iCount));
    }
    if (clipSet) {
        backend.SetClip(nullptr);
    }
}

} // namespace Engine
