#include "engine/core/Engine.h"
int main() { engine::Engine e; e.StepFrames(3, 1.0f / 60); return 0; }
