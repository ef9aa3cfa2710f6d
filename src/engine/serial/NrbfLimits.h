#pragma once

#include <cstddef>

namespace engine {

// What a stream may ask the reader to build. Every count a stream declares is also checked
// against the bytes left, so memory stays in proportion to the input; these bound what a few
// bytes can still ask for (runs of nulls, a deep chain of nested objects).
struct NrbfLimits {
    std::size_t maxRecords = 1u << 20;
    std::size_t maxStringLength = 1u << 20;   // bytes
    std::size_t maxMembers = 4096;            // per class
    // A run of nulls is five bytes however long, and each element costs about a hundred bytes
    // in memory, so these cap what a tiny stream can cost (some 25 MB).
    std::size_t maxArrayLength = 1u << 16;    // elements of one array, all dimensions together
    std::size_t maxTotalElements = 1u << 18;  // elements of all arrays together
    std::size_t maxRank = 32;
    // Objects nested inline in one another, and the longest chain of references from the root.
    std::size_t maxDepth = 64;
    // Back references make a graph cyclic; consumers that walk a tree must not see one.
    bool allowCycles = false;
};

}  // namespace engine
