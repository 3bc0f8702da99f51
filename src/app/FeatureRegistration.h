// The whole contract between a live feature and what the game does with it. A feature fills one FeatureRegistration
// in a file of its own under app/features/, and names that file's function in the list in Features.cpp. What the
// save, the manifest and the fixed orders hold of a feature is named in shared places below; docs/architecture.md
// lists them.
//
//     FeatureRegistration RegisterLanternOffer() {
//         FeatureRegistration feature{"lantern offer"};
//         feature.SavedStates.push_back({.Key = "LanternState", .After = "ClansState", .Make = ...});
//         feature.Managers.push_back(ManagerRow::Of<LOManager>("LOManager", {"UIDecorator", "LevelsManager"}));
//         feature.MomentSteps.push_back({Moment::ProgressReady, "lantern schedule", [](GameSession& s) { ... }});
//         return feature;
//     }
//
// Each kind of row is handed to the list that the tier below owns for it, keyed by the feature's offer type, window
// class or state; see docs/architecture.md.
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "app/StartupChain.h"
#include "battlepass/tasks/BPTaskFactory.h"
#include "core/managers/ManagersHub.h"
#include "progress/SavedSubState.h"
#include "progress/save/MigrateCommand.h"
#include "session/GameSession.h"
#include "shop/ShopHooks.h"
#include "town/icons/TownOffersPanel.h"
#include "town/levels/LevelResultSteps.h"
#include "tutorials/TutorialManager.h"
#include "ui/windows/UIDecorator.h"

namespace Kavro {

class XmlElement;

// One row of the manager table: a manager, the key it is registered under, and the rows it looks up while it is made.
// Its place is its name's place in the fixed order of the table (Features.cpp).
struct ManagerRow {
    // The name of the row, which is the class that it registers under.
    std::string_view Name;
    const std::type_info* Key = nullptr;
    // Names of earlier rows.
    std::vector<std::string_view> Needs;
    std::function<void(GameSession&)> Make;

    // Makes a T from what it needs of the session and registers it under Key. A decorator provider is also handed to
    // the window decorator, which it therefore needs.
    template <class T, class Key = T>
    static ManagerRow Of(std::string_view name, std::vector<std::string_view> needs = {});
};

// A feature's step at one of the named moments of the start-up chain or of a visit to the town (StartupChain.h).
struct MomentStep {
    Moment When;
    std::string Name;
    std::function<void(GameSession&)> Run;
};

// The icon of a kind of offer in the side panel of a main screen.
struct TownIconRow {
    OfferType Kind;
    std::function<void(GameSession&, TownOffersPanel&)> Refresh;
};

// A state of a feature in which one of the action queues runs.
struct QueueStateRow {
    const std::type_info* Queue = nullptr;
    const std::type_info* State = nullptr;
};

// The tutorial that holds a place of the fixed order under this name.
struct TutorialRow {
    std::string_view Name;
    TutorialManager::Make Make;
};

// What the analytics call the screen while a feature's state is current.
struct ScreenContextRow {
    const std::type_info* State = nullptr;
    std::string Screen;
};

// The conversion of one kind of offer of the older client's save, by the "type" that the old save gives it.
struct OldOfferRow {
    std::string_view OldType;
    void (*Convert)(const XmlElement& offer, PlayerProgress& progress, const GameData& gameData);
};

// A kind of battle-pass task that counts progress in the feature, handed to the pass's task factory.
struct PassTaskRow {
    BPTaskType Type;
    BPTaskFactory::Make Make;
};

struct FeatureRegistration {
    // For logs.
    std::string Name;

    // Written by the progress in the place of their keys.
    std::vector<SavedSubStateSlot> SavedStates;
    std::vector<ManagerRow> Managers;
    std::vector<MomentStep> MomentSteps;
    // Each at its stage of the finish command, handed to LevelResultSteps::Add; within a stage, in feature order.
    std::vector<LevelResultStep> LevelResultSteps;
    // Keyed by the class of the offer's saved state.
    std::vector<SaleHandler> Sales;
    // Keyed by offer type.
    std::vector<TownIconRow> TownIcons;
    // Keyed by state.
    std::vector<QueueStateRow> QueueStates;
    // Keyed by their name in the fixed order.
    std::vector<TutorialRow> Tutorials;
    // Keyed by version.
    std::vector<MigrationStep> MigrationSteps;
    // Keyed by the old save's offer type.
    std::vector<OldOfferRow> OldOffers;
    // Keyed by state.
    std::vector<ScreenContextRow> ScreenContexts;
    // Keyed by task type.
    std::vector<PassTaskRow> PassTasks;
    // Window decorators come with the managers: a manager that is an IDecoratorProvider is handed to the UIDecorator,
    // and its decorators name their window classes.
};

template <class T, class Key>
ManagerRow ManagerRow::Of(std::string_view name, std::vector<std::string_view> needs) {
    if constexpr (std::derived_from<T, IDecoratorProvider>) needs.push_back("UIDecorator");

    return {name, &typeid(Key), std::move(needs), [](GameSession& session) {
                if (session.Managers.Has<Key>()) return;

                std::unique_ptr<T> manager;
                if constexpr (std::constructible_from<T, GameSession&>) {
                    manager = std::make_unique<T>(session);
                } else if constexpr (std::constructible_from<T, GameData&, PlayerProgress&>) {
                    manager = std::make_unique<T>(session.GameData, session.PlayerProgress());
                } else if constexpr (std::constructible_from<T, GameData&>) {
                    manager = std::make_unique<T>(session.GameData);
                } else {
                    manager = std::make_unique<T>();
                }

                [[maybe_unused]] T& made = *manager;
                session.Managers.Add<Key>(std::move(manager));
                if constexpr (std::derived_from<T, IDecoratorProvider>)
                    session.Managers.Get<UIDecorator>().AddDecoratorProvider(made);
            }};
}

}  // namespace Kavro
