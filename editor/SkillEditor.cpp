#include "editor/SkillEditor.h"

#include "api/SkillData.h"
#include "config/ConfigError.h"
#include "config/ContentPackage.h"
#include "core/Consts.h"
#include "util/CommonUti.h"
#include "util/UtiJson.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace Zarn::Editor {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTemplateExtension = ".prefab";
constexpr std::size_t kUndoDepth = 200;

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The templates of one folder (not its subfolders), by name.
std::vector<TemplateEntry> ListTemplates(const fs::path& folder) {
    std::vector<TemplateEntry> out;
    std::error_code ec;
    for (const auto& file : fs::directory_iterator(folder, ec)) {
        if (file.is_regular_file(ec) && file.path().extension() == kTemplateExtension) {
            const std::string path = file.path().string();
            out.push_back({path, Uti::CommonUti::GetSelectName(path, kTemplateExtension)});
        }
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return out;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::vector<TemplateEntry> Matching(const std::vector<TemplateEntry>& all, std::string_view query) {
    const std::string q = Lower(Trim(query));
    std::vector<TemplateEntry> out;
    for (const auto& entry : all) {
        if (q.empty() || Lower(entry.name).find(q) != std::string::npos) {
            out.push_back(entry);
        }
    }
    return out;
}

std::optional<TemplateEntry> Named(const std::vector<TemplateEntry>& all, std::string_view nameOrPath) {
    for (const auto& entry : all) {
        if (entry.name == nameOrPath || entry.path == nameOrPath) {
            return entry;
        }
    }
    return std::nullopt;
}

// The fields of the first component of that type on the node itself, or null.
const nlohmann::json* OwnFields(const nlohmann::json& node, std::string_view type) {
    if (const auto components = node.find("components"); components != node.end() && components->is_array()) {
        for (const auto& c : *components) {
            if (c.is_object() && c.value("type", "") == type) {
                const auto fields = c.find("fields");
                return fields != c.end() && fields->is_object() ? &*fields : nullptr;
            }
        }
    }
    return nullptr;
}

// The path (from the template's root) of the first object with a SkeletonAnimation, depth first.
std::optional<std::string> SkeletonPath(const nlohmann::json& node, const std::string& path) {
    if (!node.is_object()) {
        return std::nullopt;
    }
    if (OwnFields(node, "SkeletonAnimation") != nullptr) {
        return path;
    }
    if (const auto children = node.find("children"); children != node.end() && children->is_array()) {
        for (const auto& child : *children) {
            const std::string name = child.is_object() ? child.value("name", "") : "";
            if (auto found = SkeletonPath(child, path.empty() ? name : path + "/" + name)) {
                return found;
            }
        }
    }
    return std::nullopt;
}

// The first SkeletonAnimation component's fields in a template (depth first), or null.
const nlohmann::json* SkeletonFields(const nlohmann::json& node) {
    if (!node.is_object()) {
        return nullptr;
    }
    if (const auto components = node.find("components"); components != node.end() && components->is_array()) {
        for (const auto& c : *components) {
            if (c.is_object() && c.value("type", "") == "SkeletonAnimation") {
                const auto fields = c.find("fields");
                return fields != c.end() && fields->is_object() ? &*fields : nullptr;
            }
        }
    }
    if (const auto children = node.find("children"); children != node.end() && children->is_array()) {
        for (const auto& child : *children) {
            if (const nlohmann::json* found = SkeletonFields(child)) {
                return found;
            }
        }
    }
    return nullptr;
}

std::optional<nlohmann::json> ReadTemplate(const std::string& path) {
    const std::optional<std::string> text = ReadFile(path);
    if (!text) {
        return std::nullopt;
    }
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded()) {
        return std::nullopt;
    }
    return json;
}

// Where the package keeps its document: the one file of that asset name, else the configuration
// folder's "allSkillData.json".
fs::path FindDocument(const fs::path& root) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().stem() == cfg::kSkillEventsAsset) {
            return it->path();
        }
    }
    return root / "AssetRaw" / "Configs" / (std::string(cfg::kSkillEventsAsset) + ".json");
}

} // namespace

std::optional<int> TimeStampFromText(std::string_view text, std::string* error) {
    std::string why;
    const std::optional<float> seconds = NumberFromText(text, &why);
    if (!seconds) {
        if (error) {
            *error = why;
        }
        return std::nullopt;
    }
    if (*seconds < 0.f) {
        if (error) {
            *error = "a time cannot be negative";
        }
        return std::nullopt;
    }
    // In single precision, as the stored form has always been made: 0.29 x 10000 is 2900.
    const float product = *seconds * static_cast<float>(Data::Consts::FloatToINT);
    if (!(product < 2147483648.f)) {
        if (error) {
            *error = fmt::format("{} s is beyond the longest time an event can hold", Trim(text));
        }
        return std::nullopt;
    }
    return static_cast<int>(product);
}

std::string TimeText(int timeStamp) {
    // The stamp's own decimal digits: 3600 shows 0.36, where the float 0.36 would read 0.35999998.
    const long long stamp = timeStamp;
    const long long magnitude = stamp < 0 ? -stamp : stamp;
    std::string text = fmt::format("{}{}.{:04d}", stamp < 0 ? "-" : "", magnitude / Data::Consts::FloatToINT,
                                   magnitude % Data::Consts::FloatToINT);
    while (text.back() == '0') {
        text.pop_back();
    }
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

std::string ClockText(float seconds) {
    return fmt::format("{:.4f}", seconds);
}

std::optional<float> NumberFromText(std::string_view text, std::string* error) {
    const std::string_view t = Trim(text);
    float value = 0.f;
    const char* begin = t.data();
    if (!t.empty() && t.front() == '+') {
        ++begin;
    }
    const auto [end, ec] = std::from_chars(begin, t.data() + t.size(), value);
    if (t.empty() || ec == std::errc::invalid_argument || end != t.data() + t.size()) {
        if (error) {
            *error = fmt::format("\"{}\" is not a number", t);
        }
        return std::nullopt;
    }
    if (ec == std::errc::result_out_of_range || !std::isfinite(value)) {
        if (error) {
            *error = fmt::format("{} does not fit a single-precision number", t);
        }
        return std::nullopt;
    }
    return value;
}

std::optional<EventField> EventFieldNamed(std::string_view word) {
    static constexpr std::pair<std::string_view, EventField> kFields[] = {
        {"time", EventField::Time}, {"effect", EventField::Effect}, {"x", EventField::X},
        {"y", EventField::Y},       {"scaleX", EventField::ScaleX}, {"scaleY", EventField::ScaleY}};
    for (const auto& [name, field] : kFields) {
        if (name == word) {
            return field;
        }
    }
    return std::nullopt;
}

// ---- the package ------------------------------------------------------------------------------

SkillEditor::SkillEditor(const fs::path& packageRoot) : root_(packageRoot) {
    package_ = std::make_unique<cfg::ContentPackage>(packageRoot);
    if (package_->Installed()) {
        // A save would no longer match the copy's manifest, and the game would refuse the copy.
        throw cfg::ConfigError(
            packageRoot.string() +
            ": an installed copy (it has a manifest.json); edit the package's source folder");
    }
    heroes_ = ListTemplates(root_ / "AssetRaw" / "Actor");
    effects_ = ListTemplates(root_ / "AssetRaw" / "Actor" / "Effect");
    durations_ = cfg::ReadAnimationDurations(*package_);
    documentPath_ = FindDocument(root_);
    std::string error;
    if (!ReadDocument(&error)) {
        throw cfg::ConfigError(error);
    }
}

SkillEditor::~SkillEditor() = default;

bool SkillEditor::ReadDocument(std::string* error) {
    ++revision_;
    std::error_code ec;
    if (!fs::exists(documentPath_, ec)) {
        doc_ = {};
        savedText_ = cfg::WriteSkillEvents(doc_) + "\n";
        return true;
    }
    const std::optional<std::string> text = ReadFile(documentPath_);
    if (!text) {
        *error = documentPath_.string() + ": cannot be read";
        return false;
    }
    try {
        doc_ = cfg::ParseSkillEvents(*text);
    } catch (const cfg::ConfigError& e) {
        *error = documentPath_.string() + ": " + e.what();
        return false;
    }
    // What a save of the unchanged document writes; a document in another layout counts as unchanged.
    savedText_ = cfg::WriteSkillEvents(doc_) + "\n";
    return true;
}

std::vector<TemplateEntry> SkillEditor::Heroes(std::string_view query) const {
    return Matching(heroes_, query);
}

std::vector<TemplateEntry> SkillEditor::Effects(std::string_view query) const {
    return Matching(effects_, query);
}

std::optional<TemplateEntry> SkillEditor::HeroNamed(std::string_view nameOrPath) const {
    return Named(heroes_, nameOrPath);
}

std::optional<TemplateEntry> SkillEditor::EffectNamed(std::string_view nameOrPath) const {
    return Named(effects_, nameOrPath);
}

// ---- hero and animation -----------------------------------------------------------------------

bool SkillEditor::ChooseHero(const std::string& templatePath) {
    const std::optional<TemplateEntry> entry = HeroNamed(templatePath);
    if (!entry) {
        Warn(fmt::format("no hero template {} in the package", templatePath));
        return false;
    }
    if (Dirty()) {
        prompt_ = fmt::format("The document has unsaved changes. Save them before loading {}?", entry->name);
        afterPrompt_ = entry;
        return false;
    }
    LoadHero(*entry);
    return hero_ == entry->name;
}

void SkillEditor::LoadHero(const TemplateEntry& entry) {
    const std::optional<nlohmann::json> prefab = ReadTemplate(entry.path);
    const nlohmann::json* fields = prefab ? SkeletonFields(*prefab) : nullptr;
    const std::string skeleton =
        fields && fields->contains("skeletonData") && (*fields)["skeletonData"].is_string()
            ? (*fields)["skeletonData"].get<std::string>()
            : entry.name + "_Skeleton";
    Engine::SkeletonDataPtr data;
    std::string error = skeleton + ": the package has no such skeleton";
    if (package_->Contains(skeleton)) {
        data = Engine::SkeletonData::Parse(package_->FileName(skeleton), package_->Bytes(skeleton), &error);
    }
    if (!data || data->Animations().empty()) {
        Warn(fmt::format("{} cannot be shown: {}", entry.name, data ? "its figure has no animation" : error));
        return;
    }
    // The document is read again, as the first tool did; nothing unsaved is left to lose here.
    if (!ReadDocument(&error)) {
        Warn(error);
        return;
    }
    CancelPending();
    shown_.clear();
    undo_.clear();
    redo_.clear();
    figure_ = std::move(data);
    hero_ = entry.name;
    ++revision_;
    Data::SkillData& skills = doc_[hero_];
    skills.charaNam = hero_;
    Note("loaded " + hero_);
    ChooseAnimation(figure_->Animations().front().name);
}

std::vector<std::string> SkillEditor::AnimationNames() const {
    std::vector<std::string> names;
    if (figure_) {
        for (const auto& a : figure_->Animations()) {
            names.push_back(a.name);
        }
    }
    return names;
}

bool SkillEditor::ChooseAnimation(std::string_view name) {
    if (!figure_ || figure_->FindAnimation(name) == nullptr) {
        Warn(fmt::format("{} has no animation {}", hero_.empty() ? "no hero" : hero_, name));
        return false;
    }
    // Leaving an animation cancels the effects it still had to spawn.
    CancelPending();
    animation_ = std::string(name);
    playTime_ = 0.f;
    lastSpeed_ = 1.f; // a play at speed 1; a frozen figure stays frozen until Play
    return true;
}

float SkillEditor::AnimationLength() const {
    const Engine::AnimationData* a = figure_ ? figure_->FindAnimation(animation_) : nullptr;
    return a ? a->duration : 0.f;
}

// ---- playing ----------------------------------------------------------------------------------

void SkillEditor::Advance(float dt) {
    if (!figure_ || !(dt > 0.f)) {
        return;
    }
    const float gameDt = dt * timeScale_;
    const float length = AnimationLength();
    const float figureStep = dt * speed_ * timeScale_;
    const float startTime = playTime_;
    playTime_ += figureStep;
    for (int loop = 1; length > 0.f && playTime_ >= length; ++loop) {
        playTime_ -= length;
        // The game-clock moment within this step at which the loop started again.
        const float into =
            figureStep > 0.f ? (static_cast<float>(loop) * length - startTime) / figureStep : 0.f;
        SpawnAllEffects(clock_ + gameDt * std::clamp(into, 0.f, 1.f));
    }
    clock_ += gameDt;
    for (auto& e : shown_) {
        e.age += gameDt;
    }
    std::erase_if(shown_, [](const ShownEffect& e) { return e.age >= e.length; });
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->fireAt <= clock_) {
            const EffectLook* look = LookOf(it->event.evtId);
            shown_.push_back({it->event.evtId, it->event.x, it->event.y, it->event.scaleX, it->event.scaleY,
                              clock_ - it->fireAt, look ? look->length : 0.5f});
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
}

float SkillEditor::Progress() const {
    const float length = AnimationLength();
    return length > 0.f ? std::clamp(playTime_ / length, 0.f, 1.f) : 0.f;
}

void SkillEditor::SetProgress(float progress) {
    playTime_ = std::clamp(std::isfinite(progress) ? progress : 0.f, 0.f, 1.f) * AnimationLength();
    if (playTime_ >= AnimationLength()) {
        playTime_ = 0.f;
    }
}

void SkillEditor::PressSlider() {
    speed_ = 0.f;
    timeScale_ = 0.f;
}

void SkillEditor::Play() {
    speed_ = lastSpeed_;
    timeScale_ = 1.f;
}

void SkillEditor::SetFacing(float horizontal) {
    if (horizontal > 0.f) {
        facing_ = 1.f;
    } else if (horizontal < 0.f) {
        facing_ = -1.f;
    }
}

void SkillEditor::SpawnAllEffects(float restartClock) {
    const std::vector<Data::AniEvt>* events = Events();
    if (!events || hero_.empty()) {
        return;
    }
    for (const Data::AniEvt& e : *events) {
        if (!e.evtId.empty()) {
            pending_.push_back(
                {restartClock + static_cast<float>(e.timeStamp) * Data::Consts::INTToFloat, e});
        }
    }
}

void SkillEditor::CancelPending() {
    pending_.clear();
}

const EffectLook* SkillEditor::LookOf(const std::string& effectName) {
    for (const auto& [name, look] : looks_) {
        if (name == effectName) {
            return &look;
        }
    }
    const std::optional<TemplateEntry> entry = EffectNamed(effectName);
    if (!entry) {
        return nullptr;
    }
    const std::optional<nlohmann::json> prefab = ReadTemplate(entry->path);
    const nlohmann::json* fields = prefab ? SkeletonFields(*prefab) : nullptr;
    if (!fields) {
        return nullptr;
    }
    EffectLook look;
    look.skeleton = fields->value("skeletonData", "");
    look.animation = fields->value("animationName", "");
    look.color = fields->value("color", "");
    look.figurePath = SkeletonPath(*prefab, "").value_or("");
    // The animator's default clip, read by the engine's own reader: its curves move the figure and
    // its length is how long the self-recycling instance lasts.
    if (const nlohmann::json* animator = OwnFields(*prefab, "Animator");
        animator && animator->contains("controller")) {
        std::string error;
        const Engine::AnimatorControllerPtr controller =
            Engine::AnimatorController::Parse((*animator)["controller"].dump(), &error);
        if (controller && controller->defaultState() >= 0) {
            const int clip = controller->States()[static_cast<std::size_t>(controller->defaultState())].clip;
            if (clip >= 0) {
                look.clip = controller->Clips()[static_cast<std::size_t>(clip)];
                look.length = look.clip.length;
            }
        }
    }
    looks_.emplace_back(effectName, look);
    return &looks_.back().second;
}

Engine::SkeletonDataPtr SkillEditor::SkeletonNamed(const std::string& assetName) {
    for (const auto& [name, data] : skeletons_) {
        if (name == assetName) {
            return data;
        }
    }
    Engine::SkeletonDataPtr data;
    if (package_->Contains(assetName)) {
        std::string error;
        data = Engine::SkeletonData::Parse(package_->FileName(assetName), package_->Bytes(assetName), &error);
    }
    skeletons_.emplace_back(assetName, data);
    return data;
}

EffectPose EffectLook::PoseAt(float age) const {
    EffectPose pose;
    const float t = clip.loop && clip.length > 0.f ? std::fmod(age, clip.length) : std::min(age, clip.length);
    for (const Engine::ClipCurve& curve : clip.curves) {
        if (curve.path != figurePath && !curve.path.empty()) {
            continue;
        }
        const float v = curve.Sample(t);
        switch (curve.property) {
        case Engine::ClipProperty::PositionX:
            pose.x = v;
            break;
        case Engine::ClipProperty::PositionY:
            pose.y = v;
            break;
        case Engine::ClipProperty::Scale:
            pose.scaleX = pose.scaleY = v;
            break;
        case Engine::ClipProperty::ScaleX:
            pose.scaleX = v;
            break;
        case Engine::ClipProperty::ScaleY:
            pose.scaleY = v;
            break;
        case Engine::ClipProperty::Alpha:
            pose.alpha = v;
            break;
        case Engine::ClipProperty::Rotation:
            break; // the preview does not turn effects
        }
    }
    return pose;
}

// ---- events -----------------------------------------------------------------------------------

const std::vector<Data::AniEvt>* SkillEditor::Events() const {
    const auto hero = doc_.find(hero_);
    if (hero == doc_.end()) {
        return nullptr;
    }
    const auto list = hero->second.AniEvtArr.find(animation_);
    return list == hero->second.AniEvtArr.end() ? nullptr : &list->second;
}

std::vector<Data::AniEvt>* SkillEditor::MutableEvents() {
    return const_cast<std::vector<Data::AniEvt>*>(std::as_const(*this).Events());
}

bool SkillEditor::AddEvent() {
    if (hero_.empty() || animation_.empty()) {
        Warn("请先选择需要添加事件的角色和动画！！！");
        return false;
    }
    speed_ = 0.f; // freezes the figure where the event goes
    const int stamp = TimeStampFromText(ClockText(playTime_)).value_or(0);
    Remember();
    doc_[hero_].AniEvtArr[animation_].push_back(Data::AniEvt{stamp, "Effect", "", 0.f, 0.f, 1.f, 1.f});
    return true;
}

bool SkillEditor::SetField(std::size_t index, EventField field, std::string_view text) {
    std::vector<Data::AniEvt>* events = MutableEvents();
    if (!events || index >= events->size()) {
        Warn(fmt::format("{} has no event {}", animation_, index));
        return false;
    }
    Data::AniEvt changed = (*events)[index];
    std::string why;
    switch (field) {
    case EventField::Time: {
        const std::optional<int> stamp = TimeStampFromText(text, &why);
        if (!stamp) {
            Warn("time: " + why);
            return false;
        }
        changed.timeStamp = *stamp;
        break;
    }
    case EventField::Effect: {
        const std::optional<TemplateEntry> effect = EffectNamed(Trim(text));
        if (!effect) {
            Warn(fmt::format("effect: no effect template {} in the package", Trim(text)));
            return false;
        }
        changed.evtId = effect->name;
        break;
    }
    case EventField::X:
    case EventField::Y:
    case EventField::ScaleX:
    case EventField::ScaleY: {
        const std::optional<float> value = NumberFromText(text, &why);
        if (!value) {
            Warn(why);
            return false;
        }
        float& target = field == EventField::X        ? changed.x
                        : field == EventField::Y      ? changed.y
                        : field == EventField::ScaleX ? changed.scaleX
                                                      : changed.scaleY;
        target = *value;
        break;
    }
    }
    changed.evtType = "Effect"; // the only type a row offers
    if (changed == (*events)[index]) {
        return true;
    }
    Remember();
    (*MutableEvents())[index] = std::move(changed);
    return true;
}

bool SkillEditor::MoveEvent(std::size_t index, int timeStamp, int dragId) {
    std::vector<Data::AniEvt>* events = MutableEvents();
    if (!events || index >= events->size()) {
        Warn(fmt::format("{} has no event {}", animation_, index));
        return false;
    }
    timeStamp = std::max(timeStamp, 0);
    if ((*events)[index].timeStamp == timeStamp) {
        return true;
    }
    Remember(dragId);
    (*MutableEvents())[index].timeStamp = timeStamp;
    return true;
}

bool SkillEditor::DeleteEvent(std::size_t index) {
    std::vector<Data::AniEvt>* events = MutableEvents();
    if (!events) {
        Warn(fmt::format("未找到事件表 Key:{} ！！！", animation_));
        return false;
    }
    if (index >= events->size()) {
        Warn(fmt::format("{} has no event {}", animation_, index));
        return false;
    }
    Remember();
    events = MutableEvents();
    const Data::AniEvt removed = (*events)[index];
    events->erase(events->begin() + static_cast<std::ptrdiff_t>(index));
    Note(fmt::format("删除 evtTs:{}, evt：{}", removed.timeStamp, removed.evtId));
    if (events->empty()) {
        // No empty lists in the document: the animation's key goes with its last event.
        doc_[hero_].AniEvtArr.erase(animation_);
        Note("删除key：动画" + animation_);
    }
    return true;
}

// ---- undo, saving, asking ---------------------------------------------------------------------

void SkillEditor::Remember(int dragId) {
    ++revision_; // the caller changes the document next
    if (dragId != 0 && !undo_.empty() && undo_.back().dragId == dragId) {
        return; // one drag, one step
    }
    undo_.push_back({doc_, dragId});
    if (undo_.size() > kUndoDepth) {
        undo_.erase(undo_.begin());
    }
    redo_.clear();
}

bool SkillEditor::Undo() {
    if (undo_.empty()) {
        return false;
    }
    ++revision_;
    redo_.push_back({std::move(doc_), 0});
    doc_ = std::move(undo_.back().doc);
    undo_.pop_back();
    return true;
}

bool SkillEditor::Redo() {
    if (redo_.empty()) {
        return false;
    }
    ++revision_;
    undo_.push_back({std::move(doc_), 0});
    doc_ = std::move(redo_.back().doc);
    redo_.pop_back();
    return true;
}

bool SkillEditor::Dirty() const {
    if (dirtyRevision_ != revision_) {
        try {
            dirty_ = cfg::WriteSkillEvents(doc_) + "\n" != savedText_;
        } catch (const cfg::ConfigError&) {
            dirty_ = true;
        }
        dirtyRevision_ = revision_;
    }
    return dirty_;
}

bool SkillEditor::Save() {
    if (!Uti::UtiJson::SaveJsonAs(documentPath_.string(), doc_)) {
        Warn("could not save " + documentPath_.string());
        return false;
    }
    savedText_ = cfg::WriteSkillEvents(doc_) + "\n";
    ++revision_; // the same document, no longer unsaved
    Note("saved " + documentPath_.string());
    return true;
}

void SkillEditor::Answer(PromptAnswer answer) {
    if (!prompt_) {
        return;
    }
    prompt_.reset();
    const std::optional<TemplateEntry> next = std::move(afterPrompt_);
    afterPrompt_.reset();
    if (answer == PromptAnswer::Cancel || (answer == PromptAnswer::Save && !Save())) {
        return;
    }
    if (next) {
        // Discarding: the document is read again as saved.
        std::string error;
        if (answer == PromptAnswer::Discard && !ReadDocument(&error)) {
            Warn(error);
            return;
        }
        LoadHero(*next);
    } else {
        quitConfirmed_ = true;
    }
}

bool SkillEditor::RequestQuit() {
    if (Dirty()) {
        prompt_ = std::string("The document has unsaved changes. Save them before closing?");
        afterPrompt_.reset();
        return false;
    }
    quitConfirmed_ = true;
    return true;
}

// ---- messages and checks ----------------------------------------------------------------------

void SkillEditor::Warn(std::string text) {
    log_.push_back(fmt::format(" >>{}:{}", logCount_, text));
    ++logCount_;
}

void SkillEditor::Note(std::string text) {
    log_.push_back(std::move(text));
}

const cfg::ValidationReport& SkillEditor::Checked() {
    if (checkedRevision_ != revision_) {
        checked_ = {};
        cfg::CheckSkillEvents(cfg::SkillEventsRead(doc_), durations_ ? &*durations_ : nullptr, checked_);
        checkedRevision_ = revision_;
    }
    return checked_;
}

std::string SkillEditor::IssueOf(std::size_t index) {
    const std::string field = fmt::format("{}[{}]", animation_, index);
    std::string out;
    for (const cfg::Violation& v : Checked().violations) {
        if (v.row == hero_ && v.field == field) {
            out += out.empty() ? v.message : "; " + v.message;
        }
    }
    return out;
}

std::vector<cfg::Violation> SkillEditor::HeroIssues() {
    std::vector<cfg::Violation> out;
    for (const cfg::Violation& v : Checked().violations) {
        if (v.row == hero_) {
            out.push_back(v);
        }
    }
    return out;
}

} // namespace Zarn::Editor
