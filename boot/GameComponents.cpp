#include "boot/GameComponents.h"

#include "battle/BattleComponents.h"
#include "boot/Boot.h"
#include "boot/GameRoot.h"
#include "boot/LocalText.h"
#include "boot/PlayerNotices.h"
#include "boot/StartUpNotice.h"
#include "engine/ComponentRegistry.h"
#include "idle/IdleComponents.h"
#include "ui/UIComponents.h"
#include "util/UtilComponents.h"

namespace Zarn {

void RegisterGameComponents() {
    using Engine::ComponentRegistry;
    using Engine::ComponentTypeBuilder;
    Engine::RegisterEngineComponents();
    ThirdPart::Utility::RegisterUtilComponents();
    UI::RegisterUIComponents();
    ComponentRegistry::Register(ComponentTypeBuilder<StartUpNotice>("StartUpNotice").Build());
    ComponentRegistry::Register(ComponentTypeBuilder<PlayerNotices>("PlayerNotices").Build());
    ComponentRegistry::Register(
        ComponentTypeBuilder<Game::GameRoot>("GameRoot")
            .Enum(
                "LangType",
                [](Game::GameRoot& c, int v) { c.languageCfg.LangType = static_cast<Data::LangType>(v); },
                [](const Game::GameRoot& c) { return static_cast<int>(c.languageCfg.LangType); },
                3 /* Chinese, English, Thailand */)
            .Build());
    ComponentRegistry::Register(
        ComponentTypeBuilder<Boot>("Boot")
            .String(
                "packageName", [](Boot& c, const std::string& v) { c.packageName = v; },
                [](const Boot& c) { return c.packageName; })
            .Enum(
                "PlayMode", [](Boot& c, int v) { c.PlayMode = static_cast<Engine::EPlayMode>(v); },
                [](const Boot& c) { return static_cast<int>(c.PlayMode); })
            .String(
                "netPath", [](Boot& c, const std::string& v) { c.netPath = v; },
                [](const Boot& c) { return c.netPath; })
            .String(
                "packageVersion", [](Boot& c, const std::string& v) { c.packageVersion = v; },
                [](const Boot& c) { return c.packageVersion; })
            .Int(
                "downloadingMaxNum", [](Boot& c, int v) { c.downloadingMaxNum = v; },
                [](const Boot& c) { return c.downloadingMaxNum; })
            .Int(
                "failedTryAgain", [](Boot& c, int v) { c.failedTryAgain = v; },
                [](const Boot& c) { return c.failedTryAgain; })
            .Int(
                "timeout", [](Boot& c, int v) { c.timeout = v; }, [](const Boot& c) { return c.timeout; })
            .Build());
    ComponentRegistry::Register(ComponentTypeBuilder<UI::LocalText>("LocalText")
                                    .Bool(
                                        "setTextOnInit",
                                        [](UI::LocalText& c, bool v) { c.setTextOnInit = v; },
                                        [](const UI::LocalText& c) { return c.setTextOnInit; })
                                    .Bool(
                                        "isDynamic", [](UI::LocalText& c, bool v) { c.isDynamic = v; },
                                        [](const UI::LocalText& c) { return c.isDynamic; })
                                    .String(
                                        "key", [](UI::LocalText& c, const std::string& v) { c.key = v; },
                                        [](const UI::LocalText& c) { return c.key; })
                                    .Build());
    Game::RegisterBattleComponents();
    Game::RegisterIdleComponents();
}

} // namespace Zarn
