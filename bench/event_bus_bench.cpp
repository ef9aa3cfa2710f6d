// The cost of one SendEvent reaching three handlers: the path every gameplay event takes.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/MessageDef.h"

namespace {

using Vudura::EventFunc;
using Vudura::EventMsgMgr;
using Vudura::Object;
using Vudura::ObjectArray;

struct Listener {
    void OnEvent(const ObjectArray& objs) { total += objs.size(); }
    std::size_t total = 0;
};

// A bus holding about as many names as the game registers, so the lookup is not a lone entry.
void FillWithGameNames(EventMsgMgr& bus, Listener& other) {
    for (const std::string* name :
         {&Vudura::MessageDef::START_TIME_UPDATE, &Vudura::MessageDef::CHANGE_TIME, &Vudura::MessageDef::CHECK_LEVEL,
          &Vudura::MessageDef::SHOW_LEVELID, &Vudura::MessageDef::CHANGE_MATERIAL, &Vudura::MessageDef::ClEAR_SHOWTIP,
          &Vudura::MessageDef::BACKGROUND_IMAGE_CHANGE, &Vudura::MessageDef::FLY_PROP,
          &Vudura::MessageDef::START_GUIDER_GAME, &Vudura::MessageDef::ANIM_HALL_VIEW_HIDE,
          &Vudura::MessageDef::MASK_LIGHT_UP, &Vudura::MessageDef::MASK_DARK_DOWN}) {
        bus.RegisterEvent(*name, EventFunc(&other, &Listener::OnEvent));
    }
}

void BM_SendEventToThreeHandlers(benchmark::State& state) {
    EventMsgMgr bus;
    Listener a, b, c, other;
    FillWithGameNames(bus, other);
    bus.RegisterEvent("ADD_TIME", EventFunc(&a, &Listener::OnEvent));
    bus.RegisterEvent("ADD_TIME", EventFunc(&b, &Listener::OnEvent));
    bus.RegisterEvent("ADD_TIME", EventFunc(&c, &Listener::OnEvent));
    const ObjectArray args{Object(7)};
    for (auto _ : state) benchmark::DoNotOptimize(bus.SendEvent("ADD_TIME", args));
    benchmark::DoNotOptimize(a.total + b.total + c.total);
}
BENCHMARK(BM_SendEventToThreeHandlers);

void BM_SendEventToThreeLambdas(benchmark::State& state) {
    EventMsgMgr bus;
    Listener other;
    FillWithGameNames(bus, other);
    std::size_t total = 0;
    for (const char* key : {"a", "b", "c"}) {
        bus.RegisterEvent("ADD_TIME",
                          EventFunc(&total, key, [&total](const ObjectArray& objs) { total += objs.size(); }));
    }
    const ObjectArray args{Object(7)};
    for (auto _ : state) benchmark::DoNotOptimize(bus.SendEvent("ADD_TIME", args));
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_SendEventToThreeLambdas);

void BM_SendEventNobodyHandles(benchmark::State& state) {
    EventMsgMgr bus;
    Listener other;
    FillWithGameNames(bus, other);
    const ObjectArray args;
    for (auto _ : state) benchmark::DoNotOptimize(bus.SendEvent("START_NEW_GAME", args));
}
BENCHMARK(BM_SendEventNobodyHandles);

}  // namespace
