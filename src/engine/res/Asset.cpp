/*
 * Derives an asset's name from its path at construction; a path without a slash is its own name.
 */
#include "engine/res/Asset.h"

namespace engine {

Asset::Asset(std::string path) : m_path(std::move(path)) {
    const size_t slash = m_path.find_last_of('/');
    m_name = slash == std::string::npos ? m_path : m_path.substr(slash + 1);
}

Asset::~Asset() = default;

}  // namespace engine
