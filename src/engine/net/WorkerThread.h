#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace engine {

// A background worker of the network client. The engine starts every thread the game has;
// the owner keeps the worker and, at the latest when destroyed, waits for it to end (the work
// must end by itself once its socket is closed).
class WorkerThread {
public:
    explicit WorkerThread(std::function<void()> work)
        : m_done(std::make_shared<std::atomic<bool>>(false)),
          m_thread([done = m_done, work = std::move(work)] {
              work();
              done->store(true);
          }) {}
    ~WorkerThread() {
        if (m_thread.joinable()) m_thread.join();
    }
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    bool Done() const { return m_done->load(); }

private:
    std::shared_ptr<std::atomic<bool>> m_done;
    std::thread m_thread;
};

}  // namespace engine
