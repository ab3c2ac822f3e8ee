#pragma once
// The static WEP keys dialog: four keys in masked edits with their sizes, the transmit key and the
// entry mode (hexadecimal digits or ASCII text). The caller fills the public members, runs the
// dialog and, after OK, takes them back; Cancel leaves them as they were. The rules live in
// WgWepKeysModel; the dialog shows the model and forwards the user's clicks and typing to it.
#include <array>
#include <cstdint>

#include "zelgui/editor/WgDialog.h"
#include "zelgui/editor/WgWepKeysModel.h"

class QButtonGroup;
class WgMaskEdit;

class WgWepKeysDlg : public WgDialog {
    Q_OBJECT
public:
    static constexpr unsigned IDD = 4004;
    static constexpr int KEY_COUNT = WgWepKeysModel::KEY_COUNT;

    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;
    static constexpr int IDC_ENTRY_GROUP = 5049;
    static constexpr int IDC_HEX = 5023;
    static constexpr int IDC_ASCII = 5024;
    static constexpr int IDC_KEYS_GROUP = 2006;
    static constexpr int IDC_TRANSMIT_LABEL = 2007;
    static constexpr int IDC_SIZE_LABEL = 2008;
    static constexpr int IDC_SIZE_64_LABEL = 2009;
    static constexpr int IDC_SIZE_128_LABEL = 2010;
    static constexpr int IDC_SIZE_152_LABEL = 2011;
    static constexpr int IDC_KEY1_LABEL = 2012;  // to 2015
    static constexpr int IDC_KEY1 = 5015;        // to 5018
    static constexpr int IDC_TRANSMIT1 = 5026;   // to 5029

    static constexpr unsigned IDS_CAPTION = 5083;
    // "%s for %s": what a radio without a text of its own is read out as.
    static constexpr unsigned IDS_CONTROL_FOR = 5707;

    explicit WgWepKeysDlg(QWidget* parent = nullptr);
    ~WgWepKeysDlg() override;

    // Controls of a key (0..3): its label, its edit, its transmit radio, its size radio of a column
    // (0 "64", 1 "128", 2 "152").
    static int KeyLabelId(int key) { return IDC_KEY1_LABEL + key; }
    static int KeyEditId(int key) { return IDC_KEY1 + key; }
    static int TransmitId(int key) { return IDC_TRANSMIT1 + key; }
    static int SizeRadioId(int key, int column);

    // Sets the texts and shows the members. Runs when the dialog is shown, once per opening; a
    // test may call it first.
    bool OnInitDialog();
    void OnOK() override;

    // In and out. Sizes in bits of key material (40, 104, 128); the transmit key is a position
    // 0..3, -1 when not set; after OK it names a filled key.
    std::array<QString, KEY_COUNT> m_keys;
    std::array<uint32_t, KEY_COUNT> m_keySizes{WgWepKeysModel::SIZE_64, WgWepKeysModel::SIZE_64,
                                               WgWepKeysModel::SIZE_64, WgWepKeysModel::SIZE_64};
    bool m_hex = true;
    int m_txKey = -1;
    // In only: the profile is locked for this user; only Cancel is offered.
    bool m_locked = false;

protected:
    void DoDataExchange(bool save) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void NameControls();
    void OnEntryMode(bool hex);
    void OnSizeClicked(int key, int column);
    void OnKeyTextChanged(int key, const QString& windowText);
    void OnTransmitClicked(int key);
    // Sets a key's character limit from its size and the mode, cutting its text to it.
    void ApplySize(int key);
    void ShowTransmitRadios();
    void ShowSizeRadios();

    WgWepKeysModel m_model;
    std::array<WgMaskEdit*, KEY_COUNT> m_edits{};
    QButtonGroup* m_transmit = nullptr;
    bool m_initialized = false;
    // Set while the dialog itself changes a key's text, which is no edit of the user's.
    bool m_showing = false;
};
