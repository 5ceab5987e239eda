// The shared, unsaved settings: language and dictionaries, named settings, scene anchors and
// the selection state of the hero and bag screens.
#pragma once

#include "api/IGlobalCfg.h"

#include <string>
#include <unordered_map>

namespace Zarn::Data {

// Setters only store their value and notify nobody, so a reader sees a change when it asks again.
class GlobalCfg final : public IGlobalCfg {
public:
    using Dictionary = std::unordered_map<std::string, std::string>;

    GlobalCfg();

    // Both transforms are held as raw pointers and are not owned here. They keep their value until
    // a setter replaces it, so set them to nullptr or to a new object when the old one goes away.
    Engine::Transform* GameRoot() const override { return gameRoot_; }
    void SetGameRoot(Engine::Transform* root) override { gameRoot_ = root; }
    Engine::Transform* EffectParent() const override { return effectParent_; }
    void SetEffectParent(Engine::Transform* parent) override { effectParent_ = parent; }
    LangType CurLanguage() const override { return curLanguage_; }
    void SetCurLanguage(LangType language) override { curLanguage_ = language; }
    void SetLanguage(RowList<cfg::langue::Language> rows) override;
    std::string GetLangVal(std::string_view key) const override;
    RowList<cfg::config::CfgConfig> TbCfg() const override { return tbCfg_; }
    // Replaces the stored table, whereas SetLanguage adds to what the dictionaries already hold.
    void SetTbCfg(RowList<cfg::config::CfgConfig> rows) override { tbCfg_ = rows; }
    // Returns nullptr, after a log line, when no row has the id; among rows with the same id the
    // first one wins.
    const cfg::config::CfgConfig* GetTbCfg(int id) const override;
    UIType CurUIType() const override { return curUIType_; }
    void SetCurUIType(UIType type) override { curUIType_ = type; }
    bool IsEvolution() const override { return isEvolution_; }
    void SetIsEvolution(bool evolution) override { isEvolution_ = evolution; }
    // The caller shares ownership, so an item it holds stays alive after another selection
    // replaces it here.
    std::shared_ptr<SelectedItem> GetSelectedItem() const override { return selectedItem_; }
    void SetSelectedItem(std::shared_ptr<SelectedItem> item) override { selectedItem_ = std::move(item); }
    std::shared_ptr<ItemUseResult> ItemUseRes() const override { return itemUseRes_; }
    void SetItemUseRes(std::shared_ptr<ItemUseResult> result) override { itemUseRes_ = std::move(result); }
    std::shared_ptr<CardData> SelectedCard() const override { return selectedCard_; }
    void SetSelectedCard(std::shared_ptr<CardData> card) override { selectedCard_ = std::move(card); }
    // One record made with the model; the growth popup clears it, never replaces it.
    std::shared_ptr<GrowthMaterial> SelectedMat() const override { return selectedMat_; }
    // Swaps the record itself: code that kept the pointer from an earlier SelectedMat call still
    // sees the old record.
    void SetSelectedMat(std::shared_ptr<GrowthMaterial> mat) override { selectedMat_ = std::move(mat); }

    // The text of key in dictionary; "" after the warning "language key:" + key + "不存在".
    static std::string TryGetLangVal(const Dictionary& dictionary, std::string_view key);
    const Dictionary& ChineseDic() const { return chinese_; }
    const Dictionary& EnglishDic() const { return english_; }
    const Dictionary& ThailandDic() const { return thailand_; }

protected:
    void OnInit() override;

private:
    Engine::Transform* gameRoot_ = nullptr;
    Engine::Transform* effectParent_ = nullptr;
    LangType curLanguage_ = LangType::Chinese;
    // SetLanguage adds each row to all three dictionaries, so they share the same keys.
    Dictionary chinese_;
    Dictionary english_;
    Dictionary thailand_;
    RowList<cfg::config::CfgConfig> tbCfg_;
    UIType curUIType_ = UIType::CityUI;
    bool isEvolution_ = false;
    // Null until a setter stores something, as are the next two; selectedMat_ differs, because the
    // constructor already gives it a record.
    std::shared_ptr<SelectedItem> selectedItem_;
    std::shared_ptr<ItemUseResult> itemUseRes_;
    std::shared_ptr<CardData> selectedCard_;
    std::shared_ptr<GrowthMaterial> selectedMat_;
};

} // namespace Zarn::Data
