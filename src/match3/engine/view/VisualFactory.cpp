/*
 * Instantiates templates through the ResourceManager of the core and places each one at the world
 * position of a grid cell. CreateVisual is the common path, and CreateVisualFor also hands the
 * node to its holder. A chip is built differently: it gets an empty node under the board root, and
 * its models then hang their own templates below that node.
 */
#include "match3/engine/view/VisualFactory.h"

#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/Walls.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/view/BoardSpace.h"
#include "match3/engine/view/CellBorderManager.h"
#include "match3/engine/view/ResourceManager.h"
#include "platform/draw/Camera.h"
#include "platform/draw/Image.h"

namespace Kavro::Match3 {

using namespace Match3Constants;
using Match3Utils::GridToWorld;

Node& VisualFactory::CreateVisual(std::string_view name, IPoint pos, float z) {
    // "PREF_CellBg" becomes "Prefabs/Match3Elements/PREF_CellBg", while a name that starts with
    // "Prefabs/" is used as it stands.
    const std::string folder = name.starts_with("Prefabs/") ? "" : "Prefabs/Match3Elements/";
    Node& node = Core().ResourceManager->InstantiatePrefab(folder + std::string(name));
    node.SetWorldPosition(GridToWorld(pos, z));
    return node;
}

Node& VisualFactory::CreateVisualFor(VisualHolder& holder, std::string_view name, IPoint pos, float z) {
    Node& node = CreateVisual(name, pos, z);
    holder.SetSceneObject(&node);
    return node;
}

Node& VisualFactory::CreateVisualCell(IPoint pos) {
    return CreateVisual("PREF_CellBg", pos, CellBgZ);
}

Node& VisualFactory::CreateVisualCellBorder(IPoint pos, const CellBorderImgInfo& info) {
    Node& node = CreateVisual("PREF_CellBorder", pos, CellBorderZ);
    node.Require<Image>().SetSprite(fmt::format("board/border_{}", info.img));
    // A negative x scale flips the sprite, so one image serves both hands of a border.
    node.SetScale({info.mirror ? -1 : 1, 1});
    node.SetRotation(static_cast<float>(-info.rotation));
    return node;
}

void VisualFactory::CreateVisualWall(Wall& wall) {
    CreateVisualFor(wall, wall.Pos.IsVertical() ? "PREF_Wall_Vertical" : "PREF_Wall_Horizontal", wall.Pos.Pos1, WallZ);
}

void VisualFactory::CreateVisualBorn(VisualHolder& born, IPoint pos) {
    // The view stands one step IPoint::UP from the cell that is passed in.
    CreateVisualFor(born, "PREF_Tuner_Born", pos + IPoint::UP, BornZ);
}

void VisualFactory::CreateVisualHourglassExit(IPoint pos) {
    CreateVisual("PREF_Tuner_HourglassExit", pos, BornZ);
}

Node& VisualFactory::CreateVisualTutorialCellMask(IPoint pos) {
    return CreateVisual("Prefabs/UI/Tutorial/TutorialCellMask", pos, 0);
}

Node& VisualFactory::CreateVisualTeleportEmptyHoles(IPoint in, IPoint out) {
    CreateVisual("PREF_Tuner_TeleportIn", in, BornZ);
    CreateVisual("PREF_Tuner_TeleportOut", out, BornZ);

    // CreateVisual leaves the mask on the entry cell, so it is moved to the midpoint afterwards.
    // Its height counts the rows strictly between the two ends: with in.Y 2 and out.Y 5 these are
    // rows 3 and 4, and the scale is 5 - 2 - 1 = 2. Neighbouring rows give 0.
    Node& mask = CreateVisual("PREF_SpriteMask", in, 0);
    mask.SetWorldPosition((GridToWorld(in) + GridToWorld(out)) / 2.0f);
    mask.SetScale({1, out.Y - in.Y - 1});
    return mask;
}

Node& VisualFactory::CreateVisualChip(Chip& chip, SetVisualLevelParams params) {
    Node& node = Node::Create("Chip", &Core().ResourceManager->BoardRoot());
    // This has to come before the loop over the models, because CreateVisualForChipModel does
    // nothing for a chip that has no scene object.
    chip.SetSceneObject(&node);
    chip.ActualizeVisualPosition();

    for (ChipModelBase* model : chip.Models()) CreateVisualForChipModel(chip, *model, params);
    return node;
}

void VisualFactory::CreateVisualForChipModel(Chip& chip, ChipModelBase& model, SetVisualLevelParams params) {
    if (!chip.SceneObject) return;

    // The model's node becomes a child of the chip's node. Ordering follows at once, so that it
    // takes in the new node, and the model's own callback comes last.
    model.SetSceneObject(&Core().ResourceManager->InstantiatePrefab(model.GetPrefabName(), chip.SceneObject.Get()));
    chip.OrderVisualModelsInChip();
    model.OnVisualCreated(params);
}

void VisualFactory::CreateVisualPrizePiece(Chip& chip) {
    if (chip.SceneObject) Core().ResourceManager->InstantiatePrefab(PREF_FX_PrizePieceChip, chip.SceneObject.Get());
}

void VisualFactory::InitializeCameraPosition() {
    if (Camera* camera = Camera::Main()) camera->GetNode().SetWorldPosition(Match3Utils::CameraPosition());
}

}  // namespace Kavro::Match3
