#include "console_windows.h"

#include "widetext_windows.h"

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <iostream>
#include <streambuf>

namespace kaleido {
namespace {

// UTF-8 in, UTF-16 out to the console. A character whose bytes arrive in
// two writes is held back until it is whole.
class ConsoleBuffer : public std::streambuf {
public:
    explicit ConsoleBuffer(HANDLE console) : m_console(console) {}

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return sync() == 0 ? traits_type::not_eof(c) : traits_type::eof();
        }
        m_pending += traits_type::to_char_type(c);
        return m_pending.size() < FlushSize || sync() == 0 ? c : traits_type::eof();
    }

    std::streamsize xsputn(const char* data, std::streamsize size) override {
        m_pending.append(data, static_cast<std::size_t>(size));
        return m_pending.size() < FlushSize || sync() == 0 ? size : 0;
    }

    int sync() override {
        const std::size_t whole = wholeCharacters(m_pending);
        const std::optional<std::wstring> wide =
            widen(std::string_view(m_pending).substr(0, whole));
        // Bytes that are no UTF-8 at all go out as they are.
        const bool written = wide ? writeWide(*wide) : writeBytes(m_pending.substr(0, whole));
        m_pending.erase(0, whole);
        return written ? 0 : -1;
    }

private:
    static constexpr std::size_t FlushSize = 4096;

    // The length of `text` without a character cut off at its end.
    static std::size_t wholeCharacters(const std::string& text) {
        std::size_t start = text.size();
        for (int back = 0; back < 3 && start > 0; ++back) {
            const auto byte = static_cast<unsigned char>(text[start - 1]);
            if ((byte & 0xC0) != 0x80) {
                break;
            }
            --start;
        }
        if (start == 0) {
            return text.size();
        }
        const auto lead = static_cast<unsigned char>(text[start - 1]);
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        return text.size() - (start - 1) < length ? start - 1 : text.size();
    }

    bool writeWide(const std::wstring& text) const {
        std::size_t done = 0;
        while (done < text.size()) {
            DWORD written = 0;
            const auto chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 8192));
            if (WriteConsoleW(m_console, text.data() + done, chunk, &written, nullptr) == 0 ||
                written == 0) {
                return false;
            }
            done += written;
        }
        return true;
    }

    bool writeBytes(const std::string& bytes) const {
        DWORD written = 0;
        return WriteFile(m_console, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                         nullptr) != 0;
    }

    HANDLE m_console;
    std::string m_pending;
};

} // namespace

std::vector<std::string> commandLineArguments() {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; wide != nullptr && i < count; ++i) {
        args.push_back(narrow(wide[i]));
    }
    LocalFree(wide);
    return args;
}

namespace {

// A stream on a console goes to it as UTF-16 from now on.
void writeToConsole(std::ostream& stream, DWORD standardHandle) {
    const HANDLE handle = GetStdHandle(standardHandle);
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode) != 0) {
        stream.flush();
        // Never destroyed: the streams are flushed once more after every
        // destructor has run.
        stream.rdbuf(new ConsoleBuffer(handle));
    }
}

} // namespace

void prepareStandardStreams() {
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
    writeToConsole(std::cout, STD_OUTPUT_HANDLE);
    writeToConsole(std::cerr, STD_ERROR_HANDLE);
}

} // namespace kaleido
