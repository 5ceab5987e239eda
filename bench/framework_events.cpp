// Event delivery: one send to ten handlers (the common fan-out of a battle event) and to one,
// through a bare bus and through a registry; and a bindable value change with one listener.
#include "framework/Architecture.h"
#include "framework/BindableProperty.h"
#include "framework/EventBus.h"
#include "framework/Roles.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct DmgEvt {
    int dmg = 0;
    int type = 0;
};

// The class passes itself as the template argument, so Interface() yields this type. Init
// registers nothing, which leaves the handlers added by the benchmark as its own load.
class BenchRegistry final : public Framework::Architecture<BenchRegistry> {
protected:
    void Init() override {}
};

void BM_EventBusSend(benchmark::State& state) {
    Framework::EventBus bus;
    const int handlers = static_cast<int>(state.range(0));
    std::vector<long> sums(static_cast<std::size_t>(handlers), 0);
    for (int i = 0; i < handlers; ++i) {
        // Each handler needs its own copy of i to add to its own slot. The sums are captured by
        // reference, so the vector must outlive the sends.
        bus.Register<DmgEvt>([&sums, i](const DmgEvt& e) { sums[static_cast<std::size_t>(i)] += e.dmg; });
    }
    int dmg = 0;
    for (auto _ : state) {
        // A changing payload makes the sums depend on each send: after three sends every slot
        // holds 1 + 2 + 3 = 6.
        bus.Send(DmgEvt{++dmg, 1});
    }
    benchmark::DoNotOptimize(sums.data());
    // An item is one send, not one handler call: with ten handlers, 1000 iterations count as 1000
    // items.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EventBusSend)->Arg(1)->Arg(10);

struct Receiver {
    long total = 0;
    void OnDmg(const DmgEvt& e) { total += e.dmg; }
};

void BM_RegistrySendToMemberHandlers(benchmark::State& state) {
    BenchRegistry& registry = BenchRegistry::Interface();
    // Sized once and never grown, because each registration takes the address of an element and a
    // reallocation would leave it dangling.
    std::vector<Receiver> receivers(static_cast<std::size_t>(state.range(0)));
    Framework::UnRegisterList handles;
    for (Receiver& r : receivers) {
        registry.RegisterEvent<DmgEvt>(&r, &Receiver::OnDmg).AddToUnRegisterList(handles);
    }
    int dmg = 0;
    for (auto _ : state) {
        registry.SendEvent(DmgEvt{++dmg, 1});
    }
    benchmark::DoNotOptimize(receivers.data());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RegistrySendToMemberHandlers)->Arg(1)->Arg(10);

void BM_EventBusSendNoHandler(benchmark::State& state) {
    Framework::EventBus bus;
    for (auto _ : state) {
        // This bus has no registrations, so the time is the bare cost of a send that finds nobody
        // to call.
        bus.Send(DmgEvt{1, 1});
    }
}
BENCHMARK(BM_EventBusSendNoHandler);

void BM_BindableSetValue(benchmark::State& state) {
    Framework::BindableProperty<int> hp(0);
    long seen = 0;
    hp.Register([&seen](const int& v) { seen += v; });
    int v = 0;
    for (auto _ : state) {
        // Counting up from the initial 0 makes each value differ from the one before, so every
        // iteration is a real change.
        hp.SetValue(++v);
    }
    benchmark::DoNotOptimize(seen);
}
BENCHMARK(BM_BindableSetValue);

} // namespace
