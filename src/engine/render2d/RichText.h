#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A stretch of text in one colour: characters [begin, end) of RichText::Text().
struct ColourRun {
    std::size_t begin = 0;
    std::size_t end = 0;
    glm::vec4 colour{1.0f};
};

// Text with the interface's colour markup taken out: "<color=#RRGGBB>", "<color=#RRGGBBAA>" or
// a colour by name ("<color=red>": red, green, blue, yellow, white, black, orange, purple, cyan,
// magenta, grey) starts a colour, "</color>" goes back to the one before (tags nest). A tag's
// colour replaces the text's colour, but the text's own alpha still scales it, so fading a label
// fades its coloured words with it. A malformed or unknown tag shows as it is written; a
// "</color>" with nothing open is dropped, as the log's terminal output drops it.
class RichText {
public:
    // `markup` false takes every character literally.
    static RichText Parse(std::string_view utf8, glm::vec4 colour, bool markup = true);
    // The same into an existing object, keeping its storage (layout runs every frame).
    void Assign(std::string_view utf8, glm::vec4 colour, bool markup = true);

    const std::u32string& Text() const { return m_text; }
    // Cover Text() in order; neighbouring runs differ in colour.
    const std::vector<ColourRun>& Runs() const { return m_runs; }

private:
    void Append(char32_t codePoint, glm::vec4 colour);

    std::u32string m_text;
    std::vector<ColourRun> m_runs;
    std::vector<glm::vec4> m_open;
};

}  // namespace engine
