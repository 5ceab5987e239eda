#include "app/zarn-skill-editor/ImGuiBridge.h"

#include <algorithm>
#include <cstdint>

namespace Zarn::Editor {
namespace {

const char* GetClipboard(void*) {
    return SDL_GetClipboardText(); // SDL keeps it until the next call; ImGui copies it at once
}

void SetClipboard(void*, const char* text) {
    SDL_SetClipboardText(text);
}

} // namespace

ImGuiBridge::ImGuiBridge(Engine::RenderBackend& backend, const std::string& fontFile, float fontSize,
                         const std::string& extraGlyphs)
    : backend_(backend) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // the layout is the program's, not a file beside it
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    io.BackendPlatformName = "zarn-sdl-events";
    io.BackendRendererName = "zarn-render-backend";
    io.GetClipboardTextFn = GetClipboard;
    io.SetClipboardTextFn = SetClipboard;
    const std::pair<ImGuiKey, SDL_Scancode> keys[] = {
        {ImGuiKey_Tab, SDL_SCANCODE_TAB},
        {ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT},
        {ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT},
        {ImGuiKey_UpArrow, SDL_SCANCODE_UP},
        {ImGuiKey_DownArrow, SDL_SCANCODE_DOWN},
        {ImGuiKey_PageUp, SDL_SCANCODE_PAGEUP},
        {ImGuiKey_PageDown, SDL_SCANCODE_PAGEDOWN},
        {ImGuiKey_Home, SDL_SCANCODE_HOME},
        {ImGuiKey_End, SDL_SCANCODE_END},
        {ImGuiKey_Insert, SDL_SCANCODE_INSERT},
        {ImGuiKey_Delete, SDL_SCANCODE_DELETE},
        {ImGuiKey_Backspace, SDL_SCANCODE_BACKSPACE},
        {ImGuiKey_Space, SDL_SCANCODE_SPACE},
        {ImGuiKey_Enter, SDL_SCANCODE_RETURN},
        {ImGuiKey_Escape, SDL_SCANCODE_ESCAPE},
        {ImGuiKey_KeyPadEnter, SDL_SCANCODE_KP_ENTER},
        {ImGuiKey_A, SDL_SCANCODE_A},
        {ImGuiKey_C, SDL_SCANCODE_C},
        {ImGuiKey_V, SDL_SCANCODE_V},
        {ImGuiKey_X, SDL_SCANCODE_X},
        {ImGuiKey_Y, SDL_SCANCODE_Y},
        {ImGuiKey_Z, SDL_SCANCODE_Z},
    };
    for (const auto& [key, code] : keys) {
        io.KeyMap[key] = code;
    }

    if (!fontFile.empty()) {
        ImFontGlyphRangesBuilder builder;
        builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
        builder.AddText(extraGlyphs.c_str());
        static_assert(sizeof(ImWchar) == 2 || sizeof(ImWchar) == 4);
        ImVector<ImWchar> ranges;
        builder.BuildRanges(&ranges);
        ImFontConfig config;
        config.OversampleH = 1; // the software renderer draws at whole pixels
        // The atlas copies the ranges when it builds, which happens below while `ranges` lives.
        if (io.Fonts->AddFontFromFileTTF(fontFile.c_str(), fontSize, &config, ranges.Data) == nullptr) {
            io.Fonts->AddFontDefault();
        }
        UploadFonts();
        return;
    }
    io.Fonts->AddFontDefault();
    UploadFonts();
}

ImGuiBridge::~ImGuiBridge() {
    if (fontTexture_ != 0) {
        backend_.DestroyTexture(fontTexture_);
    }
    ImGui::DestroyContext();
}

void ImGuiBridge::UploadFonts() {
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    if (fontTexture_ != 0 && generation_ == backend_.deviceGeneration()) {
        backend_.DestroyTexture(fontTexture_);
    }
    fontTexture_ = backend_.CreateTexture(width, height, pixels);
    generation_ = backend_.deviceGeneration();
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(fontTexture_)));
}

void ImGuiBridge::HandleEvent(const SDL_Event& event) {
    ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
    case SDL_MOUSEMOTION:
        io.MousePos = ImVec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int button = event.button.button == SDL_BUTTON_LEFT     ? 0
                           : event.button.button == SDL_BUTTON_RIGHT  ? 1
                           : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                      : -1;
        if (button >= 0) {
            io.MouseDown[button] = event.type == SDL_MOUSEBUTTONDOWN;
        }
        io.MousePos = ImVec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        break;
    }
    case SDL_MOUSEWHEEL:
        io.MouseWheel += static_cast<float>(event.wheel.y);
        io.MouseWheelH += static_cast<float>(event.wheel.x);
        break;
    case SDL_TEXTINPUT:
        io.AddInputCharactersUTF8(event.text.text);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const int code = event.key.keysym.scancode;
        if (code >= 0 && code < static_cast<int>(IM_ARRAYSIZE(io.KeysDown))) {
            io.KeysDown[code] = event.type == SDL_KEYDOWN;
        }
        const SDL_Keymod mod = SDL_GetModState();
        io.KeyCtrl = (mod & KMOD_CTRL) != 0;
        io.KeyShift = (mod & KMOD_SHIFT) != 0;
        io.KeyAlt = (mod & KMOD_ALT) != 0;
        io.KeySuper = (mod & KMOD_GUI) != 0;
        break;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
            io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        }
        break;
    default:
        break;
    }
}

void ImGuiBridge::NewFrame(float dt) {
    if (generation_ != backend_.deviceGeneration()) {
        fontTexture_ = 0; // the device lost it with every other texture
        UploadFonts();
    }
    ImGuiIO& io = ImGui::GetIO();
    const float w = static_cast<float>(backend_.WindowWidth());
    const float h = static_cast<float>(backend_.WindowHeight());
    io.DisplaySize = ImVec2(w, h);
    io.DisplayFramebufferScale = ImVec2(static_cast<float>(backend_.OutputWidth()) / std::max(w, 1.f),
                                        static_cast<float>(backend_.OutputHeight()) / std::max(h, 1.f));
    io.DeltaTime = dt > 0.f ? dt : 1.f / 60.f;
    ImGui::NewFrame();
}

void ImGuiBridge::Render() {
    ImGui::Render();
    const ImDrawData* data = ImGui::GetDrawData();
    if (data == nullptr) {
        return;
    }
    const ImVec2 origin = data->DisplayPos;
    const ImVec2 scale = data->FramebufferScale;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        vertices_.resize(static_cast<std::size_t>(list->VtxBuffer.Size));
        for (int i = 0; i < list->VtxBuffer.Size; ++i) {
            const ImDrawVert& v = list->VtxBuffer[i];
            Engine::Vertex& out = vertices_[static_cast<std::size_t>(i)];
            out.x = (v.pos.x - origin.x) * scale.x;
            out.y = (v.pos.y - origin.y) * scale.y;
            out.color = {static_cast<uint8_t>(v.col >> IM_COL32_R_SHIFT),
                         static_cast<uint8_t>(v.col >> IM_COL32_G_SHIFT),
                         static_cast<uint8_t>(v.col >> IM_COL32_B_SHIFT),
                         static_cast<uint8_t>(v.col >> IM_COL32_A_SHIFT)};
            out.u = v.uv.x;
            out.v = v.uv.y;
        }
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback != nullptr || cmd.ElemCount == 0) {
                continue;
            }
            const int x0 = static_cast<int>((cmd.ClipRect.x - origin.x) * scale.x);
            const int y0 = static_cast<int>((cmd.ClipRect.y - origin.y) * scale.y);
            const int x1 = static_cast<int>((cmd.ClipRect.z - origin.x) * scale.x);
            const int y1 = static_cast<int>((cmd.ClipRect.w - origin.y) * scale.y);
            if (x1 <= x0 || y1 <= y0) {
                continue;
            }
            const Engine::IRect clip{x0, y0, x1 - x0, y1 - y0};
            backend_.SetClip(&clip);
            indices_.resize(cmd.ElemCount);
            for (unsigned i = 0; i < cmd.ElemCount; ++i) {
                indices_[i] = static_cast<int>(list->IdxBuffer[static_cast<int>(cmd.IdxOffset + i)]) +
                              static_cast<int>(cmd.VtxOffset);
            }
            const auto texture = static_cast<Engine::TextureId>(reinterpret_cast<uintptr_t>(cmd.TextureId));
            backend_.DrawTriangles(texture, vertices_, indices_);
        }
    }
    backend_.SetClip(nullptr);
}

} // namespace Zarn::Editor
