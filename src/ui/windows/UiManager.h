// The registry of windows: it makes them from their templates and knows which exist, which are shown and which is
// active.
//
//     UiManager::GetOrCreateUi<PromptUI>(session).Initialize(...);
#pragma once

#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/base/TypeName.h"
#include "platform/templates/Template.h"
#include "ui/windows/UiBase.h"

namespace Kavro {

// The screen that the game is in.
KAVRO_ENUM(UIContext, Town, Match3, SE, TRO, BP)

// The session that a window is made for; nullptr for one that needs none.
struct WindowSession {
    WindowSession(GameSession& session) : Session(&session) {}
    WindowSession(GameSession* session) : Session(session) {}

    GameSession* Session;
};

// Creation throws, and leaves nothing behind, when the template is missing or has no T.
class UiManager {
public:
    static void Initilize();
    // Closes every window, the newest first.
    static void Dispose();

    // From "Prefabs/UI/PREF_UI_<class>", or from another path in that folder. The template is cached by class alone.
    template <class T>
    static T& CreateUi(WindowSession session, std::string_view path = {}) {
        return CreateUi<T>(session, PrefabOf(typeid(T), path));
    }

    template <class T>
    static T& CreateUi(WindowSession session, const Template& resourcePrefab) {
        return InitializeUi<T>(session, resourcePrefab.Instantiate<T>().GetNode());
    }

    template <class T>
    static T& ForceCreateUi(WindowSession session, const Template& resourcePrefab) {
        return CreateUi<T>(session, resourcePrefab);
    }

    template <class T>
    static T& InitializeUi(WindowSession session, Node& object) {
        T& ui = object.Require<T>();
        Open(session, ui);
        return ui;
    }

    // The source, if one is given, is a path or a template.
    template <class T, class... Source>
    static T& GetOrCreateUi(WindowSession session, const Source&... source) {
        T* ui = GetUI<T>();
        return ui ? *ui : CreateUi<T>(session, source...);
    }

    // The oldest window that is a T, shown or hidden; null when there is none.
    template <class T>
    static T* GetUI() {
        for (UiBase* ui : ExistingUIs()) {
            if (T* found = dynamic_cast<T*>(ui)) return found;
        }
        return nullptr;
    }

    // The window that was shown last among those that can be active, a main screen only when no other is; null when
    // there is none.
    static UiBase* ActiveUI();
    // In the order of creation, and of showing.
    static const std::vector<UiBase*>& ExistingUIs();
    static const std::vector<UiBase*>& OpenedUIs();

    static bool IsInputBlockedByUi();
    static bool IsBlockedByUiInPosition(Vec2 position);

    // Keeps a template that is there already.
    static void AddPrefabToCache(std::type_index uiType, Template asset);
    static void ClearCachedPrefabs();

    static inline UIContext CurrentContext = UIContext::Town;

private:
    friend class UiBase;

    static Template PrefabOf(const std::type_info& uiType, std::string_view path);
    static void Open(WindowSession session, UiBase& ui);

    static void AddToListExistingUIs(UiBase& ui);
    static void RemoveFromListExistingUIs(UiBase& ui);
    static void AddToListOpenedUIs(UiBase& ui);
    static void RemoveFromListOpenedUIs(UiBase& ui);
    // Every entry of a window whose node has gone, so that no list points at it.
    static void ForgetDestroyed(UiBase& ui);
};

}  // namespace Kavro
