// What every report of the simulator shares: a temporary folder for the profile it runs on, a
// copy of a player's save (the file itself is never changed), and the real package started
// headless the one way the game is started without a window (boot/StartScene) on the fixed-step
// clock. The engine's log is kept off standard output; the warnings of the run are written to
// standard error when it ends.
#pragma once

#include "boot/GameRegistry.h"
#include "boot/StartScene.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

namespace Sim {

// A folder for a report's throw-away profile, removed with everything in it: in memory (/dev/shm)
// where the system has it, since the save store flushes every commit to the disk and a profile
// deleted at the end gains nothing from that (a whole campaign commits at every idle claim);
// otherwise under the system's temporary folder.
class TempFolder {
public:
    TempFolder() {
        for (const std::filesystem::path& base : {std::filesystem::path("/dev/shm"), Fallback()}) {
            std::string pattern = (base / "zarn-sim-XXXXXX").string();
            if (!base.empty() && mkdtemp(pattern.data()) != nullptr) {
                path_ = pattern;
                return;
            }
        }
        throw std::runtime_error("cannot make a temporary folder under " + Fallback().string());
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    static std::filesystem::path Fallback() {
        std::error_code ec;
        return std::filesystem::temp_directory_path(ec);
    }

    std::filesystem::path path_;
};

// A copy of the save (and its journal) as folder/profile.sqlite, so that a run changes nothing of
// the player's file. Throws std::filesystem::filesystem_error when the copy fails.
inline std::filesystem::path CopySave(const std::filesystem::path& save,
                                      const std::filesystem::path& folder) {
    const std::filesystem::path copy = folder / "profile.sqlite";
    std::filesystem::copy_file(save, copy);
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path side = save.string() + suffix;
        std::error_code ec;
        if (std::filesystem::exists(side, ec)) {
            std::filesystem::copy_file(side, copy.string() + suffix);
        }
    }
    return copy;
}

// The game's wall clock for as long as a report runs. A new profile starts on a fixed date in UTC, so
// that a report repeats; a given save is read against today's date, as the player would open it
// now, its local time in the system's zone at each instant (as the game's clock reads it, a
// daylight-saving change between the last claim and now included). The report moves the clock by
// hand (clock()); spans are the game's, on UTC.
class ReportClock {
public:
    explicit ReportClock(bool newProfile)
        : system_(Engine::Clock::Source()), clock_(Make(newProfile, system_)), followZone_(!newProfile),
          zoned_(*this) {
        Engine::Clock::SetSource(&zoned_);
    }
    ~ReportClock() { Engine::Clock::SetSource(nullptr); }
    ReportClock(const ReportClock&) = delete;
    ReportClock& operator=(const ReportClock&) = delete;

    Engine::ManualWallClock& clock() { return clock_; }

private:
    class Zoned final : public Engine::IWallClock {
    public:
        explicit Zoned(ReportClock& owner) : owner_(owner) {}
        double UtcMilliseconds() override { return owner_.clock_.UtcMilliseconds(); }
        int64_t LocalOffsetMs(double utcMs) override {
            return owner_.followZone_ ? owner_.system_.LocalOffsetMs(utcMs)
                                      : owner_.clock_.LocalOffsetMs(utcMs);
        }

    private:
        ReportClock& owner_;
    };
    static Engine::ManualWallClock Make(bool newProfile, Engine::IWallClock& system) {
        if (newProfile) {
            return Engine::ManualWallClock(Engine::DateTime::FromCivil(2026, 1, 1), 0);
        }
        const double utcNow = system.UtcMilliseconds();
        return Engine::ManualWallClock(Engine::DateTime{static_cast<int64_t>(utcNow)},
                                       system.LocalOffsetMs(utcNow));
    }
    Engine::IWallClock& system_; // the system's clock, for its zone
    Engine::ManualWallClock clock_;
    bool followZone_;
    Zoned zoned_;
};

// The profile a report plays on and the wall clock it plays by: a new profile in a temporary folder
// (on the fixed date), or a copy of the given save (on today's date). Check the save first with
// IsSaveFile; a failed copy throws std::filesystem::filesystem_error.
class ReportProfile {
public:
    explicit ReportProfile(const std::string& save)
        : path_(save.empty() ? folder_.path() / "profile.sqlite" : CopySave(save, folder_.path())),
          clock_(save.empty()) {}

    static bool IsSaveFile(const std::string& save) {
        std::error_code ec;
        return std::filesystem::is_regular_file(save, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    Engine::ManualWallClock& clock() { return clock_.clock(); }

private:
    TempFolder folder_; // first: the profile lives in it
    std::filesystem::path path_;
    ReportClock clock_;
};

// The start scene of the package on profile saveFile, in a world of its own on the 60-Hz
// fixed-step clock. Start() runs the start-up; the world then holds the started game.
class HeadlessStart {
public:
    // keepWarnings: collect the warnings and errors of the whole run and write them to standard
    // error at the end (a long run that logs a lot passes false and keeps none).
    explicit HeadlessStart(const std::filesystem::path& saveFile,
                           const std::filesystem::path& package = ZARN_ASSET_DIR, bool keepWarnings = true) {
        if (keepWarnings) {
            log_ = std::make_unique<Engine::LogCapture>();
        }
        Engine::Log::SetQuiet(true);
        Zarn::SetSaveFile(saveFile);
        Engine::Application::SetDataPath(package.string());
        world_ = std::make_unique<Engine::World>(std::make_unique<Engine::FixedStepClock>(1.f / 60.f));
        scene_ = std::make_unique<Zarn::StartScene>(*world_, package);
    }
    ~HeadlessStart() {
        if (log_) {
            for (const Engine::LogLine& line : log_->Lines()) {
                if (line.level != Engine::LogLevel::Info) {
                    std::fprintf(stderr, "%s\n", line.text.c_str());
                }
            }
        }
        Engine::Log::SetQuiet(false);
    }
    HeadlessStart(const HeadlessStart&) = delete;
    HeadlessStart& operator=(const HeadlessStart&) = delete;

    // Steps until the game has started; the report says why not.
    Zarn::StartupReport Start() { return scene_->StepUntilStarted(); }

    Engine::World& World() { return *world_; }

private:
    std::unique_ptr<Engine::LogCapture> log_; // made first: sees the start-up's lines, reports them last
    std::unique_ptr<Engine::World> world_;
    std::unique_ptr<Zarn::StartScene> scene_;
};

} // namespace Sim
