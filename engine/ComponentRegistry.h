// Component types by name, with the fields a template may set on them.
//
//   ComponentRegistry::Register(ComponentTypeBuilder<Image>("Image")
//       .String("sprite", &Image::SetSprite, &Image::sprite)
//       .Float("fillAmount", &Image::SetFillAmount, &Image::fillAmount)
//       .Build());
//
// Engine components are registered by RegisterEngineComponents(); game components register the
// same way before their templates are parsed. Types are never removed, so a `const ComponentType*`
// stays valid for the whole run. Main thread only.
#pragma once

#include "engine/GameObject.h"
#include "engine/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Color,
    StringList,
    FloatList,
    // A relative path inside the same template ("Info/Level", "" for the object itself), handed
    // to the setter as the object it names once the whole tree exists. nullptr: no reference.
    ObjectRef,
    // An enumeration stored as its int value.
    Enum,
    // A list of ObjectRef paths (an array of strings, null for none), handed to the setter as the
    // objects they name, in order.
    ObjectRefList,
    // Any JSON value (an object of data such as an animator's states), handed to the setter as
    // its compact text; the type's check may refuse it when the template is read.
    Json,
};
std::string_view ToString(FieldKind kind);

// Int and Enum both hold int; Json holds std::string; ObjectRef holds GameObject*; ObjectRefList
// holds std::vector<GameObject*>.
using FieldValue = std::variant<bool, int, float, std::string, Vec2, Vec3, Color, std::vector<std::string>,
                                std::vector<float>, GameObject*, std::vector<GameObject*>>;

struct FieldDesc {
    std::string name;
    FieldKind kind = FieldKind::Int;
    // The value's alternative matches the kind.
    std::function<void(Component&, const FieldValue&)> set;
    std::function<FieldValue(const Component&)> get;
    // ObjectRef and ObjectRefList: a component type each referenced object must carry ("" for any
    // object).
    std::string refComponent;
    // Json only (optional): an error message for a value the setter cannot use, "" when fine.
    std::function<std::string(const std::string&)> check;
    // Enum only: the values 0..enumCount-1 are the enumeration's; 0 leaves the value unchecked.
    int enumCount = 0;
};

struct ComponentType {
    std::string name;
    // Adds a new component of this type to the object and returns it.
    std::function<Component*(GameObject&)> add;
    // Whether the component is of this type (dynamic check).
    std::function<bool(const Component&)> is;
    // In the order a template applies them: dependent fields come after what they depend on
    // (a slider's value after its range).
    std::vector<FieldDesc> fields;

    const FieldDesc* Field(std::string_view fieldName) const;
};

class ComponentRegistry {
public:
    // false (and the first registration kept) when the name is already known.
    static bool Register(ComponentType type);
    // nullptr when unknown.
    static const ComponentType* Find(std::string_view name);
    // The registered type of a component object, nullptr when it has none.
    static const ComponentType* TypeOf(const Component& c);
    // Every registered name, sorted.
    static std::vector<std::string> Names();
};

// Registers every engine component (Camera, the interface controls, the animation and trigger
// components). Safe to call again. Defined by the engine's kit (engine/kit/), above every folder
// whose components it names.
void RegisterEngineComponents();

// Builds a ComponentType for T. Setters and getters are member functions or callables taking
// (T&, value) and (const T&). Every type gets the bool field "enabled" first.
template <class T> class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(std::string name) {
        type_.name = std::move(name);
        type_.add = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
        type_.is = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        Bool(
            "enabled", [](T& c, bool v) { c.SetEnabled(v); }, [](const T& c) { return c.enabled(); });
    }

    template <class S, class G> ComponentTypeBuilder& Bool(std::string n, S s, G g) {
        return Add<bool>(std::move(n), FieldKind::Bool, s, g);
    }
    template <class S, class G> ComponentTypeBuilder& Int(std::string n, S s, G g) {
        return Add<int>(std::move(n), FieldKind::Int, s, g);
    }
    // count: the number of enumerators (values 0..count-1); a template giving another value is
    // refused. 0 passes any int on to the setter.
    template <class S, class G> ComponentTypeBuilder& Enum(std::string n, S s, G g, int count = 0) {
        Add<int>(std::move(n), FieldKind::Enum, s, g);
        type_.fields.back().enumCount = count;
        return *this;
    }
    template <class S, class G> ComponentTypeBuilder& Float(std::string n, S s, G g) {
        return Add<float>(std::move(n), FieldKind::Float, s, g);
    }
    template <class S, class G> ComponentTypeBuilder& String(std::string n, S s, G g) {
        return Add<std::string>(std::move(n), FieldKind::String, s, g);
    }
    template <class S, class G> ComponentTypeBuilder& Vector2(std::string n, S s, G g) {
        return Add<Vec2>(std::move(n), FieldKind::Vec2, s, g);
    }
    template <class S, class G> ComponentTypeBuilder& Vector3(std::string n, S s, G g) {
        return Add<Vec3>(std::move(n), FieldKind::Vec3, s, g);
    }
    template <class S, class G> ComponentTypeBuilder& Colour(std::string n, S s, G g) {
        return Add<Engine::Color>(std::move(n), FieldKind::Color, s, g);
    }
    template <class S, class G> ComponentTypeBuilder& StringList(std::string n, S s, G g) {
        return Add<std::vector<std::string>>(std::move(n), FieldKind::StringList, s, g);
    }
    template <class S, class G> ComponentTypeBuilder& FloatList(std::string n, S s, G g) {
        return Add<std::vector<float>>(std::move(n), FieldKind::FloatList, s, g);
    }
    // A JSON value as text; check (optional) explains what is wrong with a value, "" when fine.
    template <class S, class G>
    ComponentTypeBuilder& JsonText(std::string n, S s, G g,
                                   std::function<std::string(const std::string&)> check = {}) {
        Add<std::string>(std::move(n), FieldKind::Json, s, g);
        type_.fields.back().check = std::move(check);
        return *this;
    }
    // requiredComponent: the referenced object must carry a component of that registered type.
    template <class S, class G>
    ComponentTypeBuilder& Ref(std::string n, S s, G g, std::string requiredComponent = {}) {
        Add<GameObject*>(std::move(n), FieldKind::ObjectRef, s, g);
        type_.fields.back().refComponent = std::move(requiredComponent);
        return *this;
    }

    // A list of references; each entry must carry requiredComponent when one is named.
    template <class S, class G>
    ComponentTypeBuilder& RefList(std::string n, S s, G g, std::string requiredComponent = {}) {
        Add<std::vector<GameObject*>>(std::move(n), FieldKind::ObjectRefList, s, g);
        type_.fields.back().refComponent = std::move(requiredComponent);
        return *this;
    }

    ComponentType Build() { return std::move(type_); }

private:
    template <class V, class S, class G> ComponentTypeBuilder& Add(std::string n, FieldKind kind, S s, G g) {
        FieldDesc f;
        f.name = std::move(n);
        f.kind = kind;
        f.set = [s](Component& c, const FieldValue& v) {
            std::invoke(s, static_cast<T&>(c), std::get<V>(v));
        };
        f.get = [g](const Component& c) -> FieldValue {
            return FieldValue{std::in_place_type<V>, V(std::invoke(g, static_cast<const T&>(c)))};
        };
        type_.fields.push_back(std::move(f));
        return *this;
    }

    ComponentType type_;
};

} // namespace Engine
