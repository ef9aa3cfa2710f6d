#pragma once

namespace game {

// Resource paths the game loads by name.
struct DataPathConstant {
    static constexpr const char* SHAPE_JSON_PATH = "Config/Shape";
    static constexpr const char* CARD3D_PATH = "Prefabs/TestCard3D/Card3D_Wood";
    // The trailing space is part of the name: the materials are "Material/imageMat 1" to "... 90".
    static constexpr const char* MATERIAL_PATH = "Material/imageMat ";
};

}  // namespace game
