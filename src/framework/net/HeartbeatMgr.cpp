/*
 * Sends heartbeats while the link is up, counts the unanswered ones and turns each reply into a
 * clock difference. StartHearbeat and StopHeartbeat reset the counter and timer, OnUpdate advances
 * them, and a reply from the heart slot clears the counter. The date arithmetic is shared by the
 * clock helpers.
 */
#include "framework/net/HeartbeatMgr.h"

#include <charconv>

#include "engine/core/Log.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/net/GameNetMgr.h"
#include "framework/net/SvrType.h"
#include "framework/timing/TimeUtility.h"

namespace Vudura {
namespace {

constexpr std::int64_t MS_PER_DAY = 86400000;

// Days from 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, so January and February belong to the year before and the
    // leap day falls last.
    y -= m <= 2;
    // Rounds down for negative years too: -1 gives era -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. For 1970-01-01 the sum is 4 * 146097 + 135080 = 719468,
    // so the result is 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

std::int64_t CivilMs(const engine::DateTime& t) {
    return DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) * MS_PER_DAY +
           ((t.hour * 60 + t.minute) * 60 + t.second) * std::int64_t{1000} + t.millisecond;
}

// The zone offset of the epoch itself, as the conversions to and from local time use it.
std::int64_t EpochOffsetMs() { return CivilMs(engine::DateTime::FromUnixSecondsLocal(0)); }

}  // namespace

HeartbeatMgr::HeartbeatMgr(GameNetMgr* owner) : mOwner(owner) {
    s_ins = this;
    EventMsgMgr::Ins().AddListenerHeart([this](const Object& msg) {
        if (const std::int64_t* time = msg.TryAs<std::int64_t>()) ReceiverHeartPacket(*time);
    });
}

HeartbeatMgr::~HeartbeatMgr() {
    // If a newer instance has taken over, the heart slot holds its listener and must stay.
    if (s_ins != this) return;
    s_ins = nullptr;
    EventMsgMgr::Ins().AddListenerHeart(nullptr);
}

void HeartbeatMgr::StartHearbeat() {
    engine::Log::Info("开始发送心跳 !");
    _currentWaitPacketCount = 0;
    _fTimer = 0;
    _isStartHeart = true;
    // The first heartbeat goes out at once and is not counted as waiting.
    SendHeartbeat();
}

void HeartbeatMgr::StopHeartbeat() {
    if (_isStartHeart) engine::Log::Info("停止发送心跳 !");
    _currentWaitPacketCount = 0;
    _fTimer = 0;
    _isStartHeart = false;
}

void HeartbeatMgr::OnUpdate(float delta) {
    if (!_isStartHeart) return;
    _fTimer += delta;
    if (_fTimer < FInterval) return;
    ++_currentWaitPacketCount;
    // With no reply, the ticks at 4 s and 8 s count 1 and 2 and send again; the one at 12 s counts
    // 3 and gives up.
    if (_currentWaitPacketCount > MaxWaitPacketCount) {
        engine::Log::Warning("长时间未收到心跳返回，认为处于断线状态!");
        StopHeartbeat();
        if (mOwner) {
            // Disconnect first, because it clears the back-off and the gateway marks that
            // Reconnect then starts from.
            mOwner->Disconnect();
            mOwner->Reconnect();
        }
        return;
    }
    SendHeartbeat();
    _fTimer = 0;
}

void HeartbeatMgr::SendHeartbeat() {
    if (!mOwner) return;
    try {
        mOwner->SendMsg(0, static_cast<int>(SvrType::Null), 0, 0, Object());
    } catch (const std::exception& e) {
        // The link went away under us; the next tick counts this one as unanswered.
        engine::Log::Warning(std::string("HeartbeatMgr: no heartbeat sent: ") + e.what());
    }
}

void HeartbeatMgr::ReceiverHeartPacket(std::int64_t serverTime) {
    _currentWaitPacketCount = 0;
    // Both times take the same conversion, so the zone offset drops out: local 1700000005000
    // against server 1700000003500 gives 1.5. The reply's travel time is part of the difference.
    IntervalTimer2Svr =
        Timer(UnixTimeToTime(std::to_string(GetTimeStamp())), UnixTimeToTime(std::to_string(serverTime)));
}

std::int64_t HeartbeatMgr::GetTimeStamp() { return TimeUtility::ClientNow(); }

// CivilMs reads the local fields as if they were UTC; taking off the epoch's offset corrects that.
// At UTC+8 it is 28800000 ms.
std::int64_t HeartbeatMgr::GetTimeStamp(const engine::DateTime& local) { return CivilMs(local) - EpochOffsetMs(); }

engine::DateTime HeartbeatMgr::UnixTimeToTime(const std::string& timeStamp) {
    std::int64_t value = 0;
    const char* end = timeStamp.data() + timeStamp.size();
    // Trailing characters give 0. An empty or overflowing text leaves value at its initial 0.
    if (std::from_chars(timeStamp.data(), end, value).ptr != end) value = 0;
    const std::int64_t ms = timeStamp.size() == 10 ? value * 1000 : value;
    std::int64_t seconds = ms / 1000;
    std::int64_t rest = ms % 1000;
    // Division truncates towards zero, so a time before the epoch needs a borrow: -1500 ms gives
    // -1 and -500, which become -2 s and 500 ms.
    if (rest < 0) {
        rest += 1000;
        --seconds;
    }
    engine::DateTime local = TimeUtility::GetDateTime(seconds);
    local.millisecond = static_cast<int>(rest);
    return local;
}

double HeartbeatMgr::Timer(const engine::DateTime& t1, const engine::DateTime& t2) {
    return static_cast<double>(CivilMs(t1) - CivilMs(t2)) / 1000.0;
}

}  // namespace Vudura
