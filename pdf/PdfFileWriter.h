#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct libdeflate_compressor;

namespace korvinta {

// A PDF 1.4 file (the version PDF/A-1 is built on) written object by object into memory, with its
// cross-reference table and trailer at the end.
class PdfFileWriter {
public:
    PdfFileWriter();

    // The number of an object to be written later, so that others can refer to it first.
    int Reserve();
    void Object(int number, std::string_view body);
    // A stream object; entries: its dictionary's but /Length and /Filter.
    void Stream(int number, std::string_view entries, std::string_view data, bool compressed);
    // id: 16 bytes naming this file, as its trailer gives them.
    std::string Finish(int catalog, int info, std::string_view id);

    static std::string Reference(int number) { return std::to_string(number) + " 0 R"; }

private:
    void Begin(int number);
    std::string_view Deflated(std::string_view data);

    std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> compressor_;
    std::string scratch_;  // what Deflated() gives
    std::string out_;
    std::vector<std::size_t> offsets_;  // by object number; 0 for none written yet
};

}  // namespace korvinta
