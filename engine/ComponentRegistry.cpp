#include "engine/ComponentRegistry.h"

#include <algorithm>
#include <map>

namespace Engine {

namespace {

// unique_ptr: addresses of types stay valid as the map grows.
std::map<std::string, std::unique_ptr<ComponentType>, std::less<>>& Types() {
    // Built on the first call, so a registration made during static initialisation of another
    // source file still finds a ready map. std::less<> lets Find look up a string_view without
    // making a std::string first.
    static std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> types;
    return types;
}

} // namespace

// The views point at string literals, so they stay valid for the whole run.
std::string_view ToString(FieldKind kind) {
    switch (kind) {
    case FieldKind::Bool:
        return "bool";
    case FieldKind::Int:
        return "int";
    case FieldKind::Float:
        return "float";
    case FieldKind::String:
        return "string";
    case FieldKind::Vec2:
        return "Vec2";
    case FieldKind::Vec3:
        return "Vec3";
    case FieldKind::Color:
        return "Color";
    case FieldKind::StringList:
        return "string list";
    case FieldKind::FloatList:
        return "float list";
    case FieldKind::ObjectRef:
        return "object reference";
    case FieldKind::Enum:
        return "enum";
    case FieldKind::ObjectRefList:
        return "object reference list";
    case FieldKind::Json:
        return "JSON";
    }
    // Reached just for a value outside the enumerators. With no default case above, a compiler can
    // warn when a new FieldKind is missing from the switch.
    return "?";
}

// A linear, case-sensitive scan. The builder does not look for duplicate names, so if two fields
// share one, the first added is found. The pointer refers into the fields vector and holds as long
// as that vector is left unchanged.
const FieldDesc* ComponentType::Field(std::string_view fieldName) const {
    for (const FieldDesc& f : fields) {
        if (f.name == fieldName) {
            return &f;
        }
    }
    return nullptr;
}

bool ComponentRegistry::Register(ComponentType type) {
    auto& types = Types();
    // Checked before anything is moved, so a refused type leaves the table as it was and pointers
    // handed out earlier still refer to the first registration.
    if (types.find(type.name) != types.end()) {
        return false;
    }
    // Copied first because the next line moves type, name included, into its heap object. Passing
    // type.name itself as the key would read a string that has already been moved from.
    std::string name = type.name;
    types.emplace(std::move(name), std::make_unique<ComponentType>(std::move(type)));
    return true;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto& types = Types();
    auto it = types.find(name);
    return it == types.end() ? nullptr : it->second.get();
}

// Asks each type in name order whether the component is one of its own. For types made by the
// builder the test is a dynamic_cast, which also accepts classes derived from T, so when several
// types match, the name that sorts first is returned.
const ComponentType* ComponentRegistry::TypeOf(const Component& c) {
    for (const auto& [name, type] : Types()) {
        if (type->is(c)) {
            return type.get();
        }
    }
    return nullptr;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    // The map's key order gives the sorting. It compares characters by code, so uppercase letters
    // come before lowercase ones.
    for (const auto& [name, type] : Types()) {
        out.push_back(name);
    }
    return out;
}

} // namespace Engine
