#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "framework/net/login/NetData.h"

namespace Vudura {

// The servers the picker offers, from a JSON list file (comments allowed):
//   [{"ip": "127.0.0.1", "prot": 6101, "desc": "This computer"}, ...]
// shipped at <resource root>/Config/servers.json; a file of the same name in the data folder
// replaces the whole list (an operator's own servers, not additions to ours).
//
// The file is outside input: it is read only up to MAX_FILE_BYTES, at most MAX_ENTRIES are
// kept, and an entry whose address or port the switch would refuse (ServerAddress), or whose
// description is longer than MAX_DESC_BYTES, is skipped with a log line naming the file and the
// entry's place. A file that is not a JSON array gives no servers.
class NetWorkSiteList {
public:
    static constexpr const char* FILE = "Config/servers.json";
    static constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;
    static constexpr std::size_t MAX_ENTRIES = 64;
    static constexpr std::size_t MAX_DESC_BYTES = 200;

    // `source` names the text in log lines.
    static std::vector<NetData> Parse(std::string_view text, const std::string& source);
    // The data folder's list when it has one, otherwise the shipped one (either dir may be "").
    static std::vector<NetData> Load(const std::string& installDir, const std::string& dataDir);
    // The same from the resource root in use and the data folder.
    static std::vector<NetData> Load();
};

}  // namespace Vudura
