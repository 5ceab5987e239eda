#include "app/zarn-skill-editor/EditorView.h"

#include "core/Consts.h"
#include "engine/GameObject.h"
#include "engine/HtmlColor.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/Painter.h"
#include "engine/render/SkeletonDrawing.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Zarn::Editor {
namespace {

constexpr float kHeroPanelWidth = 180.f;
constexpr float kLogPanelWidth = 270.f;
constexpr float kToolbarHeight = 112.f;
constexpr float kPreviewShare = 0.45f; // of the height below the toolbar

constexpr ImU32 kIssueColour = IM_COL32(255, 110, 96, 255);
const ImVec4 kIssueText{1.f, 0.45f, 0.38f, 1.f};
const ImVec4 kDimText{0.65f, 0.68f, 0.74f, 1.f};

// The name the event rows give the only event type.
constexpr const char* kEffectTypeName = "特效";

ImVec2 operator+(ImVec2 a, ImVec2 b) {
    return {a.x + b.x, a.y + b.y};
}

void PlaceWindow(float x, float y, float w, float h) {
    ImGui::SetNextWindowPos(ImVec2(x, y));
    ImGui::SetNextWindowSize(ImVec2(std::max(w, 1.f), std::max(h, 1.f)));
}

constexpr ImGuiWindowFlags kFixed =
    ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse;

} // namespace

// ---- the figure -------------------------------------------------------------------------------

FigureView::FigureView() = default;

Engine::SkeletonAnimation* FigureView::Figure(std::size_t index) {
    while (figures_.size() <= index) {
        Engine::GameObject* object = world_.CreateObject(fmt::format("Figure{}", figures_.size()));
        figures_.push_back(object->AddComponent<Engine::SkeletonAnimation>());
    }
    return figures_[index];
}

void FigureView::Draw(SkillEditor& editor, Engine::RenderBackend& backend, Engine::IRect area) {
    list_.Reset();
    list_.Clear({30, 34, 44, 255}, &area);
    if (area.Empty()) {
        list_.Submit(backend, atlas_);
        return;
    }
    list_.SetClip(&area);
    Engine::Painter painter(list_, atlas_);
    // Figure units to pixels: a figure and the effects around it fit, its origin at the bottom.
    const float ppu = static_cast<float>(area.h) / 2.3f;
    const Engine::Affine2 toDevice{ppu,
                                   0.f,
                                   0.f,
                                   -ppu,
                                   static_cast<float>(area.x) + static_cast<float>(area.w) * 0.5f,
                                   static_cast<float>(area.y + area.h) + 0.02f * static_cast<float>(area.h)};

    auto pose = [](Engine::SkeletonAnimation* figure, const Engine::SkeletonDataPtr& data,
                   const Engine::AnimationData* animation, float time) {
        if (figure->skeletonData() != data.get()) {
            figure->SetSkeletonData(data);
        }
        figure->state().ClearTracks();
        if (animation != nullptr) {
            if (Engine::TrackEntry* entry = figure->state().SetAnimation(0, animation, true)) {
                entry->SetTrackTime(time);
            }
        }
        figure->UpdatePose();
    };

    if (const Engine::SkeletonDataPtr& data = editor.FigureData()) {
        Engine::SkeletonAnimation* figure = Figure(0);
        figure->SetScaleX(editor.Facing());
        pose(figure, data, data->FindAnimation(editor.Animation()), editor.PlayTime());
        Engine::DrawSkeleton(painter, toDevice, figure->Pose());
    }
    std::size_t slot = 1;
    for (const ShownEffect& effect : editor.ShownEffects()) {
        const EffectLook* look = editor.LookOf(effect.name);
        const Engine::SkeletonDataPtr data = look ? editor.SkeletonNamed(look->skeleton) : nullptr;
        if (!data || data->Animations().empty()) {
            continue;
        }
        Engine::SkeletonAnimation* figure = Figure(slot++);
        const Engine::AnimationData* animation = data->FindAnimation(look->animation);
        // The event's place and scale, then the effect's own clip moving its figure within it.
        const EffectPose clip = look->PoseAt(effect.age);
        Engine::Color colour =
            Engine::ParseHtmlColor(look->color).value_or(Engine::Color(1.f, 1.f, 1.f, 1.f));
        colour.a *= std::clamp(clip.alpha, 0.f, 1.f);
        figure->SetColor(colour);
        pose(figure, data, animation ? animation : &data->Animations().front(), effect.age);
        const Engine::Affine2 place =
            Engine::Affine2{effect.scaleX, 0.f, 0.f, effect.scaleY, effect.x, effect.y} *
            Engine::Affine2{clip.scaleX, 0.f, 0.f, clip.scaleY, clip.x, clip.y};
        Engine::DrawSkeleton(painter, toDevice * place, figure->Pose());
    }
    list_.SetClip(nullptr);
    atlas_.Sync(backend);
    list_.Submit(backend, atlas_);
}

// ---- the panels -------------------------------------------------------------------------------

std::string EditorView::Title(const SkillEditor& editor) const {
    std::string title = "zarn-skill-editor";
    if (editor.HasHero()) {
        title += " - " + editor.HeroName();
    }
    return editor.Dirty() ? title + " *" : title;
}

bool EditorView::Field(const char* id, const std::string& value, std::string* typed, float width) {
    ImGui::SetNextItemWidth(width);
    const ImGuiID key = ImGui::GetID(id);
    const auto found = buffers_.find(key);
    std::string text = found != buffers_.end() ? found->second : value;
    ImGui::InputText(id, &text, ImGuiInputTextFlags_AutoSelectAll);
    const bool commit = ImGui::IsItemDeactivatedAfterEdit();
    if (ImGui::IsItemActive()) {
        buffers_[key] = text;
    } else {
        buffers_.erase(key);
    }
    if (commit) {
        *typed = text;
    }
    return commit;
}

void EditorView::Build(SkillEditor& editor) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float centreX = kHeroPanelWidth;
    const float centreW = std::max(display.x - kHeroPanelWidth - kLogPanelWidth, 200.f);
    const float below = std::max(display.y - kToolbarHeight, 100.f);
    const float previewH = std::floor(below * kPreviewShare);

    Shortcuts(editor);

    PlaceWindow(0.f, 0.f, kHeroPanelWidth, display.y);
    if (ImGui::Begin("Heroes", nullptr, kFixed)) {
        HeroPanel(editor);
    }
    ImGui::End();

    PlaceWindow(centreX, 0.f, centreW, kToolbarHeight);
    if (ImGui::Begin("Animation", nullptr, kFixed)) {
        Toolbar(editor);
    }
    ImGui::End();

    // The figure shows through this window: it has no background of its own.
    PlaceWindow(centreX, kToolbarHeight, centreW, previewH);
    if (ImGui::Begin("Preview", nullptr,
                     kFixed | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoTitleBar |
                         ImGuiWindowFlags_NoInputs)) {
        if (!editor.HasHero()) {
            ImGui::TextColored(kDimText, "Choose a hero on the left to load its figure.");
        } else {
            ImGui::TextColored(kDimText, "%s  %s  %s", editor.HeroName().c_str(), editor.Animation().c_str(),
                               editor.Facing() < 0.f ? "facing left" : "facing right");
            ImGui::TextColored(kDimText, "effects shown %zu, to come %zu", editor.ShownEffects().size(),
                               editor.PendingEffects());
        }
    }
    ImGui::End();
    const ImVec2 scale = ImGui::GetIO().DisplayFramebufferScale;
    preview_ = {static_cast<int>(centreX * scale.x), static_cast<int>(kToolbarHeight * scale.y),
                static_cast<int>(centreW * scale.x), static_cast<int>(previewH * scale.y)};

    PlaceWindow(centreX, kToolbarHeight + previewH, centreW, below - previewH);
    if (ImGui::Begin("Timeline and events", nullptr, kFixed)) {
        Timeline(editor);
        EventRows(editor);
    }
    ImGui::End();

    PlaceWindow(display.x - kLogPanelWidth, 0.f, kLogPanelWidth, display.y);
    if (ImGui::Begin("Checks and log", nullptr, kFixed)) {
        LogPanel(editor);
    }
    ImGui::End();

    PromptPopup(editor);
}

void EditorView::Shortcuts(SkillEditor& editor) {
    const ImGuiIO& io = ImGui::GetIO();
    if (!io.KeyCtrl || io.WantTextInput) {
        return;
    }
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Z), false)) {
        io.KeyShift ? editor.Redo() : editor.Undo();
    } else if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Y), false)) {
        editor.Redo();
    } else if (ImGui::IsKeyPressed(SDL_SCANCODE_S, false)) {
        editor.Save();
    }
}

void EditorView::HeroPanel(SkillEditor& editor) {
    ImGui::SetNextItemWidth(-1.f);
    ImGui::InputTextWithHint("##heroQuery", "search heroes", &heroQuery_);
    ImGui::TextColored(kDimText, "AssetRaw/Actor/");
    if (ImGui::BeginChild("heroList", ImVec2(0.f, 0.f), true)) {
        for (const TemplateEntry& entry : editor.Heroes(heroQuery_)) {
            const bool current = entry.name == editor.HeroName();
            if (ImGui::Selectable(entry.name.c_str(), current) && !current) {
                editor.ChooseHero(entry.path);
            }
            if (ImGui::IsItemHovered()) {
                ImGui::SetTooltip("%s", entry.path.c_str());
            }
        }
    }
    ImGui::EndChild();
}

void EditorView::Toolbar(SkillEditor& editor) {
    ImGui::Text("Hero: %s", editor.HasHero() ? editor.HeroName().c_str() : "(none)");
    ImGui::SameLine();
    if (editor.Dirty()) {
        ImGui::TextColored(kIssueText, "  * unsaved changes");
    } else {
        ImGui::TextColored(kDimText, "  saved");
    }
    ImGui::SameLine(ImGui::GetWindowWidth() - 250.f);
    if (ImGui::Button("Save")) {
        editor.Save();
    }
    ImGui::SameLine();
    ImGui::BeginDisabled(!editor.CanUndo());
    if (ImGui::Button("Undo")) {
        editor.Undo();
    }
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(!editor.CanRedo());
    if (ImGui::Button("Redo")) {
        editor.Redo();
    }
    ImGui::EndDisabled();

    ImGui::BeginDisabled(!editor.HasHero());
    ImGui::SetNextItemWidth(160.f);
    if (ImGui::BeginCombo("##animation", editor.Animation().c_str())) {
        for (const std::string& name : editor.AnimationNames()) {
            if (ImGui::Selectable(name.c_str(), name == editor.Animation())) {
                editor.ChooseAnimation(name);
            }
        }
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    if (ImGui::Button(editor.Playing() ? "Pause" : "Play")) {
        editor.Playing() ? editor.PressSlider() : editor.Play();
    }
    ImGui::SameLine();
    if (ImGui::RadioButton("left", editor.Facing() < 0.f)) {
        editor.SetFacing(-1.f);
    }
    ImGui::SameLine();
    if (ImGui::RadioButton("right", editor.Facing() > 0.f)) {
        editor.SetFacing(1.f);
    }
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (ImGui::Button("Add event")) {
        editor.AddEvent(); // without a hero it warns, as a designer would want to see
    }
    ImGui::BeginDisabled(!editor.HasHero());
    float progress = editor.Progress();
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 170.f);
    const bool moved = ImGui::SliderFloat("##progress", &progress, 0.f, 1.f, "");
    if (ImGui::IsItemActivated()) {
        editor.PressSlider(); // pressing freezes the figure and the clock
    }
    if (moved) {
        editor.SetProgress(progress);
    }
    ImGui::SameLine();
    ImGui::Text("%s / %s s", ClockText(editor.PlayTime()).c_str(),
                ClockText(editor.AnimationLength()).c_str());
    ImGui::EndDisabled();
}

void EditorView::Timeline(SkillEditor& editor) {
    const float width = ImGui::GetContentRegionAvail().x;
    const float height = 48.f;
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    ImGui::InvisibleButton("timeline", ImVec2(std::max(width, 10.f), height));
    const bool hovered = ImGui::IsItemHovered();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const float length = editor.AnimationLength();
    const std::vector<Data::AniEvt>* events = editor.Events();
    float span = std::max(length, 0.1f);
    if (events) {
        for (const auto& e : *events) {
            span = std::max(span, static_cast<float>(e.timeStamp) * Data::Consts::INTToFloat);
        }
    }
    span *= 1.06f;
    const float left = origin.x + 8.f;
    const float right = origin.x + width - 8.f;
    auto xOf = [&](float seconds) { return left + (right - left) * seconds / span; };
    auto secondsAt = [&](float x) { return std::max(0.f, (x - left) / (right - left) * span); };

    draw->AddRectFilled(origin, origin + ImVec2(width, height), IM_COL32(26, 29, 38, 255), 4.f);
    draw->AddRectFilled(ImVec2(left, origin.y + 18.f), ImVec2(xOf(length), origin.y + 34.f),
                        IM_COL32(58, 66, 86, 255), 3.f);
    const float step = span > 4.f ? 0.5f : 0.1f;
    for (int k = 0; static_cast<float>(k) * step <= span; ++k) {
        const float x = xOf(static_cast<float>(k) * step);
        const bool major = k % 5 == 0;
        draw->AddLine(ImVec2(x, origin.y + (major ? 34.f : 38.f)), ImVec2(x, origin.y + 42.f),
                      IM_COL32(120, 128, 150, 255));
        if (major) {
            draw->AddText(ImVec2(x + 2.f, origin.y + 33.f), IM_COL32(150, 156, 176, 255),
                          fmt::format("{:g}", static_cast<double>(static_cast<float>(k) * step)).c_str());
        }
    }
    draw->AddLine(ImVec2(xOf(length), origin.y + 4.f), ImVec2(xOf(length), origin.y + 44.f),
                  IM_COL32(200, 200, 210, 255), 1.5f); // the animation's end
    const float head = xOf(editor.PlayTime());
    draw->AddLine(ImVec2(head, origin.y + 2.f), ImVec2(head, origin.y + 46.f), IM_COL32(255, 214, 90, 255),
                  2.f);

    int hoveredEvent = -1;
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    if (events) {
        for (std::size_t i = 0; i < events->size(); ++i) {
            const float x = xOf(static_cast<float>((*events)[i].timeStamp) * Data::Consts::INTToFloat);
            const float y = origin.y + 12.f;
            const bool bad = !editor.IssueOf(i).empty();
            const bool near = hovered && std::fabs(mouse.x - x) < 7.f;
            if (near && hoveredEvent < 0) {
                hoveredEvent = static_cast<int>(i);
            }
            const ImU32 colour = bad ? kIssueColour : IM_COL32(110, 190, 255, 255);
            const float r = near || dragEvent_ == static_cast<int>(i) ? 8.f : 6.f;
            draw->AddQuadFilled(ImVec2(x, y - r), ImVec2(x + r, y), ImVec2(x, y + r), ImVec2(x - r, y),
                                colour);
            draw->AddText(ImVec2(x + 7.f, origin.y + 2.f), IM_COL32(210, 214, 226, 255),
                          std::to_string(i).c_str());
        }
    }
    if (ImGui::IsItemActivated()) {
        if (hoveredEvent >= 0) {
            dragEvent_ = hoveredEvent;
            ++dragId_;
        } else if (length > 0.f) {
            editor.SetProgress(std::min(secondsAt(mouse.x), length) / length);
        }
    }
    if (ImGui::IsItemActive() && dragEvent_ >= 0) {
        // Whole milliseconds while dragging; the row takes any time typed in.
        const int stamp = static_cast<int>(std::lround(secondsAt(mouse.x) * 1000.f)) * 10;
        editor.MoveEvent(static_cast<std::size_t>(dragEvent_), stamp, dragId_);
        ImGui::SetTooltip("event %d at %s s", dragEvent_, TimeText(stamp).c_str());
    } else if (hoveredEvent >= 0 && events) {
        const auto& e = (*events)[static_cast<std::size_t>(hoveredEvent)];
        const std::string issue = editor.IssueOf(static_cast<std::size_t>(hoveredEvent));
        ImGui::SetTooltip("event %d at %s s\n%s%s%s", hoveredEvent, TimeText(e.timeStamp).c_str(),
                          e.evtId.empty() ? "(no effect)" : e.evtId.c_str(), issue.empty() ? "" : "\n",
                          issue.c_str());
    }
    if (ImGui::IsItemDeactivated()) {
        dragEvent_ = -1;
    }
}

void EditorView::EventRows(SkillEditor& editor) {
    const std::vector<Data::AniEvt>* events = editor.Events();
    const std::size_t count = events ? events->size() : 0;
    ImGui::TextColored(kDimText, "%zu events on %s (drag a marker to retime it)", count,
                       editor.Animation().empty() ? "-" : editor.Animation().c_str());
    constexpr ImGuiTableFlags flags = ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg |
                                      ImGuiTableFlags_ScrollY | ImGuiTableFlags_SizingFixedFit;
    if (!ImGui::BeginTable("events", 10, flags)) {
        return;
    }
    ImGui::TableSetupScrollFreeze(0, 1);
    for (const char* name : {"#", "time s", "type", "effect", "x", "y", "scale x", "scale y", "", "check"}) {
        ImGui::TableSetupColumn(name, std::string_view(name) == "check" ? ImGuiTableColumnFlags_WidthStretch
                                                                        : ImGuiTableColumnFlags_None);
    }
    ImGui::TableHeadersRow();
    std::optional<std::size_t> remove;
    for (std::size_t i = 0; i < count; ++i) {
        const Data::AniEvt e = (*editor.Events())[i]; // a copy: an edit below may change the list
        ImGui::PushID(static_cast<int>(i));
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::Text("%zu", i);
        std::string typed;
        ImGui::TableNextColumn();
        if (Field("##time", TimeText(e.timeStamp), &typed, 58.f)) {
            editor.SetField(i, EventField::Time, typed);
        }
        ImGui::TableNextColumn();
        ImGui::SetNextItemWidth(64.f);
        if (ImGui::BeginCombo("##type", kEffectTypeName)) {
            ImGui::Selectable(kEffectTypeName, true);
            ImGui::EndCombo();
        }
        ImGui::TableNextColumn();
        if (ImGui::Button(e.evtId.empty() ? "(choose effect)" : e.evtId.c_str(), ImVec2(160.f, 0.f))) {
            effectQuery_.clear();
            ImGui::OpenPopup("effects");
        }
        if (ImGui::BeginPopup("effects")) {
            ImGui::TextColored(kDimText, "AssetRaw/Actor/Effect/");
            ImGui::SetNextItemWidth(220.f);
            if (ImGui::IsWindowAppearing()) {
                ImGui::SetKeyboardFocusHere();
            }
            ImGui::InputTextWithHint("##effectQuery", "search effects", &effectQuery_);
            for (const TemplateEntry& effect : editor.Effects(effectQuery_)) {
                if (ImGui::Selectable(effect.name.c_str(), effect.name == e.evtId)) {
                    editor.SetField(i, EventField::Effect, effect.name);
                }
            }
            ImGui::EndPopup();
        }
        const std::pair<const char*, std::pair<EventField, float>> numbers[] = {
            {"##x", {EventField::X, e.x}},
            {"##y", {EventField::Y, e.y}},
            {"##sx", {EventField::ScaleX, e.scaleX}},
            {"##sy", {EventField::ScaleY, e.scaleY}}};
        for (const auto& [id, fieldValue] : numbers) {
            ImGui::TableNextColumn();
            if (Field(id, fmt::format("{}", fieldValue.second), &typed, 42.f)) {
                editor.SetField(i, fieldValue.first, typed);
            }
        }
        ImGui::TableNextColumn();
        if (ImGui::SmallButton("remove")) {
            remove = i;
        }
        ImGui::TableNextColumn();
        const std::string issue = editor.IssueOf(i);
        if (issue.empty()) {
            ImGui::TextColored(ImVec4(0.47f, 0.86f, 0.55f, 1.f), "ok");
        } else {
            ImGui::PushStyleColor(ImGuiCol_Text, kIssueText);
            ImGui::TextWrapped("%s", issue.c_str()); // within the column: the row grows
            ImGui::PopStyleColor();
        }
        ImGui::PopID();
    }
    ImGui::EndTable();
    if (remove) {
        editor.DeleteEvent(*remove);
    }
}

void EditorView::LogPanel(SkillEditor& editor) {
    const std::vector<cfg::Violation> issues = editor.HeroIssues();
    ImGui::Text("Checks%s%s", editor.HasHero() ? " of " : "", editor.HeroName().c_str());
    if (!editor.HasHero()) {
        ImGui::TextColored(kDimText, "no hero loaded");
    } else if (issues.empty()) {
        ImGui::TextColored(ImVec4(0.47f, 0.86f, 0.55f, 1.f), "the validator finds nothing");
    }
    for (const cfg::Violation& v : issues) {
        ImGui::PushTextWrapPos(0.f);
        ImGui::TextColored(kIssueText, "%s: %s", v.field.empty() ? "hero" : v.field.c_str(),
                           v.message.c_str());
        ImGui::PopTextWrapPos();
    }
    ImGui::Separator();
    ImGui::Text("Log");
    if (ImGui::BeginChild("log", ImVec2(0.f, 0.f), true)) {
        const auto& log = editor.Log();
        const std::size_t first = log.size() > 200 ? log.size() - 200 : 0;
        for (std::size_t i = first; i < log.size(); ++i) {
            const bool warning = log[i].rfind(" >>", 0) == 0;
            ImGui::PushTextWrapPos(0.f);
            ImGui::TextColored(warning ? kIssueText : kDimText, "%s", log[i].c_str());
            ImGui::PopTextWrapPos();
        }
        if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) {
            ImGui::SetScrollHereY(1.f);
        }
    }
    ImGui::EndChild();
}

void EditorView::PromptPopup(SkillEditor& editor) {
    constexpr const char* kTitle = "Unsaved changes";
    if (editor.Prompt() && !ImGui::IsPopupOpen(kTitle)) {
        ImGui::OpenPopup(kTitle);
    }
    if (!ImGui::BeginPopupModal(kTitle, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        return;
    }
    if (!editor.Prompt()) {
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        return;
    }
    ImGui::TextUnformatted(editor.Prompt()->c_str());
    if (ImGui::Button("Save")) {
        editor.Answer(PromptAnswer::Save);
    }
    ImGui::SameLine();
    if (ImGui::Button("Discard")) {
        editor.Answer(PromptAnswer::Discard);
    }
    ImGui::SameLine();
    if (ImGui::Button("Cancel") || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) {
        editor.Answer(PromptAnswer::Cancel);
    }
    if (!editor.Prompt()) {
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

} // namespace Zarn::Editor
