#include "editor/UIControl.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "editor/Card3DEditor.h"
#include "editor/Checkerboard.h"
#include "editor/EditorDynamicData.h"
#include "editor/Frame.h"
#include "editor/LevelFile.h"
#include "editor/LevelSaver.h"
#include "editor/NumberText.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/i18n/Tr.h"
#include "engine/input/Input.h"
#include "engine/io/Paths.h"
#include "engine/io/Process.h"
#include "engine/res/SpriteAtlas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/MessageDef.h"
#include "framework/res/LoadResourcesMgr.h"
#include "framework/res/SimpleResMgr.h"
#include "framework/timing/SimpleRoutineMgr.h"
#include "game/core/DataPathConstant.h"
#include "game/core/PictureMaterial.h"

namespace editor {
namespace {

const char* const ATLAS_PATHS[3] = {"Atlas/prop_Editor", "Atlas/prop_Editor1", "Atlas/prop_Editor2"};
const char* const NUMBER_INPUTS[4] = {"CountDownTime", "TipCount", "RefreshCount", "PropCount"};
constexpr const char* TOO_SMALL = "数目太小";
// The grids build their frames on their first frame; the others are hidden once they have.
constexpr float HIDE_LAYERS_DELAY = 0.001f;
// Degrees the views turn per unit of pointer motion.
constexpr float TURN_DEGREES = 15.0f;

UIControl::TryLauncher SpawnLauncher() {
    return [](const std::vector<std::string>& argv) { return engine::Process::Spawn(argv); };
}

UIControl::TryLauncher& Launcher() {
    static UIControl::TryLauncher launcher = SpawnLauncher();
    return launcher;
}

std::string& Program() {
    static std::string program = "cubepairs";
    return program;
}

PictureAssignment::SeedSource& DealSeeds() {
    static PictureAssignment::SeedSource seeds = PictureAssignment::ClockSeed();
    return seeds;
}

std::string TwoDigits(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }

}  // namespace

void UIControl::SetTryLauncher(TryLauncher launcher) { Launcher() = launcher ? std::move(launcher) : SpawnLauncher(); }
void UIControl::SetGameProgram(std::string path) { Program() = std::move(path); }
const std::string& UIControl::GameProgram() { return Program(); }
void UIControl::SetDealSeeds(PictureAssignment::SeedSource seeds) {
    DealSeeds() = seeds ? std::move(seeds) : PictureAssignment::ClockSeed();
}

void UIControl::Awake() {
    Vudura::LoadResourcesMgr& res = Vudura::LoadResourcesMgr::Ins();
    atlas = res.LoadAtlas(ATLAS_PATHS[0]);
    atlas1 = res.LoadAtlas(ATLAS_PATHS[1]);
    atlas2 = res.LoadAtlas(ATLAS_PATHS[2]);
    res.LoadTemplate(CARD3D_PATH);
    checkObj.clear();
    EditorDynamicData::Ins().checkObject.clear();

    checkerBoardObj = Control("CheckerBoard");
    engine::GameObject* board = checkerBoardObj.Get();
    if (!board) {
        engine::Log::Error("GameEditor: no \"CheckerBoard\" to put the layer grids in");
        return;
    }
    for (int layer = 0; layer < layerCount; ++layer) {
        auto* grid = Vudura::SimpleResMgr::Ins().Instantiation<Checkerboard>(CHECKERBOARD_PATH, board,
                                                                              "Checkerboard_" + std::to_string(layer));
        if (!grid) return;
        grid->SetLayerCount(layer);
        listCheckerboard.emplace_back(grid);
    }
    RegisterMethod("HideAllButFirstLayer", [this] { HideAllButFirstLayer(); });
    Invoke("HideAllButFirstLayer", HIDE_LAYERS_DELAY);
}

void UIControl::HideAllButFirstLayer() {
    for (size_t layer = 0; layer < listCheckerboard.size(); ++layer) {
        Checkerboard* grid = listCheckerboard[layer].Get();
        if (!grid) continue;
        grid->CreateFrame();
        grid->gameObject()->SetActive(static_cast<int>(layer) == iCurLayer);
    }
    m_gridsReady = true;
}

engine::GameObject* UIControl::Control(const std::string& name) const { return gameObject()->FindInDescendants(name); }

Checkerboard* UIControl::Grid(int layer) const {
    return layer >= 0 && layer < static_cast<int>(listCheckerboard.size()) ? listCheckerboard[layer].Get() : nullptr;
}

void UIControl::Start() {
    FindControls();
    RegisterEvents();
    iLevelID = EditorDynamicData::Ins().iLevelID;
    if (EditorDynamicData::Ins().GetDataByID(iLevelID)) {
        if (engine::GameObject* panel = inheritDataPanel.Get()) panel->SetActive(true);
    }
}

void UIControl::FindControls() {
    gameArea = Control("GameArea");
    card3DMgrTran = Control("Card3DMgr");
    finalArea = Control("FinalArea");
    finalCard3DMgr = Control("FinalCard3DMgr");
    inheritDataPanel = Control("InheritDataPanel");
    confirmPanel = Control("ConfirmSavePanel");
    sampleObj = Control("Sample");
    brushObj = Control("Brush");
    auto component = [this]<class T>(const std::string& name, T*) -> T* {
        engine::GameObject* object = Control(name);
        return object ? object->GetComponent<T>() : nullptr;
    };
    cardNum = component("CardNum", static_cast<engine::Text*>(nullptr));
    m_verdictText = component("Verdict", static_cast<engine::Text*>(nullptr));
    m_statusText = component("Status", static_cast<engine::Text*>(nullptr));
    dropdown = component("Dropdown", static_cast<engine::Dropdown*>(nullptr));
    disLevelDropdown = component("DisLevelDropdown", static_cast<engine::Dropdown*>(nullptr));

    if (engine::Dropdown* layers = dropdown.Get()) {
        std::vector<std::string> options;
        for (int n = 1; n <= layerCount; ++n) options.push_back(engine::TrFormat("第{0}层", {std::to_string(n)}));
        layers->ClearOptions();
        layers->AddOptions(options);
        layers->SetValueWithoutNotify(0);
        layers->onValueChanged().AddListener([this](int v) { ChooseLayer(v); });
    }
    if (engine::Dropdown* levels = disLevelDropdown.Get()) {
        std::vector<std::string> options;
        for (int n = 1; n <= disLevelCount; ++n) options.push_back(engine::TrFormat("难度等级：{0}", {std::to_string(n)}));
        levels->ClearOptions();
        levels->AddOptions(options);
        levels->SetValueWithoutNotify(iDisLevel - 1);
        levels->onValueChanged().AddListener([this](int v) { ChooseDisLevel(v); });
    }
    int* fields[4] = {&iCountDownTime, &iTipCount, &iRefreshCount, &iPropCount};
    for (int i = 0; i < 4; ++i) {
        BindNumberInput(NUMBER_INPUTS[i], *fields[i]);
        m_numberInputs[i] = component(NUMBER_INPUTS[i], static_cast<engine::InputField*>(nullptr));
    }
    for (int s = 0; s < 3; ++s) {
        if (auto* input = component("TypeInput_" + std::to_string(s), static_cast<engine::InputField*>(nullptr)))
            input->onEndEdit().AddListener([this, input](const std::string& text) { OnTypeInputEnd(input, text); });
    }
    auto onClick = [&](const std::string& name, std::function<void()> action) {
        if (auto* button = component(name, static_cast<engine::Button*>(nullptr)))
            button->onClick().AddListener(std::move(action));
    };
    onClick("CreateBtn", [this] { CreateFinishedProduct(); });
    onClick("Save", [this] { SaveCurLevelData(); });
    onClick("BackBtn", [this] { OnBack(); });
    onClick("RotationResverBtn", [this] { ResetRotation(); });
    onClick("TryBtn", [this] { TryLevel(); });
    onClick("UndoBtn", [this] { Undo(); });
    onClick("RedoBtn", [this] { Redo(); });
    onClick("Sample", [this] { ToggleTool("Sample"); });
    onClick("Brush", [this] { ToggleTool("Brush"); });
    onClick("YesBtn", [this] {
        InitLevel();
        if (engine::GameObject* panel = inheritDataPanel.Get()) panel->SetActive(false);
    });
    onClick("NoBtn", [this] {
        if (engine::GameObject* panel = inheritDataPanel.Get()) panel->SetActive(false);
    });
    onClick("SaveAnywayBtn", [this] {
        ShowConfirm(false);
        SaveCurLevelData(true);
    });
    onClick("CancelSaveBtn", [this] { ShowConfirm(false); });
}

void UIControl::BindNumberInput(const std::string& name, int& field) {
    engine::GameObject* object = Control(name);
    auto* input = object ? object->GetComponent<engine::InputField>() : nullptr;
    if (!input) return;
    input->SetTextWithoutNotify(std::to_string(field));
    input->onEndEdit().AddListener([name, &field](const std::string& text) {
        const std::optional<int> value = NumberText::ForInput(name, text);
        if (!value) return;
        if (*value <= 0) {
            engine::Log::Info(TOO_SMALL);
            return;
        }
        field = *value;
    });
}

void UIControl::OnTypeInputEnd(engine::InputField* input, const std::string& text) {
    const std::string& name = input->gameObject()->GetName();
    if (name.size() <= 10) return;
    const int s = name[10] - '0';
    if (s < 0 || s > 2) return;
    const std::optional<int> b = NumberText::ForInput(name, text);
    if (!b) return;
    if (*b <= 0) {
        engine::Log::Info(TOO_SMALL);
        return;
    }
    for (const engine::Ref<engine::GameObject>& old : m_listTypeInput[s])
        if (old) engine::Destroy(old.Get());
    m_listTypeInput[s].clear();
    m_dictAllCardNumInput[s].clear();

    engine::RectTransform* rect = engine::RectTransform::Of(input->gameObject());
    const float w = rect ? rect->size().x : 0.0f;
    const float h = rect ? rect->size().y : 0.0f;
    for (int i = 0; i < *b; ++i) {
        const std::string countName = "CountInputEnd_" + TwoDigits(i) + std::to_string(s);
        engine::GameObject* object = Vudura::SimpleResMgr::Ins().Instantiation(TYPE_INPUT_PATH, input->gameObject(), countName);
        if (!object) return;
        object->transform()->SetLocalPosition({w * float(i % 4), -h - h * float(i / 4), 0.0f});
        if (auto* count = object->GetComponent<engine::InputField>())
            count->onEndEdit().AddListener([this, count](const std::string& t) { OnCountInputEnd(count, t); });
        m_listTypeInput[s].emplace_back(object);
    }
}

void UIControl::OnCountInputEnd(engine::InputField* input, const std::string& text) {
    engine::Log::Info(text);
    const std::string& name = input->gameObject()->GetName();
    if (name.size() <= 16) return;
    const int s = name[16] - '0';
    if (s < 0 || s > 2) return;
    const std::optional<int> n = NumberText::ForInput(name, text);
    if (!n) return;
    if (*n <= 0) {
        engine::Log::Info(TOO_SMALL);
        return;
    }
    OrderedCounts& counts = m_dictAllCardNumInput[s];
    auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& entry) { return entry.first == name; });
    if (it != counts.end())
        it->second = *n;
    else
        counts.emplace_back(name, *n);
}

void UIControl::ToggleTool(const std::string& tool) {
    engine::GameObject* self = (tool == "Sample" ? sampleObj : brushObj).Get();
    engine::GameObject* other = (tool == "Sample" ? brushObj : sampleObj).Get();
    auto mark = [](engine::GameObject* button, bool on) {
        if (engine::GameObject* check = button ? button->FindChild("IsCheck") : nullptr) check->SetActive(on);
    };
    if (checkObj == tool) {
        mark(self, false);
        checkObj.clear();
    } else {
        if (!checkObj.empty()) mark(other, false);
        mark(self, true);
        checkObj = tool;
    }
    EditorDynamicData::Ins().checkObject = checkObj;
}

void UIControl::ChooseLayer(int layer) {
    if (layer < 0 || layer >= layerCount) return;
    if (Checkerboard* shown = Grid(layer)) shown->gameObject()->SetActive(true);
    if (iPreLayer != layer)
        if (Checkerboard* hidden = Grid(iPreLayer)) hidden->gameObject()->SetActive(false);
    iPreLayer = iCurLayer = layer;
    if (engine::Dropdown* layers = dropdown.Get()) layers->SetValueWithoutNotify(layer);
}

void UIControl::ChooseDisLevel(int option) { iDisLevel = option + 1; }

void UIControl::RegisterEvents() {
    Vudura::EventMsgMgr& bus = Vudura::EventMsgMgr::Ins();
    bus.RegisterEvent(Vudura::MessageDef::EDITOR_CREATE_CARD3D, Vudura::EventFunc(this, &UIControl::OnCreateCard3D));
    bus.RegisterEvent(Vudura::MessageDef::EDITOR_DESTROY_CARD3D, Vudura::EventFunc(this, &UIControl::OnDestroyCard3D));
    bus.RegisterEvent(Vudura::MessageDef::EDITOR_DESTROY_NOTCLICK_FRAME,
                      Vudura::EventFunc(this, &UIControl::OnDestroyNotClickFrame));
    bus.RegisterEvent(Vudura::MessageDef::EDITOR_CREATE_CLICK_FRAME,
                      Vudura::EventFunc(this, &UIControl::OnCreateClickFrame));
    m_eventsRegistered = true;
}

void UIControl::RemoveEvents() {
    if (!m_eventsRegistered) return;
    m_eventsRegistered = false;
    Vudura::EventMsgMgr& bus = Vudura::EventMsgMgr::Ins();
    bus.RemoveEvent(Vudura::MessageDef::EDITOR_CREATE_CARD3D, Vudura::EventFunc(this, &UIControl::OnCreateCard3D));
    bus.RemoveEvent(Vudura::MessageDef::EDITOR_DESTROY_CARD3D, Vudura::EventFunc(this, &UIControl::OnDestroyCard3D));
    bus.RemoveEvent(Vudura::MessageDef::EDITOR_DESTROY_NOTCLICK_FRAME,
                    Vudura::EventFunc(this, &UIControl::OnDestroyNotClickFrame));
    bus.RemoveEvent(Vudura::MessageDef::EDITOR_CREATE_CLICK_FRAME,
                    Vudura::EventFunc(this, &UIControl::OnCreateClickFrame));
}

void UIControl::OnDestroy() { RemoveEvents(); }

engine::GameObject* UIControl::MakeBlock(engine::GameObject* parent, const Cell& cell) {
    engine::GameObject* block = Vudura::SimpleResMgr::Ins().Instantiation(CARD3D_PATH, parent);
    if (!block) return nullptr;
    // Instantiation puts the root at unit scale; the template's own scale is what sizes a block.
    block->transform()->SetLocalScale(glm::vec3(0.2f));
    if (auto* card = block->GetComponent<Card3DEditor>()) {
        card->Locate(cell);
    }
    return block;
}

engine::GameObject* UIControl::PlacedBlock(const Cell& cell) const {
    const std::string key = PictureAssignment::CellKey(cell);
    for (const auto& [k, block] : dictCard3D)
        if (k == key) return block.Get();
    return nullptr;
}

void UIControl::OnCreateCard3D(const Vudura::ObjectArray&) {
    const Cell cell = EditorDynamicData::Ins().iCard3DPos;
    if (m_grid.Toggle(cell) != EditorGrid::Click::Placed) return;
    engine::GameObject* block = MakeBlock(card3DMgrTran.Get(), cell);
    dictCard3D.emplace_back(PictureAssignment::CellKey(cell), block);
    RefreshShades(cell);
    if (!m_replaying) m_history.Record(cell);
}

void UIControl::OnDestroyCard3D(const Vudura::ObjectArray&) {
    const Cell cell = EditorDynamicData::Ins().iCard3DPos;
    if (m_grid.Toggle(cell) != EditorGrid::Click::Removed) return;
    const std::string key = PictureAssignment::CellKey(cell);
    auto it = std::find_if(dictCard3D.begin(), dictCard3D.end(), [&](const auto& entry) { return entry.first == key; });
    if (it != dictCard3D.end()) {
        if (engine::GameObject* block = it->second.Get()) engine::Destroy(block);
        dictCard3D.erase(it);
    }
    RefreshShades(cell);
    if (!m_replaying) m_history.Record(cell);
}

void UIControl::OnDestroyNotClickFrame(const Vudura::ObjectArray&) {
    for (const Cell& n : m_grid.ChangedFrames())
        if (Checkerboard* grid = Grid(n[2])) grid->SetFrameShown(n[0], n[1], false);
}

void UIControl::OnCreateClickFrame(const Vudura::ObjectArray&) {
    for (const Cell& n : m_grid.ChangedFrames())
        if (Checkerboard* grid = Grid(n[2])) grid->SetFrameShown(n[0], n[1], true);
}

void UIControl::RefreshShades(const Cell& cell) {
    for (int dz : {-1, 1}) {
        const int z = cell[2] + dz;
        Checkerboard* grid = Grid(z);
        if (!grid) continue;
        const bool above = z + 1 < layerCount && m_grid.HoldsBlock({cell[0], cell[1], z + 1});
        const bool below = z - 1 >= 0 && m_grid.HoldsBlock({cell[0], cell[1], z - 1});
        grid->SetShade(cell[0], cell[1],
                       above && below ? Checkerboard::Shade::Both
                       : above        ? Checkerboard::Shade::Above
                       : below        ? Checkerboard::Shade::Below
                                      : Checkerboard::Shade::None);
    }
}

void UIControl::ClickCell(const Cell& cell) {
    if (!EditorGrid::Inside(cell)) return;
    Checkerboard* grid = Grid(cell[2]);
    Frame* frame = grid ? grid->FrameAt(cell[0], cell[1]) : nullptr;
    if (frame && grid->HasFrame(cell[0], cell[1])) frame->OnClick();
}

void UIControl::Undo() {
    const std::optional<Cell> cell = m_history.Undo();
    if (!cell) return;
    m_replaying = true;
    ClickCell(*cell);
    m_replaying = false;
}

void UIControl::Redo() {
    const std::optional<Cell> cell = m_history.Redo();
    if (!cell) return;
    m_replaying = true;
    ClickCell(*cell);
    m_replaying = false;
}

std::shared_ptr<engine::Sprite> UIControl::PictureSprite(int code) const {
    const int set = code / 100;
    const std::shared_ptr<engine::SpriteAtlas>& sets = set == 0 ? atlas : set == 1 ? atlas1 : atlas2;
    if (set < 0 || set > 2 || !sets) return nullptr;
    const std::string name = "prop_" + std::to_string(code % 100);
    std::shared_ptr<engine::Sprite> sprite = sets->GetSprite(name);
    if (!sprite) engine::Log::Info("没图片的名字：" + name);
    return sprite;
}

std::shared_ptr<engine::Material> UIControl::PictureMaterial(int code) const {
    if (!game::PictureMaterial::HasMaterial(code)) return nullptr;
    // The atlases lay the game's pictures out in its material order, so a sprite and its
    // material show the same picture.
    return Vudura::LoadResourcesMgr::Ins().LoadMaterial(game::DataPathConstant::MATERIAL_PATH +
                                                        std::to_string(game::PictureMaterial::FromCode(code)));
}

void UIControl::CreateFinishedProduct() {
    for (const engine::Ref<engine::GameObject>& block : listAllFinalCard)
        if (block) engine::Destroy(block.Get());
    listAllFinalCard.clear();

    PictureAssignment::Input input;
    for (const auto& [key, block] : dictCard3D) input.cellKeys.push_back(key);
    for (int s = 0; s < 3; ++s)
        for (const auto& [name, pairs] : m_dictAllCardNumInput[s]) input.pairCounts[s].push_back(pairs);
    input.iDisLevel = iDisLevel;
    PictureAssignment deal(DealSeeds());
    std::optional<PictureAssignment::Result> result = deal.CreateFinishedProduct(input);
    listAllCardNum.clear();
    if (!result) {
        int pairs = 0;
        for (const auto& counts : input.pairCounts)
            for (int n : counts) pairs += n;
        SetStatus(engine::TrFormat("Cannot deal: {0} pairs asked for {1} blocks (one pair for every two blocks)",
                                   {std::to_string(pairs), std::to_string(input.cellKeys.size())}),
                  true);
        m_verdict.reset();
        ShowVerdict();
        return;
    }
    listFinalCardPos = std::move(result->listFinalCardPos);
    listCardColor = std::move(result->listCardColor);
    ShowResult();
    SetStatus(engine::TrFormat("Dealt {0} blocks", {std::to_string(listFinalCardPos.size())}), false);
}

void UIControl::ShowResult() {
    for (size_t i = 0; i < listFinalCardPos.size(); ++i) {
        engine::GameObject* block = MakeBlock(finalCard3DMgr.Get(), listFinalCardPos[i]);
        if (!block) return;
        block->SetName("Card3D_" + std::to_string(i));
        if (auto* card = block->GetComponent<Card3DEditor>()) {
            std::shared_ptr<engine::Sprite> sprite = i < listCardColor.size() ? PictureSprite(listCardColor[i]) : nullptr;
            card->DrawMapping(sprite);
            card->ShowPicture(sprite ? PictureMaterial(listCardColor[i]) : nullptr);
            card->SetColor("ORIGINAL_COLOR");
        }
        listAllFinalCard.emplace_back(block);
    }
    if (listFinalCardPos.empty() || listFinalCardPos.size() != listCardColor.size()) {
        m_verdict.reset();
    } else {
        // Checked as the game will read the record: pictures match by the material they show.
        std::vector<int> work;
        m_verdict = LevelChecker::Check(LevelSaver::MakeRecord(SaverInput(), work));
    }
    ShowVerdict();
}

void UIControl::ShowVerdict() {
    engine::Text* text = m_verdictText.Get();
    if (!text) return;
    if (!m_verdict) {
        text->SetText("");
        return;
    }
    if (m_verdict->solvable) {
        text->SetText("<color=#3FBF5F>" + engine::Tr("Clearable") + "</color>");
    } else {
        text->SetText("<color=#E04040>" +
                      engine::TrFormat("Stuck: {0} pairs left", {std::to_string(m_verdict->blocksLeft / 2)}) +
                      "</color>");
    }
}

void UIControl::SetStatus(const std::string& text, bool error) {
    m_status = text;
    if (error)
        engine::Log::Warning("GameEditor: " + text);
    else
        engine::Log::Info("GameEditor: " + text);
    if (engine::Text* status = m_statusText.Get())
        status->SetText(error ? "<color=#E04040>" + text + "</color>" : text);
}

void UIControl::ShowConfirm(bool shown) {
    if (engine::GameObject* panel = confirmPanel.Get()) panel->SetActive(shown);
}

LevelSaver::Input UIControl::SaverInput() const {
    LevelSaver::Input in;
    in.iLevelID = iLevelID;
    in.iCountDownTime = iCountDownTime;
    in.iTipCount = iTipCount;
    in.iRefreshCount = iRefreshCount;
    in.iPropCount = iPropCount;
    in.iDisLevel = iDisLevel;
    in.disLevelCount = disLevelCount;
    in.listFinalCardPos = listFinalCardPos;
    in.listCardColor = listCardColor;
    in.dictAllCardNumInput = m_dictAllCardNumInput[0];
    return in;
}

void UIControl::SaveCurLevelData(bool confirmed) {
    EditorDynamicData& shared = EditorDynamicData::Ins();
    if (shared.JsonFilePath.empty()) {
        SetStatus(engine::Tr("Not saved: no file was chosen"), true);
        return;
    }
    if (!confirmed && m_verdict && !m_verdict->solvable && !listFinalCardPos.empty()) {
        ShowConfirm(true);
        return;
    }
    const LevelSaver::Input in = SaverInput();
    std::string error;
    if (!LevelSaver::SaveCurLevelData(in, shared.JsonFilePath, shared.listLevelDatas, listAllCardNum, error)) {
        SetStatus(engine::TrFormat("Not saved: {0}", {error}), true);
        return;
    }
    listAllCard3DPos.clear();
    SetStatus(engine::TrFormat("Level {0} saved to {1}", {std::to_string(iLevelID), shared.JsonFilePath}), false);
}

bool UIControl::TryLevel() {
    if (listFinalCardPos.empty()) {
        SetStatus(engine::Tr("Nothing to try: deal the pictures first"), true);
        return false;
    }
    // The designer's file as it would be after a save, written aside so trying never touches it.
    const LevelSaver::Input in = SaverInput();
    std::vector<game::LevelDataModel> records = EditorDynamicData::Ins().listLevelDatas;
    std::vector<int> work;
    const std::string path = engine::Paths::DataDir() + "/try_level.json";
    std::string error;
    if (!LevelSaver::SaveCurLevelData(in, path, records, work, error)) {
        SetStatus(engine::TrFormat("Cannot try the level: {0}", {error}), true);
        return false;
    }
    const std::vector<std::string> argv = {GameProgram(), "--shape-file", path, "--level", std::to_string(iLevelID)};
    if (!Launcher()(argv)) {
        SetStatus(engine::TrFormat("Cannot start the game ({0})", {GameProgram()}), true);
        return false;
    }
    SetStatus(engine::TrFormat("Trying level {0} in the game", {std::to_string(iLevelID)}), false);
    return true;
}

void UIControl::InitLevel() {
    const game::LevelDataModel* record = EditorDynamicData::Ins().GetDataByID(iLevelID);
    if (!record) return;
    iCountDownTime = record->allTime;
    iTipCount = record->tipCount;
    iRefreshCount = record->refreshCount;
    iPropCount = record->propNum;
    iDisLevel = record->disLevel;
    if (record->shapePosColor)
        listCardColor.insert(listCardColor.end(), record->shapePosColor->begin(), record->shapePosColor->end());
    const int values[4] = {iCountDownTime, iTipCount, iRefreshCount, iPropCount};
    for (int i = 0; i < 4; ++i)
        if (engine::InputField* input = m_numberInputs[i].Get()) input->SetTextWithoutNotify(std::to_string(values[i]));
    if (engine::Dropdown* levels = disLevelDropdown.Get()) levels->SetValueWithoutNotify(iDisLevel - 1);

    const std::vector<Cell> cells = record->shapePos.value_or(std::vector<Cell>{});
    for (const Cell& c : cells) {
        if (!EditorGrid::Inside(c)) {
            engine::Log::Warning("GameEditor: level " + std::to_string(iLevelID) + " has a block outside the grid");
            continue;
        }
        dictCard3D.emplace_back(PictureAssignment::CellKey(c), MakeBlock(card3DMgrTran.Get(), c));
        listFinalCardPos.push_back(c);
        m_grid.PlaceLoaded(c);
        if (Checkerboard* grid = Grid(c[2])) {
            if (Frame* frame = grid->FrameAt(c[0], c[1]))
                frame->SetCurChildObj(Vudura::SimpleResMgr::Ins().Instantiation(MAPPING_PATH, frame->gameObject()));
        }
        RefreshShades(c);
    }
    // Frames follow the model once every block is down: a loaded level's blocks may touch.
    for (int z = 0; z < layerCount; ++z) {
        Checkerboard* grid = Grid(z);
        if (!grid) continue;
        for (int x = 0; x < Checkerboard::iRow; ++x)
            for (int y = 0; y < Checkerboard::iCol; ++y) grid->SetFrameShown(x, y, m_grid.HasFrame({x, y, z}));
    }
    ShowResult();
}

void UIControl::ResetRotation() {
    for (engine::GameObject* area : {gameArea.Get(), finalArea.Get()})
        if (area) area->transform()->SetLocalEulerAngles(RESET_ROTATION);
}

void UIControl::OnBack() {
    RemoveEvents();
    if (engine::Engine* engine = engine::Engine::Current()) engine->GetService<engine::SceneManager>().LoadScene("CreateJson");
}

void UIControl::TurnViews() {
    if (!engine::Input::GetMouseButton(0)) return;
    const float dx = engine::Input::GetAxis("Mouse X");
    const float dy = engine::Input::GetAxis("Mouse Y");
    currentMouse = {dx, dy, 0.0f};
    if (dx == 0.0f && dy == 0.0f) return;
    const glm::vec3 axis = glm::cross(currentMouse, glm::vec3(0.0f, 0.0f, 1.0f));
    const float degrees = TURN_DEGREES * glm::length(currentMouse);
    for (engine::GameObject* area : {gameArea.Get(), finalArea.Get()})
        if (area) area->transform()->Rotate(axis, degrees, engine::Space::World);
}

void UIControl::ReadKeys() {
    using engine::Input;
    using engine::KeyCode;
    const bool ctrl = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
    if (ctrl && Input::GetKeyDown(KeyCode::Z)) Undo();
    if (ctrl && Input::GetKeyDown(KeyCode::Y)) Redo();
    if (Input::GetKeyDown(KeyCode::PageUp)) ChooseLayer(std::min(iCurLayer + 1, layerCount - 1));
    if (Input::GetKeyDown(KeyCode::PageDown)) ChooseLayer(std::max(iCurLayer - 1, 0));
}

void UIControl::Update() {
    if (engine::Text* text = cardNum.Get()) text->SetText(std::to_string(dictCard3D.size()));
    if (engine::Input::GetMouseButtonDown(0) && engine::Input::IsPointerOverUi()) bIsClickInUI = true;
    if (!bIsClickInUI) {
        TurnViews();
    } else if (engine::Input::GetMouseButtonUp(0)) {
        bIsClickInUI = false;
    }
    ReadKeys();
}

}  // namespace editor
