// Starts the services on a free port, in a folder of their own, on a clock that the test moves.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "services/Database.h"
#include "services/Services.h"

namespace Kavro::Services {

class ServicesTest : public ::testing::Test {
protected:
    // Noon UTC on Monday, 5 January 2026.
    static constexpr int64_t Start = 1767614400000;
    static constexpr int64_t Day = 86'400'000;

    void SetUp() override;
    void TearDown() override;

    void WriteFile(const std::filesystem::path& relative, const std::string& bytes) const;
    void WriteCalendar(const std::string& json) const { WriteFile("calendar.json", json); }
    httplib::Client Client() const;
    // Everything in the table, oldest first.
    std::vector<DbRow> Rows(const std::string& sql) const;

    std::filesystem::path _folder;
    std::atomic<int64_t> _now = Start;
    std::unique_ptr<LocalServices> _services;
};

}  // namespace Kavro::Services
