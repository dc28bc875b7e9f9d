#pragma once

#include <QString>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "discovery/upnp_device_finder.h"
#include "gui/main_form.h"
#include "sim/cgi_server.h"
#include "sim/fleet.h"
#include "sim/relay_tcp_server.h"

class QComboBox;

namespace nodequest::gui::testing {

// A message box or OK/Cancel question the window would have shown.
struct ShownBox {
    QString title;
    QString text;
    bool question = false;
};

// UPnP answers without a network: the given entries, optionally held back until released.
class HeldUpnpFinder : public UpnpDeviceFinder {
  public:
    explicit HeldUpnpFinder(std::vector<UpnpEntry> entries, bool held = false)
        : m_entries(std::move(entries)), m_held(held) {}
    std::vector<UpnpEntry> findRootDevices() override;
    void release();

  private:
    std::vector<UpnpEntry> m_entries;
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_held;
};

// An Axis camera entry whose web page is on the given address.
UpnpEntry AxisEntry(const std::string& address);

// A main window over a temporary settings folder, one fake adapter on a loopback address, no command file
// unless written, message boxes, save dialogs and browser openings recorded instead of shown.
class FormHarness {
  public:
    FormHarness();
    ~FormHarness();

    MainFormOptions options();
    std::unique_ptr<TMainForm> open();
    std::unique_ptr<TMainForm> open(MainFormOptions options);

    template <typename Widget>
    static Widget& child(TMainForm& form, const char* name) {
        Widget* widget = form.findChild<Widget*>(name);
        if (widget == nullptr) {
            throw std::runtime_error(std::string("no control ") + name);
        }
        return *widget;
    }

    // Chooses "IP Relay" with the protocol and relay address and the Short delay.
    static void chooseRelay(TMainForm& form, const std::string& protocol, const std::string& relay);
    // Presses the search button and waits (event loop running) until the rows are in.
    static bool search(TMainForm& form);
    // A left click on a device row of the grid with the modifiers.
    static void clickRow(TMainForm& form, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static std::vector<int> selectedRows(const TMainForm& form);
    // What the settings file in the harness folder holds now.
    Settings savedSettings() const;

    std::filesystem::path folder;
    std::string adapterAddress;
    // What the operator sees and answers: questions take the answers in order (OK when none is left),
    // sign-ins likewise (the prefilled values, accepted, when none is left).
    std::vector<ShownBox> boxes;
    std::deque<bool> questionAnswers;
    std::vector<SignInRequest> signInRequests;
    std::deque<SignInAnswer> signInAnswers;
    std::vector<QString> opened;
    bool browserAvailable = true;  // whether an opened address reaches a web browser
    // Save dialogs: the path each proposed, and the answers in order (the proposed path when none is
    // left; an empty answer cancels).
    std::vector<QString> saveProposals;
    std::deque<QString> saveAnswers;
    std::shared_ptr<UpnpDeviceFinder> upnpFinder;
};

// A fleet whose first device is a DVR, with IPs 10.40.0.2 upwards.
sim::Fleet TestFleet(int count);

// Devices with working web pages: one CGI server per device, each on a loopback address of its own,
// announced through a TCP relay, so a search lists each device with the address and port its server
// listens on.
class WebFleet {
  public:
    // One server per configuration (its address is set here); the first device's project is "DVR", the
    // others "IPCAM".
    explicit WebFleet(std::vector<sim::CgiDeviceConfig> configs);
    // Searches the fleet through its relay; false when not every device was listed.
    bool list(TMainForm& form);
    // The grid row showing the device.
    int rowOf(const TMainForm& form, std::size_t device) const;
    // The server behind a grid row.
    sim::CgiServer& serverOfRow(const TMainForm& form, int row);
    sim::CgiServer& server(std::size_t device) { return *m_servers[device]; }
    const std::vector<std::unique_ptr<sim::CgiServer>>& servers() const { return m_servers; }

  private:
    std::string m_relay;
    std::vector<std::unique_ptr<sim::CgiServer>> m_servers;
    sim::Fleet m_fleet;
    Log m_log;
    std::unique_ptr<sim::RelayTcpServer> m_relayServer;
};

}  // namespace nodequest::gui::testing
