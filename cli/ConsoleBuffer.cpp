#include "ConsoleBuffer.h"

#include <algorithm>

#include <windows.h>

namespace korvinta {
namespace {

// The length of the text less an unfinished UTF-8 sequence at its end, which waits for the rest.
std::size_t CompleteLength(std::string_view text) {
    const std::size_t n = text.size();
    for (std::size_t back = 1; back <= 4 && back <= n; ++back) {
        const auto c = static_cast<unsigned char>(text[n - back]);
        if ((c & 0xC0) == 0x80) continue;
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? n - back : n;
    }
    return n;
}

// Bytes that are no UTF-8 (a value in a legacy code page) become U+FFFD; line by line, so that
// a converter taking the line end for part of a broken sequence cannot drop it.
std::wstring ToUtf16(std::string_view text) {
    std::wstring utf16;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const int length = static_cast<int>(end - start);
        if (length > 0) {
            const int size =
                MultiByteToWideChar(CP_UTF8, 0, text.data() + start, length, nullptr, 0);
            const std::size_t at = utf16.size();
            utf16.resize(at + static_cast<std::size_t>(size));
            MultiByteToWideChar(CP_UTF8, 0, text.data() + start, length, utf16.data() + at, size);
        }
        if (end < text.size()) utf16 += L'\n';
        start = end + 1;
    }
    return utf16;
}

}  // namespace

ConsoleBuffer::ConsoleBuffer(std::ostream& stream, Sink sink)
    : stream_(stream), previous_(stream.rdbuf(this)), sink_(std::move(sink)) {}

ConsoleBuffer::~ConsoleBuffer() {
    sync();
    if (!pending_.empty()) sink_(ToUtf16(pending_));
    stream_.rdbuf(previous_);
}

std::unique_ptr<ConsoleBuffer> ConsoleBuffer::ForConsole(std::ostream& stream,
                                                         unsigned long standardHandle) {
    const HANDLE console = GetStdHandle(standardHandle);
    DWORD mode = 0;
    if (console == INVALID_HANDLE_VALUE || !GetConsoleMode(console, &mode)) return nullptr;
    return std::make_unique<ConsoleBuffer>(stream, [console](std::wstring_view text) {
        DWORD written = 0;
        WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    });
}

ConsoleBuffer::int_type ConsoleBuffer::overflow(int_type c) {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        pending_.push_back(traits_type::to_char_type(c));
        if (c == '\n') sync();
    }
    return traits_type::not_eof(c);
}

std::streamsize ConsoleBuffer::xsputn(const char* bytes, std::streamsize count) {
    pending_.append(bytes, static_cast<std::size_t>(count));
    return count;
}

int ConsoleBuffer::sync() {
    const std::size_t complete = CompleteLength(pending_);
    if (complete == 0) return 0;
    sink_(ToUtf16(std::string_view(pending_).substr(0, complete)));
    pending_.erase(0, complete);
    return 0;
}

}  // namespace korvinta
