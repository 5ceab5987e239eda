// Game-specific helpers: hero names from object names, rarity colours and frames, and small
// operations on hero display objects.
#pragma once

#include "util/ItemVal.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {
class GameObject;
class Slider;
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

    // The experience bar's animation after a gain, on real time: levels = the level-ups the gain
    // made, percent = the new level's share (0..1). The bar fills once per level gained and ends
    // at percent, in levels + 1 segments of aniTime / (levels + 1) each. Negative levels: nothing.
    static void SliderAni(Engine::Slider& slider, int levels, float percent, float aniTime);
    // The same from a level record L (Level = the level-ups, GetExpPercent() the share).
    template <class L> static void SliderAni(Engine::Slider& slider, const L& levelExp, float aniTime) {
        SliderAni(slider, levelExp.Level, levelExp.GetExpPercent(), aniTime);
    }

    // ---- item stacks ----
    // The stacking rules that every writer of an item list uses. A stack type S has the fields
    // ItemId and Number, Item() giving its row (Id(), Overlay(); nullptr when unknown) and a
    // constructor S(row, number). Overlay is the stack limit, 0 = unlimited; a stack whose row is
    // unknown counts as unlimited. Lists hold shared stacks: an added stack may be changed and may
    // become an entry of the list, so the caller must not go on using it as a value of its own.
    // Counts saturate at the largest int (with a warning) instead of overflowing.

    // Puts the units of itemData into itemLst: existing stacks of the item are filled up to the
    // limit in list order, then full stacks and the rest are appended. Returns itemLst.
    template <class S>
    static std::vector<std::shared_ptr<S>>& AddItemData(std::vector<std::shared_ptr<S>>& itemLst,
                                                        std::shared_ptr<S> itemData);
    // AddItemData for each stack of a copy of itemLst2, in order (itemLst2 may be itemLst).
    template <class S>
    static std::vector<std::shared_ptr<S>>& AddItemDataLst(std::vector<std::shared_ptr<S>>& itemLst,
                                                           const std::vector<std::shared_ptr<S>>& itemLst2);
    // Takes itemData.Number units of the item out of itemLst. A limited item loses them from the
    // first stack that holds at least that many (a stack holding exactly that many goes); a
    // request larger than every single stack removes nothing. An unlimited item's stack loses
    // them and goes when it reaches 0 or less.
    template <class S>
    static std::vector<std::shared_ptr<S>>& RemoveItemData(std::vector<std::shared_ptr<S>>& itemLst,
                                                           const S& itemData);

    // ---- reward boxes ----
    // A uniform whole number from min to max, both included. Draws take one so that tests can
    // choose outcomes; an empty one draws from the engine's range (UtiGeneral.RandomIntuitiveInt).
    using RandomRange = std::function<int(int minInclusive, int maxInclusive)>;
    static int DrawIntuitive(const RandomRange& random, int minInclusive, int maxInclusive);

    // One weighted draw from a box row (Weight(), Itemid(), Itemnum() lists): S = the sum of the
    // weights, r from 1 to S (0 when S is 0 or less), the first entry whose weight is at least r
    // (r loses each weight passed). An entry missing from a shorter list reads 0; no entry taken
    // gives (0, 0), which pays nothing.
    template <class Box>
    static Data::ItemVal GetRandomItemIdByBox(const Box& box, const RandomRange& random = {});
    // Every entry's (id, count), in order.
    template <class Box> static std::vector<Data::ItemVal> GetAllItemIdByBox(const Box& box);

    // ---- lists ----

    // Best last: for each position i from the first to the second-to-last, the element at i swaps
    // with the last one when its Quality is higher. The last element ends with the highest quality;
    // among several of it, the one that came first. A null entry is beaten by any card. Returns lst.
    template <class T>
    static std::vector<std::shared_ptr<T>>& MaxEleToLast(std::vector<std::shared_ptr<T>>& lst);

private:
    // value clamped to the int range; a warning names the item when it had to be clamped.
    static int FitCount(int64_t value, int itemId);
    static int At(const std::vector<int>& list, size_t i) { return i < list.size() ? list[i] : 0; }
};

// ---- definitions of the templates ----

template <class S>
std::vector<std::shared_ptr<S>>& CommonUti::AddItemData(std::vector<std::shared_ptr<S>>& itemLst,
                                                        std::shared_ptr<S> itemData) {
    if (!itemData) {
        return itemLst;
    }
    const auto* row = itemData->Item();
    const int64_t limit = row != nullptr ? row->Overlay() : 0;
    const int id = itemData->ItemId;
    for (const auto& entry : itemLst) {
        if (!entry || entry->ItemId != id) {
            continue;
        }
        if (limit != 0 && entry->Number > limit) {
            const int64_t excess = entry->Number - limit;
            entry->Number = static_cast<int>(limit);
            itemData->Number = FitCount(int64_t{itemData->Number} + excess, id);
        } else if (limit != 0 && entry->Number == limit) {
            continue;
        } else if (limit != 0) {
            const int64_t sum = int64_t{entry->Number} + itemData->Number;
            if (sum <= limit) {
                entry->Number = static_cast<int>(sum);
                return itemLst;
            }
            itemData->Number = static_cast<int>(sum - limit);
            entry->Number = static_cast<int>(limit);
        } else {
            entry->Number = FitCount(int64_t{entry->Number} + itemData->Number, id);
            return itemLst;
        }
    }
    if (limit != 0) {
        while (itemData->Number > limit) {
            itemLst.push_back(std::make_shared<S>(*row, static_cast<int>(limit)));
            itemData->Number -= static_cast<int>(limit);
        }
    }
    itemLst.push_back(std::move(itemData));
    return itemLst;
}

template <class S>
std::vector<std::shared_ptr<S>>& CommonUti::AddItemDataLst(std::vector<std::shared_ptr<S>>& itemLst,
                                                           const std::vector<std::shared_ptr<S>>& itemLst2) {
    const std::vector<std::shared_ptr<S>> adding = itemLst2;
    for (const auto& stack : adding) {
        AddItemData(itemLst, stack);
    }
    return itemLst;
}

template <class S>
std::vector<std::shared_ptr<S>>& CommonUti::RemoveItemData(std::vector<std::shared_ptr<S>>& itemLst,
                                                           const S& itemData) {
    const auto* row = itemData.Item();
    const bool limited = row != nullptr && row->Overlay() != 0;
    const int amount = itemData.Number;
    std::vector<const S*> removed;
    for (const auto& entry : itemLst) {
        if (!entry || entry->ItemId != itemData.ItemId) {
            continue;
        }
        if (limited) {
            if (entry->Number > amount) {
                entry->Number -= amount;
                break;
            }
            if (entry->Number == amount) {
                removed.push_back(entry.get());
                break;
            }
            continue; // too small: the next stack of the item may hold enough
        }
        entry->Number = FitCount(int64_t{entry->Number} - amount, itemData.ItemId);
        if (entry->Number <= 0) {
            removed.push_back(entry.get());
        }
        break;
    }
    for (const S* gone : removed) {
        std::erase_if(itemLst, [gone](const std::shared_ptr<S>& e) { return e.get() == gone; });
    }
    return itemLst;
}

template <class Box>
Data::ItemVal CommonUti::GetRandomItemIdByBox(const Box& box, const RandomRange& random) {
    const std::vector<int>& weights = box.Weight();
    int64_t sum = 0;
    for (int w : weights) {
        sum += w;
    }
    const int total = static_cast<int>(std::min<int64_t>(sum, std::numeric_limits<int>::max()));
    int64_t r = total > 0 ? DrawIntuitive(random, 1, total) : 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] >= r) {
            return Data::ItemVal(At(box.Itemid(), i), At(box.Itemnum(), i));
        }
        r -= weights[i];
    }
    return {};
}

template <class T>
std::vector<std::shared_ptr<T>>& CommonUti::MaxEleToLast(std::vector<std::shared_ptr<T>>& lst) {
    if (lst.size() < 2) {
        return lst;
    }
    auto& last = lst.back();
    for (size_t i = 0; i + 1 < lst.size(); ++i) {
        if (lst[i] && (!last || lst[i]->Quality > last->Quality)) {
            std::swap(lst[i], last);
        }
    }
    return lst;
}

template <class Box> std::vector<Data::ItemVal> CommonUti::GetAllItemIdByBox(const Box& box) {
    std::vector<Data::ItemVal> out;
    out.reserve(box.Itemid().size());
    for (size_t i = 0; i < box.Itemid().size(); ++i) {
        out.emplace_back(box.Itemid()[i], At(box.Itemnum(), i));
    }
    return out;
}

} // namespace Zarn::Uti
