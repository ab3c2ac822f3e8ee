#pragma once
// The Adapter Information dialog: the adapter's name and MAC address, its driver's path, version
// and date, the active profile's client name and, for adapters with OEM features, the serial
// number. Everything is read once, when the dialog opens (WmAdapterInformationModel); dates
// follow the dialog's locale, the user's unless set otherwise.
#include <QDialog>

#include "wmapp/status/WmAdapterInformationModel.h"
#include "wmapp/window/WmDialogBase.h"

class WmAdapterInformationSource;

class WmAdapterInformation : public QDialog, public WmDialogBase {
    Q_OBJECT
public:
    static constexpr unsigned IDD = 141;
    static constexpr unsigned IDS_CAPTION = 2335;
    static constexpr int IDOK = 1;
    static constexpr int IDC_CARD_NAME = 1118;
    static constexpr int IDC_MAC_ADDRESS = 1119;
    static constexpr int IDC_DRIVER = 1122;
    static constexpr int IDC_DRIVER_VERSION = 1124;
    static constexpr int IDC_DRIVER_DATE = 1126;
    static constexpr int IDC_CLIENT_NAME = 1128;
    static constexpr int IDC_SERIAL_LABEL = 1129;
    static constexpr int IDC_SERIAL_NUMBER = 1130;

    // source may be null (nothing to show) and must outlive the dialog.
    explicit WmAdapterInformation(WmAdapterInformationSource* source, QWidget* parent = nullptr);
    ~WmAdapterInformation() override;

    // Runs the dialog modally; answers its result.
    static int Run(WmAdapterInformationSource& source, QWidget* parent);

    // Labels and every value; runs once, when the dialog first shows.
    bool OnInitDialog();
    const WmAdapterInformationModel& Model() const { return m_model; }

    // Context help topic of a control of this dialog; 0 for none.
    static unsigned HelpTopic(int controlId);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildLayout();
    void OnHelp();

    WmAdapterInformationSource* m_source;
    WmAdapterInformationModel m_model;
    bool m_initialized = false;
};
