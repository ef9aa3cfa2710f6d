/*
 * Finds programs and starts them directly from an argument list, either collecting their standard
 * output or leaving them to run on their own. Both ways of starting resolve argv[0] through
 * Program and hand Argv's pointer array to the system call. RunAndRead reads a pipe to its end and
 * then collects the exit status, while Spawn waits just for a short-lived middle process.
 */
#include "engine/io/Process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {
namespace {

// The pointers borrow the strings of `argv`, which must outlive the result and stay unchanged; the
// closing null is how exec finds the end of the list.
std::vector<char*> Argv(const std::vector<std::string>& argv) {
    std::vector<char*> out;
    for (const std::string& arg : argv) out.push_back(const_cast<char*>(arg.c_str()));
    out.push_back(nullptr);
    return out;
}

// A name with a slash, such as ./tool, is taken as it is. `argv` must not be empty, which both
// callers check first.
std::string Program(const std::vector<std::string>& argv) {
    if (argv[0].find('/') != std::string::npos) return argv[0];
    return Process::FindOnPath(argv[0]);
}

}  // namespace

std::string Process::FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path || program.empty()) return {};
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;
        const std::string candidate = dir + "/" + program;
        struct stat info {};
        // Folders commonly carry the execute permission too, so access alone would accept one
        // named like the program.
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

std::optional<std::string> Process::RunAndRead(const std::vector<std::string>& argv) {
    if (argv.empty()) return std::nullopt;
    const std::string program = Program(argv);
    if (program.empty()) {
        Log::Warning("cannot start " + argv[0] + ": not on the PATH");
        return std::nullopt;
    }
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child runs these in the order added: its standard output must become the pipe before the
    // pipe's own descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    pid_t pid = 0;
    std::vector<char*> args = Argv(argv);
    const int started = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (started != 0) {
        ::close(pipeFds[0]);
        Log::Warning("cannot start " + program);
        return std::nullopt;
    }
    std::string out;
    char buffer[4096];
    for (;;) {
        // End of file comes once no process holds the write end, which is why this process closed
        // its own copy before reading.
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    ::close(pipeFds[0]);
    int status = 0;
    // The wait comes after the reading; the other way round, a child that fills the pipe would
    // block while this process waits for it.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return out;
}

bool Process::Spawn(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    const std::string program = Program(argv);
    if (program.empty()) {
        Log::Warning("cannot start " + argv[0] + ": not on the PATH");
        return false;
    }
    // Built before the fork, so the forked processes need no allocation, which could hang on a
    // lock another thread held at that moment.
    std::vector<char*> args = Argv(argv);
    // Started through a middle process that exits at once, so the program is nobody's child
    // here and leaves no zombie when it ends, whatever the caller does with SIGCHLD.
    const pid_t middle = ::fork();
    if (middle < 0) return false;
    if (middle == 0) {
        ::setsid();
        const pid_t child = ::fork();
        if (child == 0) {
            ::execv(program.c_str(), args.data());
            ::_exit(127);
        }
        ::_exit(child < 0 ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Log::Warning("cannot start " + program);
        return false;
    }
    return true;
}

}  // namespace engine
