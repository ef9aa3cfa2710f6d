#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// Other programs the tools start: a desktop file dialog whose answer is read back, a game window
// left running beside the editor. Arguments go to the program as they are, never through a shell.
class Process {
public:
    // The full path of `program` on the PATH, or empty when it is not there (or not executable).
    static std::string FindOnPath(const std::string& program);
    // Runs argv[0] with the arguments, waits for it and returns what it printed on its standard
    // output; none when it could not be started or exited with a status other than 0.
    static std::optional<std::string> RunAndRead(const std::vector<std::string>& argv);
    // Starts argv[0] with the arguments and does not wait; false when it could not be started.
    static bool Spawn(const std::vector<std::string>& argv);
};

}  // namespace engine
