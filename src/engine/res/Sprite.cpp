/*
 * Builds sprites, each a checked rectangle of a shared texture, from a picture file, a JSON block
 * or plain values. LoadFile, Create and FromBlock all end in Make, which tests the rect and border
 * before it constructs anything. JSON input passes through MakeFromBlock first, where missing
 * values get their defaults. LoadFile fetches the texture before it looks for a sidecar, since the
 * default rect comes from the texture's size.
 */
#include "engine/res/Sprite.h"

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/res/PropertyReader.h"
#include "engine/res/Resources.h"
#include "engine/res/Texture.h"

namespace engine {

namespace {

std::string Numbers(glm::vec4 v) {
    return std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ", " + std::to_string(v.w);
}

}  // namespace

// A sprite is loaded from the picture itself, so it takes the same file types as a texture.
const std::vector<std::string>& Sprite::Extensions() { return Texture::Extensions(); }

std::shared_ptr<Sprite> Sprite::LoadFile(Resources& store, const std::string& path, const std::filesystem::path& file) {
    std::shared_ptr<Texture> texture = store.Load<Texture>(path);
    if (!texture) return nullptr;
    const std::string name = texture->GetName();
    // For "hall.png" the stem is "hall", which gives "hall.sprite.json" in the same folder.
    const std::filesystem::path sidecar = file.parent_path() / (file.stem().string() + ".sprite.json");
    // Having no sidecar is the normal case for a plain picture: a 64 x 32 image gets the rect 0,
    // 0, 64, 32. A sidecar that exists but cannot be read fails the load instead.
    if (!store.FileExists(sidecar))
        return Make(path, name, texture, {0.0f, 0.0f, float(texture->width()), float(texture->height())},
                    glm::vec2(0.5f), glm::vec4(0.0f), 100.0f);
    std::optional<std::string> text = store.ReadFileText(sidecar);
    if (!text) {
        Log::Warning("Sprite " + path + ": cannot read " + sidecar.string());
        return nullptr;
    }
    // The block is also used inside the try, so a JSON exception thrown while its values are read
    // ends in the same handler.
    try {
        const auto block = nlohmann::ordered_json::parse(*text, nullptr, true, true);
        return MakeFromBlock(path, name, texture, block, sidecar.string());
    } catch (const nlohmann::ordered_json::exception& e) {
        Log::Warning("Sprite " + path + ": " + sidecar.string() + " is not valid JSON: " + e.what());
        return nullptr;
    }
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, glm::vec4 rect, glm::vec2 pivot,
                                       glm::vec4 border, std::string name, float pixelsPerUnit) {
    return Make(std::string(), std::move(name), std::move(texture), rect, pivot, border, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::FromBlock(std::shared_ptr<Texture> texture, const nlohmann::ordered_json& block,
                                          std::string name, const std::string& context) {
    return MakeFromBlock(std::string(), std::move(name), std::move(texture), block, context);
}

std::shared_ptr<Sprite> Sprite::Make(std::string path, std::string name, std::shared_ptr<Texture> texture,
                                     glm::vec4 rect, glm::vec2 pivot, glm::vec4 border, float pixelsPerUnit) {
    if (!texture) {
        Log::Warning("Sprite " + name + ": no texture");
        return nullptr;
    }
    const float w = float(texture->width()), h = float(texture->height());
    // The rect may touch the edges but not cross them: on a texture 64 wide, x 32 with width 32
    // reaches 64 and passes, while width 33 reaches 65 and is refused. An empty rect is refused
    // too.
    if (rect.x < 0 || rect.y < 0 || rect.z <= 0 || rect.w <= 0 || rect.x + rect.z > w || rect.y + rect.w > h) {
        Log::Warning("Sprite " + name + ": rect " + Numbers(rect) + " is not inside its " + std::to_string(int(w)) +
                     " x " + std::to_string(int(h)) + " texture");
        return nullptr;
    }
    // Left and right (x, z) share the width, bottom and top (y, w) the height. Insets that use up
    // the whole rect still pass: 32 + 32 fits a width of 64, 32 + 33 does not.
    if (border.x < 0 || border.y < 0 || border.z < 0 || border.w < 0 || border.x + border.z > rect.z ||
        border.y + border.w > rect.w) {
        Log::Warning("Sprite " + name + ": border " + Numbers(border) + " does not fit its rect");
        return nullptr;
    }
    // A zero or negative scale falls back to the default rather than failing the sprite.
    if (pixelsPerUnit <= 0) pixelsPerUnit = 100.0f;
    auto sprite = std::make_shared<Sprite>(std::move(path), std::move(texture), rect, pivot, border, pixelsPerUnit);
    sprite->SetName(std::move(name));
    return sprite;
}

std::shared_ptr<Sprite> Sprite::MakeFromBlock(std::string path, std::string name, std::shared_ptr<Texture> texture,
                                              const nlohmann::ordered_json& block, const std::string& context) {
    // Make tests the texture first, so this call just logs and returns null, and the zero values
    // are not looked at. Leaving here also keeps the size calls below off a null pointer.
    if (!texture) return Make(std::move(path), std::move(name), nullptr, {}, {}, {}, 0.0f);
    if (!block.is_object()) {
        Log::Warning(context + ": sprite " + name + " should be a block");
        return nullptr;
    }
    PropertyReader reader(block, context, nullptr);
    // Measured before the call to Make, because `texture` is moved away among that call's
    // arguments and their order of evaluation is not fixed.
    const glm::vec4 whole(0.0f, 0.0f, float(texture->width()), float(texture->height()));
    return Make(std::move(path), std::move(name), std::move(texture), reader.GetVec4("rect", whole),
                reader.GetVec2("pivot", glm::vec2(0.5f)), reader.GetVec4("border", glm::vec4(0.0f)),
                reader.GetFloat("pixelsPerUnit", 100.0f));
}

Sprite::Sprite(std::string path, std::shared_ptr<Texture> texture, glm::vec4 rect, glm::vec2 pivot, glm::vec4 border,
               float pixelsPerUnit)
    : Asset(std::move(path)),
      m_texture(std::move(texture)),
      m_rect(rect),
      m_pivot(pivot),
      m_border(border),
      m_pixelsPerUnit(pixelsPerUnit) {}

}  // namespace engine
