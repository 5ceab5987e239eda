// The object-list helpers of CommonUti that give objects back to the pool.
#include "util/CommonUti.h"
#include "util/ObjectPool.h"

namespace Zarn::Uti {

std::vector<Engine::GameObject*>& CommonUti::ClearReusableObjLst(std::vector<Engine::GameObject*>& lst) {
    for (Engine::GameObject* obj : lst) {
        ThirdPart::Utility::ObjectPool::Recycle(obj);
    }
    lst.clear();
    return lst;
}

std::vector<Engine::GameObject*> CommonUti::ClearReusableObjLst(std::vector<Engine::GameObject*>* lst) {
    if (lst == nullptr) {
        return {};
    }
    return ClearReusableObjLst(*lst);
}

} // namespace Zarn::Uti
