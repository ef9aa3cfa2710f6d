#pragma once

#include <stdexcept>

namespace Vudura {

// Reading a boxed value as a type it does not hold (or reading a null one). A caller that
// unboxes the wrong type has a bug, so this is thrown rather than logged.
class BadCast : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Vudura
