#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace korvinta {

// Takes a stream's UTF-8 text and hands it on as UTF-16, whole characters at a time: a Windows
// console shows text only so (WriteConsoleW); UTF-8 bytes would show as letters of its code page.
class ConsoleBuffer : public std::streambuf {
public:
    using Sink = std::function<void(std::wstring_view)>;

    // The stream writes through this buffer until it is destroyed.
    ConsoleBuffer(std::ostream& stream, Sink sink);
    ~ConsoleBuffer() override;
    ConsoleBuffer(const ConsoleBuffer&) = delete;
    ConsoleBuffer& operator=(const ConsoleBuffer&) = delete;

    // For a standard handle (STD_ERROR_HANDLE...) that is a console; nothing when it is redirected
    // to a file or a pipe, which get the UTF-8 bytes as they are.
    static std::unique_ptr<ConsoleBuffer> ForConsole(std::ostream& stream,
                                                     unsigned long standardHandle);

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int sync() override;

private:
    std::ostream& stream_;
    std::streambuf* previous_;
    Sink sink_;
    std::string pending_;  // written but not yet handed on
};

}  // namespace korvinta
