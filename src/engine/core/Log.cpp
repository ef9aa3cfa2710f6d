/*
 * Delivers each log line to stderr, to an optional file and to registered sinks. Info, Warning and
 * Error all go through Write, which holds the mutex of one shared state for the whole delivery;
 * the quiet flag and the console level affect stderr alone. One markup walker serves both the
 * terminal colours and the stripping of tags. ScopedLogCapture is a sink tied to an object's
 * lifetime.
 */
#include "engine/core/Log.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

namespace engine {
namespace {

// The network layer logs from worker threads, so every write holds this lock.
struct LogState {
    std::mutex mutex;
    std::unique_ptr<std::ofstream> file;
    std::string filePath;
    std::map<int, Log::Sink> sinks;
    int nextSinkId = 1;
    bool quiet = false;
    LogLevel consoleLevel = LogLevel::Info;
};

// Built on the first call, so a line logged while other static objects are still being constructed
// finds the state ready.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelTag(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "I";
        case LogLevel::Warning: return "W";
        case LogLevel::Error: return "E";
    }
    return "?";
}

// Gives -1 for a character that is not a hex digit, which WalkMarkup uses to reject a tag.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Walks "<color=#RRGGBB[AA]>" and "</color>" tags, handing each tag to the callbacks.
template <class OnOpen, class OnClose, class OnText>
void WalkMarkup(std::string_view text, OnOpen onOpen, OnClose onClose, OnText onText) {
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 8, "</color>") == 0) {
            onClose();
            i += 8;
            continue;
        }
        if (text.compare(i, 8, "<color=#") == 0) {
            size_t end = text.find('>', i);
            // Counts the characters between '#' and '>'. For "<color=#FF4040>" at i = 0, end is 14
            // and len is 6. A tag with no '>' gets 0 and falls through to plain text.
            size_t len = end == std::string_view::npos ? 0 : end - (i + 8);
            if (len == 6 || len == 8) {
                int rgb[3];
                bool ok = true;
                // Reads only the first three pairs, so the alpha pair of an eight-digit colour is
                // accepted but dropped. FF4040 gives 255, 64, 64.
                for (int k = 0; k < 3; ++k) {
                    int hi = HexDigit(text[i + 8 + 2 * k]);
                    int lo = HexDigit(text[i + 9 + 2 * k]);
                    ok = ok && hi >= 0 && lo >= 0;
                    rgb[k] = hi * 16 + lo;
                }
                if (ok) {
                    onOpen(rgb[0], rgb[1], rgb[2]);
                    i = end + 1;
                    continue;
                }
            }
        }
        // Whatever is not a well-formed tag comes out as text one character at a time, so a
        // malformed "<color=#" stays visible in the output.
        onText(text[i]);
        ++i;
    }
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::string line(text);
    // Held until the sinks have returned. The mutex is not recursive, so a sink must not call back
    // into Log.
    std::lock_guard<std::mutex> lock(s.mutex);
    // The comparison relies on LogLevel being declared from least to most severe.
    if (!s.quiet && level >= s.consoleLevel) {
        // Asked once, at the first line shown, and kept for the rest of the process.
        static const bool tty = isatty(STDERR_FILENO) != 0;
        std::string shown = tty ? MarkupToAnsi(line) : line;
        std::fprintf(stderr, "[%s] %s\n", LevelTag(level), shown.c_str());
    }
    if (s.file) {
        *s.file << '[' << LevelTag(level) << "] " << line << '\n';
        // Flushed per line, so that the lines already logged are not left in the stream's buffer
        // if the process dies.
        s.file->flush();
    }
    // The map is ordered by id, so sinks run in the order they were added.
    for (auto& [id, sink] : s.sinks) sink(level, line);
}

void Log::OpenFile(const std::string& path) {
    LogState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        auto file = std::make_unique<std::ofstream>(path, std::ios::app);
        // The new stream replaces the old one only once it has opened, so a failed call leaves
        // s.file and s.filePath as they were.
        if (*file) {
            s.file = std::move(file);
            s.filePath = path;
            return;
        }
    }
    // Logged after the inner block has released the lock, because Write takes the same mutex and
    // would deadlock under it.
    Warning("cannot open log file " + path + "; logging to stderr only");
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.file.reset();
    s.filePath.clear();
}

const std::string& Log::FilePath() { return State().filePath; }

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Ids only count up and are not reused after a removal, so a stale id cannot remove someone
    // else's sink.
    int id = s.nextSinkId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.sinks.erase(id);
}

void Log::SetQuiet(bool quiet) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.quiet = quiet;
}

void Log::SetConsoleLevel(LogLevel lowest) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.consoleLevel = lowest;
}

std::string Log::Red(std::string_view text) { return "-><color=#FF4040>" + std::string(text) + "</color>"; }
std::string Log::Green(std::string_view text) { return "-><color=#00EEEE>" + std::string(text) + "</color>"; }
std::string Log::Purple(std::string_view text) { return "-><color=#9400D3>" + std::string(text) + "</color>"; }

std::string Log::MarkupToAnsi(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    WalkMarkup(
        text,
        [&](int r, int g, int b) {
            // Builds a 24-bit foreground colour escape: 255, 64, 64 becomes ESC[38;2;255;64;64m.
            // The closing tag resets all attributes, so nested colours do not return to the outer
            // one.
            out += "\x1b[38;2;" + std::to_string(r) + ';' + std::to_string(g) + ';' + std::to_string(b) + 'm';
        },
        [&] { out += "\x1b[0m"; }, [&](char c) { out += c; });
    return out;
}

std::string Log::StripMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    WalkMarkup(text, [](int, int, int) {}, [] {}, [&](char c) { out += c; });
    return out;
}

ScopedLogCapture::ScopedLogCapture() {
    // The sink holds this object's address, which is why the class cannot be copied. It runs under
    // the log's lock, on whichever thread is logging.
    m_sinkId = Log::AddSink([this](LogLevel level, const std::string& line) { m_lines.emplace_back(level, line); });
}

// RemoveSink waits for the lock, so a Write in progress on another thread finishes with m_lines
// before the members are destroyed.
ScopedLogCapture::~ScopedLogCapture() { Log::RemoveSink(m_sinkId); }

bool ScopedLogCapture::Contains(std::string_view fragment) const {
    for (const auto& [level, line] : m_lines)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

bool ScopedLogCapture::Contains(LogLevel want, std::string_view fragment) const {
    for (const auto& [level, line] : m_lines)
        if (level == want && line.find(fragment) != std::string::npos) return true;
    return false;
}

int ScopedLogCapture::Count(LogLevel want) const {
    int n = 0;
    for (const auto& [level, line] : m_lines) n += level == want ? 1 : 0;
    return n;
}

}  // namespace engine
