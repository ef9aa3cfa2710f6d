#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/serial/NrbfGraph.h"
#include "engine/serial/NrbfLimits.h"

namespace engine {

// Reads one object graph from a .NET remoting binary stream (as BinaryFormatter writes it):
// the header, libraries, class records with or without member types, strings, arrays of every
// kind, references and nulls, up to the message end.
//
// Streams come from files a player can edit, so nothing in one is trusted: a stream that is cut
// short, uses a record where it cannot stand, declares more than its bytes can hold or more than
// the limits allow, refers to an object it never defines or refers back into itself yields null
// after one error line ("NrbfReader: " + what + " at byte " + offset). Remote method calls are
// not read.
class NrbfReader {
public:
    explicit NrbfReader(NrbfLimits limits = {}) : m_limits(limits) {}

    std::unique_ptr<NrbfGraph> Read(std::span<const std::uint8_t> bytes) const;

private:
    NrbfLimits m_limits;
};

}  // namespace engine
