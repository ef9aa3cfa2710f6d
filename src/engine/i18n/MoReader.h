#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/i18n/Catalogue.h"
#include "engine/i18n/MoLimits.h"

namespace engine {

// Reads a compiled GNU gettext message catalogue (.mo), in either byte order: the magic number,
// the revision, the two tables of (length, offset) pairs and the strings they point at. The hash
// table is not needed for a map lookup and is not read.
//
// Catalogues lie in a folder a player can write to, so nothing in one is trusted: a file that is
// cut short, declares more entries or longer strings than its bytes or the limits allow, points
// outside itself or leaves a string unterminated yields null after one error line
// ("MoReader: " + what + " at byte " + offset).
class MoReader {
public:
    explicit MoReader(MoLimits limits = {}) : m_limits(limits) {}

    std::unique_ptr<Catalogue> Read(std::span<const std::uint8_t> bytes) const;

private:
    MoLimits m_limits;
};

}  // namespace engine
