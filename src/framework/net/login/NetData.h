#pragma once

#include <string>

namespace Vudura {

// One server the picker offers: its address, its port and a line saying what it is.
struct NetData {
    std::string ip;
    int prot = 0;
    std::string desc;
};

}  // namespace Vudura
