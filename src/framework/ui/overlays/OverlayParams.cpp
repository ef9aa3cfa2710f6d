/*
 * Reads loosely typed values out of a body's array. The element readers go through ElementAt,
 * which turns a body without an array, an index out of range and a null element into one null
 * pointer, so each reader needs a single check before its own default.
 */
#include "framework/ui/overlays/OverlayParams.h"

#include <cstdlib>

namespace Vudura {

namespace {

const Object* ElementAt(const Body& body, int index) {
    const ObjectArray* values = body.Value.TryAs<ObjectArray>();
    if (!values || index < 0 || index >= static_cast<int>(values->size())) return nullptr;
    const Object& element = (*values)[static_cast<std::size_t>(index)];
    return element.IsNull() ? nullptr : &element;
}

}  // namespace

// Counts elements without looking at them, so an array of five with null callbacks still passes
// for a count of 5.
bool OverlayParams::HasParams(const Body* body, int count) {
    if (!body) return false;
    const ObjectArray* values = body->Value.TryAs<ObjectArray>();
    return values && static_cast<int>(values->size()) >= count;
}

float OverlayParams::Float(const Body& body, int index, float fallback) {
    const Object* element = ElementAt(body, index);
    if (!element) return fallback;
    if (const float* f = element->TryAs<float>()) return *f;
    if (const double* d = element->TryAs<double>()) return static_cast<float>(*d);
    if (const int* i = element->TryAs<int>()) return static_cast<float>(*i);
    // Other types are read through their text: "2.5" gives 2.5, while "abc" leaves end at the
    // start and gives the fallback.
    const std::string text = element->ToString();
    char* end = nullptr;
    const float parsed = std::strtof(text.c_str(), &end);
    return end && end != text.c_str() ? parsed : fallback;
}

std::string OverlayParams::Text(const Body& body, int index) {
    const Object* element = ElementAt(body, index);
    return element ? element->ToString() : std::string();
}

OverlayParams::Action OverlayParams::Callback(const Body& body, int index) {
    const Object* element = ElementAt(body, index);
    if (!element) return {};
    const Action* action = element->TryAs<Action>();
    return action ? *action : Action();
}

Object OverlayParams::Box(Action action) { return action ? Object(std::move(action)) : Object(); }

}  // namespace Vudura
