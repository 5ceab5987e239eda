// The commands: made, filled and sent at once by their sender; OnExecute runs inside SendCommand.
#pragma once

#include "framework/Roles.h"

#include <string>

namespace Engine {
class Transform;
}

namespace Zarn::Command {

// A paid catch: the caught hero joins the battle. dollNam is the doll object's name, whose part
// before the first "_" is the hero name.
class CatchDollCommand : public Framework::ICommand {
public:
    std::string dollNam;

protected:
    void OnExecute() override;
};

class SpawnDollCommand : public Framework::ICommand {
public:
    Engine::Transform* spawnRoot = nullptr;

protected:
    void OnExecute() override;
};

class ClickCharaSlotCmd : public Framework::ICommand {
public:
    std::string CharaName; // empty when the card has no name

protected:
    void OnExecute() override;
};

class ClickCharaBackPkgCmd : public Framework::ICommand {
public:
    std::string CharaUIName;

protected:
    void OnExecute() override;
};

class ShowCharaInfoCmd : public Framework::ICommand {
protected:
    void OnExecute() override;
};

class SpawnCharLiHuiCmd : public Framework::ICommand {
public:
    std::string CharaLiHuiName;

protected:
    void OnExecute() override;
};

class SpawnCharUICmd : public Framework::ICommand {
public:
    std::string CharaUIName;

protected:
    void OnExecute() override;
};

} // namespace Zarn::Command
