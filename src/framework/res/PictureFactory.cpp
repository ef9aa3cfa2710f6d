/*
 * Maps currency and beans numbers to sprite paths and loads them through DepthResMgr under the
 * HALL tag.
 */
#include "framework/res/PictureFactory.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/res/Sprite.h"
#include "framework/res/DepthResMgr.h"
#include "framework/res/ResTagConstants.h"

namespace Vudura {

std::shared_ptr<engine::Sprite> PictureFactory::LoadSprite(int moneyType) {
    switch (moneyType) {
        case 1:
            return DepthResMgr::Ins().Load<engine::Sprite>(ResTagConstants::HALL, "Picture/Other/积分");
        // Type 0 shows the same picture as GetBeansIcon(1).
        case 0:
            return DepthResMgr::Ins().Load<engine::Sprite>(ResTagConstants::HALL, "Picture/Other/beans/beans_1");
        default:
            engine::Log::Error("金币类型不存在" + std::to_string(moneyType));
            return nullptr;
    }
}

std::shared_ptr<engine::Sprite> PictureFactory::GetBeansIcon(int beansType) {
    // Clamps to the numbers 1 to 6 before the path is built: 9 gives beans_6, 0 and -3 give
    // beans_1, 4 stays beans_4.
    const int number = beansType > 6 ? 6 : beansType < 2 ? 1 : beansType;
    return DepthResMgr::Ins().Load<engine::Sprite>(ResTagConstants::HALL,
                                                   "Picture/Other/beans/beans_" + std::to_string(number));
}

}  // namespace Vudura
