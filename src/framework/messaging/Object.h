#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "framework/messaging/BadCast.h"

namespace Vudura {

class Object;
using ObjectArray = std::vector<Object>;

// A boxed value of any type, or null: what travels as an event argument or a message body.
// The box is immutable and shared, so copying an Object is a reference-count bump whatever it
// holds. Unboxing asks for the exact type that was boxed (an int is not a long).
// Text boxes as std::string (const char*, string literals, string_view); a null raw pointer
// boxes as null.
class Object {
public:
    Object() = default;
    Object(std::nullptr_t) {}

    template <class T>
        requires(!std::same_as<std::remove_cvref_t<T>, Object>)
    Object(T value) {
        using V = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*> ||
                      std::is_same_v<V, std::string_view>) {
            if constexpr (std::is_pointer_v<V>) {
                m_box = std::make_shared<const BoxOf<std::string>>(value ? std::string(value) : std::string());
            } else {
                m_box = std::make_shared<const BoxOf<std::string>>(std::string(value));
            }
        } else if constexpr (std::is_pointer_v<V>) {
            if (value) m_box = std::make_shared<const BoxOf<V>>(value);
        } else {
            m_box = std::make_shared<const BoxOf<V>>(std::move(value));
        }
    }

    bool IsNull() const { return !m_box; }

    template <class T>
    bool Is() const {
        return m_box && *m_box->type == typeid(T);
    }

    template <class T>
    const T& As() const {
        if (const T* value = TryAs<T>()) return *value;
        ThrowBadCast(typeid(T));
    }

    template <class T>
    const T* TryAs() const {
        if (!Is<T>()) return nullptr;
        return &static_cast<const BoxOf<T>*>(m_box.get())->value;
    }

    // The text form a log line or a label shows: numbers and booleans as C#'s ToString prints
    // them, so texts built from arguments read the same as the designers' originals.
    std::string ToString() const;

    // typeid(std::nullptr_t) for null.
    std::type_index Type() const;

    // Readable name of a type, for messages about wrong casts.
    static std::string TypeName(std::type_index type);
    // C#'s float/double ToString: shortest round trip, scientific only for large or tiny values.
    static std::string FormatFloat(float value);
    static std::string FormatDouble(double value);

private:
    struct Box {
        explicit Box(const std::type_info& t) : type(&t) {}
        virtual ~Box() = default;
        virtual std::string Text() const = 0;
        const std::type_info* type;
    };

    template <class T>
    struct BoxOf final : Box {
        explicit BoxOf(T v) : Box(typeid(T)), value(std::move(v)) {}
        std::string Text() const override { return TextOf(value); }
        T value;
    };

    template <class T>
    static std::string TextOf(const T& value) {
        if constexpr (std::is_same_v<T, std::string>) {
            return value;
        } else if constexpr (std::is_same_v<T, bool>) {
            return value ? "True" : "False";
        } else if constexpr (std::is_same_v<T, char>) {
            return std::string(1, value);
        } else if constexpr (std::is_integral_v<T>) {
            return std::to_string(value);
        } else if constexpr (std::is_same_v<T, float>) {
            return FormatFloat(value);
        } else if constexpr (std::is_same_v<T, double>) {
            return FormatDouble(value);
        } else if constexpr (std::is_enum_v<T>) {
            return std::to_string(static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (std::is_same_v<T, ObjectArray>) {
            return "System.Object[]";
        } else if constexpr (std::is_pointer_v<T> &&
                             std::is_base_of_v<engine::Object, std::remove_cv_t<std::remove_pointer_t<T>>>) {
            return value->GetName();
        } else {
            return TypeName(typeid(T));
        }
    }

    [[noreturn]] void ThrowBadCast(const std::type_info& wanted) const;

    std::shared_ptr<const Box> m_box;
};

}  // namespace Vudura
