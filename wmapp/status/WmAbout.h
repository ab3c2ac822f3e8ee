#pragma once
// The About dialog: the product's name, the versions of the client library's components as the
// library reports them, the wireless driver's version and the installation's line of text. Read
// once, when the dialog opens.
#include <QDialog>
#include <QString>

#include "wmapp/window/WmDialogBase.h"
#include "zelcore/WcVersionInfo.h"

class WmAdapterInformationSource;

class WmAbout : public QDialog, public WmDialogBase {
    Q_OBJECT
public:
    static constexpr unsigned IDD = 100;
    static constexpr unsigned IDS_CAPTION = 2207;
    static constexpr int IDOK = 1;
    static constexpr int IDC_TITLE = 1001;
    static constexpr int IDC_UTILITY_VERSION = 1002;
    static constexpr int IDC_BOTTOM_LINE = 1003;
    static constexpr int IDC_APP_INTERFACE_VERSION = 1004;
    static constexpr int IDC_AUTH_INTERFACE_VERSION = 1009;
    static constexpr int IDC_AUTH_DRIVER_VERSION = 1011;
    static constexpr int IDC_DRIVER_VERSION = 1124;
    static constexpr int TITLE_POINT_SIZE = 11;

    // The lines the component versions give.
    struct VersionLines {
        QString utility;
        QString appInterface;
        QString authInterface;
        QString authDriver;
    };
    // "major.minor.build.revision", or "<empty>" for an entry of zeros.
    static QString VersionText(const WcVersionEntry& entry);
    // Entry 0, entry 1 (followed by " / " and entry 2 when the implementation differs from the
    // declared interface), entry 4 and entry 5; entry 3 is not shown.
    static VersionLines Lines(const WcVersionInfo& info);
    // The component versions of a client library above interface version 1; zeros otherwise, or
    // when it does not answer.
    static WcVersionInfo ReadVersions(WmAdapterInformationSource& source);

    // source may be null (no versions to show) and must outlive the dialog.
    explicit WmAbout(WmAdapterInformationSource* source, QWidget* parent = nullptr);
    ~WmAbout() override;

    // Runs the dialog modally; answers its result.
    static int Run(WmAdapterInformationSource& source, QWidget* parent);

    // Labels, texts and the title's font; runs once, when the dialog first shows.
    bool OnInitDialog();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildLayout();

    WmAdapterInformationSource* m_source;
    bool m_initialized = false;
};
