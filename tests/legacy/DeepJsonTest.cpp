// JSON inside an old save, nested far deeper than any client writes, is a damaged value: it costs that record, and
// never the game.
#include <gmock/gmock.h>

#include "battlepass/BPStateData.h"
#include "core/xml/Xml.h"
#include "gamedata/GameData.h"
#include "legacy/AirStateJsonToXmlConverter.h"
#include "legacy/OldOfferRecords.h"
#include "legacy/offers/OfferConversions.h"
#include "progress/PlayerProgress.h"
#include "support/ExpectedErrors.h"

namespace Kavro {
namespace {

using namespace testing;

// A value 100,000 levels deep, as JSON and as it stands inside an XML attribute.
const std::string Deep = std::string(100'000, '[') + std::string(100'000, ']');

TEST(DeepJsonInOldSaves, IsRefusedByEachReaderThatTakesIt) {
    EXPECT_THROW(AirStateJsonToXmlConverter::GetStateXML(R"({"nickname": )" + Deep + "}"), std::invalid_argument);

    {
        ExpectedErrors error{"nested too deeply"};
        const XmlElement offer = XmlElement::Parse(R"(<OfferData type="t" id="o" customDataStr='{"score": )" + Deep +
                                                   R"(}'><customData><fx:Object/></customData></OfferData>)");
        EXPECT_FALSE(TOAirData::Parse(offer));
    }

    PlayerProgress progress;
    const XmlElement pass = XmlElement::Parse(
        R"(<OfferData id="bp_7" type="battle_pass" from="1767600000" till="1770019200"><customData><fx:Object )"
        R"(taken_rewards="" daily_0="{&quot;progress&quot;: )" +
        Deep + R"(}"/></customData></OfferData>)");
    EXPECT_THAT([&] { AirToVelqorMigrateHelper::ConvertBP(pass, progress, GameData()); },
                ThrowsMessage<std::exception>(HasSubstr("nested too deeply")));
}

}  // namespace
}  // namespace Kavro
