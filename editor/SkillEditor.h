// The skill-event editor without its window: the package's "allSkillData" document, the hero
// figure chosen from the package's templates, the animation played and its events edited, undo and
// redo, the numbered warnings, live checks with the validator's own rule, and the preview of the
// events' effects. The window (app/zarn-skill-editor) only shows this state and calls these
// operations; tests and scripts call them directly.
//
// Times: an event's timeStamp is seconds x 10000, truncated toward zero ("0.25" stores 2500, any
// entry below 0.0001 stores 0) and shown as timeStamp x 0.0001 ("0.25", "0").
#pragma once

#include "config/SkillEvents.h"
#include "config/Validator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/SkeletonData.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cfg {
class ContentPackage;
}

namespace Zarn::Editor {

// "0.25" -> 2500: the number x 10000 in single precision, truncated toward zero. Nothing, with the
// reason in *error, for text that is not a number, a negative one or one whose stamp exceeds an int.
std::optional<int> TimeStampFromText(std::string_view text, std::string* error = nullptr);
// 2500 -> "0.25", 3600 -> "0.36", 0 -> "0": the stamp x 0.0001 in decimal.
std::string TimeText(int timeStamp);
// The play position with four decimals ("0.3600").
std::string ClockText(float seconds);
// A finite number that fits a float; nothing, with the reason, otherwise.
std::optional<float> NumberFromText(std::string_view text, std::string* error = nullptr);

// One template the chooser offers: its full path and its name (the file name without ".prefab").
struct TemplateEntry {
    std::string path;
    std::string name;
};

// What the preview shows of an effect: its template, place, scale and age on the game clock.
struct ShownEffect {
    std::string name;
    float x = 0.f, y = 0.f, scaleX = 1.f, scaleY = 1.f;
    float age = 0.f;
    float length = 0.f; // seconds it is shown (the template's clip length)
};

// How an effect's own animator clip moves its figure at one moment (what the clip does not
// animate stays at rest).
struct EffectPose {
    float x = 0.f, y = 0.f;
    float scaleX = 1.f, scaleY = 1.f;
    float alpha = 1.f;
};

// An effect template as the preview needs it.
struct EffectLook {
    std::string skeleton;       // skeleton asset name
    std::string animation;      // its animation
    std::string color;          // "#RRGGBB" or ""
    float length = 0.5f;        // seconds shown: the clip's length, as the self-recycling instance lasts
    std::string figurePath;     // the object of the figure within the template ("Spine")
    Engine::AnimationClip clip; // the animator's default clip (no curves without an animator)
    // The clip's curves on the figure (or the template's root) at `age` seconds, by the engine's
    // own curve sampling.
    EffectPose PoseAt(float age) const;
};

enum class EventField { Time, Effect, X, Y, ScaleX, ScaleY };
// "time", "effect", "x", "y", "scaleX", "scaleY"; nothing for another word.
std::optional<EventField> EventFieldNamed(std::string_view word);

enum class PromptAnswer { Save, Discard, Cancel };

class SkillEditor {
public:
    // Opens the package (its source folder, as the editor mode reads it): the templates to choose
    // from, the animation lengths of its hero skeletons, and its document. Throws cfg::ConfigError
    // when the package cannot be used, is an installed copy (a save would break its manifest), or
    // its document cannot be read (editing it would lose it).
    explicit SkillEditor(const std::filesystem::path& packageRoot);
    ~SkillEditor();
    SkillEditor(const SkillEditor&) = delete;
    SkillEditor& operator=(const SkillEditor&) = delete;

    // ---- the file chooser ----

    // Hero templates (AssetRaw/Actor/*.prefab) and effect templates (AssetRaw/Actor/Effect/*.prefab),
    // by name; with a query, those whose name contains it (any case).
    std::vector<TemplateEntry> Heroes(std::string_view query = {}) const;
    std::vector<TemplateEntry> Effects(std::string_view query = {}) const;
    // The entry of that name (or full path), or nothing.
    std::optional<TemplateEntry> HeroNamed(std::string_view nameOrPath) const;
    std::optional<TemplateEntry> EffectNamed(std::string_view nameOrPath) const;

    // ---- the hero and its animations ----

    // Loads the hero of a chosen template path. With unsaved edits it asks first (Prompt) and
    // loads after the answer; false when it did not load now (asked, or refused with a warning).
    // Loading re-reads the package's document, adds an empty entry for a hero without one, and
    // plays the figure's first animation.
    bool ChooseHero(const std::string& templatePath);
    bool HasHero() const { return figure_ != nullptr; }
    const std::string& HeroName() const { return hero_; }
    const Engine::SkeletonData* Figure() const { return figure_.get(); }
    const Engine::SkeletonDataPtr& FigureData() const { return figure_; }
    // A skeleton of the package by asset name (cached); null when it has none or it is refused.
    Engine::SkeletonDataPtr SkeletonNamed(const std::string& assetName);
    // The figure's animations, in data order.
    std::vector<std::string> AnimationNames() const;
    // Plays that animation from its start at speed 1; pending effects of the animation left are
    // cancelled. False (a warning) when the figure has no such animation.
    bool ChooseAnimation(std::string_view name);
    const std::string& Animation() const { return animation_; }
    float AnimationLength() const;

    // ---- playing ----

    // Moves the game clock by dt seconds of real time: the figure plays at speed x time scale,
    // and each time its loop starts again the events' effects are scheduled.
    void Advance(float dt);
    float PlayTime() const { return playTime_; } // seconds within the loop
    float Progress() const;                      // 0 to 1
    void SetProgress(float progress);            // jumps (the slider)
    void PressSlider();                          // freezes figure and game clock
    void Play();                                 // speed back to the last one, clock running
    bool Playing() const { return speed_ > 0.f && timeScale_ > 0.f; }
    // The figure's facing: 1 right, -1 left (0 keeps it).
    void SetFacing(float horizontal);
    float Facing() const { return facing_; }
    const std::vector<ShownEffect>& ShownEffects() const { return shown_; }
    std::size_t PendingEffects() const { return pending_.size(); }
    // The preview look of an effect template (cached), or nothing when it cannot be read.
    const EffectLook* LookOf(const std::string& effectName);

    // ---- events of the current animation ----

    // The events of the current animation (none when it has no list).
    const std::vector<Data::AniEvt>* Events() const;
    // Appends an event at the play position (the clock text x 10000, truncated) and freezes the
    // figure. Without a hero and animation: the numbered warning, nothing changes.
    bool AddEvent();
    // Sets one field from the text a designer typed; false (a warning naming why) when refused.
    bool SetField(std::size_t index, EventField field, std::string_view text);
    // Retimes an event (the timeline's drag) to that stamp (at least 0). Steps of one drag with the
    // same `dragId` (not 0) make one undo step.
    bool MoveEvent(std::size_t index, int timeStamp, int dragId = 0);
    // Removes it; the last event of an animation removes the animation's key.
    bool DeleteEvent(std::size_t index);

    // ---- undo, saving, asking ----

    bool Undo();
    bool Redo();
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // Whether the document differs from the file as last read or saved.
    bool Dirty() const;
    // Writes the document to the package's own file ("allSkillData.json"); false with an error.
    bool Save();
    const std::filesystem::path& DocumentPath() const { return documentPath_; }
    const Data::SkillDataMap& Document() const { return doc_; }

    // A question before unsaved edits would be dropped: its text, or nothing.
    const std::optional<std::string>& Prompt() const { return prompt_; }
    // Save (then go on), discard (go on) or cancel (stay). Saving that fails stays.
    void Answer(PromptAnswer answer);
    // Whether the editor may close now; with unsaved edits it asks first (Quit() after the answer).
    bool RequestQuit();
    bool QuitConfirmed() const { return quitConfirmed_; }

    // ---- messages and checks ----

    // The log: numbered warnings (" >>0:...") and notes, oldest first.
    const std::vector<std::string>& Log() const { return log_; }
    int WarningCount() const { return logCount_; }
    // The validator's skill-event rule on the document as it is now, for the current hero:
    // its violations for event `index` of the current animation ("" when none).
    std::string IssueOf(std::size_t index);
    // Every violation of the current hero (the animation's events and the hero's entry).
    std::vector<cfg::Violation> HeroIssues();

private:
    struct Pending {
        float fireAt = 0.f;
        Data::AniEvt event;
    };
    void LoadHero(const TemplateEntry& entry);
    bool ReadDocument(std::string* error);
    void Warn(std::string text);
    void Note(std::string text);
    std::vector<Data::AniEvt>* MutableEvents();
    void Remember(int dragId = 0);
    // Schedules the current animation's effects from a loop start at that game-clock moment.
    void SpawnAllEffects(float restartClock);
    void CancelPending();
    const cfg::ValidationReport& Checked();

    std::filesystem::path root_;
    std::unique_ptr<cfg::ContentPackage> package_;
    std::vector<TemplateEntry> heroes_;
    std::vector<TemplateEntry> effects_;
    std::optional<cfg::AnimationDurations> durations_;
    std::filesystem::path documentPath_;

    Data::SkillDataMap doc_;
    std::string savedText_; // the document's text as last read or saved

    std::string hero_;
    Engine::SkeletonDataPtr figure_;
    std::string animation_;
    float playTime_ = 0.f;
    float speed_ = 1.f;
    float lastSpeed_ = 1.f;
    float timeScale_ = 1.f;
    float facing_ = 1.f;
    float clock_ = 0.f; // game time of the preview
    std::vector<Pending> pending_;
    std::vector<ShownEffect> shown_;
    std::vector<std::pair<std::string, EffectLook>> looks_;
    std::vector<std::pair<std::string, Engine::SkeletonDataPtr>> skeletons_;

    struct Snapshot {
        Data::SkillDataMap doc;
        int dragId = 0;
    };
    std::vector<Snapshot> undo_;
    std::vector<Snapshot> redo_;

    std::optional<std::string> prompt_;
    std::optional<TemplateEntry> afterPrompt_; // the hero to load once answered; none: quitting
    bool quitConfirmed_ = false;

    std::vector<std::string> log_;
    int logCount_ = 0;

    // Counts the document's changes, so that the checks and the unsaved mark are worked out once
    // per change rather than on every question.
    uint64_t revision_ = 1;
    uint64_t checkedRevision_ = 0;
    cfg::ValidationReport checked_;
    mutable uint64_t dirtyRevision_ = 0;
    mutable bool dirty_ = false;
};

} // namespace Zarn::Editor
