/*
 * Builds each error's user-facing message and, for file errors, fills the optional file and reason
 * fields. Every message that names a path puts it in double quotes. ReasonLine relies on that
 * quote to decide whether the file still needs naming. ForFile adds a file name to an error that
 * has none, and ReasonLine renders the system's reason as a second line.
 */
#include "EngineError.h"

#include <system_error>

namespace korvinta {

EngineError EngineError::UnableToOpenFile(const std::string& path) {
    return EngineError("Unable to open file \"" + path + "\"");
}

EngineError EngineError::UnableToCreateFile(const std::string& path, const std::string& reason) {
    EngineError error("Unable to create file \"" + path + "\"");
    // The reason stays empty unless given, and ReasonLine then yields nothing.
    error.reason_ = reason;
    return error;
}

EngineError EngineError::StreamWriteError(const std::string& file, const std::string& reason) {
    EngineError error("Stream write error");
    // The message names no file, so the file is kept apart for the reason line to show.
    error.file_ = file;
    error.reason_ = reason;
    return error;
}

EngineError EngineError::OutOfMemoryReading(const std::string& path) {
    return EngineError("Недостаточно памяти для чтения файла \"" + path + "\"");
}

EngineError EngineError::Interrupted() {
    return EngineError("Запись прервана сигналом, прежние файлы оставлены");
}

std::string EngineError::SystemReason(int error) {
    // The generic category gives the portable wording for an errno value.
    return std::generic_category().message(error);
}

EngineError EngineError::ForFile(const std::string& file) const {
    EngineError named = *this;
    // A file already set is kept; the changed copy is returned and this error stays as it was.
    if (named.file_.empty()) named.file_ = file;
    return named;
}

std::string EngineError::ReasonLine() const {
    if (reason_.empty()) return {};
    // The file is appended only when the message has no quote, so names no path. StreamWriteError
    // with file out.csv and a reason gives Причина: <reason> (файл "out.csv"). UnableToCreateFile
    // already quotes its path, so the path is not repeated.
    const std::string named = std::string(what()).find('"') == std::string::npos && !file_.empty()
                                  ? " (файл \"" + file_ + "\")"
                                  : "";
    return "Причина: " + reason_ + named;
}

EngineError EngineError::InvalidInteger(const std::string& text) {
    return EngineError("\"" + text + "\" is an invalid integer");
}

EngineError EngineError::InvalidFileFormat(const std::string& path, std::size_t line) {
    return EngineError("Неверный формат файла \"" + path + "\" (строка " + std::to_string(line) +
                       ")");
}

EngineError EngineError::NotASchematic(const std::string& path) {
    return EngineError("Файл \"" + path + "\" не является схемой KiCad");
}

EngineError EngineError::TooManySheetInstances(int limit) {
    return EngineError("Слишком много экземпляров листов (более " + std::to_string(limit) + ")");
}

EngineError EngineError::TableFileIsInput(const std::string& path) {
    return EngineError("Спецификация не записана: файл \"" + path +
                       "\" прочитан как файл проекта и был бы перезаписан");
}

EngineError EngineError::UnknownVariant(const std::string& name) {
    return EngineError("Вариант исполнения \"" + name + "\" в проекте не найден");
}

EngineError EngineError::ProjectFileTooLarge(const std::string& path, std::uintmax_t limit) {
    // The limit shows in whole mebibytes by shifting out 20 bits: 67,108,864 bytes shows as 64 МБ,
    // and a limit under 1 MiB shows as 0.
    return EngineError("Файл проекта \"" + path + "\" слишком велик (более " +
                       std::to_string(limit >> 20) + " МБ)");
}

EngineError EngineError::NotInXlsx(const std::string& what) {
    return EngineError("Таблица не помещается в xlsx-файл: " + what);
}

EngineError EngineError::UnusableRangeSign(const std::string& sign) {
    return EngineError("Знак диапазона «" + sign +
                       "» не подходит: в нём не может быть запятой, табуляции, перевода строки "
                       "или разделителя столбцов");
}

}  // namespace korvinta
