// A fixture for windows and widgets: real pointer input, and a log of what has been called.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/controls/Button.h"
#include "platform/draw/Camera.h"
#include "platform/input/Input.h"
#include "platform/scene/Stage.h"
#include "platform/window/Screen.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

class UiTest : public testing::Test, public virtual Owner {
protected:
    // The root of a screen that holds the given elements.
    static Node& Build(const std::string& xml) { return Template::Parse("<Canvas>" + xml + "</Canvas>").Instantiate(); }

    // A button takes no press in its first moments on the screen: a tap waits for them to pass, as a player's does.
    static void TapAt(Vec2 pixel) {
        const Node* target = Input::PressTargetAt(pixel);
        const Button* button = target ? target->GetInParents<Button>() : nullptr;
        for (int frame = 0; button && button->IsInteractable() && !button->TakesPresses() && frame < 60; ++frame)
            Stage::Step();
        Input::Press(pixel);
        Stage::Step();
        Input::Release(pixel);
        Stage::Step();
    }
    static void Tap(const Node& node) { TapAt(ScreenRect(node).Center()); }
    static void Tap(const Component& window, std::string_view id) { Tap(window.GetNode().ById(id)); }

    Action Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
    Callback<> Noting(std::string what) { return {this, Note(std::move(what))}; }
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

    std::vector<std::string> log;
};

}  // namespace Kavro
