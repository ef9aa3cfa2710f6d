#pragma once

namespace Vudura {

class Notification;

// A command is made afresh for each notification of the name it is registered for, runs once
// and is dropped.
class ICommand {
public:
    virtual ~ICommand() = default;
    virtual void Execute(const Notification& notification) = 0;
};

}  // namespace Vudura
