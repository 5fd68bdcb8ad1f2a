/*
 * Implements the link's clock and its wait tick. WaitTick runs the registered callback only on the
 * thread that registered it, and never from inside itself. SleepTicking cuts a real sleep into
 * slices of at most kWaitTickMs, so that callback runs between them. RealClock counts from its
 * construction and sleeps through SleepTicking. TestClock sleeps only ms / speedup of real time
 * and adds the part it skipped to m_skipped, so its tick count still moves by each sleep's whole
 * length; its state is guarded by one mutex.
 */
#include "platform/Clock.h"

#include <cmath>
#include <numeric>
#include <algorithm>
#include <thread>

namespace platform {

namespace {
void (*g_tick)() = nullptr;
std::thread::id g_tickThread;
// Set while the tick runs, so that a tick which itself sleeps or waits does not start the tick
// again.
thread_local bool t_ticking = false;
}  // namespace

void SetWaitTick(void (*tick)()) {
    g_tick = tick;
    g_tickThread = std::this_thread::get_id();
}

void WaitTick() {
    if (!g_tick || t_ticking || std::this_thread::get_id() != g_tickThread) return;
    t_ticking = true;
    g_tick();
    t_ticking = false;
}

void SleepTicking(std::chrono::duration<double, std::milli> span) {
    using Span = std::chrono::duration<double, std::milli>;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::nanoseconds>(span);
    for (;;) {
        const Span left = end - std::chrono::steady_clock::now();
        if (left.count() <= 0) break;
        // With no tick set, a single sleep covers the whole remainder.
        if (!g_tick) {
            std::this_thread::sleep_for(left);
            break;
        }
        std::this_thread::sleep_for(std::min(left, Span(kWaitTickMs)));
        WaitTick();
    }
}

namespace {
class RealClock : public Clock {
public:
    RealClock() : m_start(std::chrono::steady_clock::now()) {}
    uint32_t GetTickCount() override {
        auto elapsed = std::chrono::steady_clock::now() - m_start;
        return static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }
    void Sleep(uint32_t ms) override { SleepTicking(std::chrono::milliseconds(ms)); }
    int RealMilliseconds(uint32_t ms) const override { return static_cast<int>(ms); }

private:
    std::chrono::steady_clock::time_point m_start;
};
}  // namespace

Clock& SystemClock() {
    static RealClock clock;
    return clock;
}

TestClock::TestClock(double speedup, double limitSpeedup)
    : m_speedup(speedup > 0 ? speedup : 1.0),
      m_limitSpeedup(limitSpeedup > 0 ? limitSpeedup : m_speedup),
      m_start(std::chrono::steady_clock::now()) {}

uint32_t TestClock::GetTickCount() {
    std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - m_start;
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<uint32_t>(static_cast<uint64_t>(elapsed.count() * m_limitSpeedup + m_skipped));
}

void TestClock::Sleep(uint32_t ms) {
    const double real = ms / m_speedup;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sleeps.push_back(ms);
        // Example: ms 1000, speedup 10, limitSpeedup 2. The real sleep is 100 ms, which the
        // running clock counts as 200, so 800 go to m_skipped and the tick count moves by 1000 in
        // all.
        m_skipped += ms - real * m_limitSpeedup;
    }
    SleepTicking(std::chrono::duration<double, std::milli>(real));
}

void TestClock::SetLimitSpeedup(double limitSpeedup) {
    if (limitSpeedup <= 0) return;
    std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - m_start;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Shifts m_skipped by elapsed × (old − new), so elapsed × new + m_skipped equals the tick
    // count just before the change.
    m_skipped += elapsed.count() * (m_limitSpeedup - limitSpeedup);
    m_limitSpeedup = limitSpeedup;
}

int TestClock::RealMilliseconds(uint32_t ms) const {
    if (ms == 0) return 0;
    // Example: ms 10 at limitSpeedup 4 gives ceil(2.5) = 3.
    double real = std::ceil(ms / m_limitSpeedup);
    return real < 1 ? 1 : static_cast<int>(real);
}

std::vector<uint32_t> TestClock::Sleeps() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sleeps;
}

void TestClock::ClearSleeps() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sleeps.clear();
}

uint64_t TestClock::TotalSleep() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::accumulate(m_sleeps.begin(), m_sleeps.end(), uint64_t{0});
}

}  // namespace platform
