#include "framework/UnRegister.h"

#include <utility>

namespace Framework {

UnRegisterHandle::UnRegisterHandle(std::weak_ptr<detail::SlotOwner> owner, std::uint64_t id)
    : owner_(std::move(owner)), id_(id) {}

void UnRegisterHandle::UnRegister() {
    if (auto owner = owner_.lock()) {
        owner->Remove(id_);
    }
    owner_.reset();
}

UnRegisterHandle UnRegisterHandle::AddToUnRegisterList(UnRegisterList& list) const {
    list.Add(*this);
    return *this;
}

UnRegisterList::~UnRegisterList() {
    UnRegisterAll();
}

void UnRegisterList::Add(UnRegisterHandle handle) {
    handles_.push_back(std::move(handle));
}

void UnRegisterList::UnRegisterAll() {
    // Taken out first, so the list stays consistent if dropping a handler (and what it captured)
    // adds handles to it again.
    std::vector<UnRegisterHandle> handles = std::move(handles_);
    handles_.clear();
    for (UnRegisterHandle& handle : handles) {
        handle.UnRegister();
    }
}

} // namespace Framework
