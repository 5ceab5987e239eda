// What the parts of the game are to the registry, and what each of them may do through it.
//
//   capabilities   ICanGetModel, ICanGetSystem, ICanGetUtility, ICanSendEvent,
//                  ICanRegisterEvent, ICanSendCommand (each reaches GetArchitecture())
//   IModel         player state; may get utilities and send events
//   ISystem        game rules; may get models, systems and utilities, send and register events,
//                  send commands
//   IUtility       a service with no access to the registry (the save store)
//   IController    a scene or screen object; everything a system may do. It implements
//                  GetArchitecture() itself, returning its registry's Interface()
//   ICommand       work done at once by SendCommand; may do what a system does
//
// A model's interface derives from IModel and the concrete class from that interface
// (class IStageData : public IModel, class StageData : public IStageData); IModel already holds
// what the registry gives a model. Systems likewise.
#pragma once

#include "framework/Architecture.h"
#include "framework/UnRegister.h"

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

namespace Framework {

class IBelongToArchitecture {
public:
    virtual ~IBelongToArchitecture() = default;
    virtual ArchitectureBase& GetArchitecture() const = 0;
};

class ICanGetModel : public virtual IBelongToArchitecture {
public:
    template <class I> I& GetModel() const { return GetArchitecture().GetModel<I>(); }
};

class ICanGetSystem : public virtual IBelongToArchitecture {
public:
    template <class I> I& GetSystem() const { return GetArchitecture().GetSystem<I>(); }
};

class ICanGetUtility : public virtual IBelongToArchitecture {
public:
    template <class U> U& GetUtility() const { return GetArchitecture().GetUtility<U>(); }
};

class ICanSendEvent : public virtual IBelongToArchitecture {
public:
    template <class E> void SendEvent() const { GetArchitecture().SendEvent<E>(); }
    template <class E> void SendEvent(const E& event) const { GetArchitecture().SendEvent<E>(event); }
};

class ICanRegisterEvent : public virtual IBelongToArchitecture {
public:
    template <class E> UnRegisterHandle RegisterEvent(std::function<void(const E&)> handler) const {
        return GetArchitecture().RegisterEvent<E>(std::move(handler));
    }
    template <class E, class C, std::invocable<C*, const E&> M>
    UnRegisterHandle RegisterEvent(C* object, M method) const {
        return GetArchitecture().RegisterEvent<E>(object, method);
    }
    template <class E, class C, class M> bool UnRegisterEvent(C* object, M method) const {
        return GetArchitecture().UnRegisterEvent<E>(object, method);
    }
};

class ICanSendCommand : public virtual IBelongToArchitecture {
public:
    void SendCommand(ICommand& command) const { GetArchitecture().SendCommand(command); }
    template <SendableCommand C> void SendCommand(C&& command) const {
        GetArchitecture().SendCommand(std::forward<C>(command));
    }
};

class IModel : public ICanGetUtility, public ICanSendEvent {
public:
    // The registry this model is registered in; throws MisuseError before registration.
    ArchitectureBase& GetArchitecture() const final;

protected:
    friend class ArchitectureBase;
    // Called once by the registry, after all registrations.
    virtual void OnInit() {}

private:
    ArchitectureBase* architecture_ = nullptr; // set on registration
};

class ISystem : public ICanGetModel,
                public ICanGetSystem,
                public ICanGetUtility,
                public ICanSendEvent,
                public ICanRegisterEvent,
                public ICanSendCommand {
public:
    // The registry this system is registered in; throws MisuseError before registration.
    ArchitectureBase& GetArchitecture() const final;

protected:
    friend class ArchitectureBase;
    // Called once by the registry, after all models.
    virtual void OnInit() {}

private:
    ArchitectureBase* architecture_ = nullptr; // set on registration
};

class IUtility {
public:
    virtual ~IUtility() = default;

protected:
    friend class ArchitectureBase;
    // Called once by the registry, after all registrations and before any model.
    virtual void OnInit() {}
};

class IController : public ICanGetModel,
                    public ICanGetSystem,
                    public ICanGetUtility,
                    public ICanSendEvent,
                    public ICanRegisterEvent,
                    public ICanSendCommand {};

class ICommand : public ICanGetModel,
                 public ICanGetSystem,
                 public ICanGetUtility,
                 public ICanSendEvent,
                 public ICanSendCommand {
public:
    // The registry that runs this command; throws MisuseError if it was never sent.
    ArchitectureBase& GetArchitecture() const final;

protected:
    friend class ArchitectureBase;
    // The command's work, run by SendCommand.
    virtual void OnExecute() = 0;

private:
    ArchitectureBase* architecture_ = nullptr; // set by the registry that runs it
};

} // namespace Framework
