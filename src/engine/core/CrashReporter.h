#pragma once

#include <string>

namespace engine {

// Writes a report into <data folder>/crashes when the game dies of a fatal signal (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT) or of an exception nobody caught: the version, the time
// (UTC), the signal, the stack with function names, files and lines, and the last 200 log
// lines. The report stays on this computer; nothing is sent anywhere. The next start finds it
// through TakeUnseenReport and tells the player where it is.
//
// Why the handler is safe to run in a process that is falling apart:
// - Everything it needs is made at Install: the report folder's path, the version, the log
//   ring (a fixed table, CrashLogRing), an alternate signal stack (so a stack overflow still
//   gets a report), and one backtrace(3) call, which loads libgcc's unwinder then rather than
//   inside the handler.
// - The handler itself calls only async-signal-safe functions (open, write, close, pipe, poll,
//   read, kill, waitpid, clock_gettime, sigaction, raise, _exit) and backtrace(3) on the
//   already-loaded unwinder, and formats numbers and the date with its own code into fixed
//   buffers: no malloc, no stdio, no locks, no localtime. The date is UTC for that reason.
// - Turning addresses into names needs libdw and the heap, which are not safe here, so it
//   happens in a child made by _Fork(2) (which, unlike fork(3), runs no atfork handlers that
//   might take a lock the crashed thread holds). The child inherits the crashed memory as it
//   is, symbolises with backward-cpp on libdw and sends its text through a pipe. If the heap
//   was what broke, the child may hang or die: the parent waits at most SYMBOLISE_MS, then
//   kills it and writes the raw addresses instead, so a report always gets written.
// - A second thread crashing while a report is being written waits for the first to finish.
// When the report is written the default action runs, so the exit status still tells of the
// signal (and a core file is made where the system makes them).
class CrashReporter {
public:
    static constexpr const char* FOLDER = "crashes";
    // Holds the path of the newest report no start has announced yet.
    static constexpr const char* UNSEEN_FILE = "unseen";
    static constexpr int LOG_LINES = 200;
    static constexpr int SYMBOLISE_MS = 1500;

    // Installs the handlers, reports going to <dataDir>/crashes (made when missing). Every log
    // line from now on is kept for a report. Calling it again moves the reports elsewhere. False,
    // logged, when the folder cannot be made.
    static bool Install(const std::string& dataDir, const std::string& version);
    static bool Installed();

    // The report a previous run wrote that no start has announced yet, and forgets it, so it is
    // announced once; "" when there is none (or its file has gone).
    static std::string TakeUnseenReport(const std::string& dataDir);

    static std::string Folder(const std::string& dataDir);
};

}  // namespace engine
