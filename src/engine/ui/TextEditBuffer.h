#pragma once

#include <string>
#include <string_view>

namespace engine {

// What an input field lets the player type: anything, a whole number (an optional leading minus
// and digits), or a decimal number (the same with at most one '.').
enum class InputContentType { Standard, IntegerNumber, DecimalNumber };

// The editing model of a one-line input field, without any drawing or input: the characters,
// a caret and a selection anchor, the content filter and the character limit. Positions count
// characters (code points), not bytes, so a caret never lands inside a multi-byte character.
// The selection is the range between anchor and caret; with no selection the two are equal.
//
// Every way text comes in (typing, pasting, setting it in code) goes through the same filter:
// a character the content type refuses is dropped, the others are kept, and nothing goes
// past the character limit; so pasting "12a3" into a number field gives "123".
class TextEditBuffer {
public:
    std::string Text() const;
    const std::u32string& Characters() const { return m_chars; }
    int length() const { return static_cast<int>(m_chars.size()); }
    // Replaces the text (filtered and cut to the limit); the caret goes to the end. Returns
    // whether the text changed.
    bool SetText(std::string_view utf8);

    InputContentType contentType() const { return m_contentType; }
    // Applies to text typed from now on; the current text is filtered again.
    void SetContentType(InputContentType type);
    // 0 for no limit.
    int characterLimit() const { return m_characterLimit; }
    void SetCharacterLimit(int limit);

    int caret() const { return m_caret; }
    int anchor() const { return m_anchor; }
    bool HasSelection() const { return m_caret != m_anchor; }
    int selectionBegin() const { return m_caret < m_anchor ? m_caret : m_anchor; }
    int selectionEnd() const { return m_caret < m_anchor ? m_anchor : m_caret; }
    std::string SelectedText() const;

    // Moves the caret (clamped to the text); with `extend` the anchor stays, growing or
    // shrinking the selection, otherwise the selection collapses at the caret.
    void SetCaret(int position, bool extend = false);
    // Left and right without `extend` first collapse a selection to its near end, as text
    // editors do, rather than moving past it.
    void MoveLeft(bool extend);
    void MoveRight(bool extend);
    void MoveHome(bool extend);
    void MoveEnd(bool extend);
    void SelectAll();

    // Replaces the selection (if any) with the accepted characters of `utf8`. Returns whether
    // the text changed.
    bool Insert(std::string_view utf8);
    // Erase the selection, or the character before / after the caret. False when nothing went.
    bool Backspace();
    bool Delete();
    bool DeleteSelection();

    // Whether `c` may go in at `position` of `text` (the selection already taken out) under
    // `type`. Control characters and line breaks never go in: fields are one line.
    static bool Accepts(InputContentType type, const std::u32string& text, int position, char32_t c);

private:
    void Refilter();

    std::u32string m_chars;
    int m_caret = 0;
    int m_anchor = 0;
    int m_characterLimit = 0;
    InputContentType m_contentType = InputContentType::Standard;
};

}  // namespace engine
