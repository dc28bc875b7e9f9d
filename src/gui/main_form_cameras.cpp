// The commands of the ONVIF rows, cameras of any maker: their clocks, their pictures and their
// passwords. Each runs beside the window; what comes back is kept by the camera's address and MAC.
#include <QAction>
#include <QImage>

#include "deviceops/onvif_batch.h"
#include "discovery/ws_username_token.h"
#include "gui/main_form.h"
#include "gui/widget_texts.h"
#include "ui/grid_lookup.h"
#include "ui/run_results.h"

namespace nodequest::gui {
namespace {

QImage pictureOf(const std::string& jpeg) {
    return QImage::fromData(reinterpret_cast<const uchar*>(jpeg.data()), static_cast<int>(jpeg.size()),
                            "JPG");
}

}  // namespace

void TMainForm::onSetTime() {
    const ClockChooser choose = m_options.chooseClock ? m_options.chooseClock : ModalClockChoice();
    std::optional<ClockSetting> clock = choose(this);
    if (!clock) {
        return;
    }
    OperationSettings settings;
    settings.clock = std::move(*clock);
    keepCameraFirmware(selectedCameras());
    startDeviceOperation(DeviceOperation::SetCameraClocks, std::move(settings));
}

void TMainForm::keepCameraFirmware(const std::vector<CameraTarget>& cameras) {
    const GridModel& grid = m_table.grid;
    for (const CameraTarget& camera : cameras) {
        for (const int row : RowsWith(grid, camera.ip, camera.mac)) {
            const std::string& cell = grid.cell(kColFirmware, row);
            m_cameraCellFirmware.try_emplace({camera.ip, camera.mac}, NeedsFirmwareQuery(cell) ? "" : cell);
        }
    }
}

void TMainForm::keepClockReading(const DeviceResult& result) {
    if (!result.clock) {
        return;
    }
    m_cameraClocks[{result.ip, result.mac}] = *result.clock;
    if (m_searchRows) {
        markRows();
        showStatus();
    }
}

std::vector<CameraTarget> TMainForm::selectedCameras() const {
    std::vector<CameraTarget> cameras;
    for (const tRowSelected& entry : m_selection.selected()) {
        const GridModel& grid = m_table.grid;
        if (entry.row < grid.rowCount() && grid.cell(kColProj, entry.row) == kOnvifProject) {
            const std::string& ip = grid.cell(kColIp, entry.row);
            cameras.push_back({ip, grid.cell(kColMac, entry.row),
                               OnvifServiceUrl(m_onvifRows, ip, grid.cell(kColPort, entry.row))});
        }
    }
    return cameras;
}

void TMainForm::onShowSnapshots() {
    std::vector<CameraTarget> cameras = selectedCameras();
    if (cameras.empty() || m_cameraJob.running()) {
        return;
    }
    const std::optional<SignInAnswer> answer = askSignIn();
    if (answer) {
        m_pictures.shown = true;
        m_grid->showPictureColumn(m_shares);
        loadSnapshots(std::move(cameras), {answer->id, answer->password});
    }
}

void TMainForm::showOnvifDetail(const OnvifRow& row, const CameraTarget& camera) {
    TOnvifDetailForm form(row, m_languages, m_language, m_texts, this);
    m_openDetail = &form;
    m_openDetailCamera = {camera.ip, camera.mac};
    if (const auto known = m_snapshots.find({camera.ip, camera.mac}); known != m_snapshots.end()) {
        form.showPicture(pictureOf(known->second.jpeg), known->second.outcome);
    } else if (m_cameraJob.running()) {
        form.showPicture({}, "Other pictures are loading: open this again once they are in.");
    } else {
        form.showPicture({}, "loading...");
        loadSnapshots({camera}, {m_settings.userName, m_settings.password});
    }
    form.exec();
}

void TMainForm::loadSnapshots(std::vector<CameraTarget> cameras, const OnvifSignIn& signIn) {
    for (const CameraTarget& camera : cameras) {
        m_pictures.thumbnails.erase({camera.ip, camera.mac});
        m_pictures.notes[{camera.ip, camera.mac}] = "loading...";
    }
    m_cameraJob.start(
        this,
        [this, cameras = std::move(cameras), signIn] {
            ForEachOnvifDevice(cameras.size(), [&](std::size_t at) {
                OnvifSnapshot snapshot = FetchOnvifSnapshot(cameras[at].serviceUrl, signIn, m_log);
                QMetaObject::invokeMethod(
                    this,
                    [this, camera = cameras[at], snapshot = std::move(snapshot), when = SystemUtcSeconds()] {
                        keepSnapshot(camera, snapshot, when);
                    },
                    Qt::QueuedConnection);
            });
        },
        [this] { emit cameraJobFinished(); });
}

void TMainForm::keepSnapshot(const CameraTarget& camera, const OnvifSnapshot& snapshot,
                             std::int64_t checkedAt) {
    const std::pair<std::string, std::string> key{camera.ip, camera.mac};
    const QImage picture = snapshot.error.empty() ? pictureOf(snapshot.jpeg) : QImage();
    if (picture.isNull()) {
        const std::string reason =
            snapshot.error.empty() ? "the picture could not be decoded" : snapshot.error;
        m_snapshots[key] = {"", reason, checkedAt};
        m_pictures.notes[key] = reason;
    } else {
        m_snapshots[key] = {snapshot.jpeg, kSnapshotSaved, checkedAt};
        m_pictures.thumbnails[key] = GridThumbnail(picture);
        m_pictures.notes.erase(key);
    }
    if (m_openDetail && m_openDetailCamera == key) {
        m_openDetail->showPicture(picture, m_snapshots[key].outcome);
    }
    showGrid();
}

void TMainForm::onChangePassword() {
    std::vector<CameraTarget> cameras = selectedCameras();
    if (cameras.empty() || m_cameraJob.running()) {
        return;
    }
    const PasswordChangeChooser choose = m_options.choosePasswordChange
                                             ? m_options.choosePasswordChange
                                             : ModalPasswordChange(m_options.saveFile);
    std::optional<PasswordChange> change = choose(this, m_settings.userName);
    if (!change) {
        return;
    }
    const std::optional<SignInAnswer> current = askSignIn();
    if (!current) {
        return;
    }
    std::vector<OnvifPasswordDevice> devices;
    for (const CameraTarget& camera : cameras) {
        devices.push_back({camera.serviceUrl, camera.ip, camera.mac});
    }
    const OnvifPasswordRequest request{
        change->user, {current->id, current->password}, change->newPassword, change->file};
    auto run = std::make_shared<OnvifPasswordRun>();
    keepCameraFirmware(cameras);
    m_cameraJob.start(
        this, [this, devices, request, run] { *run = ChangeOnvifPasswords(devices, request, m_log); },
        [this, cameras, user = change->user, run] {
            showPasswordOutcomes(cameras, user, *run, SystemUtcSeconds());
            emit cameraJobFinished();
        });
}

// Each camera's outcome goes into its row's result cell; a file that did not take the outcomes, or a run
// that sent nothing, is said at once.
void TMainForm::showPasswordOutcomes(const std::vector<CameraTarget>& cameras, const std::string& user,
                                     const OnvifPasswordRun& run, std::int64_t checkedAt) {
    if (!run.sent) {
        showBox(BoxIcon::Warning, item_key::kWarning, "Nothing was sent: " + run.error);
        return;
    }
    GridModel& grid = m_table.grid;
    for (std::size_t index = 0; index < cameras.size() && index < run.reports.size(); ++index) {
        const CameraTarget& camera = cameras[index];
        const OnvifPasswordReport& report = run.reports[index];
        m_passwordChanges[{camera.ip, camera.mac}] = {user, report.outcome, report.detail, checkedAt};
        for (const int row : RowsWith(grid, camera.ip, camera.mac)) {
            grid.setCell(kColFirmware, row, OutcomeText(report.outcome, report.detail));
        }
    }
    showGrid();
    if (!run.error.empty()) {
        showBox(BoxIcon::Warning, item_key::kWarning, run.error);
    }
}

}  // namespace nodequest::gui
