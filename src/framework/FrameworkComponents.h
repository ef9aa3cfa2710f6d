#pragma once

namespace Vudura {

// Registers, under their class names, the framework components that template and scene files
// may name ("Delay", "ReferenceCollector", ...). Called once at start-up; calling it again is
// harmless. Explicit rather than self-registering, because a static library drops object files
// nothing refers to, and their registrations with them.
void RegisterFrameworkComponents();

}  // namespace Vudura
