#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace korvinta {

// An error that ends the current command; what() is the text the user sees, and ReasonLine() the
// line shown after it when the system said why.
class EngineError : public std::runtime_error {
public:
    explicit EngineError(const std::string& message) : std::runtime_error(message) {}

    static EngineError UnableToOpenFile(const std::string& path);
    static EngineError UnableToCreateFile(const std::string& path, const std::string& reason = {});
    // file: the file being written, named in the reason line as the message does not name it.
    static EngineError StreamWriteError(const std::string& file = {},
                                        const std::string& reason = {});
    // Memory ran out while reading the file: no real design needs that much.
    static EngineError OutOfMemoryReading(const std::string& path);
    // A run stopped by a signal before it replaced any file.
    static EngineError Interrupted();

    // The system's own words for an errno value ("No space left on device").
    static std::string SystemReason(int error);
    // The same error naming this file when it names none yet.
    EngineError ForFile(const std::string& file) const;
    // "Причина: …", or empty when no reason is known.
    std::string ReasonLine() const;
    static EngineError InvalidInteger(const std::string& text);
    // A schematic that is not a well-formed s-expression; line counts from 1.
    static EngineError InvalidFileFormat(const std::string& path, std::size_t line);
    // A design's file that is neither a KiCad 5 nor a KiCad 6+ schematic.
    static EngineError NotASchematic(const std::string& path);
    // A hierarchy of more sheet instances than any real design has, as a few files naming one
    // another many times make.
    static EngineError TooManySheetInstances(int limit);
    // A table file would replace a file the run read.
    static EngineError TableFileIsInput(const std::string& path);
    // An assembly variant asked for by name that the design does not have.
    static EngineError UnknownVariant(const std::string& name);
    // A project file larger than any real one; limit in bytes.
    static EngineError ProjectFileTooLarge(const std::string& path, std::uintmax_t limit);
    // The table exceeds what a worksheet holds; `what` says how.
    static EngineError NotInXlsx(const std::string& what);
    // A range sign that would part a table's cells or the designators it stands between.
    static EngineError UnusableRangeSign(const std::string& sign);

private:
    std::string file_;
    std::string reason_;
};

}  // namespace korvinta
