// zarn-posepreview [--frames N] [--cell PX] [--anim NAME]... OUT.png SKELETON.json...
// Contact sheets of skeleton files, to look at figures without the game. With one file: one row
// per animation (all, or the ones named). With several: one row per file, playing the first
// animation named (default "idle"), all at one scale so that sizes compare. Each row shows N poses
// spread evenly over the duration; a red tick marks the frames nearest to event keys. The poses
// are the runtime's (SkeletonAnimation::Pose()), filled by this tool's own small rasteriser.
// Exit 0 on success, 2 on bad input.
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// An opaque image stored row by row from the top. px must hold w * h entries before anything is
// drawn, since Blend checks coordinates against w and h and not against the vector.
struct Canvas {
    int w, h;
    std::vector<uint32_t> px; // ARGB

    void Blend(int x, int y, Engine::Color c) {
        // Clipping happens here pixel by pixel, so callers may draw past the edges.
        if (x < 0 || y < 0 || x >= w || y >= h) {
            return;
        }
        uint32_t& d = px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
        const float a = std::clamp(c.a, 0.f, 1.f);
        // Mixes a stored 0 to 255 channel with a 0 to 1 source. White at alpha 0.25 over 100 gives
        // 75 + 63.75, rounded to 139.
        auto mix = [a](uint32_t dst, float src) {
            return static_cast<uint32_t>(std::lround(static_cast<float>(dst) * (1.f - a) + src * 255.f * a));
        };
        const uint32_t r = mix((d >> 16) & 255u, c.r), g = mix((d >> 8) & 255u, c.g), b = mix(d & 255u, c.b);
        d = 0xFF000000u | (r << 16) | (g << 8) | b;
    }

    // Fills a convex polygon (pixel coordinates) by scanlines through pixel centres.
    void FillConvex(const std::vector<Engine::Vec2>& p, Engine::Color c) {
        // Only the leftmost and rightmost crossing of each scanline are kept, so a concave outline
        // would have its notches filled. With no points the row range is empty and nothing is
        // drawn.
        float minY = 1e9f, maxY = -1e9f;
        for (const auto& v : p) {
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
        }
        for (int y = std::max(0, static_cast<int>(std::floor(minY)));
             y <= std::min(h - 1, static_cast<int>(maxY)); ++y) {
            const float sy = static_cast<float>(y) + 0.5f;
            float x0 = 1e9f, x1 = -1e9f;
            for (size_t i = 0; i < p.size(); ++i) {
                const Engine::Vec2 a = p[i], b = p[(i + 1) % p.size()];
                // One end counts as on the line and the other does not, so a vertex lying exactly
                // on a scanline is not counted twice. Horizontal edges never pass, which keeps the
                // division below from being by zero.
                if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) {
                    const float x = a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y);
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                }
            }
            // Takes the pixels whose centres lie between the crossings: 2.3 to 5.6 gives pixels 2
            // to 5. A scanline without crossings still has x0 above x1 and fills nothing.
            for (int x = static_cast<int>(std::ceil(x0 - 0.5f)); static_cast<float>(x) + 0.5f <= x1; ++x) {
                Blend(x, y, c);
            }
        }
    }
};

// The outline of a shape in bone space.
std::vector<Engine::Vec2> Outline(const Engine::BoneShape& s) {
    std::vector<Engine::Vec2> out;
    constexpr float kPi = 3.14159265f;
    switch (s.type) {
    case Engine::ShapeType::Ellipse:
        // size is the full width and height, hence the halves. 32 points replace the curve.
        for (int i = 0; i < 32; ++i) {
            const float a = 2.f * kPi * static_cast<float>(i) / 32.f;
            out.push_back(
                {s.center.x + 0.5f * s.size.x * std::cos(a), s.center.y + 0.5f * s.size.y * std::sin(a)});
        }
        break;
    case Engine::ShapeType::RoundedBox: {
        // These are the centres of the corner arcs, measured from the box centre: a 4 by 2 box
        // with radius 0.5 has them at 1.5 and 0.5. The radius must not exceed half the shorter
        // side, or the corners would cross over.
        const float hx = 0.5f * s.size.x - s.radius, hy = 0.5f * s.size.y - s.radius;
        const Engine::Vec2 corners[4] = {{hx, hy}, {-hx, hy}, {-hx, -hy}, {hx, -hy}};
        // Corner c sweeps from c to c + 1 quarter turns in seven points. The corners are listed in
        // the same turning direction, so the 28 points form one convex outline.
        for (int c = 0; c < 4; ++c) {
            for (int i = 0; i <= 6; ++i) {
                const float a = kPi * 0.5f * (static_cast<float>(c) + static_cast<float>(i) / 6.f);
                out.push_back({s.center.x + corners[c].x + s.radius * std::cos(a),
                               s.center.y + corners[c].y + s.radius * std::sin(a)});
            }
        }
        break;
    }
    case Engine::ShapeType::Polygon:
        out = s.points;
        break;
    case Engine::ShapeType::None:
        break;
    }
    return out;
}

// anim points into the animations owned by data, so the row keeps both together.
struct Row {
    Engine::SkeletonDataPtr data;
    const Engine::AnimationData* anim;
};

// The first frame falls on 0 and the last on the full duration: 8 frames over 1.4 s are 0.2 s
// apart. A single frame shows time 0, and the max keeps its divisor at 1.
float FrameTime(const Engine::AnimationData* a, int f, int frames) {
    return a->duration * static_cast<float>(f) / static_cast<float>(std::max(1, frames - 1));
}

// Poses the figure at a time of an animation, with a fresh entry (no mixing).
const Engine::SkeletonPose& PoseAt(Engine::SkeletonAnimation& figure, const Row& row, float t) {
    // One figure serves the whole sheet, so the skeleton is swapped only when the row's data
    // differs.
    if (figure.skeletonData() != row.data.get()) {
        figure.SetSkeletonData(row.data);
    }
    figure.state().ClearTracks();
    figure.state().SetAnimation(0, row.anim, false)->SetTrackTime(t);
    figure.UpdatePose();
    // The pose belongs to the figure, so the reference is good for one frame: the next PoseAt call
    // poses the same figure anew.
    return figure.Pose();
}

int Usage() {
    std::fprintf(
        stderr,
        "usage: zarn-posepreview [--frames N] [--cell PX] [--anim NAME]... OUT.png SKELETON.json...\n");
    return 2;
}

} // namespace

// Works in two passes over the same poses: the first measures them to find a common scale, the
// second draws them. Arguments and skeletons are handled before that, so bad input ends the run
// before an image is written.
int main(int argc, char** argv) {
    int frames = 8;
    int cell = 160;
    std::vector<std::string> only;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--frames" || a == "--cell" || a == "--anim") {
            if (i + 1 >= argc) {
                return Usage();
            }
            const char* v = argv[++i];
            if (a == "--frames") {
                // atoi turns text that is not a number into 0, which the clamp raises to the
                // minimum, here 1 and for the cell size 32.
                frames = std::clamp(std::atoi(v), 1, 64);
            } else if (a == "--cell") {
                cell = std::clamp(std::atoi(v), 32, 1024);
            } else {
                only.emplace_back(v);
            }
        } else if (!a.empty() && a[0] == '-') {
            return Usage();
        } else {
            files.push_back(a);
        }
    }
    // The first plain argument is the output and at least one skeleton must follow. Options may
    // stand anywhere among them.
    if (files.size() < 2) {
        return Usage();
    }
    const std::string out = files.front();
    files.erase(files.begin());

    std::vector<Row> rows;
    for (const std::string& file : files) {
        std::string error;
        Engine::SkeletonDataPtr data = Engine::SkeletonData::Load(file, &error);
        if (!data) {
            return 2;
        }
        for (const auto& a : data->Animations()) {
            const bool wanted = only.empty() ? (files.size() == 1 || a.name == "idle")
                                             : std::find(only.begin(), only.end(), a.name) != only.end();
            // With several files, the check on the last row lets in one animation per file: the
            // first match in the file's own order.
            if (wanted && (files.size() == 1 || rows.empty() || rows.back().data != data)) {
                rows.push_back({data, &a});
            }
        }
    }
    if (rows.empty()) {
        std::fprintf(stderr, "zarn-posepreview: no animation to draw\n");
        return 2;
    }

    Engine::World world;
    auto* figure = world.CreateObject("Figure")->AddComponent<Engine::SkeletonAnimation>();
    // One scale for the sheet: the largest extent any pose reaches.
    float extent = 1e-3f, minY = 1e9f, maxY = -1e9f;
    for (const Row& row : rows) {
        for (int f = 0; f < frames; ++f) {
            const auto& pose = PoseAt(*figure, row, FrameTime(row.anim, f, frames));
            float x0 = 1e9f, x1 = -1e9f;
            for (uint16_t b : pose.drawOrder) {
                for (const auto& p : Outline(row.data->Bones()[b].shape)) {
                    const Engine::Vec2 w = pose.bones[b].world.Apply(p);
                    x0 = std::min(x0, w.x);
                    x1 = std::max(x1, w.x);
                    minY = std::min(minY, w.y);
                    maxY = std::max(maxY, w.y);
                }
            }
            // Each figure's x = 0 sits in the middle of its cell, so the farther side counts
            // twice: a pose from -1 to 3 needs a width of 6, not 4.
            extent = std::max(extent, 2.f * std::max(std::fabs(x0), std::fabs(x1)));
        }
    }
    // Cells are square, so the larger of width and height decides. The extra 8 percent leaves a
    // margin: an extent of 2 becomes 2.16, about 74 pixels per unit in a 160 pixel cell.
    extent = std::max(extent, maxY - minY) * 1.08f;
    const float scale = static_cast<float>(cell) / extent;
    // The vertical middle is shared by all rows, which puts the ground at the same height in each
    // cell.
    const float cy = 0.5f * (minY + maxY);

    // 8 frames of 160 pixels and 3 rows give 1280 by 480.
    Canvas canvas{cell * frames, cell * static_cast<int>(rows.size()), {}};
    canvas.px.assign(static_cast<size_t>(canvas.w) * static_cast<size_t>(canvas.h), 0xFF2B2F3Au);
    for (size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        const int top = static_cast<int>(r) * cell;
        for (int f = 0; f < frames; ++f) {
            const float t = FrameTime(row.anim, f, frames);
            const auto& pose = PoseAt(*figure, row, t);
            const float ox = static_cast<float>(f * cell) + 0.5f * static_cast<float>(cell);
            const float oy = static_cast<float>(top) + 0.5f * static_cast<float>(cell);
            // Drawn before the figure, so the figure covers the ground line. World y = 0 lands at
            // oy + cy * scale, from the same mapping as the outlines below; the dark line marks
            // the top of the row.
            for (int x = f * cell; x < (f + 1) * cell; ++x) {
                canvas.Blend(x, static_cast<int>(oy + cy * scale), {1.f, 1.f, 1.f, 0.25f}); // the ground
                canvas.Blend(x, top, {0.f, 0.f, 0.f, 0.6f});
            }
            // The order matters because each shape is blended over those already drawn.
            for (uint16_t b : pose.drawOrder) {
                std::vector<Engine::Vec2> outline = Outline(row.data->Bones()[b].shape);
                for (auto& p : outline) {
                    const Engine::Vec2 w = pose.bones[b].world.Apply(p);
                    // World y points up and image y down, hence the minus. With scale 50, cy 1 and
                    // oy 80, a point at y = 2 lands on pixel row 30.
                    p = {ox + w.x * scale, oy - (w.y - cy) * scale};
                }
                canvas.FillConvex(outline, pose.bones[b].color);
            }
            const float step = row.anim->duration / static_cast<float>(std::max(1, frames - 1));
            for (const auto& e : row.anim->events) {
                // Within half a step means this is the nearest frame: at 0.1 s steps an event at
                // 0.34 s marks the frame at 0.3 s. One exactly halfway can mark both neighbours.
                if (std::fabs(e.time - t) <= 0.5f * step) {
                    for (int y = 0; y < std::max(4, cell / 12); ++y) {
                        for (int x = 0; x < 6; ++x) {
                            canvas.Blend(f * cell + 4 + x, top + 4 + y, {1.f, 0.2f, 0.2f, 1.f});
                        }
                    }
                }
            }
        }
        // The sheet itself carries no text, so this listing tells which row is which, counted from
        // 0 at the top.
        std::printf("row %zu: %s %s (%.3f s, %zu events)\n", r, row.data->name().c_str(),
                    row.anim->name.c_str(), static_cast<double>(row.anim->duration), row.anim->events.size());
    }
    // The surface borrows the canvas pixels without copying them, so canvas must outlive it. The
    // pitch is four bytes per pixel, and ARGB8888 matches the packing done in Blend.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(canvas.px.data(), canvas.w, canvas.h, 32,
                                                              canvas.w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr || IMG_SavePNG(surface, out.c_str()) != 0) {
        std::fprintf(stderr, "zarn-posepreview: cannot write %s: %s\n", out.c_str(), SDL_GetError());
        return 2;
    }
    SDL_FreeSurface(surface);
    return 0;
}
