#pragma once
// The JSON writer every JSON file is written with: the scene's, the paper
// net's. Plain C++.

#include "kaleidomodel.h"
#include "textformats.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kaleido {

// Writes JSON with the separators placed automatically: every value after
// the first in an object or array is preceded by ", ".
class JsonWriter {
public:
    // Where lineBreak puts an item on a line of its own: after a newline and
    // `indent`; and whether the first item of a list breaks too.
    struct Layout {
        std::string_view indent = "  ";
        bool breakFirst = false;
    };
    JsonWriter() = default;
    explicit JsonWriter(Layout layout) : m_layout(layout) {}

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }

    void key(std::string_view name) {
        separate();
        m_text += '"';
        m_text += name;
        m_text += "\": ";
        m_afterKey = true;
    }
    void value(std::int32_t v) { scalar(std::to_string(v)); }
    void value(std::int64_t v) { scalar(std::to_string(v)); }
    void value(double v) { scalar(shortestDouble(v)); }
    void value(bool v) { scalar(v ? "true" : "false"); }
    // A fixed word of the format: no character in it needs escaping.
    void text(std::string_view word) { scalar('"' + std::string(word) + '"'); }
    // Any text, such as a file name.
    void string(std::string_view anything) { scalar(jsonString(anything)); }
    template <typename T> void member(std::string_view name, T v) {
        key(name);
        value(v);
    }
    void point(const TPoint3D& p) {
        beginArray();
        value(p.x);
        value(p.y);
        value(p.z);
        endArray();
    }
    // Starts the next item on a new line, to keep long lists readable.
    void lineBreak() { m_breakPending = true; }

    std::string take() { return std::move(m_text); }

private:
    void separate() {
        if (m_afterKey) {
            m_afterKey = false;
            return;
        }
        if (!m_first.empty()) {
            if (!m_first.back()) {
                m_text += m_breakPending ? ",\n" + std::string(m_layout.indent) : ", ";
            } else if (m_breakPending && m_layout.breakFirst) {
                m_text += "\n" + std::string(m_layout.indent);
            }
            m_first.back() = false;
        }
        m_breakPending = false;
    }
    void scalar(const std::string& s) {
        separate();
        m_text += s;
    }
    void open(char bracket) {
        separate();
        m_text += bracket;
        m_first.push_back(true);
    }
    void close(char bracket) {
        m_first.pop_back();
        m_text += bracket;
    }

    Layout m_layout;
    std::string m_text;
    std::vector<bool> m_first;
    bool m_afterKey = false;
    bool m_breakPending = false;
};

} // namespace kaleido
