#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine's one log. Lines go to stderr (from the console level up) (with the rich-text colour markup turned into
// terminal colours when stderr is a terminal) and, once a data folder is known, verbatim to
// a log file there, so a player's report can carry exactly what the game printed.
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Opens (appending) the log file; an unwritable path logs a warning and leaves stderr only.
    static void OpenFile(const std::string& path);
    static void CloseFile();
    static const std::string& FilePath();

    // Extra receivers of every line (tests, an in-game console). Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // Silences stderr; file and sinks still get every line. Tests use it to keep output short.
    static void SetQuiet(bool quiet);
    // The least level stderr shows (Info, everything, to begin with); the file and the sinks
    // still get every line, so a player's report holds what the console left out.
    static void SetConsoleLevel(LogLevel lowest);

    // The markup the interface toolkit renders and the terminal output translates.
    static std::string Red(std::string_view text);
    static std::string Green(std::string_view text);
    static std::string Purple(std::string_view text);

    // "<color=#RRGGBB>x</color>" -> ANSI escapes; other text unchanged.
    static std::string MarkupToAnsi(std::string_view text);
    static std::string StripMarkup(std::string_view text);
};

// Collects log lines for the life of the object; tests read what was logged through it.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    int Count(LogLevel level) const;
    const std::vector<std::pair<LogLevel, std::string>>& Lines() const { return m_lines; }
    void Clear() { m_lines.clear(); }

private:
    int m_sinkId;
    std::vector<std::pair<LogLevel, std::string>> m_lines;
};

}  // namespace engine
