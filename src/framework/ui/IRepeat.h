#pragma once

namespace Vudura {

// A view that runs its show steps again on every show, not only when it was hidden.
class IRepeat {
public:
    virtual ~IRepeat() = default;
    virtual bool IsRepeat() = 0;
};

}  // namespace Vudura
