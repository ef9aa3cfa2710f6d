/*
 * Reads JSON either straight from the file system or through a resource store. Both Read overloads
 * only fetch the text and leave the rest to Parse, so failures are reported alike.
 */
#include "engine/res/JsonFile.h"

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/res/Resources.h"

namespace engine {

std::optional<nlohmann::ordered_json> JsonFile::Read(const std::filesystem::path& file, const std::string& context) {
    return Parse(FileSystem::ReadText(file.string()), file, context);
}

std::optional<nlohmann::ordered_json> JsonFile::Read(const Resources& store, const std::filesystem::path& file,
                                                     const std::string& context) {
    return Parse(store.ReadFileText(file), file, context);
}

std::optional<nlohmann::ordered_json> JsonFile::Parse(const std::optional<std::string>& text,
                                                      const std::filesystem::path& file, const std::string& context) {
    if (!text) {
        Log::Warning(context + ": cannot read " + file.string());
        return std::nullopt;
    }
    try {
        // The arguments are no callback, exceptions on and comments ignored. With exceptions off,
        // bad input would come back as a discarded value and the catch below would never run.
        return nlohmann::ordered_json::parse(*text, nullptr, true, true);
    } catch (const nlohmann::ordered_json::exception& e) {
        Log::Warning(context + ": " + file.string() + " is not valid JSON: " + e.what());
        return std::nullopt;
    }
}

}  // namespace engine
