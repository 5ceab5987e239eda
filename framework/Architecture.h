// The application registry.
//
//   1. ArchitectureBase: lookups, events and commands (what every role reaches through
//      GetArchitecture()), registration (what a registry's Init() calls).
//   2. Architecture<T>: the one lazily created instance of a concrete registry T.
//
// A registry derives from Architecture<Self> and overrides Init() with its registrations:
//
//   class ZarnBase : public Framework::Architecture<ZarnBase> {
//   protected:
//       void Init() override {
//           RegisterModel<IAccountData>(std::make_unique<AccountData>());
//           RegisterUtility<DataStorage>(std::make_unique<DataStorage>());
//           RegisterSystem<IGameSystem>(std::make_unique<GameSystem>());
//       }
//   };
//
// The first ZarnBase::Interface() builds it: Init() runs all registrations, then OnInit() runs
// once for every utility, then every model, then every system, each group in registration
// order. Because nothing is initialised before every registration is made, an OnInit may look
// up anything registered, including items registered after its own.
// Lookups return references; a lookup of a type never registered throws MisuseError.
// The registry and everything in it live on the main thread.
#pragma once

#include "framework/EventBus.h"
#include "framework/MisuseError.h"
#include "framework/UnRegister.h"

#include <any>
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Framework {

class IModel;
class ISystem;
class IUtility;
class ICommand;

// A command that SendCommand accepts as it is: an lvalue or a temporary, not const.
template <class C>
concept SendableCommand =
    std::derived_from<std::remove_cvref_t<C>, ICommand> && !std::is_const_v<std::remove_reference_t<C>>;

// ---------------------------------------------------------------------------------------------
// 1. ArchitectureBase
// ---------------------------------------------------------------------------------------------
class ArchitectureBase {
public:
    virtual ~ArchitectureBase();
    ArchitectureBase(const ArchitectureBase&) = delete;
    ArchitectureBase& operator=(const ArchitectureBase&) = delete;

    // The instance registered under the interface (or, for utilities, the class). Throws
    // MisuseError when nothing is registered under it.
    template <class I> I& GetModel() { return Lookup<I>(Kind::Model); }
    template <class I> I& GetSystem() { return Lookup<I>(Kind::System); }
    template <class U> U& GetUtility() { return Lookup<U>(Kind::Utility); }

    template <class E> void SendEvent() { events_.Send<E>(); }
    template <class E> void SendEvent(const E& event) { events_.Send<E>(event); }
    template <class E> UnRegisterHandle RegisterEvent(std::function<void(const E&)> handler) {
        return events_.Register<E>(std::move(handler));
    }
    template <class E, class C, std::invocable<C*, const E&> M>
    UnRegisterHandle RegisterEvent(C* object, M method) {
        return events_.Register<E>(object, method);
    }
    // Removes the latest handler of E registered with the same (object, method); false if none.
    template <class E, class C, class M> bool UnRegisterEvent(C* object, M method) {
        return events_.UnRegister<E>(object, method);
    }

    // Runs command.OnExecute() at once; inside it the command reaches this registry.
    void SendCommand(ICommand& command);
    template <SendableCommand C> void SendCommand(C&& command) {
        ICommand& base = command;
        SendCommand(base);
    }

    EventBus& Events() { return events_; }

protected:
    explicit ArchitectureBase(const std::type_info& registryType);

    // Performs the registrations, in the order the items are to be initialised.
    virtual void Init() = 0;

    // Registration, meant for Init(). The registry owns the instance. An item registered after
    // the build (from a derived registry's own method) is initialised at once.
    template <class I, std::derived_from<I> C> void RegisterModel(std::unique_ptr<C> model) {
        static_assert(std::derived_from<I, IModel>, "a model's interface derives from IModel");
        I* asInterface = model.get();
        std::unique_ptr<IModel> owned(std::move(model));
        AddModel(typeid(I), std::any(asInterface), std::move(owned));
    }
    template <class I, std::derived_from<I> C> void RegisterSystem(std::unique_ptr<C> system) {
        static_assert(std::derived_from<I, ISystem>, "a system's interface derives from ISystem");
        I* asInterface = system.get();
        std::unique_ptr<ISystem> owned(std::move(system));
        AddSystem(typeid(I), std::any(asInterface), std::move(owned));
    }
    template <class U, std::derived_from<U> C> void RegisterUtility(std::unique_ptr<C> utility) {
        static_assert(std::derived_from<U, IUtility>, "a utility derives from IUtility");
        U* asClass = utility.get();
        std::unique_ptr<IUtility> owned(std::move(utility));
        AddUtility(typeid(U), std::any(asClass), std::move(owned));
    }

    // Init() and then the OnInit() of every item. Called once, by Architecture<T>.
    void Build();
    // Destroys every item: systems, then models, then utilities, each group newest first (users
    // before what they use). An item's entry is removed just before it is destroyed, so a
    // destructor can still look up what outlives it. Called again by the destructor (no-op).
    void Teardown();

private:
    enum class Kind { Model, System, Utility };
    template <class T> struct Owned {
        std::type_index key;
        std::unique_ptr<T> item;
        bool initialised = false;
    };

    template <class T> T& Lookup(Kind kind) {
        static_assert(!std::is_const_v<T> && !std::is_reference_v<T>, "look up the plain interface type");
        const std::any* entry = Find(kind, typeid(T));
        if (entry == nullptr) {
            ThrowNotRegistered(kind, typeid(T));
        }
        return *std::any_cast<T*>(*entry);
    }

    const std::any* Find(Kind kind, const std::type_info& type) const;
    [[noreturn]] void ThrowNotRegistered(Kind kind, const std::type_info& type) const;
    static const char* KindName(Kind kind);
    // Enters the pointer in its table; throws on a null item or a second registration of the type.
    void Admit(Kind kind, const std::type_info& type, std::any pointer, bool ownedIsNull);
    void AddModel(const std::type_info& type, std::any pointer, std::unique_ptr<IModel> model);
    void AddSystem(const std::type_info& type, std::any pointer, std::unique_ptr<ISystem> system);
    void AddUtility(const std::type_info& type, std::any pointer, std::unique_ptr<IUtility> utility);
    std::unordered_map<std::type_index, std::any>& Table(Kind kind);
    const std::unordered_map<std::type_index, std::any>& Table(Kind kind) const;

    enum class Phase { Registering, Initialising, Ready };

    // Declared first so that it outlives the items (their destructors may unregister handlers).
    EventBus events_;
    const std::type_info& registryType_;
    Phase phase_ = Phase::Registering;
    // Pointers to the registered interfaces (an I* per entry), by kind and type.
    std::unordered_map<std::type_index, std::any> models_;
    std::unordered_map<std::type_index, std::any> systems_;
    std::unordered_map<std::type_index, std::any> utilities_;
    // Owners, in registration order.
    std::vector<Owned<IModel>> modelItems_;
    std::vector<Owned<ISystem>> systemItems_;
    std::vector<Owned<IUtility>> utilityItems_;
};

// ---------------------------------------------------------------------------------------------
// 2. Architecture<T>
// ---------------------------------------------------------------------------------------------
// T needs a default constructor that Architecture<T> can reach (public, or befriend it).
template <class T> class Architecture : public ArchitectureBase {
public:
    // The instance, built on the first call. While it is being built (inside Init or an OnInit)
    // this already returns it.
    static T& Interface() {
        static_assert(std::derived_from<T, Architecture<T>>, "derive T from Architecture<T>");
        std::unique_ptr<T>& instance = Instance();
        if (!instance) {
            instance.reset(new T());
            try {
                instance->Build();
            } catch (...) {
                ResetForTests();
                throw;
            }
        }
        return *instance;
    }

    static bool IsCreated() { return Instance() != nullptr; }

    // Destroys the instance, so that the next lookup builds a fresh one. For tests: the game's
    // registry is never torn down while the game runs.
    static void ResetForTests() {
        std::unique_ptr<T>& instance = Instance();
        if (instance) {
            // Items go first, while Interface() still reaches the dying registry.
            instance->Teardown();
            instance.reset();
        }
    }

protected:
    Architecture() : ArchitectureBase(typeid(T)) {}

private:
    // Where the instance lives: T::InstanceSlot() when T has one (the game keeps its registry in
    // its session's state, which one reset drops), else a static of this class.
    static std::unique_ptr<T>& Instance() {
        if constexpr (requires {
                          { T::InstanceSlot() } -> std::same_as<std::unique_ptr<T>&>;
                      }) {
            return T::InstanceSlot();
        } else {
            return instance_;
        }
    }

    static inline std::unique_ptr<T> instance_; // unused when T has InstanceSlot()
};

} // namespace Framework
