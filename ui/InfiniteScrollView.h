// A recycling scroll list: fixedCount item objects stand for totalCount entries; scrolling moves
// the item that left the view to the other end and shows the entry it now stands for.
//
// Set up on the scroll view's object: the scroll view's content is anchored to the top of its
// viewport, stretched across it, with its pivot at the upper left (0, 1), and carries a grid
// layout whose padding, cell size and spacing place the items. The grid is switched off once the
// items are placed: the list places them itself from then on.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class GridLayoutGroup;
class RectTransform;
class ScrollRect;
} // namespace Engine

namespace Zarn::UI {

enum class ScrollType { Horizontal = 0, Vertical = 1 };

class InfiniteScrollView final : public Engine::Component {
public:
    // Shows the entry `index` on an item object.
    using OnShow = std::function<void(Engine::GameObject* item, int index)>;

    Engine::ObjectRef<Engine::ScrollRect> scrollRect; // nullptr: the one on this object
    ScrollType scrollType = ScrollType::Vertical;
    int fixedCount = 5;
    // The item template's name in the object pool's template set.
    std::string itemPrefab;

    void SetTotalCount(int count) { totalCount = count; }
    // Makes the items (entries 0..fixedCount-1; items beyond the entries stay off) and connects
    // the scrolling. A second Init destroys the items of the first.
    void Init(OnShow onShowPart);
    // Switches every item object off and destroys it (freed at the end of the frame), last to
    // first, and empties the list.
    void DestroyAll();
    // Moves items to follow the content's position; warns when the list has no entries or Init
    // has not run.
    void OnScroll();

    int TotalCount() const { return totalCount; }
    int HeadIndex() const { return headIndex; }
    int TailIndex() const { return tailIndex; }
    // The item objects in display order.
    const std::vector<Engine::GameObject*>& DataList() const { return dataList; }
    Engine::Vec2 FirstItemAnchoredPos() const { return firstItemAnchoredPos; }

private:
    void SetLayout();
    void SetContentSize();
    void ShowItem(Engine::GameObject* item, int index);
    void PlaceItem(Engine::GameObject* item, int index);
    Engine::Vec2 Step() const; // cell plus spacing

    Engine::RectTransform* content = nullptr; // valid while scrollRect lives
    Engine::GridLayoutGroup* layout = nullptr;
    int totalCount = 0;
    std::vector<Engine::GameObject*> dataList;
    int headIndex = 0;
    int tailIndex = 0;
    Engine::Vec2 firstItemAnchoredPos;
    OnShow _onShow;
    bool initialised_ = false;
    int listenerId_ = 0;
};

} // namespace Zarn::UI
