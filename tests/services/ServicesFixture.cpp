#include "ServicesFixture.h"

#include <unistd.h>

namespace Kavro::Services {

void ServicesTest::SetUp() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    _folder = std::filesystem::temp_directory_path() /
              (std::string("services-test-") + std::to_string(getpid()) + "-" + test->name());
    std::filesystem::remove_all(_folder);
    std::filesystem::create_directories(_folder / "content/bundles");
    WriteCalendar(R"({"entries": []})");

    _services = std::make_unique<LocalServices>(ServicesOptions{.DataDir = _folder / "data",
                                                                .ContentDir = _folder / "content",
                                                                .CalendarFile = _folder / "calendar.json",
                                                                .Port = 0,
                                                                .PushPort = 0,
                                                                .Now = [this] { return _now.load(); }});
    _services->Start();
}

void ServicesTest::TearDown() {
    _services.reset();
    std::filesystem::remove_all(_folder);
}

void ServicesTest::WriteFile(const std::filesystem::path& relative, const std::string& bytes) const {
    const auto path = _folder / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

httplib::Client ServicesTest::Client() const {
    httplib::Client client("127.0.0.1", _services->Port());
    // Paths go out as the test spells them.
    client.set_url_encode(false);
    return client;
}

std::vector<DbRow> ServicesTest::Rows(const std::string& sql) const {
    Database db(_folder / "data" / LocalServices::DatabaseFileName);
    return db.Query(sql);
}

}  // namespace Kavro::Services
