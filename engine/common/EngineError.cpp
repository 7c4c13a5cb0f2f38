#include "EngineError.h"

namespace korvinta {

EngineError EngineError::UnableToOpenFile(const std::string& path) {
    return EngineError("Unable to open file \"" + path + "\"");
}

EngineError EngineError::UnableToCreateFile(const std::string& path) {
    return EngineError("Unable to create file \"" + path + "\"");
}

EngineError EngineError::StreamWriteError() {
    return EngineError("Stream write error");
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

EngineError EngineError::NotInXlsx(const std::string& what) {
    return EngineError("Таблица не помещается в xlsx-файл: " + what);
}

EngineError EngineError::UnusableRangeSign(const std::string& sign) {
    return EngineError("Знак диапазона «" + sign +
                       "» не подходит: в нём не может быть запятой, табуляции, перевода строки "
                       "или разделителя столбцов");
}

}  // namespace korvinta
