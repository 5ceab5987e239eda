/*
 * Builds a registry, answers lookups by type and destroys the items in a fixed order. Each
 * registration passes Admit, which fills the lookup table of its kind, and then joins an owning
 * list that sets the order of initialisation and destruction. The phase decides whether a new item
 * waits for Build or is initialised on the spot.
 */
#include "framework/Architecture.h"

#include "framework/Roles.h"

#include <string>

namespace Framework {

ArchitectureBase::ArchitectureBase(const std::type_info& registryType) : registryType_(registryType) {}

ArchitectureBase::~ArchitectureBase() {
    // Left to member destruction, utilityItems_ would go first, before the systems and models that
    // may use it.
    Teardown();
}

void ArchitectureBase::SendCommand(ICommand& command) {
    // Set before OnExecute, which reaches the registry through this pointer; it stays set
    // afterwards.
    command.architecture_ = this;
    command.OnExecute();
}

void ArchitectureBase::Build() {
    phase_ = Phase::Registering;
    Init();
    // From here on the Add methods initialise a new item themselves.
    phase_ = Phase::Initialising;
    // By index and by raw pointer: an OnInit never sees a half-moved vector.
    for (std::size_t i = 0; i < utilityItems_.size(); ++i) {
        // An OnInit may register more items, which arrive already initialised and marked. With
        // three utilities, one added by the first gets index 3; the loop rereads size(), reaches
        // it and skips it, so its OnInit runs once.
        if (!utilityItems_[i].initialised) {
            utilityItems_[i].initialised = true;
            IUtility* utility = utilityItems_[i].item.get();
            utility->OnInit();
        }
    }
    for (std::size_t i = 0; i < modelItems_.size(); ++i) {
        if (!modelItems_[i].initialised) {
            modelItems_[i].initialised = true;
            IModel* model = modelItems_[i].item.get();
            model->OnInit();
        }
    }
    for (std::size_t i = 0; i < systemItems_.size(); ++i) {
        if (!systemItems_[i].initialised) {
            systemItems_[i].initialised = true;
            ISystem* system = systemItems_[i].item.get();
            system->OnInit();
        }
    }
    phase_ = Phase::Ready;
}

namespace {

template <class T, class Map> void DestroyNewestFirst(std::vector<T>& items, Map& table) {
    while (!items.empty()) {
        // The item is taken out first and destroyed last, when neither the list nor the table
        // mentions it: a destructor that looks up its own type gets MisuseError, not a
        // half-destroyed object. The key is read before pop_back, which destroys it.
        auto item = std::move(items.back().item);
        table.erase(items.back().key);
        items.pop_back();
        item.reset();
    }
}

} // namespace

void ArchitectureBase::Teardown() {
    DestroyNewestFirst(systemItems_, systems_);
    DestroyNewestFirst(modelItems_, models_);
    DestroyNewestFirst(utilityItems_, utilities_);
}

std::unordered_map<std::type_index, std::any>& ArchitectureBase::Table(Kind kind) {
    // Separate tables per kind, so one type may be registered once under each.
    return kind == Kind::Model ? models_ : kind == Kind::System ? systems_ : utilities_;
}

const std::unordered_map<std::type_index, std::any>& ArchitectureBase::Table(Kind kind) const {
    return kind == Kind::Model ? models_ : kind == Kind::System ? systems_ : utilities_;
}

const std::any* ArchitectureBase::Find(Kind kind, const std::type_info& type) const {
    const auto& table = Table(kind);
    const auto it = table.find(std::type_index(type));
    return it != table.end() ? &it->second : nullptr;
}

void ArchitectureBase::ThrowNotRegistered(Kind kind, const std::type_info& type) const {
    const char* kindName = KindName(kind);
    const char* call = kind == Kind::Model    ? "RegisterModel"
                       : kind == Kind::System ? "RegisterSystem"
                                              : "RegisterUtility";
    const std::string name = TypeName(type);
    throw MisuseError(std::string("no ") + kindName + " is registered as " + name + " in " +
                      TypeName(registryType_) + "; register one in its Init() with " + call + "<" + name +
                      ">(...)");
}

const char* ArchitectureBase::KindName(Kind kind) {
    return kind == Kind::Model ? "model" : kind == Kind::System ? "system" : "utility";
}

void ArchitectureBase::Admit(Kind kind, const std::type_info& type, std::any pointer, bool ownedIsNull) {
    const std::string what =
        std::string(KindName(kind)) + " " + TypeName(type) + " in " + TypeName(registryType_);
    // Checked before the table is touched, so no entry ever holds a null pointer.
    if (ownedIsNull) {
        throw MisuseError("registering a null " + what);
    }
    // On a duplicate, emplace leaves the first entry in place, and the throw comes before the
    // caller stores the second instance, which is then destroyed with the caller's unique_ptr.
    auto [it, inserted] = Table(kind).emplace(std::type_index(type), std::move(pointer));
    if (!inserted) {
        throw MisuseError("a second " + what + "; each type is registered once");
    }
}

void ArchitectureBase::AddModel(const std::type_info& type, std::any pointer, std::unique_ptr<IModel> model) {
    Admit(Kind::Model, type, std::move(pointer), model == nullptr);
    // Comes after Admit, which has thrown if model is null, and before OnInit, which may need the
    // registry.
    model->architecture_ = this;
    // Taken before the move empties model; unlike a reference into modelItems_, it stays valid if
    // OnInit registers more models and the vector grows.
    IModel* raw = model.get();
    modelItems_.push_back({std::type_index(type), std::move(model), phase_ != Phase::Registering});
    if (phase_ != Phase::Registering) {
        raw->OnInit();
    }
}

void ArchitectureBase::AddSystem(const std::type_info& type, std::any pointer,
                                 std::unique_ptr<ISystem> system) {
    Admit(Kind::System, type, std::move(pointer), system == nullptr);
    system->architecture_ = this;
    ISystem* raw = system.get();
    // Marked as initialised unless Init() is still running, so that Build does not call OnInit a
    // second time.
    systemItems_.push_back({std::type_index(type), std::move(system), phase_ != Phase::Registering});
    if (phase_ != Phase::Registering) {
        raw->OnInit();
    }
}

void ArchitectureBase::AddUtility(const std::type_info& type, std::any pointer,
                                  std::unique_ptr<IUtility> utility) {
    Admit(Kind::Utility, type, std::move(pointer), utility == nullptr);
    // Utilities get no pointer to the registry here, unlike models and systems.
    IUtility* raw = utility.get();
    utilityItems_.push_back({std::type_index(type), std::move(utility), phase_ != Phase::Registering});
    if (phase_ != Phase::Registering) {
        raw->OnInit();
    }
}

} // namespace Framework
