/*
 * Edits one line of text held as code points, with the caret and the anchor as indexes into it.
 * New text enters through Insert, which first removes the selection and then checks the decoded
 * characters one by one with Accepts. SetText empties the buffer and calls Insert, and a change of
 * filter or limit sends the current text through SetText again. Both indexes must stay within 0
 * and length(), since the erase and insert calls use them directly.
 */
#include "engine/ui/TextEditBuffer.h"

#include <algorithm>

#include "engine/render2d/Utf8.h"

namespace engine {

std::string TextEditBuffer::Text() const { return Utf8::Encode(m_chars); }

bool TextEditBuffer::SetText(std::string_view utf8) {
    const std::u32string before = m_chars;
    m_chars.clear();
    // Both must be 0 before Insert runs: a leftover selection would make it erase at positions the
    // emptied text no longer has.
    m_caret = m_anchor = 0;
    Insert(utf8);
    // Insert reports true for any accepted character, so the old and new texts are compared to see
    // whether the result differs.
    return m_chars != before;
}

void TextEditBuffer::SetContentType(InputContentType type) {
    m_contentType = type;
    Refilter();
}

void TextEditBuffer::SetCharacterLimit(int limit) {
    m_characterLimit = std::max(limit, 0);
    Refilter();
}

void TextEditBuffer::Refilter() {
    const std::string text = Text();
    // SetText leaves the caret at the end, so both indexes are saved and then cut to the new
    // length. With "a12" and the caret at 3, a switch to whole numbers gives "12" and caret 2.
    const int caret = m_caret;
    const int anchor = m_anchor;
    SetText(text);
    m_caret = std::min(caret, length());
    m_anchor = std::min(anchor, length());
}

std::string TextEditBuffer::SelectedText() const {
    return Utf8::Encode(std::u32string_view(m_chars).substr(selectionBegin(), selectionEnd() - selectionBegin()));
}

void TextEditBuffer::SetCaret(int position, bool extend) {
    m_caret = std::clamp(position, 0, length());
    if (!extend) m_anchor = m_caret;
}

void TextEditBuffer::MoveLeft(bool extend) {
    if (HasSelection() && !extend) {
        SetCaret(selectionBegin());
        return;
    }
    SetCaret(m_caret - 1, extend);
}

void TextEditBuffer::MoveRight(bool extend) {
    if (HasSelection() && !extend) {
        SetCaret(selectionEnd());
        return;
    }
    SetCaret(m_caret + 1, extend);
}

void TextEditBuffer::MoveHome(bool extend) { SetCaret(0, extend); }

void TextEditBuffer::MoveEnd(bool extend) { SetCaret(length(), extend); }

void TextEditBuffer::SelectAll() {
    m_anchor = 0;
    m_caret = length();
}

bool TextEditBuffer::Insert(std::string_view utf8) {
    bool changed = DeleteSelection();
    for (char32_t c : Utf8::Decode(utf8)) {
        // Tested before each character, so a paste that is too long is cut at the limit, not
        // refused whole.
        if (m_characterLimit > 0 && length() >= m_characterLimit) break;
        if (!Accepts(m_contentType, m_chars, m_caret, c)) continue;
        m_chars.insert(m_chars.begin() + m_caret, c);
        ++m_caret;
        changed = true;
    }
    m_anchor = m_caret;
    return changed;
}

bool TextEditBuffer::Backspace() {
    if (HasSelection()) return DeleteSelection();
    if (m_caret == 0) return false;
    m_chars.erase(m_caret - 1, 1);
    SetCaret(m_caret - 1);
    return true;
}

bool TextEditBuffer::Delete() {
    if (HasSelection()) return DeleteSelection();
    if (m_caret >= length()) return false;
    m_chars.erase(m_caret, 1);
    // The caret keeps its index, because the following text slides down to it.
    return true;
}

bool TextEditBuffer::DeleteSelection() {
    if (!HasSelection()) return false;
    const int begin = selectionBegin();
    m_chars.erase(begin, selectionEnd() - begin);
    SetCaret(begin);
    return true;
}

bool TextEditBuffer::Accepts(InputContentType type, const std::u32string& text, int position, char32_t c) {
    if (c < 0x20 || c == 0x7F) return false;
    if (type == InputContentType::Standard) return true;
    // Nothing may go in front of a minus sign.
    if (position == 0 && !text.empty() && text[0] == U'-') return false;
    if (c >= U'0' && c <= U'9') return true;
    // In "5" a minus typed at 0 gives "-5"; typed at 1 it is dropped.
    if (c == U'-') return position == 0;
    if (c == U'.' && type == InputContentType::DecimalNumber) return text.find(U'.') == std::u32string::npos;
    return false;
}

}  // namespace engine
