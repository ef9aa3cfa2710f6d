#include "framework/net/AppBaseDataVO.h"

namespace Vudura {

void AppBaseDataVO::SetRegularData(const std::string& realmName1, const std::string& realmName2) {
    SRealmName1 = realmName1;
    SRealmName2 = realmName2;
}

void AppBaseDataVO::SetDebugData(const std::string& realmName1) {
    SRealmName1 = realmName1;
    SRealmName2.clear();
}

}  // namespace Vudura
