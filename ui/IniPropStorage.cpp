#include "IniPropStorage.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

#include "AsciiText.h"
#include "EngineError.h"
#include "FileNames.h"
#include "IniDocument.h"
#include "IntegerText.h"
#include "SessionPropertyHost.h"
#include "TextLines.h"
#include "Utf8Text.h"

namespace korvinta {
namespace {

std::int32_t NumberOrZero(const std::string& text) {
    try {
        return StrToInt(text);
    } catch (const EngineError&) {
        return 0;
    }
}

// The stored text in the form the property takes; false when it is to be left unchanged.
bool Converted(const SessionProperty& property, const std::string& stored, std::string& value) {
    switch (property.form) {
        case SessionProperty::Form::CheckBox:
            value = NumberOrZero(stored) % 256 != 0 ? "1" : "0";
            return true;
        case SessionProperty::Form::Number:
            value = IntToStr(NumberOrZero(stored));
            return true;
        case SessionProperty::Form::Identifier:
            for (const std::string& identifier : property.identifiers) {
                if (EqualsIgnoringAsciiCase(identifier, stored)) {
                    value = identifier;
                    return true;
                }
            }
            return false;
        case SessionProperty::Form::Text:
            value = stored;
            return true;
    }
    return false;
}

// A folder at the settings path counts as a settings file that cannot be read.
bool SomethingAt(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(ToFsPath(path), error);
}

}  // namespace

IniPropStorage::IniPropStorage(std::string fileName, std::string sessionProperties)
    : fileName_(std::move(fileName)), sessionProperties_(std::move(sessionProperties)) {}

std::string IniPropStorage::FileNameFor(const std::string& programPath) {
    const std::string extension = Extension(programPath);
    return programPath.substr(0, programPath.size() - extension.size()) + ".ini";
}

std::string IniPropStorage::FileNameFor(const std::string& programPath,
                                        const std::string& configFolder) {
    const std::string beside = FileNameFor(programPath);
    const QFileInfo file(FromUtf8(beside));
    const QString inConfigFolder = QDir(FromUtf8(configFolder)).filePath(file.fileName());
    // An installed copy run as root could write beside itself, where removing the package
    // would leave the file behind.
    const QDir programFolder = file.absoluteDir();
    if (programFolder.dirName() == "bin" &&
        QFileInfo(programFolder.filePath("../share/applications/korvinta.desktop")).isFile())
        return inConfigFolder.toStdString();
    if (file.isFile() && file.isWritable()) return beside;
    // A file made and removed again tells what the folder's permissions flags may not.
    QTemporaryFile probe(file.absolutePath() + "/korvinta-XXXXXX.tmp");
    if (probe.open()) return beside;
    return inConfigFolder.toStdString();
}

std::vector<std::pair<std::string, std::string>> IniPropStorage::ParseItems(
    const std::string& text) {
    std::vector<std::pair<std::string, std::string>> items;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(';', start), text.size());
        const std::string item(Trimmed(std::string_view(text).substr(start, end - start)));
        start = end + 1;
        if (item.empty()) continue;
        const std::size_t dot = item.find('.');
        if (dot == std::string::npos) {
            items.emplace_back("Form1", item);
        } else {
            items.emplace_back(Trimmed(item.substr(0, dot)), Trimmed(item.substr(dot + 1)));
        }
    }
    return items;
}

std::vector<SessionProperty> IniPropStorage::Properties(SessionPropertyHost& host) const {
    std::vector<SessionProperty> properties;
    for (const auto& [component, name] : ParseItems(sessionProperties_)) {
        SessionProperty property;
        if (host.FindProperty(component, name, property)) properties.push_back(std::move(property));
    }
    return properties;
}

IniDocument IniPropStorage::ReadDocument() const {
    if (!SomethingAt(fileName_)) return IniDocument::Parse("");
    if (!FileExists(fileName_)) throw EngineError::UnableToOpenFile(fileName_);
    return IniDocument::Parse(TextLines::ReadFile(fileName_));
}

void IniPropStorage::Restore(SessionPropertyHost& host, const std::function<void()>& restoring,
                             const std::function<void()>& restored) const {
    const IniDocument document = ReadDocument();
    restoring();
    for (const SessionProperty& property : Properties(host)) {
        const auto stored = document.Value(kSection, property.key);
        if (!stored) continue;
        try {
            std::string value;
            if (Converted(property, std::string(Trimmed(*stored)), value)) property.write(value);
        } catch (const std::exception&) {
            // A value that cannot be assigned is skipped; the others are still applied.
        }
    }
    restored();
}

void IniPropStorage::Save(SessionPropertyHost& host) const {
    IniDocument document = ReadDocument();
    for (const SessionProperty& property : Properties(host)) {
        const std::string value = property.read();
        // A line break would end the line and could make the rest a key line of its own; the
        // value stored before stays.
        if (Trimmed(value).find_first_of("\r\n") != std::string_view::npos) continue;
        document.SetValue(kSection, property.key, Trimmed(value));
    }
    // Written whole into a temporary file that replaces the old one, so that no failure can leave
    // half a settings file behind; where only the file itself is writable, it is written in place.
    const QString path = FromUtf8(fileName_);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) return;
    const std::string bytes = document.Serialize();
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    file.commit();
}

}  // namespace korvinta
