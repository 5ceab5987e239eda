/*
 * Passes each command's fields on when it is executed: the catch command calls the battle system
 * directly, the others send an event, so their effect lies with whatever handles it.
 */
#include "api/Commands.h"

#include "api/Events.h"
#include "api/IBattleSystem.h"

namespace Zarn::Command {

void CatchDollCommand::OnExecute() {
    // "Hero_01" gives "Hero"; without an underscore find returns npos and the whole name is kept.
    const std::string heroName = dollNam.substr(0, dollNam.find('_'));
    auto& battle = GetSystem<Manager::IBattleSystem>();
    battle.SpawnCompanion(heroName);
    battle.PauseReduceHeroPoint();
}

void SpawnDollCommand::OnExecute() {
    SendEvent(Event::SpawnDollEvt{spawnRoot});
}

void ClickCharaSlotCmd::OnExecute() {
    SendEvent(Event::ClickCharaSlotEvt{CharaName});
}

void ClickCharaBackPkgCmd::OnExecute() {
    SendEvent(Event::ClickCharaBackPkgEvt{CharaUIName});
}

void ShowCharaInfoCmd::OnExecute() {
    SendEvent<Event::ShowHeroInfoEvt>();
}

void SpawnCharLiHuiCmd::OnExecute() {
    SendEvent(Event::SpawnLiHuiEvt{CharaLiHuiName});
}

void SpawnCharUICmd::OnExecute() {
    SendEvent(Event::SpawnCharUIEvt{CharaUIName});
}

} // namespace Zarn::Command
