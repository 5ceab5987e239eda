// Game-specific helpers: hero names from object names, rarity colours and frames, and small
// operations on hero display objects.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
} // namespace Engine

namespace Zarn::Uti {

struct CommonUti {
    // ---- rarity (qualities 1..7; any other quality takes white / frame 0) ----

    // The quality's colour tag + str + "</color>".
    static std::string GetRareStr(std::string_view str, int quality = 0);
    // "public_item_bg_1" .. "public_item_bg_7"; "public_item_bg_0" for any other quality.
    static std::string_view GetItemRareBg(int quality);

    // ---- names ----

    // The part before the first "_" (the whole text when there is none): "alice_DollUi" -> "alice".
    static std::string GetCharaName(std::string_view charaPrefabNam);
    // Every "(Clone)" removed.
    static std::string RemoveCloneSuffix(std::string_view objName);
    // Every "_DollUi" removed, then lower case.
    static std::string GetLowerCharaNameByUi(std::string_view charaUiName);
    // The file name after the last path separator ("\" or "/"), with every occurrence of suffix
    // removed (an empty suffix removes nothing).
    static std::string GetSelectName(std::string_view location, std::string_view suffix);

    // ---- objects ----

    // A hero display object (child 0 its skeletal figure, child 1 its information plate) made
    // ready for a screen: the plate hidden; as a doll (isDoll) the figure on game time, scale 1.2
    // and the position Consts::OriDollPos; otherwise on real time, scale 1 and position 0; the
    // rotation reset either way. A null object or missing children are skipped.
    static void SetCharacterUi(Engine::GameObject* object, bool isDoll = false);

    // Switches on every object of the list that is off (null entries are skipped).
    static void ShowAllObj(const std::vector<Engine::GameObject*>& lst);

    // Gives every object back to the object pool in list order, empties the list and returns it.
    // Defined with the object pool.
    static std::vector<Engine::GameObject*>& ClearReusableObjLst(std::vector<Engine::GameObject*>& lst);
    // As above for a list that may be absent: null gives a new empty list. Defined with the object
    // pool.
    static std::vector<Engine::GameObject*> ClearReusableObjLst(std::vector<Engine::GameObject*>* lst);
};

} // namespace Zarn::Uti
