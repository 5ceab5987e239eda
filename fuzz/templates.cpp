// Templates (.prefab) as an artist's editor or a downloaded package hands them over: parsed and,
// when accepted, instantiated and run for a frame. Every template a node places ("prefab": name)
// is the input itself again, so placing nests until the parser's limit refuses it.
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/World.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        Engine::Log::SetQuiet(true);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const Engine::TemplateResolver placed = Engine::PrefabTemplate::ResolverFrom(
        [text](std::string_view, std::string*) -> std::optional<std::string> { return std::string(text); });
    const Engine::PrefabPtr prefab = Engine::PrefabTemplate::Parse("Fuzz", text, &error, placed);
    if (!prefab) {
        // A refusal always says why, in the documented form.
        if (error.rfind("Fuzz.prefab: /", 0) != 0) {
            __builtin_trap();
        }
        return 0;
    }
    Engine::World world;
    Engine::GameObject* root = prefab->Instantiate(world);
    if (root == nullptr || root->name() != "Fuzz" || world.ObjectCount() != prefab->Nodes().size()) {
        __builtin_trap();
    }
    world.Step();
    world.Destroy(root);
    world.Step();
    if (world.ObjectCount() != 0) {
        __builtin_trap();
    }
    return 0;
}
