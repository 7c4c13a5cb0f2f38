#include "PdfFileWriter.h"

#include <libdeflate.h>

#include <cstdio>
#include <new>

namespace korvinta {
namespace {

std::string Hex(std::string_view bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

}  // namespace

PdfFileWriter::PdfFileWriter()
    // Fast rather than small: a list of many sheets is mostly alike rows, which compress well
    // at any level.
    : compressor_(libdeflate_alloc_compressor(1), libdeflate_free_compressor), offsets_(1, 0) {
    if (!compressor_) throw std::bad_alloc();
    // The comment's bytes above 127 tell transfer programs the file is binary, as PDF/A asks.
    out_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    // A list of a sheet or two takes some tens of kilobytes; a long one grows from there.
    out_.reserve(64 * 1024);
}

int PdfFileWriter::Reserve() {
    offsets_.push_back(0);
    return static_cast<int>(offsets_.size()) - 1;
}

void PdfFileWriter::Begin(int number) {
    offsets_[std::size_t(number)] = out_.size();
    out_ += std::to_string(number);
    out_ += " 0 obj\n";
}

void PdfFileWriter::Object(int number, std::string_view body) {
    Begin(number);
    out_ += body;
    out_ += "\nendobj\n";
}

std::string_view PdfFileWriter::Deflated(std::string_view data) {
    // Whole buffers at a time, which libdeflate compresses several times faster than zlib, into
    // one buffer kept from stream to stream.
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor_.get(), data.size());
    if (scratch_.size() < bound) scratch_.resize(bound);
    const std::size_t size = libdeflate_zlib_compress(compressor_.get(), data.data(), data.size(),
                                                      scratch_.data(), scratch_.size());
    if (size == 0) throw std::bad_alloc();
    return std::string_view(scratch_.data(), size);
}

void PdfFileWriter::Stream(int number, std::string_view entries, std::string_view data,
                           bool compressed) {
    const std::string_view written = compressed ? Deflated(data) : data;
    Begin(number);
    out_ += "<<";
    out_ += entries;
    if (compressed) out_ += " /Filter /FlateDecode";
    out_ += " /Length ";
    out_ += std::to_string(written.size());
    out_ += ">>\nstream\n";
    out_ += written;
    out_ += "\nendstream\nendobj\n";
}

std::string PdfFileWriter::Finish(int catalog, int info, std::string_view id) {
    const std::size_t table = out_.size();
    out_ += "xref\n0 " + std::to_string(offsets_.size()) + "\n0000000000 65535 f \n";
    for (std::size_t number = 1; number < offsets_.size(); ++number) {
        char entry[21];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offsets_[number]);
        out_ += entry;
    }
    const std::string hexId = "<" + Hex(id) + ">";
    out_ += "trailer\n<< /Size " + std::to_string(offsets_.size()) + " /Root " +
            Reference(catalog) + " /Info " + Reference(info) + " /ID [" + hexId + hexId +
            "] >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
    return std::move(out_);
}

}  // namespace korvinta
