/*
 * Builds the start scene in code and keeps its texts current. BuildStartScene creates the start-up
 * objects, the camera, then a canvas holding the header, the controls and the hero list, and last
 * a StartView that is handed pointers to the texts and the list it refreshes. On each update
 * StartView polls the game system's start-up state: it shows progress while loading, the reason
 * after a failure, and on success the row counts, filling the list and adding the road figures a
 * single time. Element, Label and Panel are the building steps the other functions share.
 */
#include "app/zarn/StartScene.h"

#include "api/IGameSystem.h"
#include "api/IGlobalCfg.h"
#include "api/ZarnBase.h"
#include "boot/Boot.h"
#include "boot/GameComponents.h"
#include "boot/GameRoot.h"
#include "boot/GameSystem.h"
#include "config/Tables.h"
#include "core/Global.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <string>

namespace ZarnApp {

namespace {

using namespace Engine;

constexpr Color kPanel{0.12f, 0.15f, 0.22f, 0.92f};
constexpr Color kInk{0.93f, 0.95f, 1.f, 1.f};
constexpr Color kDim{0.65f, 0.7f, 0.8f, 1.f};
constexpr Color kAlert{1.f, 0.42f, 0.36f, 1.f};

// The size is a size delta: it is the full size while the anchors coincide and an addition to the
// parent's extent once they are spread. Callers that need other anchors or another pivot set them
// on the result. Layer 5 keeps the element apart from the layer 0 figures that the road toggle
// hides.
GameObject* Element(World& w, Transform* parent, const std::string& name, Vec2 pos, Vec2 size) {
    GameObject* go = w.CreateUIObject(name, parent);
    go->SetLayer(5);
    go->rectTransform()->SetAnchoredPosition(pos);
    go->rectTransform()->SetSizeDelta(size);
    return go;
}

// Raycasts are turned off so that a label lying on a button or field does not take the pointer
// hits meant for it.
Text* Label(World& w, Transform* parent, const std::string& name, const std::string& text, Vec2 pos,
            Vec2 size, int fontSize, Color color, TextAnchor align = TextAnchor::MiddleCenter) {
    GameObject* go = Element(w, parent, name, pos, size);
    auto* t = go->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetColor(color);
    t->SetAlignment(align);
    t->SetRaycastTarget(false);
    return t;
}

// The default white tint leaves the sprite's own colours unchanged. Sliced drawing suits frames
// that are stretched to many sizes; pictures such as the hero heads are switched back to Simple by
// the caller.
Image* Panel(World& w, Transform* parent, const std::string& name, Vec2 pos, Vec2 size,
             const std::string& sprite, Color color = Color::White()) {
    GameObject* go = Element(w, parent, name, pos, size);
    auto* img = go->AddComponent<Image>();
    img->SetSprite(sprite);
    img->SetType(ImageType::Sliced);
    img->SetColor(color);
    return img;
}

// Keeps the header's status and the language texts up to date, and fills the hero list once the
// tables are built.
class StartView final : public Component {
public:
    // These four point at objects owned by the world. They must be set before the first Update,
    // which uses them directly.
    Text* status = nullptr;
    Text* languages = nullptr;
    Text* localised = nullptr;
    Transform* heroContent = nullptr;

    void Update() override {
        auto& reg = Zarn::ZarnBase::Interface();
        const auto* game =
            dynamic_cast<const Zarn::Manager::GameSystem*>(&reg.GetSystem<Zarn::Manager::IGameSystem>());
        // The start-up state and the tables are read through the concrete class, so with another
        // implementation registered the view leaves its texts as they were built.
        if (game == nullptr) {
            return;
        }
        switch (game->startUpState()) {
        case Zarn::Manager::GameSystem::StartUpState::NotStarted:
        case Zarn::Manager::GameSystem::StartUpState::Running:
            status->SetText("Starting: loading the tables (frame " + std::to_string(world().frameCount()) +
                            ")");
            status->SetColor(kDim);
            break;
        case Zarn::Manager::GameSystem::StartUpState::Started:
            status->SetText("Started: " + std::to_string(game->Tables()->TbCard().DataList().size()) +
                            " heroes, " + std::to_string(game->Tables()->TbItem().DataList().size()) +
                            " items");
            status->SetColor(kInk);
            // Started is seen again on every later frame; without this guard each one would add
            // three more figures and another copy of the list.
            if (!filled_) {
                Fill(*game->Tables());
            }
            // Outside the guard, so the text is looked up anew each frame and follows whatever the
            // language lookup returns at that moment.
            localised->SetText(reg.GetModel<Zarn::Data::IGlobalCfg>().GetLangVal("k_tip_developing"));
            break;
        case Zarn::Manager::GameSystem::StartUpState::Failed:
            status->SetText("The start-up stopped: " + game->startUpError());
            status->SetColor(kAlert);
            break;
        }
    }

private:
    void Fill(const cfg::Tables& tables) {
        // Set before the work, so a Fill that stops halfway is not run again on top of its own
        // partial result.
        filled_ = true;
        std::string lines;
        for (const char* key : {"k_btn_start", "k_item_coin", "k_btn_fight"}) {
            // The whole table is scanned once per key, so the lines come out in the order of the
            // keys, not of the rows. A key without a row adds no line.
            for (const auto& row : tables.TbLanguage().DataList()) {
                if (row.Key() == key) {
                    lines += row.Chinese() + "  ·  " + row.English() + "  ·  " + row.Thailand() + "\n";
                }
            }
        }
        languages->SetText(lines);
        // Three heroes of the package on layer 0, between the panels (the interface camera's
        // mask shows and hides them, as it does the idle road).
        const char* heroes[] = {"Ailier_Skeleton", "Alading_Skeleton", "Baixuegongzhu_Skeleton"};
        // Paired by index with the heroes above: the third figure, for example, plays attack1.
        const char* clips[] = {"idle", "run", "attack1"};
        for (int h = 0; h < 3; ++h) {
            GameObject* fig = world().CreateObject(std::string("RoadHero") + std::to_string(h));
            fig->SetLayer(0);
            // World units, not canvas units: the figures stand at x -2.6, 0 and 2.6.
            fig->transform().SetPosition({-2.6f + 2.6f * static_cast<float>(h), -0.62f, 0.f});
            fig->transform().SetLocalScale({0.8f, 0.8f, 1.f});
            auto* sk = fig->AddComponent<SkeletonAnimation>();
            sk->SetStartingAnimation(clips[h]);
            sk->SetStartingLoop(true);
            sk->SetSkeletonDataName(heroes[h]);
            // A negative horizontal scale mirrors the third figure.
            sk->SetScaleX(h == 2 ? -1.f : 1.f);
        }
        // The heroes in rows of four: rarity frame, head, name.
        int i = 0;
        World& w = world();
        for (const auto& card : tables.TbCard().DataList()) {
            // Four columns 230 apart, centred on the list: x is -345, -115, 115 or 345. Card i = 5
            // falls in column 1 of row 1, which gives x -115 and y -380.
            const float x = -345.f + 230.f * static_cast<float>(i % 4);
            const float y = -130.f - 250.f * static_cast<float>(i / 4);
            GameObject* slot =
                Element(w, heroContent, "Hero" + std::to_string(card.Id()), {x, y}, {200.f, 230.f});
            // Anchored to the top centre of the content, so the negative y offsets count down from
            // its top edge and stay right when the content's height is set below.
            slot->rectTransform()->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
            Image* frame = Panel(w, &slot->transform(), "Frame", {0.f, 20.f}, {170.f, 170.f},
                                 "public_item_bg_" + std::to_string(card.Quality()));
            frame->SetRaycastTarget(false);
            Image* head = Panel(w, &slot->transform(), "Head", {0.f, 20.f}, {140.f, 150.f},
                                "icon_item_" + std::to_string(card.Id()));
            // Undoes Panel's slicing, so the head is drawn as one picture that keeps its
            // proportions inside 140 by 150.
            head->SetType(ImageType::Simple);
            head->SetPreserveAspect(true);
            head->SetRaycastTarget(false);
            // The 220 width stays under the 230 column step, so neighbouring names cannot overlap.
            Label(w, &slot->transform(), "Name", card.Name() + " " + card.Nameen(), {0.f, -95.f},
                  {220.f, 40.f}, 24, kInk);
            ++i;
        }
        // Integer division rounded up: 9 cards give (9 + 3) / 4 = 3 rows and a height of 770. An
        // empty table gives 0 rows and a height of 20.
        const float rows = static_cast<float>((i + 3) / 4);
        heroContent->gameObject()->rectTransform()->SetSizeDelta({0.f, 250.f * rows + 20.f});
    }

    bool filled_ = false;
};

// The toggle's listener keeps the camera pointer, so the camera must live as long as the toggle
// can fire.
void BuildControls(World& w, Transform* canvas, Camera* uiCamera) {
    Image* box = Panel(w, canvas, "Controls", {0.f, 270.f}, {1000.f, 400.f}, "panel_bg", kPanel);
    Transform* c = &box->transform();

    Image* tap = Panel(w, c, "TapButton", {-300.f, 120.f}, {320.f, 110.f}, "btn_blue");
    auto* button = tap->gameObject()->AddComponent<Button>();
    Label(w, &tap->transform(), "Text", "Tap · 点击 · แตะ", {0.f, 0.f}, {300.f, 100.f}, 34, Color::White());
    Text* count = Label(w, c, "TapCount", "0", {-60.f, 120.f}, {120.f, 100.f}, 44, kInk);
    // The label itself stores the count: its text is parsed, raised by one and written back, "9"
    // becoming "10". It has to start as a number, because std::stoi throws on other text.
    button->onClick().AddListener([count] { count->SetText(std::to_string(std::stoi(count->text()) + 1)); });

    // Layer 0 on and off, as the idle road does (OpenMask/CloseMask of the interface camera).
    Image* road = Panel(w, c, "Road", {260.f, 120.f}, {80.f, 80.f}, "public_item_bg_0");
    auto* toggle = road->gameObject()->AddComponent<Toggle>();
    Image* tick = Panel(w, &road->transform(), "Tick", {0.f, 0.f}, {50.f, 50.f}, "", {0.4f, 0.9f, 0.5f, 1.f});
    tick->SetRaycastTarget(false);
    toggle->SetGraphic(tick);
    toggle->SetIsOnWithoutNotify(true);
    toggle->SetGraphic(tick);
    toggle->onValueChanged().AddListener([uiCamera](bool on) {
        // Bit 0 of the mask is layer 0, and the other bits are kept. A mask of 33 (layers 0 and 5)
        // becomes 32 when switched off, so the interface stays visible, and 33 again when switched
        // on.
        uiCamera->SetCullingMask(on ? (uiCamera->cullingMask() | 1u) : (uiCamera->cullingMask() & ~1u));
    });
    Label(w, c, "RoadLabel", "Layer 0", {400.f, 120.f}, {180.f, 60.f}, 28, kDim);

    GameObject* track = Element(w, c, "Volume", {0.f, 20.f}, {800.f, 30.f});
    auto* trackImg = track->AddComponent<Image>();
    trackImg->SetColor({0.3f, 0.34f, 0.45f, 1.f});
    auto* slider = track->AddComponent<Slider>();
    GameObject* fill = Element(w, &track->transform(), "Fill", {0.f, 0.f}, {0.f, 0.f});
    fill->AddComponent<Image>()->SetColor({0.35f, 0.7f, 1.f, 1.f});
    // Pointer hits pass through the fill to the track, which carries the slider.
    fill->GetComponent<Image>()->SetRaycastTarget(false);
    slider->SetFillRect(fill);
    slider->SetValueWithoutNotify(0.6f);

    Image* field = Panel(w, c, "Name", {-150.f, -100.f}, {600.f, 90.f}, "", {0.95f, 0.96f, 1.f, 1.f});
    auto* input = field->gameObject()->AddComponent<InputField>();
    Text* typed = Label(w, &field->transform(), "Text", "", {0.f, 0.f}, {560.f, 80.f}, 36,
                        {0.1f, 0.1f, 0.15f, 1.f}, TextAnchor::MiddleLeft);
    // Same place, size and alignment as the typed text, so the input starts where the hint stood.
    Text* hint = Label(w, &field->transform(), "Placeholder", "Name · 名字 · ชื่อ", {0.f, 0.f}, {560.f, 80.f},
                       36, {0.5f, 0.5f, 0.6f, 1.f}, TextAnchor::MiddleLeft);
    input->SetTextComponent(typed);
    input->SetPlaceholder(hint);
    input->SetCharacterLimit(24);

    Image* lang = Panel(w, c, "Language", {330.f, -100.f}, {280.f, 90.f}, "", {0.95f, 0.96f, 1.f, 1.f});
    auto* dropdown = lang->gameObject()->AddComponent<Dropdown>();
    Text* caption = Label(w, &lang->transform(), "Label", "", {0.f, 0.f}, {240.f, 80.f}, 34,
                          {0.1f, 0.1f, 0.15f, 1.f}, TextAnchor::MiddleLeft);
    dropdown->SetCaptionText(caption);
    dropdown->SetOptions({"中文", "English", "ไทย"});
    // The option index is cast straight to LangType, so the order of the options must match that
    // enum's values from 0. The game system is looked up when the choice changes, not while the
    // scene is built.
    dropdown->onValueChanged().AddListener([](int index) {
        Zarn::ZarnBase::Interface().GetSystem<Zarn::Manager::IGameSystem>().SetLanguage(
            static_cast<Zarn::Data::LangType>(index));
    });
}

} // namespace

void BuildStartScene(World& world, const StartSceneOptions& options) {
    // The start-up's objects. Settings go in before they first become active.
    Zarn::RegisterGameComponents();
    GameObject* rootObj = world.CreateObject("GameRoot");
    rootObj->SetActive(false);
    rootObj->AddComponent<Zarn::Game::GameRoot>()->languageCfg = Zarn::Data::CreateLocalSetting{};
    rootObj->SetActive(true);
    GameObject* bootObj = world.CreateObject("Boot");
    bootObj->SetActive(false);
    auto* boot = bootObj->AddComponent<Zarn::Boot>();
    boot->PlayMode = EPlayMode::EditorSimulateMode;
    boot->packageRoot = options.package;
    bootObj->SetActive(true);

    GameObject* camObj = world.CreateObject("UICamera");
    auto* cam = camObj->AddComponent<Camera>();
    // Half the visible height: the camera sees y from -9.6 to 9.6 around its centre, and stands at
    // z -10 looking at the figures at z 0.
    cam->SetOrthographicSize(9.6f);
    cam->SetDepth(10.f);
    cam->SetBackgroundColor({0.07f, 0.09f, 0.14f, 1.f});
    camObj->transform().SetPosition({0.f, 0.f, -10.f});

    GameObject* canvasObj = world.CreateUIObject("Canvas");
    canvasObj->SetLayer(5);
    auto* canvas = canvasObj->AddComponent<Canvas>();
    canvas->SetRenderMode(CanvasRenderMode::Camera);
    canvas->SetWorldCamera(cam);
    canvasObj->AddComponent<CanvasScaler>();
    Transform* root = &canvasObj->transform();

    Image* header = Panel(world, root, "Header", {0.f, 0.f}, {0.f, 300.f}, "panel_bg", kPanel);
    // Spread across the top edge, with the pivot there too: the width delta of 0 spans the whole
    // canvas and the 300 of height hangs down from the top.
    header->gameObject()->rectTransform()->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    header->gameObject()->rectTransform()->SetPivot({0.5f, 1.f});
    Label(world, &header->transform(), "Title", "Zarn", {0.f, 90.f}, {1000.f, 90.f}, 72, kInk);
    Text* status = Label(world, &header->transform(), "Status", "", {0.f, 10.f}, {1000.f, 60.f}, 30, kDim);
    // A long failure reason shrinks from size 30 down to 14 to fit the 1000 by 60 box.
    status->SetResizeTextForBestFit(true);
    status->SetResizeTextMinSize(14);
    status->SetResizeTextMaxSize(30);
    Text* localised =
        Label(world, &header->transform(), "Localised", "", {0.f, -60.f}, {1000.f, 60.f}, 32, kDim);

    // Stands until Fill replaces it with rows of the language table, so it also remains when the
    // start-up fails.
    Text* languages = Label(world, root, "Languages", "开始游戏  ·  Start  ·  เริ่มเกม", {0.f, 565.f},
                            {1040.f, 170.f}, 34, kInk);
    BuildControls(world, root, cam);

    // The hero list: a vertical scroll view clipped to its viewport.
    Image* view = Panel(world, root, "Heroes", {0.f, -480.f}, {1000.f, 820.f}, "panel_bg", kPanel);
    view->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->SetHorizontal(false);
    GameObject* content = Element(world, &view->transform(), "Content", {0.f, 0.f}, {0.f, 820.f});
    content->rectTransform()->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    // With anchors and pivot at the top, the content grows downwards when Fill sets its height.
    // Until then it is as tall as the viewport, 820, which leaves nothing to scroll.
    content->rectTransform()->SetPivot({0.5f, 1.f});
    scroll->SetContent(content);

    // Added last, since the texts and the list it points at must already exist.
    auto* viewComp = canvasObj->AddComponent<StartView>();
    viewComp->status = status;
    viewComp->languages = languages;
    viewComp->localised = localised;
    viewComp->heroContent = &content->transform();
}

} // namespace ZarnApp
