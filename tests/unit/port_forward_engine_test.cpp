#include "discovery/port_forward_engine.h"

#include <gtest/gtest.h>

#include <future>

#include "discovery/upnp_result_step.h"

namespace nodequest {
namespace {

UpnpEntry entryOf(const char* maker, const char* description, const char* url) {
    UpnpEntry entry;
    entry.text(kUpnpManufacturerName) = maker;
    entry.text(kUpnpDescription) = description;
    entry.text(kUpnpFriendlyName) = "Cam (x)";
    entry.text(kUpnpPresentationUrl) = url;
    return entry;
}

// A finder whose search lasts until the test releases it, answering with the devices set for that search.
class GatedFinder : public UpnpDeviceFinder {
  public:
    std::vector<UpnpEntry> findRootDevices() override {
        std::unique_lock lock(m_mutex);
        ++m_searches;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_released; });
        m_released = false;
        return m_devices;
    }
    void release(std::vector<UpnpEntry> devices) {
        std::lock_guard lock(m_mutex);
        m_devices = std::move(devices);
        m_released = true;
        m_changed.notify_all();
    }
    void waitForSearch(int number) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_searches >= number; });
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_released = false;
    int m_searches = 0;
    std::vector<UpnpEntry> m_devices;
};

void waitUntilIdle(const CPortForwardEngine& engine) {
    while (engine.engineRunning()) {
        std::this_thread::yield();
    }
}

TEST(PortForwardEngine, LifeCycleFromStartToClosedEvent) {
    auto finder = std::make_shared<GatedFinder>();
    CPortForwardEngine engine(finder);
    EXPECT_FALSE(engine.searchPending());
    EXPECT_FALSE(engine.waitForEnd()) << "no search, nothing to wait for";

    ASSERT_EQ(engine.start(), 1);
    EXPECT_TRUE(engine.searchPending()) << "the window refuses to close from the start";
    finder->waitForSearch(1);
    EXPECT_EQ(engine.start(), 0) << "a second start is refused while the engine thread runs";

    auto ended = std::async(std::launch::async, [&] { return engine.waitForEnd(); });
    finder->release({entryOf("AXIS", "A", "http://10.0.0.5/"), entryOf("Acme", "other", "http://10.0.0.6/"),
                     entryOf("Vivotek Inc.", "V", "http://10.0.0.7/")});
    EXPECT_TRUE(ended.get());
    EXPECT_TRUE(engine.searchPending()) << "the event stays until the results are used";

    const std::vector<UpnpEntry> kept = engine.entries();
    ASSERT_EQ(kept.size(), 2u) << "only the two listed makers are kept";
    EXPECT_EQ(kept[0].text(kUpnpDescription), "A");
    EXPECT_EQ(kept[1].text(kUpnpDescription), "V");

    engine.closeEndEvent();
    EXPECT_FALSE(engine.searchPending());
}

TEST(PortForwardEngine, NextSearchStartsEmpty) {
    auto finder = std::make_shared<GatedFinder>();
    CPortForwardEngine engine(finder);
    ASSERT_EQ(engine.start(), 1);
    finder->release({entryOf("AXIS", "first", "http://10.0.0.5/")});
    ASSERT_TRUE(engine.waitForEnd());
    waitUntilIdle(engine);

    ASSERT_EQ(engine.start(), 1) << "a finished engine starts again";
    finder->waitForSearch(2);
    EXPECT_TRUE(engine.entries().empty()) << "the earlier search's entries are gone";
    finder->release({});
    ASSERT_TRUE(engine.waitForEnd());
    EXPECT_TRUE(engine.entries().empty());
}

TEST(PortForwardEngine, ResultStepAddsTheKeptCameras) {
    auto finder = std::make_shared<GatedFinder>();
    CPortForwardEngine engine(finder);
    ASSERT_EQ(engine.start(), 1);
    auto records = std::async(std::launch::async, [&] { return CollectUpnpRecords(engine); });
    finder->release({entryOf("AXIS", "Door", "http://10.0.0.5:8080/"),
                     entryOf("AXIS", "Gate", "http://10.0.0.6/"),
                     entryOf("Acme", "other", "http://10.0.0.9/")});

    DeviceTable table;
    table.reset();
    table.grid.setRowCount(2);
    const UpnpRowsOutcome outcome = FinishUpnpSearch(engine, records.get(), "ALL", false, table);
    EXPECT_FALSE(engine.searchPending());
    EXPECT_EQ(outcome.deviceCount, 2);
    EXPECT_EQ(table.grid.cell(kColName, 1), "Door");
    EXPECT_EQ(table.grid.cell(kColPort, 1), "8080");
    EXPECT_EQ(table.grid.cell(kColName, 2), "Gate");
    EXPECT_EQ(table.grid.cell(kColPort, 2), "80");
}

TEST(PortForwardEngine, DestroyedWhileSearching) {
    auto finder = std::make_shared<GatedFinder>();
    auto release = std::async(std::launch::async, [&] {
        finder->waitForSearch(1);
        finder->release({});
    });
    {
        CPortForwardEngine engine(finder);
        ASSERT_EQ(engine.start(), 1);
    }
    release.get();
}

}  // namespace
}  // namespace nodequest
