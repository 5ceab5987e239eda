// What the whole game shares but does not save: the language and its dictionaries, the named
// settings, two scene anchors and the selection state of the hero and bag screens.
#pragma once

#include "api/Forward.h"
#include "api/RowList.h"
#include "core/Enums.h"
#include "framework/Roles.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class Transform;
}

namespace Zarn::Data {

class IGlobalCfg : public Framework::IModel {
public:
    // The scene root; battle rooms and the idle road are made under it. Not owned.
    virtual Engine::Transform* GameRoot() const = 0;
    virtual void SetGameRoot(Engine::Transform* root) = 0;
    // Where effects go when their owner leaves. Not owned.
    virtual Engine::Transform* EffectParent() const = 0;
    virtual void SetEffectParent(Engine::Transform* parent) = 0;
    virtual LangType CurLanguage() const = 0;
    virtual void SetCurLanguage(LangType language) = 0;
    // Builds the three dictionaries from the language rows (called once).
    virtual void SetLanguage(RowList<cfg::langue::Language> rows) = 0;
    // The text of the key in the current language; "" after a warning when the key is unknown.
    virtual std::string GetLangVal(std::string_view key) const = 0;
    virtual RowList<cfg::config::CfgConfig> TbCfg() const = 0;
    virtual void SetTbCfg(RowList<cfg::config::CfgConfig> rows) = 0;
    // The first settings row with that id, or nullptr (logged).
    virtual const cfg::config::CfgConfig* GetTbCfg(int id) const = 0;
    virtual UIType CurUIType() const = 0;
    virtual void SetCurUIType(UIType type) = 0;
    virtual bool IsEvolution() const = 0;
    virtual void SetIsEvolution(bool evolution) = 0;
    // Selection state, shared with the screens that set it. SelectedMat is one record made with
    // the model and cleared, never replaced (its listeners stay registered).
    virtual std::shared_ptr<SelectedItem> GetSelectedItem() const = 0;
    virtual void SetSelectedItem(std::shared_ptr<SelectedItem> item) = 0;
    virtual std::shared_ptr<ItemUseResult> ItemUseRes() const = 0;
    virtual void SetItemUseRes(std::shared_ptr<ItemUseResult> result) = 0;
    virtual std::shared_ptr<CardData> SelectedCard() const = 0;
    virtual void SetSelectedCard(std::shared_ptr<CardData> card) = 0;
    virtual std::shared_ptr<GrowthMaterial> SelectedMat() const = 0;
    virtual void SetSelectedMat(std::shared_ptr<GrowthMaterial> mat) = 0;
};

} // namespace Zarn::Data
