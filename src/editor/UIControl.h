#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "editor/EditHistory.h"
#include "editor/EditorGrid.h"
#include "editor/LevelChecker.h"
#include "editor/LevelSaver.h"
#include "editor/PictureAssignment.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "framework/messaging/Object.h"
#include "game/core/LevelDataModel.h"

namespace engine {
class Button;
class Dropdown;
class GameObject;
class InputField;
class Material;
class Sprite;
class SpriteAtlas;
class Text;
}  // namespace engine

namespace editor {

class Card3DEditor;
class Checkerboard;

// Runs the "GameEditor" scene: twelve layer grids a designer clicks blocks onto, the view of
// the placed blocks, the level's numbers and the pictures wanted, the deal into the result
// view with the level checker's verdict, saving into the chosen file and trying the level in
// the game. It knows the level record and the event bus, none of the game's play.
class UIControl final : public engine::Component {
public:
    using Cell = std::array<int, 3>;
    // An ordered map as the tool keeps its counts in: name -> value, in the order first set.
    using OrderedCounts = std::vector<std::pair<std::string, int>>;
    static constexpr const char* CARD3D_PATH = "Prefabs/TestCard3D/Card3D_Editor";
    static constexpr const char* CHECKERBOARD_PATH = "Prefabs/TestCard3D/CheckerBoard";
    static constexpr const char* TYPE_INPUT_PATH = "Prefabs/TestCard3D/TypeInput";
    static constexpr const char* MAPPING_PATH = "Prefabs/TestCard3D/Mapping";
    static constexpr glm::vec3 RESET_ROTATION{-50.0f, 75.0f, -110.0f};

    // The program that "Try" starts, and how (a test puts a stand-in here).
    // Null puts back the default, which starts the program and does not wait for it.
    using TryLauncher = std::function<bool(const std::vector<std::string>& argv)>;
    static void SetTryLauncher(TryLauncher launcher);
    static void SetGameProgram(std::string path);
    static const std::string& GameProgram();
    // Where the deal's random numbers start; null puts back the clock, so deals differ. A test
    // fixes them to get the same deal every run.
    static void SetDealSeeds(PictureAssignment::SeedSource seeds);

    // State, by the tool's names.
    int iLevelID = 1;
    int iCountDownTime = 200;
    int iTipCount = 10;
    int iRefreshCount = 10;
    int iPropCount = 10;
    int iDisLevel = 1;
    int layerCount = game::ShapeSizeConstants::EDITOR_LAYER_SIZE;
    int disLevelCount = PictureAssignment::DIS_LEVEL_COUNT;
    int iCurLayer = 0;
    int iPreLayer = 0;
    std::vector<Cell> listFinalCardPos;
    std::vector<int> listCardColor;
    std::vector<int> listAllCardNum;
    std::vector<Cell> listAllCard3DPos;
    std::string checkObj;
    bool bIsClickInUI = false;
    glm::vec3 currentMouse{0.0f};

    // What the designer sees and reaches.
    int PlacedCount() const { return static_cast<int>(dictCard3D.size()); }
    const std::vector<std::pair<std::string, engine::Ref<engine::GameObject>>>& PlacedBlocks() const { return dictCard3D; }
    engine::GameObject* PlacedBlock(const Cell& cell) const;
    const std::array<OrderedCounts, 3>& PairCounts() const { return m_dictAllCardNumInput; }
    const std::vector<engine::Ref<engine::GameObject>>& CountInputs(int set) const { return m_listTypeInput[set]; }
    const std::vector<engine::Ref<engine::GameObject>>& FinalBlocks() const { return listAllFinalCard; }
    Checkerboard* Grid(int layer) const;
    const EditorGrid& GridModel() const { return m_grid; }
    engine::GameObject* Control(const std::string& name) const;
    engine::GameObject* GameArea() const { return gameArea.Get(); }
    engine::GameObject* FinalArea() const { return finalArea.Get(); }
    const std::optional<LevelChecker::Verdict>& LastVerdict() const { return m_verdict; }
    // The last line the status bar shows (a refused deal or save, a save done).
    const std::string& Status() const { return m_status; }
    bool GridsReady() const { return m_gridsReady; }

    // The buttons' actions, also for the keyboard and tests.
    void CreateFinishedProduct();
    // Saves unless the checker called the deal stuck, which asks first; `confirmed` skips that.
    void SaveCurLevelData(bool confirmed = false);
    void InitLevel();
    void ResetRotation();
    void ChooseLayer(int layer);
    void ChooseDisLevel(int option);
    void ClickCell(const Cell& cell);
    void Undo();
    void Redo();
    bool TryLevel();

    std::string TypeName() const override { return "UIControl"; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FindControls();
    void BindNumberInput(const std::string& name, int& field);
    void OnTypeInputEnd(engine::InputField* input, const std::string& text);
    void OnCountInputEnd(engine::InputField* input, const std::string& text);
    void ToggleTool(const std::string& tool);
    void HideAllButFirstLayer();
    void RegisterEvents();
    void RemoveEvents();
    void OnCreateCard3D(const Vudura::ObjectArray& args);
    void OnDestroyCard3D(const Vudura::ObjectArray& args);
    void OnDestroyNotClickFrame(const Vudura::ObjectArray& args);
    void OnCreateClickFrame(const Vudura::ObjectArray& args);
    void RefreshShades(const Cell& cell);
    void ShowResult();
    void ShowVerdict();
    void SetStatus(const std::string& text, bool error);
    void ShowConfirm(bool shown);
    LevelSaver::Input SaverInput() const;
    void OnBack();
    void TurnViews();
    void ReadKeys();
    engine::GameObject* MakeBlock(engine::GameObject* parent, const Cell& cell);
    std::shared_ptr<engine::Sprite> PictureSprite(int code) const;
    std::shared_ptr<engine::Material> PictureMaterial(int code) const;

    engine::Ref<engine::GameObject> gameArea, card3DMgrTran, finalArea, finalCard3DMgr;
    engine::Ref<engine::GameObject> checkerBoardObj, inheritDataPanel, confirmPanel;
    engine::Ref<engine::GameObject> sampleObj, brushObj;
    engine::Ref<engine::Dropdown> dropdown, disLevelDropdown;
    engine::Ref<engine::Text> cardNum, m_verdictText, m_statusText;
    std::array<engine::Ref<engine::InputField>, 4> m_numberInputs;
    std::shared_ptr<engine::SpriteAtlas> atlas, atlas1, atlas2;
    std::vector<engine::Ref<Checkerboard>> listCheckerboard;
    std::vector<std::pair<std::string, engine::Ref<engine::GameObject>>> dictCard3D;
    std::array<std::vector<engine::Ref<engine::GameObject>>, 3> m_listTypeInput;
    std::array<OrderedCounts, 3> m_dictAllCardNumInput;
    std::vector<engine::Ref<engine::GameObject>> listAllFinalCard;
    EditorGrid m_grid;
    EditHistory m_history;
    bool m_replaying = false;
    bool m_eventsRegistered = false;
    bool m_gridsReady = false;
    std::optional<LevelChecker::Verdict> m_verdict;
    std::string m_status;
};

}  // namespace editor
