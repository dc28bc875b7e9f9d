#pragma once

#include <QDialog>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "deviceops/rollout.h"
#include "deviceops/upgrade_run.h"
#include "gui/message_boxes.h"
#include "gui/operator_dialogs.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace nodequest::gui {

class TMainForm;
class WindowControls;

// What the main window hands the dialog besides itself.
struct UpgradeDialogOptions {
    FileChooser chooseFile;                // empty: the platform's open-file dialog
    std::chrono::milliseconds tick{1000};  // how often the progress dialog releases workers
    // With the version check after reboot: how often a restarting device is asked, and for how long.
    std::chrono::milliseconds pollInterval = std::chrono::seconds(5);
    std::chrono::milliseconds rebootTimeout = std::chrono::minutes(10);
};

// `TSoftwareUpgradeForm`: "Software Upgrade" or "Config Upload" for the device of the current row or for
// the devices of the grid's multi-selection. The operator picks a file and signs in once; a progress
// dialog then shows the run while each device's status fills the selected list.
class TSoftwareUpgradeForm : public QDialog {
    Q_OBJECT
  public:
    TSoftwareUpgradeForm(TMainForm& mainForm, UploadKind kind, UpgradeDialogOptions options,
                         QWidget* parent = nullptr);
    // Clears the main window's multi-selection.
    ~TSoftwareUpgradeForm() override;

    // Several devices: the selected list with one "Available" row each, in the wide dialog.
    void setSelectedList(std::vector<UpgradeTarget> targets);
    // One device: its IP, in the narrow dialog. Without a device nothing can be started.
    void setOneDevice(const std::optional<UpgradeTarget>& target);

    // Event handlers, as the controls call them.
    void onChooseFile();
    void onStart();
    void onCancelCheck();
    bool checking() const { return m_rollout != nullptr; }

    QLabel* stepOneText;
    QPushButton* chooseFileButton;
    QLineEdit* fileEdit;
    QLabel* fileLabel;  // the edit's own label
    QLabel* stepTwoText;
    QPushButton* startButton;
    QLabel* ipLabel;
    QGroupBox* selectedGroup;
    QLabel* selectedCount;
    QTableWidget* selectedList;
    QCheckBox* readBackBox;  // "Check the version after reboot"
    QLineEdit* wantedEdit;   // the version the devices should end on
    QPushButton* cancelCheckButton;

  signals:
    // A device's worker was let go by the progress dialog; a device's outcome was shown.
    void workerReleased(int index);
    void statusShown(int index, const QString& status);
    // The run with the version check has ended, every device with its outcome.
    void checkEnded();

  private:
    void createControls(WindowControls& controls);
    void setModeTexts();
    void fitStepOneText();
    void clearFileChoice();
    void showBox(BoxIcon icon, int titleKey, const std::string& message);
    std::string text(const CatalogueEntry& entry) const;
    bool signIn();
    std::optional<UpgradeRunSettings> runSettings();
    void run();
    void startRollout();
    void showRolloutDevice(std::size_t index, const RolloutDevice& device);
    void rolloutFinished();
    int dialogHeight() const;
    void showStatus(std::size_t index, const QString& status);

    TMainForm& m_mainForm;
    UploadKind m_kind;
    QLabel* m_stepTwoLabel;  // "Step 2 :"
    UpgradeDialogOptions m_options;
    QString m_noFileCaption;
    std::string m_path;
    std::string m_fileName;
    std::vector<UpgradeTarget> m_targets;
    bool m_several = false;
    std::string m_id;
    std::string m_password;
    std::unique_ptr<RolloutObserver> m_rolloutObserver;  // outlives the rollout that reports to it
    std::unique_ptr<Rollout> m_rollout;
};

}  // namespace nodequest::gui
