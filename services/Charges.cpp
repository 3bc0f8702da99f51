// Charges: grants that the service keeps for a player until the game reports them given. A developer adds one with
// `harrowmire-services charge`.

#include <nlohmann/json.hpp>

#include <sstream>

#include "core/CountBounds.h"
#include "services/Bounds.h"
#include "services/Endpoints.h"
#include "services/Services.h"

namespace Kavro::Services {
namespace {

constexpr char Schema[] = R"(
CREATE TABLE IF NOT EXISTS charges (
    row_id INTEGER PRIMARY KEY AUTOINCREMENT,
    charge_id TEXT UNIQUE,
    user_id TEXT NOT NULL,
    consumables TEXT NOT NULL,
    charged_at INTEGER NOT NULL,
    discharged_at INTEGER
);
CREATE INDEX IF NOT EXISTS charges_of_user ON charges (user_id);
)";

// The reward kinds, by the game's numbers, and what each names: the id of one of the design data's lists, or
// nothing that a grant looks at.
enum class Names { Nothing, Item, UnlimitedItem, Collection, Avatar };
struct RewardKind {
    const char* Name;
    int Number;
    Names Id;
    // The count is seconds of unlimited time.
    bool IsUnlimited = false;
};
const RewardKind RewardTypes[] = {{"Item", 1, Names::Item},
                                  {"Life", 2, Names::Nothing},
                                  {"InfiniteLives", 3, Names::Nothing, true},
                                  {"InfiniteItem", 4, Names::UnlimitedItem, true},
                                  {"PuzzlePiece", 5, Names::Nothing},
                                  {"RandomRequiredBuildingMaterial", 7, Names::Nothing},
                                  {"UnlockCollection", 8, Names::Collection},
                                  {"PremiumAvatar", 9, Names::Avatar}};

bool IsNamed(const DesignNames& names, Names kind, const std::string& id) {
    switch (kind) {
        case Names::Nothing: return true;
        case Names::Item: return names.Items.contains(id);
        case Names::UnlimitedItem: return names.Unlimited.contains(id);
        case Names::Collection: return names.Collections.contains(id);
        case Names::Avatar: return names.Avatars.contains(id);
    }
    return false;
}

std::string Trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string Iso(int64_t milliseconds) {
    const std::time_t seconds = milliseconds / 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%FT%TZ", &utc);
    return text;
}

// "Item=ruby=50" a line or separated by ",", as the consumables of the reply. A charge holds only what the game
// would grant: a kind it knows, naming what its design data has, with a count within the bounds that it believes.
nlohmann::json ReadConsumables(const std::string& rewards, const DesignNames& names) {
    nlohmann::json consumables = nlohmann::json::array();
    std::string text = rewards;
    std::replace(text.begin(), text.end(), ',', '\n');
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        line = Trimmed(line);
        if (line.empty()) continue;
        const auto first = line.find('='), second = line.find('=', first + 1);
        if (first == std::string::npos || second == std::string::npos)
            throw std::invalid_argument("A reward reads TYPE=ID=COUNT: " + line);

        const std::string type = line.substr(0, first);
        const auto known = std::find_if(std::begin(RewardTypes), std::end(RewardTypes), [&](const RewardKind& kind) {
            return type == kind.Name || type == std::to_string(kind.Number);
        });
        if (known == std::end(RewardTypes)) throw std::invalid_argument("No such reward type: " + type);

        std::size_t end = 0;
        int count = 0;
        try {
            count = std::stoi(line.substr(second + 1), &end);
        } catch (const std::exception&) {
            end = 0;
        }
        if (end == 0 || end != line.size() - second - 1)
            throw std::invalid_argument("A count is a whole number: " + line);
        // The game believes no grant beyond these, and would refuse the whole charge. An item's count below 0 takes
        // that many back.
        const int64_t most = known->IsUnlimited ? CountBounds::MaxUnlimitedSeconds : CountBounds::MaxCount;
        const int64_t least = known->Id == Names::Item ? -CountBounds::MaxCount : 0;
        if (count < least || count > most) {
            throw std::invalid_argument("A count lies between " + std::to_string(least) + " and " +
                                        std::to_string(most) + ": " + line);
        }
        const std::string id = line.substr(first + 1, second - first - 1);
        if (!IsNamed(names, known->Id, id))
            throw std::invalid_argument("The design data has nothing of that kind named \"" + id + "\": " + line);
        consumables.push_back({{"id", id}, {"value", count}, {"rewardType", known->Name}});
    }
    return consumables;
}

void Register(httplib::Server& server, ServiceContext& context) {
    server.Get("/saves/charger", [&context](const httplib::Request& request, httplib::Response& response) {
        const std::string method = RequireParam(request, "method");
        if (method == "get-all") {
            const std::string userId = RequireParam(request, "stateID");
            if (userId.empty() || RequireParam(request, "vendorID") != userId)
                throw BadRequest("\"stateID\" and \"vendorID\" must name the same player");

            nlohmann::ordered_json charges = nlohmann::ordered_json::array();
            for (const DbRow& row : context.Db.Query(
                     "SELECT charge_id, consumables, charged_at, discharged_at FROM charges WHERE user_id = ? "
                     "ORDER BY row_id",
                     {userId})) {
                const bool isDischarged = !std::holds_alternative<std::monostate>(row[3]);
                charges.push_back({{"id", Text(row[0])},
                                   {"userID", userId},
                                   {"consumables", nlohmann::ordered_json::parse(Text(row[1]))},
                                   {"charged", Iso(Integer(row[2]))},
                                   {"discharged", isDischarged ? Iso(Integer(row[3])) : ""}});
            }
            return response.set_content(JsonText(charges), "application/json");
        }
        if (method == "discharge") {
            std::vector<std::string> ids;
            std::istringstream list(RequireParam(request, "charges"));
            for (std::string id; std::getline(list, id, ',');) {
                if (!id.empty()) ids.push_back(id);
            }
            if (ids.empty()) throw BadRequest("no charges to discharge");

            // Asking again for one already discharged answers it again and changes nothing. A charge that the service
            // never issued is answered too: nothing of it is left to grant here, and a game that is not told so asks
            // again at every start.
            const std::string done = context.Db.Transaction([&] {
                std::string answered;
                for (const std::string& id : ids) {
                    context.Db.Run("UPDATE charges SET discharged_at = ? WHERE charge_id = ? AND discharged_at IS NULL",
                                   {context.Now(), id});
                    answered += (answered.empty() ? "" : ",") + id;
                }
                return answered;
            });
            return response.set_content(done, "text/plain");
        }
        throw BadRequest("no such method: " + method);
    });
}

}  // namespace

extern const EndpointFamily ChargeEndpoints{"charges", Schema, Register};

std::string AddCharge(const std::filesystem::path& dataDir, const std::string& userId, const std::string& rewards,
                      WallClock now) {
    if (userId.empty()) throw std::invalid_argument("A charge needs a user");
    const std::string consumables = JsonText(ReadConsumables(rewards, ShippedDesignNames()));

    Database db(dataDir / LocalServices::DatabaseFileName);
    db.Execute(Schema);
    return db.Transaction([&] {
        const int64_t row = db.Run("INSERT INTO charges (user_id, consumables, charged_at) VALUES (?, ?, ?)",
                                   {userId, consumables, (now ? now : SystemNow)()});
        // Anyone may mark a charge granted by its id, so the id is not one that can be told in advance.
        const std::string id = UnguessableId("charge-");
        db.Run("UPDATE charges SET charge_id = ? WHERE row_id = ?", {id, row});
        return id;
    });
}

}  // namespace Kavro::Services
