/*
 * Writes a text report when the process dies of a fatal signal, and leaves a mark so the next
 * start can find it. Install prepares the paths, the alternate stack, the handlers and the log
 * sink, all kept in one state object that the handler reads, so it has to run before a crash can
 * be reported. A signal then goes through OnFatalSignal to WriteReport, which adds the stack,
 * named by a child process or as raw addresses, and the last log lines. An uncaught exception
 * takes the same path: OnTerminate records its cause and aborts. TakeUnseenReport reads the mark
 * and removes it.
 */
#include "engine/core/CrashReporter.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <typeinfo>

#include "engine/core/CrashLogRing.h"
#include "engine/core/CrashSymboliser.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"

namespace engine {
namespace {

// Install hooks these and the symbolising child sets them back to default. SIGABRT has to be among
// them, since the abort in OnTerminate relies on it to get its report.
constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Counted from the handler's own frames, so slightly fewer are left for the interrupted stack.
constexpr int MAX_FRAMES = 64;
constexpr std::size_t PATH_BYTES = 4096;
constexpr std::size_t ALT_STACK_BYTES = 1 << 20;  // the symbolising child runs on it too

// Everything the handler reads, made before any crash.
struct CrashState {
    CrashLogRing ring;
    char folder[PATH_BYTES] = {};
    char unseenPath[PATH_BYTES] = {};
    char version[64] = {};
    // Set by the terminate handler just before it aborts: what was thrown.
    char cause[512] = {};
    char reportPath[PATH_BYTES] = {};
    // Empty when Install found no module; the child then exits with 1 and the report lists raw
    // addresses.
    char symbolsModule[PATH_BYTES] = {};
    // The first thread to swap in a 1 writes the report; done tells the others that it has
    // finished.
    std::atomic<int> entered{0};
    std::atomic<bool> done{false};
    bool installed = false;
    int sinkId = 0;
    std::terminate_handler previousTerminate = nullptr;
};

// Built on the first call, which Install makes, so a handler finds it ready.
CrashState& State() {
    static CrashState* state = new CrashState();  // lives on while the process falls apart
    return *state;
}

// Cuts to size - 1 bytes and terminates the result. The size must be at least 1, or the
// subtraction wraps around.
void CopyText(char* out, std::size_t size, const std::string& text) {
    const std::size_t length = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

// A fixed buffer the handler formats into; all of it is plain code over stack memory.
class Line {
public:
    // Text beyond the buffer is dropped without notice; returning the line itself lets calls be
    // chained.
    Line& Text(const char* text) {
        while (*text && m_length < sizeof m_bytes) m_bytes[m_length++] = *text++;
        return *this;
    }
    // Digits are produced last first and then copied out in reverse. The width pads with zeros, so
    // 7 with width 2 gives "07"; it must not exceed the 24 digits the array holds, and a minus
    // sign is not counted in it.
    Line& Dec(long long value, int width = 0) {
        char digits[24];
        int n = 0;
        const bool negative = value < 0;
        // Subtracting in unsigned arithmetic gives the right magnitude even for the smallest long
        // long, whose plain negation would overflow.
        unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
        do {
            digits[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v);
        while (n < width) digits[n++] = '0';
        if (negative) Text("-");
        while (n && m_length < sizeof m_bytes) m_bytes[m_length++] = digits[--n];
        return *this;
    }
    // Sixteen digits of four bits each hold all 64 bits, and the do loop makes zero come out as
    // "0x0".
    Line& Hex(unsigned long long value) {
        Text("0x");
        char digits[16];
        int n = 0;
        do {
            digits[n++] = "0123456789abcdef"[value & 15];
            value >>= 4;
        } while (value);
        while (n && m_length < sizeof m_bytes) m_bytes[m_length++] = digits[--n];
        return *this;
    }
    // In a full buffer the last byte gives way to the terminator. The length does not change, so
    // text added later overwrites the terminator.
    const char* CStr() {
        m_bytes[m_length < sizeof m_bytes ? m_length : sizeof m_bytes - 1] = '\0';
        return m_bytes;
    }
    void WriteTo(int fd) const {
        if (write(fd, m_bytes, m_length) < 0) return;
    }

private:
    char m_bytes[PATH_BYTES + 512];
    std::size_t m_length = 0;
};

// Names the same signals as FATAL_SIGNALS; one added there without a case here is reported as
// unknown.
const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV: return "SIGSEGV (invalid memory access)";
        case SIGBUS: return "SIGBUS (bus error)";
        case SIGFPE: return "SIGFPE (arithmetic error)";
        case SIGILL: return "SIGILL (illegal instruction)";
        case SIGABRT: return "SIGABRT (aborted)";
    }
    return "unknown signal";
}

// Civil date from days since 1970-01-01 (Howard Hinnant's algorithm): no library call.
void CivilFromDays(long long days, int& year, int& month, int& day) {
    // Moves day 0 to 1 March of year 0, so a leap day is the last day of its counted year. For
    // 1970-01-01 the sum is 719468, which gives era 4, doe 135080, yoe 369, doy 306 and mp 10: day
    // 1, month 1, year 369 + 1600 + 1 = 1970.
    days += 719468;
    // Division rounds toward zero, so negative days are shifted first to round down to the right
    // block of 400 years, 146097 days long.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long doe = days - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March here: 0 is March, 9 is December and 10 is January.
    const long long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the counted year that began the March before, hence the extra
    // 1.
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// The nanosecond part may be negative and still adds up: from 1.9 s to 2.1 s is 1000 - 800 = 200
// ms.
long long MillisecondsSince(const timespec& start) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1000000;
}

// Runs the symboliser in a child and copies its text into the report; false when it gave none
// in time.
bool WriteSymbolisedFrames(int report, void* const* frames, int count) {
    int channel[2];
    if (pipe(channel) != 0) return false;
    // Unlike fork, _Fork runs no pthread_atfork handlers, which might wait for a lock the crashed
    // thread holds.
    const pid_t child = _Fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return false;
    }
    if (child == 0) {
        close(channel[0]);
        // A crash of the child must not write a report of its own.
        struct sigaction plain {};
        plain.sa_handler = SIG_DFL;
        for (int sig : FATAL_SIGNALS) sigaction(sig, &plain, nullptr);
        // The module is opened here, in the child, so a start never pays for libdw; a loader
        // left locked by the crash makes this hang, and the parent's wait ends that.
        void* module = State().symbolsModule[0] ? dlopen(State().symbolsModule, RTLD_NOW | RTLD_LOCAL) : nullptr;
        auto entry = module ? reinterpret_cast<CrashSymboliser::Entry>(dlsym(module, CrashSymboliser::ENTRY)) : nullptr;
        // _exit skips the exit handlers and stream buffers copied from the parent, which must not
        // run or be flushed a second time.
        if (!entry) _exit(1);
        entry(frames, count, channel[1]);
        _exit(0);
    }
    // While the parent held a write end of its own, read would never see the end of the child's
    // output.
    close(channel[1]);
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    bool gotText = false;
    bool finished = false;
    char buffer[4096];
    while (!finished) {
        // Worked out afresh each round, so a child that sends its text in small pieces gets no
        // more time in all than one that sends nothing.
        const long long left = CrashReporter::SYMBOLISE_MS - MillisecondsSince(start);
        if (left <= 0) break;
        pollfd wait{channel[0], POLLIN, 0};
        const int ready = poll(&wait, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        const ssize_t got = read(channel[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            finished = true;
            break;
        }
        gotText = true;
        if (write(report, buffer, static_cast<size_t>(got)) < 0) break;
    }
    close(channel[0]);
    // Killed before the wait below, which has no time limit of its own and would otherwise last as
    // long as a hung child.
    if (!finished) kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Text alone is not enough: a child that failed halfway has already put some frames into the
    // report. The note then separates them from the full raw list, which the caller writes on
    // false.
    const bool clean = finished && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (gotText && !clean) {
        Line note;
        note.Text("(the symboliser stopped early; the raw addresses follow)\n").WriteTo(report);
    }
    return clean && gotText;
}

// The interrupted instruction, from the machine state the kernel saved for the handler.
void* InterruptedAt(const void* context) {
#if defined(__x86_64__)
    return context ? reinterpret_cast<void*>(static_cast<const ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]) : nullptr;
#elif defined(__aarch64__)
    return context ? reinterpret_cast<void*>(static_cast<const ucontext_t*>(context)->uc_mcontext.pc) : nullptr;
#else
    // With no address to look for, WriteReport lists the stack from its first frame.
    return nullptr;
#endif
}

void WriteReport(int sig, const siginfo_t* info, const void* context) {
    CrashState& s = State();
    timespec started{};
    // Two clocks: the monotonic one times the report, the real one dates it.
    clock_gettime(CLOCK_MONOTONIC, &started);
    timespec wall{};
    clock_gettime(CLOCK_REALTIME, &wall);
    int year, month, day;
    CivilFromDays(wall.tv_sec / 86400, year, month, day);
    const long long secondOfDay = wall.tv_sec % 86400;

    Line path;
    // The padded fields keep names sortable by time: second 32703 of the day becomes 090503. The
    // process id keeps apart two processes that crash within the same second.
    path.Text(s.folder).Text("/crash-").Dec(year, 4).Dec(month, 2).Dec(day, 2).Text("-");
    path.Dec(secondOfDay / 3600, 2).Dec(secondOfDay / 60 % 60, 2).Dec(secondOfDay % 60, 2);
    path.Text("-").Dec(getpid()).Text(".txt");
    const char* reportPath = path.CStr();
    CopyText(s.reportPath, sizeof s.reportPath, reportPath);
    // Readable by the owner only. If it cannot be opened, no mark is left either, so the next
    // start is not sent to a missing report.
    const int report = open(reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (report < 0) return;

    Line head;
    head.Text("Cube Pairs crash report\nversion: ").Text(s.version).Text("\ntime: ");
    head.Dec(year, 4).Text("-").Dec(month, 2).Text("-").Dec(day, 2).Text(" ");
    head.Dec(secondOfDay / 3600, 2).Text(":").Dec(secondOfDay / 60 % 60, 2).Text(":").Dec(secondOfDay % 60, 2);
    head.Text(" UTC\nprocess: ").Dec(getpid()).Text("\nsignal: ").Dec(sig).Text(" ").Text(SignalName(sig));
    // For these two signals si_addr is the address whose access failed.
    if (info && (sig == SIGSEGV || sig == SIGBUS)) head.Text(" at address ").Hex(reinterpret_cast<unsigned long long>(info->si_addr));
    head.Text("\n");
    if (s.cause[0]) head.Text("uncaught exception: ").Text(s.cause).Text("\n");
    head.Text("\nstack:\n");
    // On disk before the stack is walked, so a second fault during the walk still leaves the
    // signal and the cause.
    head.WriteTo(report);

    void* all[MAX_FRAMES];
    const int found = backtrace(all, MAX_FRAMES);
    // The handler's own frames and the kernel's trampoline come first; the stack a reader wants
    // starts at the interrupted instruction. (An abort has none to find: it is called, and its
    // frames stay.)
    int first = 0;
    if (void* at = InterruptedAt(context))
        for (int i = 0; i < found; ++i)
            if (all[i] == at) {
                first = i;
                break;
            }
    // With the interrupted instruction at index 3 of 20 frames, 17 are listed, numbered from 0.
    // When it is not found, first stays 0 and the whole list is kept.
    void* const* frames = all + first;
    const int count = found - first;
    if (!WriteSymbolisedFrames(report, frames, count)) {
        for (int i = 0; i < count; ++i) {
            Line frame;
            frame.Text("#").Dec(i).Text(" ").Hex(reinterpret_cast<unsigned long long>(frames[i])).Text("\n");
            frame.WriteTo(report);
        }
    }

    Line logHead;
    logHead.Text("\nlast log lines:\n").WriteTo(report);
    s.ring.WriteTo(report);
    Line tail;
    tail.Text("\nreport written in ").Dec(MillisecondsSince(started)).Text(" ms\n").WriteTo(report);
    close(report);

    // Holds just the path of the report and replaces an older mark, so the next start hears of the
    // latest crash. It is written once the report is closed.
    const int unseen = open(s.unseenPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (unseen >= 0) {
        if (write(unseen, reportPath, std::strlen(reportPath)) < 0) {
        }
        close(unseen);
    }
    Line told;
    told.Text("Cube Pairs crashed; a report is in ").Text(reportPath).Text("\n").WriteTo(STDERR_FILENO);
}

void OnFatalSignal(int sig, siginfo_t* info, void* context) {
    CrashState& s = State();
    if (s.entered.exchange(1) == 0) {
        WriteReport(sig, info, context);
        s.done.store(true);
    } else {
        // Another thread is writing the report: let it finish before this one ends the process.
        timespec pause{0, 10 * 1000 * 1000};
        // At most 300 naps of 10 ms, about 3 seconds, so a writer that hangs does not hold this
        // thread for good.
        for (int i = 0; i < 300 && !s.done.load(); ++i) nanosleep(&pause, nullptr);
    }
    // With the default action back, the raised signal ends the process, so its parent sees the
    // real signal as the exit status. It is blocked while its handler runs and takes effect on
    // return.
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigaction(sig, &plain, nullptr);
    raise(sig);
}

// Not in a signal handler: the heap still works here, so what was thrown is described in full,
// and the abort that follows writes the report.
void OnTerminate() {
    CrashState& s = State();
    std::string cause = "std::terminate without an exception";
    if (std::exception_ptr thrown = std::current_exception()) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::exception& e) {
            int status = 0;
            // Returns a malloc'd string, freed below, or null on failure, when the mangled name is
            // used instead.
            char* readable = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
            cause = std::string(status == 0 && readable ? readable : typeid(e).name()) + ": " + e.what();
            std::free(readable);
        } catch (...) {
            cause = "an exception that is not a std::exception";
        }
    }
    // Must be in place before the abort, whose signal handler copies it into the report.
    CopyText(s.cause, sizeof s.cause, cause);
    std::abort();
}

char LevelTag(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return 'I';
        case LogLevel::Warning: return 'W';
        case LogLevel::Error: return 'E';
    }
    return '?';
}

}  // namespace

// Shared by Install and TakeUnseenReport, so both look in the same place.
std::string CrashReporter::Folder(const std::string& dataDir) {
    return (std::filesystem::path(dataDir) / FOLDER).string();
}

bool CrashReporter::Install(const std::string& dataDir, const std::string& version) {
    CrashState& s = State();
    const std::string folder = Folder(dataDir);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The spare 64 bytes are for the file name added later: "/crash-", date, time, a ten-digit
    // process id and ".txt" take 37.
    if (error || folder.size() + 64 >= PATH_BYTES) {
        Log::Warning("crash reports are off: cannot use the folder " + folder);
        return false;
    }
    // Refreshed on each call, ahead of the early return: a second Install changes the folder and
    // version without adding the handlers or the log sink twice.
    CopyText(s.folder, sizeof s.folder, folder);
    CopyText(s.unseenPath, sizeof s.unseenPath, (std::filesystem::path(folder) / UNSEEN_FILE).string());
    CopyText(s.version, sizeof s.version, version);
    if (s.installed) return true;

    // Beside the program (the build tree), else where an install puts it.
    const std::filesystem::path programDir = Paths::ExecutableDir();
    // The first candidate that is a regular file wins; the empty-path test skips the other.
    for (const std::filesystem::path& module :
         {programDir / CrashSymboliser::MODULE, programDir / ".." / CUBEPAIRS_LIBDIR / "cubepairs" / CrashSymboliser::MODULE})
        if (!s.symbolsModule[0] && std::filesystem::is_regular_file(module, error))
            CopyText(s.symbolsModule, sizeof s.symbolsModule, std::filesystem::weakly_canonical(module, error).string());
    if (!s.symbolsModule[0])
        Log::Info("crash reports will list raw addresses: no " + std::string(CrashSymboliser::MODULE) + " beside the program");

    // Loads the unwinder now: its first use would otherwise open a library inside the handler.
    void* warm[4];
    backtrace(warm, 4);

    // Held for the life of the process: the kernel keeps the only other pointer to it.
    static const std::unique_ptr<char[]> alternateStack(new char[ALT_STACK_BYTES]);
    // An overflowed stack has no room left for a handler, so this thread gets a separate one,
    // which SA_ONSTACK selects.
    stack_t alternate{};
    alternate.ss_sp = alternateStack.get();
    alternate.ss_size = ALT_STACK_BYTES;
    sigaltstack(&alternate, nullptr);

    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // Only the signal being handled is blocked; a different fatal one arriving meanwhile enters
    // OnFatalSignal and is turned away by the entered flag.
    sigemptyset(&action.sa_mask);
    for (int sig : FATAL_SIGNALS) sigaction(sig, &action, nullptr);
    s.previousTerminate = std::set_terminate(OnTerminate);
    s.sinkId = Log::AddSink([](LogLevel level, const std::string& line) { State().ring.Add(LevelTag(level), line); });
    s.installed = true;
    return true;
}

bool CrashReporter::Installed() { return State().installed; }

// Gives the path of the last report once, or an empty string when there is none to show.
std::string CrashReporter::TakeUnseenReport(const std::string& dataDir) {
    const std::filesystem::path mark = std::filesystem::path(Folder(dataDir)) / UNSEEN_FILE;
    std::ifstream in(mark);
    if (!in) return "";
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::error_code error;
    // Removed before the report is checked, so a mark whose report has been deleted does not come
    // up again at each start.
    std::filesystem::remove(mark, error);
    const std::string report = text.str();
    if (report.empty() || !std::filesystem::is_regular_file(report, error)) return "";
    return report;
}

}  // namespace engine
