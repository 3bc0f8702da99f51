#include "town/map/TownScenery.h"

#include <map>

#include "core/files/ResourcesHelper.h"
#include "core/xml/Xml.h"
#include "platform/base/Clock.h"
#include "platform/draw/TiledPicture.h"
#include "platform/render/Flatten.h"
#include "platform/storage/Resources.h"
#include "town/map/TownBuildingView.h"
#include "town/map/TownCameraController.h"

namespace Kavro {
namespace {

constexpr char SpellSuffix[] = "_spell";
// Above everything that stands, and below the effects.
constexpr int FogOrder = 800;
// How far above the lower edge of its picture a prop touches the ground.
constexpr float PropFoot = 20;

// What is drawn here moves by the clock alone, so hundreds of props cost nothing between frames. It keeps the ambient
// beat, so a town at rest need not be drawn in every frame.
float Wave(float period, float phase) {
    return static_cast<float>(std::sin(AmbientTime() * 2 * Pi / period + phase));
}

// A picture that lies on the whole ground, centred on it. Small patches keep the roads straight under the perspective.
void DrawOnGround(Painter& painter, const Sprite& sprite, Vec2 groundSize) {
    const Vec2 patches(3, 5);
    const Rect rect = Rect::FromCenter(Vec2(0), groundSize);
    for (float y = 0; y < patches.y; ++y) {
        for (float x = 0; x < patches.x; ++x) {
            const Rect uv{Vec2(x, y) / patches, Vec2(x + 1, y + 1) / patches};
            painter.Quad(sprite, {rect.At(uv.min), rect.At(uv.max)}, uv);
        }
    }
}

}  // namespace

// The ground also takes every touch that nothing else does. A picture that the art build cut into tiles is drawn tile
// by tile, so that only the tiles on the screen have textures; each is one of the patches that keep the roads straight.
class GroundPicture : public Graphic {
public:
    explicit GroundPicture(const std::string& name) {
        SetHitTarget(true);
        if (const std::optional<TiledPicture> tiled = TiledPicture::Find(name)) {
            _size = tiled->Size();
            for (const TiledPicture::Tile& tile : tiled->Tiles())
                _tiles.push_back({tile.sprite, {tile.rect.min - _size / 2.0f, tile.rect.max - _size / 2.0f}, tile.uv});
        } else {
            _whole = Sprite::Load(name);
            _size = _whole.Size();
        }
    }

    Vec2 Size() const { return _size; }

    bool Contains(Vec2) const override { return true; }

    void Draw(Painter& painter) override {
        if (_tiles.empty()) return DrawOnGround(painter, _whole, _size);
        for (const Tile& tile : _tiles) painter.Quad(tile.sprite, tile.rect, tile.uv);
    }

private:
    struct Tile {
        Sprite sprite;
        Rect rect, uv;
    };

    Sprite _whole;
    std::vector<Tile> _tiles;
    Vec2 _size{0};
};

namespace {

// The gloom of every building still under the spell, as one picture over the ground. The patches overlap over wide
// bands, and drawn one by one they would cover the screen more than twice; laid together beforehand, once.
class GloomPicture : public Graphic {
public:
    explicit GloomPicture(Vec2 groundSize) : _groundSize(groundSize) {}

    // At its centre in the layout's pixels; shown until the building, if it names one, is restored.
    void Add(Sprite sprite, Vec2 center, TownBuildingView* building) {
        const size_t index = _patches.size();
        const Rect rect = Rect::FromCenter(center + _groundSize / 2.0f, sprite.Size());
        _patches.push_back({{std::move(sprite), rect}});
        _isChanged = true;
        if (!building) return;
        building->LookChanged.Add(this, [this, index](bool restored) {
            _isChanged = _isChanged || _patches[index].isShown == restored;
            _patches[index].isShown = !restored;
        });
    }

    void Draw(Painter& painter) override {
        if (std::exchange(_isChanged, false)) {
            std::vector<FlatPiece> shown;
            for (const Patch& patch : _patches) {
                if (patch.isShown) shown.push_back(patch.piece);
            }
            _picture = shown.empty() ? Sprite() : Sprite::FromBitmap(Flatten(_groundSize, shown));
        }
        if (_picture) DrawOnGround(painter, _picture, _groundSize);
    }

private:
    struct Patch {
        FlatPiece piece;
        bool isShown = true;
    };

    Vec2 _groundSize;
    std::vector<Patch> _patches;
    bool _isChanged = false;
    Sprite _picture;
};

// Leans in the wind, which crosses the town as a wave. Under the spell everything stands still.
class Prop : public Graphic {
public:
    Prop(const std::string& sprite, float sway, float phase)
        : _restored(Sprite::Load(sprite)), _bewitched(Sprite::Load(sprite + SpellSuffix)), _sway(sway), _phase(phase) {}

    Vec2 Size() const { return _restored.Size(); }
    void SetRestored(bool restored) { _isRestored = restored; }

    void Draw(Painter& painter) override {
        const float half = Size().x / 2, top = Size().y - PropFoot;
        const float lean = _isRestored ? _sway * (Wave(3.7f, _phase) + 0.4f * Wave(1.6f, _phase * 3)) : 0;
        const Vertex a{{-half, -PropFoot}, {0, 0}, {}}, b{{half, -PropFoot}, {1, 0}, {}};
        const Vertex c{{half + lean, top}, {1, 1}, {}}, d{{-half + lean, top}, {0, 1}, {}};
        painter.Triangles(_isRestored ? _restored : _bewitched, std::array{a, b, c, c, d, a});
    }

private:
    Sprite _restored, _bewitched;
    float _sway, _phase;
    bool _isRestored = true;
};

// Two puffs that wander to and fro around a bewitched building.
class DriftingFog : public Graphic {
public:
    DriftingFog(Sprite puff, float phase) : _puff(std::move(puff)), _phase(phase) {}

    void Draw(Painter& painter) override {
        painter.Stamp(_puff, {Wave(23, _phase) * 240, -10}, _puff.Size() * 1.1f, 0,
                      Color::White().WithAlpha(0.55f + 0.2f * Wave(9, _phase * 2)));
        painter.Stamp(_puff, {Wave(31, _phase + 2.5f) * 320, -150}, _puff.Size() * Vec2(-1.2f, 0.9f), 0,
                      Color::White().WithAlpha(0.4f + 0.2f * Wave(13, _phase * 3)));
    }

private:
    Sprite _puff;
    float _phase;
};

template <class T = std::string>
T Read(const XmlElement& entry, std::string_view name) {
    T value{};
    const auto text = entry.Attribute(name);
    if (!text || !ParseAttribute(*text, value))
        throw XmlException(fmt::format("Bad \"{}\" in {}", name, entry.OuterXml()));
    return value;
}

Vec2 CenterOf(const XmlElement& entry) {
    return {Read<float>(entry, "x"), Read<float>(entry, "y")};
}

// Below the node, distances are the layout's pixels.
void StandUp(Node& node, Vec2 foot, int order) {
    node.GetOrAdd<Billboard>();
    node.SetLocalPosition(TownScenery::ToWorld(foot));
    node.SetScale(1 / TownScenery::PixelsPerUnit);
    node.SetSortingOrder(order);
}

void ShowUntilRestored(Node& node, TownBuildingView& building) {
    building.LookChanged.Add(&node, [&node](bool restored) { node.SetActive(!restored); });
}

}  // namespace

KAVRO_COMPONENT(TownScenery);

Vec3 TownScenery::ToWorld(Vec2 layoutPoint) {
    // Stretched by as much as the tilted view shortens it.
    return Vec3(layoutPoint.x, 0, layoutPoint.y / std::sin(TownCameraController::XAngle * DegToRad)) / PixelsPerUnit;
}

void TownScenery::Configure(const TemplateElement& element) {
    element.Read("layout", _layout);
}

void TownScenery::Awake() {
    const XmlElement layout = XmlElement::Parse(Resources::Read(_layout).value_or(""));
    const std::vector<XmlElement> entries = layout.Children();
    GroundPicture& ground = AddGround(layout);
    Node& props = Node::Create("props", &GetNode());
    props.SetBlocksInput(false);

    std::map<std::string, TownBuildingView*> buildings;
    for (int order = 0; const XmlElement& entry : entries) {
        ++order;
        if (entry.Name() != "Building" && entry.Name() != "Gate") continue;
        TownBuildingView& building = AddBuilding(entry, order);
        buildings[building.Id()] = &building;

        Node& fog = Node::Create("fog", &props);
        StandUp(fog, {Read<float>(entry, "x"), Read<float>(entry, "footY")}, FogOrder);
        fog.Add<DriftingFog>(Sprite::Load(Read(layout, "fog")), order * 1.7f);
        ShowUntilRestored(fog, building);
    }

    const Vec2 groundSize = ground.Size();
    GloomPicture* gloom = nullptr;
    std::map<std::string, float> sways;
    for (const XmlElement& wind : layout.Children("Wind")) {
        for (const std::string& sprite : Read<std::vector<std::string>>(wind, "sprites"))
            sways[sprite] = Read<float>(wind, "sway");
    }

    for (int order = 0; const XmlElement& entry : entries) {
        ++order;
        TownBuildingView* building = entry.Attribute("building") ? buildings.at(Read(entry, "building")) : nullptr;

        if (entry.Name() == "Gloom") {
            if (!gloom) {
                Node& node = Node::Create("gloom", &ground.GetNode());
                node.SetBlocksInput(false);
                gloom = &node.Add<GloomPicture>(groundSize);
            }
            gloom->Add(Sprite::Load(Read(entry, "sprite")), CenterOf(entry), building);
        } else if (entry.Name() == "Prop") {
            const std::string sprite = Read(entry, "sprite");
            const Vec2 center = CenterOf(entry);
            Prop& prop = Node::Create(sprite, &props).Add<Prop>(sprite, sways[sprite], (center.x + center.y) * -0.004f);
            StandUp(prop.GetNode(), center + Vec2(0, PropFoot - prop.Size().y / 2), order);
            if (building) building->LookChanged.Add(&prop, [&prop](bool restored) { prop.SetRestored(restored); });
        }
    }
}

GroundPicture& TownScenery::AddGround(const XmlElement& layout) {
    Node& ground = Node::Create("ground", &GetNode());
    const Vec3 scale = ToWorld(Vec2(1));
    ground.SetScale({scale.x, scale.z});
    ground.Add<Ground>();
    return ground.Add<GroundPicture>(Read(layout, "ground"));
}

TownBuildingView& TownScenery::AddBuilding(const XmlElement& entry, int order) {
    auto& building = ResourcesHelper::InstantiatePrefab<TownBuildingView>(
        fmt::format("Prefabs/Town/PREF_{}", entry.Name()), &GetNode());
    building.SetId(Read(entry, "id"));
    building.GetNode().SetId("building_" + building.Id());
    building.GetNode().SetName(building.GetNode().Id());
    if (auto* gate = dynamic_cast<TownGateBuildingView*>(&building)) gate->SetToTownId(Read(entry, "toTown"));

    const std::string name = Read(entry, "sprite");
    const Sprite sprite = Sprite::Load(name);
    const Vec2 center = CenterOf(entry), foot(center.x, Read<float>(entry, "footY"));
    building.SetLooks(Sprite::Load(name + SpellSuffix), sprite, foot.y - (center.y - sprite.Size().y / 2));
    StandUp(building.GetNode(), foot, order);
    return building;
}

}  // namespace Kavro
