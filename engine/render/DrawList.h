// The commands of one frame: clears and batches of triangles, in drawing order. Consecutive
// triangles of one texture page under one clip rectangle are merged into one batch, so they go
// to the device as one geometry call. The lists keep their capacity from frame to frame: a steady
// frame allocates nothing.
#pragma once

#include "engine/render/Atlas.h"
#include "engine/render/RenderBackend.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

class DrawList {
public:
    void Reset();
    // Fills area (output pixels; the whole output when null) with c.
    void Clear(Color32 c, const IRect* area);
    // Triangles after this are cut to clip (null: none).
    void SetClip(const IRect* clip);
    // Room for `vertexCount` vertices and `indexCount` indices of atlas page `page` (-1: no
    // texture). Returns the index of the first returned vertex in its batch: the caller writes
    // base + i to refer to its vertex i. The pointers are valid until the next call.
    int Reserve(int page, int vertexCount, int indexCount, Vertex*& vertices, int*& indices);
    // Four corners in order (lower-left, upper-left, upper-right, lower-right or any loop).
    void AddQuad(int page, const Vertex corners[4]);

    // Multiplies the texture coordinates of every vertex on `page` (its page grew).
    void ScaleTextureCoordinates(int page, float scaleU, float scaleV);

    // Sends everything to the device, texture pages resolved through the atlas.
    void Submit(RenderBackend& backend, const TextureAtlas& atlas) const;

    // One recorded command, for tools that replay a frame (benchmarks).
    struct CommandView {
        bool clear = false;
        Color32 color;
        const IRect* area = nullptr; // clear: null for the whole output
        int page = -1;
        const IRect* clip = nullptr; // null: none
        std::span<const Vertex> vertices;
        std::span<const int> indices; // index into vertices
    };
    template <class Fn> void ForEachCommand(Fn&& fn) const {
        for (const Command& c : commands_) {
            CommandView v;
            v.clear = c.clear;
            v.color = c.color;
            v.area = c.hasArea ? &c.area : nullptr;
            v.page = c.page;
            v.clip = c.hasClip ? &c.clip : nullptr;
            v.vertices = std::span<const Vertex>(vertices_.data() + c.vStart, c.vCount);
            v.indices = std::span<const int>(indices_.data() + c.iStart, c.iCount);
            fn(v);
        }
    }

    int CommandCount() const { return static_cast<int>(commands_.size()); }
    int BatchCount() const;
    // The geometry calls Submit makes (batches that hold vertices).
    int DrawCallCount() const;
    size_t VertexCount() const { return vertices_.size(); }

private:
    struct Command {
        bool clear = false;
        Color32 color;
        bool hasArea = false;
        IRect area;
        int page = -1;
        bool hasClip = false;
        IRect clip;
        uint32_t vStart = 0, vCount = 0, iStart = 0, iCount = 0;
    };

    std::vector<Command> commands_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    bool hasClip_ = false;
    IRect clip_;
};

} // namespace Engine
