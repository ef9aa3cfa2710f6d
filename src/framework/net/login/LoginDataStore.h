#pragma once

#include <optional>
#include <string>

namespace Vudura {

// The stored credentials of the automatic login, "LoginData" = player id + "_" + password,
// kept sealed (AES-256-GCM) under a key derived from the install's secret in the data folder,
// so the preferences file alone never gives the password away.
//
// A value written by an older build in the clear is read once and written back sealed; a sealed
// value that does not open (another install's, or damaged) is dropped with a log line, and the
// player simply signs in again.
class LoginDataStore {
public:
    static constexpr const char* KEY = "LoginData";
    // Marks a sealed value; anything else under the key is an old clear one.
    static constexpr const char* SEALED_PREFIX = "sealed1:";

    // The clear text, or nothing (no value, no secret, or a value that did not open).
    static std::optional<std::string> Load();
    // Nothing is stored when there is no secret to seal under (logged): a password is never
    // written in the clear.
    static bool Save(const std::string& loginData);
    static void Clear();
};

}  // namespace Vudura
