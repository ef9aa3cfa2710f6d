#pragma once

#include <cstddef>
#include <string>

#include "framework/messaging/BadCast.h"
#include "framework/messaging/Object.h"

namespace Vudura {

// What travels with a notification or an EventSystemMgr event. A small value type (two floats
// and a shared box): pass it by value or const reference.
//
// The readers treat a wrong Value as the caller's bug and throw:
//   BadCast              Value is null (text readers), not an array (array readers), or not a T;
//   std::invalid_argument the text form does not parse (ValueBool, ValueInt, ValueFloat);
//   std::out_of_range    a number outside the target's range, or an index past the array.
struct Body {
    float Delay = 0.f;     // seconds before an animated show or hide starts
    float Duration = 0.f;  // seconds the animated show or hide lasts
    Object Value;          // a single value, an ObjectArray, or null

    static Body Empty();
    static Body ValueFactory(Object value);
    static Body DelayFactory(float delay);
    static Body DurationFactory(float duration);
    static Body ValueParamsFactory(ObjectArray values);
    static Body BodyFactory(float delay, float duration, Object value);

    std::string ValueString() const;
    bool ValueBool() const;  // "True" / "False" in any case
    int ValueInt() const;
    float ValueFloat() const;

    bool IsValueObjArray() const;
    int ValueObjArrayLength() const;

    // The value as a T: nullptr when Value is null, BadCast when it holds something else.
    template <class T>
    const T* ValueObj() const {
        if (Value.IsNull()) return nullptr;
        return &Value.As<T>();
    }

    // Element index of the array as a T: nullptr for a null element.
    template <class T>
    const T* ValueParamsObj(int index) const {
        const Object& element = Element(index);
        if (element.IsNull()) return nullptr;
        return &element.As<T>();
    }

    template <class T>
    bool ValueIsObj() const {
        return Value.Is<T>();
    }

private:
    const ObjectArray& Array() const;
    const Object& Element(int index) const;
    std::string Text() const;
};

}  // namespace Vudura
