// Makes the task model of a configured task. Each task type is a row; the types that count progress in other features
// (the tournaments, the events, the timed offers of the levels) come as rows of those features' registrations:
//
//     feature.PassTasks = {{BPTaskType::tickets, BPTaskFactory::Row<BPTicketsTaskModel>()}};
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "battlepass/tasks/BPBaseTaskModel.h"

namespace Kavro {

class BPTaskFactory {
public:
    using Make = std::function<std::shared_ptr<BPBaseTaskModel>(GameSession&, std::shared_ptr<BPStateData>,
                                                                const BPTask&, std::optional<std::string>)>;

    BPTaskFactory(GameSession& gameSession, std::shared_ptr<BPStateData> state)
        : _gameSession(gameSession), _state(std::move(state)) {}

    /// Throws for a type without a row, naming the type.
    std::shared_ptr<BPBaseTaskModel> Create(const BPTask& taskData, std::optional<std::string> taskId) const;

    /// Until the game is reset; a second row for a type replaces the first.
    static void AddType(BPTaskType type, Make make);
    static bool HasType(BPTaskType type);

    /// A row that passes the extra arguments after the common ones.
    template <class Model, class... Extra>
    static Make Row(Extra... extra) {
        return [=](GameSession& session, std::shared_ptr<BPStateData> state, const BPTask& task,
                   std::optional<std::string> id) {
            return std::make_shared<Model>(session, std::move(state), task, std::move(id), extra...);
        };
    }

private:
    GameSession& _gameSession;
    std::shared_ptr<BPStateData> _state;
};

}  // namespace Kavro
