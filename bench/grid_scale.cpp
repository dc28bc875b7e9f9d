// grid_scale: the main window with N simulated devices answering over a UDP relay on loopback, each from
// its own 127.1.x.y address. Prints the time from the
// search button to the rows on screen, the longest stall of the event loop during that search (which
// holds the step that applies the result), and the time of a header click sorting by IP and by Name.
// Usage: grid_scale [N ...] (default 8000); runs on Qt's offscreen platform unless another is chosen.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QRadioButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "gui/main_form.h"
#include "sim/discovery_responder.h"
#include "sim/fleet_generator.h"

namespace {

using namespace nodequest;
using namespace nodequest::gui;

struct SearchFigures {
    std::size_t found = 0;
    double totalMs = 0;
    double longestStallMs = 0;
};

SearchFigures timeSearch(TMainForm& form) {
    SearchFigures figures;
    QElapsedTimer total;
    QElapsedTimer sinceTick;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        figures.longestStallMs = std::max(figures.longestStallMs, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    QEventLoop loop;
    QObject::connect(&form, &TMainForm::searchFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    total.start();
    sinceTick.start();
    ticker.start(5);
    form.onSearch();
    loop.exec();
    figures.longestStallMs = std::max(figures.longestStallMs, sinceTick.nsecsElapsed() / 1e6);
    figures.totalMs = total.nsecsElapsed() / 1e6;
    figures.found = form.deviceTable().devices.size();
    return figures;
}

double timeHeaderClick(TMainForm& form, int column) {
    QElapsedTimer timer;
    timer.start();
    emit form.grid().horizontalHeader()->sectionClicked(column);
    QApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    std::vector<int> sizes;
    for (int index = 1; index < argc; ++index) {
        sizes.push_back(std::atoi(argv[index]));
    }
    if (sizes.empty()) {
        sizes = {8000};
    }
    const std::filesystem::path settings = std::filesystem::temp_directory_path() / "nodequest-grid-scale";
    std::printf("%-8s %8s %10s %10s %10s %10s\n", "devices", "found", "search ms", "stall ms", "IP sort ms",
                "name ms");
    const std::string relayAddress = "127.0.5.1";
    const std::string adapterAddress = "127.0.5.2";
    for (const int devices : sizes) {
        const sim::Fleet fleet = sim::GenerateFleet(devices, "10.50.0.1", "127.1.0.1");
        Log simLog;
        sim::DiscoveryResponder responder(fleet, sim::ResponderOptions{relayAddress}, simLog);
        if (!responder.start()) {
            std::fprintf(stderr, "%s", simLog.text().c_str());
            return 1;
        }
        MainFormOptions options;
        options.settingsFolder = settings;
        options.adapterQuery = [&] {
            AdapterQuery query;
            PlatformAdapter adapter;
            adapter.addresses.push_back({adapterAddress, "255.0.0.0"});
            query.adapters.push_back(adapter);
            return query;
        };
        options.messageBoxes = [](QWidget*, BoxIcon, const QString&, const QString& text) {
            std::fprintf(stderr, "message box: %s\n", text.toUtf8().constData());
        };
        TMainForm form(options);
        form.show();
        form.findChild<QRadioButton*>("RadioButton2")->click();
        form.findChild<QComboBox*>("ComboBox1")->setCurrentText(QString::fromStdString(relayAddress));
        form.findChild<QComboBox*>("ComboBox2")->setCurrentText("UDP");
        form.onNextDelay();  // Long
        form.onNextDelay();  // Short
        const SearchFigures search = timeSearch(form);
        const double ipSort = timeHeaderClick(form, kColIp);
        const double nameSort = timeHeaderClick(form, kColName);
        std::printf("%-8d %8zu %10.1f %10.1f %10.1f %10.1f\n", devices, search.found, search.totalMs,
                    search.longestStallMs, ipSort, nameSort);
    }
    std::filesystem::remove_all(settings);
    return 0;
}
