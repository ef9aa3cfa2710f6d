#pragma once

#include <functional>

namespace Vudura {

// The one test hook for process-wide state.
//
// Singletons are never destroyed in a normal run (managers live until the process ends), so
// tests that need a clean slate call SingletonRegistry::ResetAllForTesting() (for example from
// a fixture's SetUp). It deletes every instance Singleton<T>::Ins has created, newest first
// (and any that a destructor recreates on the way), so the next Ins() builds a fresh one; then
// it runs every function handed to RegisterReset:
// services whose state lives in plain statics rather than in a Singleton (the timer service,
// for one) register a function that puts that state back to how the process started.
// Not for game code: a reset while anything still holds a reference to an instance leaves that
// reference dangling.
class SingletonRegistry {
public:
    static void RegisterReset(std::function<void()> reset);
    static void ResetAllForTesting();

    // Called by Singleton<T>::Ins when it creates an instance; deleteInstance frees it and
    // clears the slot.
    static void TrackInstance(void (*deleteInstance)());
};

// Lazily created process-wide instance of T, built with T's default constructor on the first
// Ins() and then kept until the process ends. There is no lock: every singleton is used from
// the main thread only.
template <class T>
class Singleton {
public:
    static T& Ins() {
        if (!pInstance) {
            pInstance = new T();
            SingletonRegistry::TrackInstance(&DeleteInstance);
        }
        return *pInstance;
    }

protected:
    // Deliberately leaked in normal runs (see SingletonRegistry for tests).
    static T* pInstance;

private:
    static void DeleteInstance() {
        T* instance = pInstance;
        pInstance = nullptr;
        delete instance;
    }
};

template <class T>
T* Singleton<T>::pInstance = nullptr;

}  // namespace Vudura
