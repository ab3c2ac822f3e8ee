/*
 * Runs the static WEP keys dialog. The constructor builds the controls on a grid (transmit radio,
 * label, masked edit and three size radios per key) and wires each click or edit to a handler.
 * OnInitDialog hands the public members to WgWepKeysModel, and every later handler updates the
 * model first and then redraws the affected controls from it. On OK the model checks the real key
 * texts, and DoDataExchange copies the model's sizes, mode and transmit key back into the public
 * members. m_showing keeps text the dialog writes itself from counting as the user's typing.
 */
#include "zelgui/editor/WgWepKeysDlg.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "zelgui/editor/WgMaskEdit.h"
#include "zelgui/services/WgHelper.h"
#include "zelgui/services/WgMessageBoxStyle.h"
#include "zelgui/services/WgResources.h"

namespace {

// Control ids of the size radios: one row per key and one column per size, in the column order of
// WgWepKeysModel::SizeColumn.
constexpr int SIZE_RADIOS[WgWepKeysModel::KEY_COUNT][WgWepKeysModel::SIZE_COUNT] = {
    {5091, 5092, 5093}, {5094, 5095, 5096}, {5097, 5098, 5099}, {5101, 5102, 5103}};
// Control ids of the column headings above the size radios, in the same column order.
constexpr int SIZE_LABELS[WgWepKeysModel::SIZE_COUNT] = {
    WgWepKeysDlg::IDC_SIZE_64_LABEL, WgWepKeysDlg::IDC_SIZE_128_LABEL, WgWepKeysDlg::IDC_SIZE_152_LABEL};

// Each control paired with the string resource it shows; the zero pair ends the list.
const WgLabel kLabels[] = {{WgDialogBase::CAPTION_ID, WgWepKeysDlg::IDS_CAPTION},
                           {WgWepKeysDlg::IDC_ENTRY_GROUP, 5084},
                           {WgWepKeysDlg::IDC_HEX, 5085},
                           {WgWepKeysDlg::IDC_ASCII, 5086},
                           {WgWepKeysDlg::IDC_KEYS_GROUP, 5087},
                           {WgWepKeysDlg::IDC_TRANSMIT_LABEL, 5088},
                           {WgWepKeysDlg::IDC_SIZE_LABEL, 5089},
                           {WgWepKeysDlg::IDC_SIZE_64_LABEL, 5090},
                           {WgWepKeysDlg::IDC_SIZE_128_LABEL, 5091},
                           {WgWepKeysDlg::IDC_SIZE_152_LABEL, 5092},
                           {WgWepKeysDlg::IDC_KEY1_LABEL, 5093},
                           {WgWepKeysDlg::IDC_KEY1_LABEL + 1, 5094},
                           {WgWepKeysDlg::IDC_KEY1_LABEL + 2, 5095},
                           {WgWepKeysDlg::IDC_KEY1_LABEL + 3, 5096},
                           {WgWepKeysDlg::IDOK, 1},
                           {WgWepKeysDlg::IDCANCEL, 2},
                           {0, 0}};

// When the profile is locked, every control except Cancel is disabled; the zero ends the list.
const int kKeepWhenLocked[] = {WgWepKeysDlg::IDCANCEL, 0};

// A label's text as a name: without its mnemonic marker and trailing colon.
QString AsName(const QString& label) {
    // For example, "&Key 1:" becomes "Key 1".
    QString text = label;
    text.remove(QLatin1Char('&'));
    while (text.endsWith(QLatin1Char(':'))) text.chop(1);
    return text.trimmed();
}

}  // namespace

int WgWepKeysDlg::SizeRadioId(int key, int column) {
    // Out-of-range keys or columns give id 0 rather than reading past the table.
    if (key < 0 || key >= KEY_COUNT || column < 0 || column >= WgWepKeysModel::SIZE_COUNT) return 0;
    return SIZE_RADIOS[key][column];
}

WgWepKeysDlg::WgWepKeysDlg(QWidget* parent) : WgDialog(IDD, parent) {
    auto* outer = new QVBoxLayout(this);

    auto* entry = new QGroupBox(this);
    AddControl(IDC_ENTRY_GROUP, entry);
    auto* entryLayout = new QVBoxLayout(entry);
    auto* modes = new QButtonGroup(this);
    // The pair is copied into the lambda as hex = hex, because a structured binding cannot be
    // captured directly here.
    for (const auto& [id, hex] : {std::pair{IDC_HEX, true}, std::pair{IDC_ASCII, false}}) {
        auto* radio = new QRadioButton(entry);
        AddControl(id, radio);
        modes->addButton(radio);
        entryLayout->addWidget(radio);
        connect(radio, &QRadioButton::clicked, this, [this, hex = hex] { OnEntryMode(hex); });
    }
    outer->addWidget(entry);

    auto* keys = new QGroupBox(this);
    AddControl(IDC_KEYS_GROUP, keys);
    auto* grid = new QGridLayout(keys);
    // Grid columns are 0 transmit, 1 key label, 2 edit (the only one that stretches) and 3 onward
    // the sizes. Row 0 holds the headings, row 1 the size names, and rows 2 to 5 the keys.
    grid->setColumnStretch(2, 1);
    grid->setHorizontalSpacing(12);
    auto* transmitLabel = new QLabel(keys);
    AddControl(IDC_TRANSMIT_LABEL, transmitLabel);
    grid->addWidget(transmitLabel, 0, 0, Qt::AlignHCenter);
    auto* sizeLabel = new QLabel(keys);
    AddControl(IDC_SIZE_LABEL, sizeLabel);
    grid->addWidget(sizeLabel, 0, 3, 1, WgWepKeysModel::SIZE_COUNT, Qt::AlignHCenter);
    for (int column = 0; column < WgWepKeysModel::SIZE_COUNT; ++column) {
        auto* label = new QLabel(keys);
        AddControl(SIZE_LABELS[column], label);
        grid->addWidget(label, 1, 3 + column, Qt::AlignHCenter);
    }

    m_transmit = new QButtonGroup(this);
    for (int key = 0; key < KEY_COUNT; ++key) {
        const int row = 2 + key;
        auto* transmit = new QRadioButton(keys);
        AddControl(TransmitId(key), transmit);
        m_transmit->addButton(transmit);
        grid->addWidget(transmit, row, 0, Qt::AlignHCenter);
        connect(transmit, &QRadioButton::clicked, this, [this, key] { OnTransmitClicked(key); });

        auto* label = new QLabel(keys);
        AddControl(KeyLabelId(key), label);
        grid->addWidget(label, row, 1);

        auto* edit = new WgMaskEdit(keys);
        edit->SetCaptionId(IDS_SECURITY_CAPTION);
        // Room for the longest key, 32 hexadecimal digits, without scrolling.
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(34, QLatin1Char('D'))));
        AddControl(KeyEditId(key), edit);
        label->setBuddy(edit);
        grid->addWidget(edit, row, 2);
        m_edits[key] = edit;
        connect(edit, &QLineEdit::textChanged, this, [this, key](const QString& text) { OnKeyTextChanged(key, text); });

        // Each key's size radios get a group of their own, so one size is checked per row rather
        // than one in the whole grid.
        auto* sizes = new QButtonGroup(this);
        for (int column = 0; column < WgWepKeysModel::SIZE_COUNT; ++column) {
            auto* radio = new QRadioButton(keys);
            AddControl(SizeRadioId(key, column), radio);
            sizes->addButton(radio);
            grid->addWidget(radio, row, 3 + column, Qt::AlignHCenter);
            connect(radio, &QRadioButton::clicked, this, [this, key, column] { OnSizeClicked(key, column); });
        }
    }
    outer->addWidget(keys);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    AddControl(IDOK, buttons->button(QDialogButtonBox::Ok));
    AddControl(IDCANCEL, buttons->button(QDialogButtonBox::Cancel));
    connect(buttons, &QDialogButtonBox::accepted, this, &WgWepKeysDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &WgWepKeysDlg::reject);
    outer->addWidget(buttons);
    outer->setSizeConstraint(QLayout::SetMinimumSize);
}

WgWepKeysDlg::~WgWepKeysDlg() = default;

bool WgWepKeysDlg::OnInitDialog() {
    m_initialized = true;
    // Controls are re-enabled first, because a previous locked opening of the same dialog may have
    // left them disabled.
    EnableAllExcept(nullptr, true);
    ApplyLabels(kLabels);
    NameControls();
    // The model starts from the members the caller filled. The edits must be given their text by
    // UpdateData before OnEntryMode applies the limits, because ApplySize cuts the text it finds.
    m_model.Open(m_keys, m_keySizes, m_hex, m_txKey);
    SetChecked(m_model.IsHexMode() ? IDC_HEX : IDC_ASCII, true);
    ShowSizeRadios();
    UpdateData(false);
    OnEntryMode(m_model.IsHexMode());
    ShowTransmitRadios();
    // Applied last, so the enabling done by ShowTransmitRadios cannot undo the lock.
    if (m_locked) EnableAllExcept(kKeepWhenLocked, false);
    return true;
}

void WgWepKeysDlg::NameControls() {
    // Radios without a text of their own are read out by their column and their key.
    const QString transmit = AsName(ControlText(IDC_TRANSMIT_LABEL));
    const QString size = AsName(ControlText(IDC_SIZE_LABEL));
    for (int key = 0; key < KEY_COUNT; ++key) {
        const QString keyName = AsName(ControlText(KeyLabelId(key)));
        Control(TransmitId(key))->setAccessibleName(WgResources::FormatString(IDS_CONTROL_FOR, {transmit, keyName}));
        for (int column = 0; column < WgWepKeysModel::SIZE_COUNT; ++column) {
            const QString sizeName = size + QLatin1Char(' ') + ControlText(SIZE_LABELS[column]);
            Control(SizeRadioId(key, column))
                ->setAccessibleName(WgResources::FormatString(IDS_CONTROL_FOR, {sizeName, keyName}));
        }
    }
}

void WgWepKeysDlg::DoDataExchange(bool save) {
    if (!save) {
        // Filling the edits fires textChanged, which must not move the transmit key as a user's
        // typing would.
        m_showing = true;
        for (int key = 0; key < KEY_COUNT; ++key) {
            // A stored key shows as the placeholder, however the field was left last time.
            m_edits[key]->SetPasswordChar(QChar(u'*'));
            m_edits[key]->Exchange(false, m_keys[key]);
        }
        m_showing = false;
        return;
    }
    // The real text is saved rather than what the window shows.
    for (int key = 0; key < KEY_COUNT; ++key) m_edits[key]->Exchange(true, m_keys[key]);
    m_keySizes = m_model.GetSizes();
    m_hex = m_model.IsHexMode();
    // If no radio is checked, this falls back to the first filled key, and to -1 when every key is
    // empty.
    m_txKey = m_model.SavedTransmitKey();
}

void WgWepKeysDlg::OnOK() {
    // A locked dialog never closes through OK; only Cancel ends it.
    if (m_locked) return;
    std::array<QString, KEY_COUNT> keys;
    for (int key = 0; key < KEY_COUNT; ++key) keys[key] = m_edits[key]->GetRealText();
    const WgWepKeysModel::Refusal refusal = m_model.Check(keys);
    if (refusal.Refused()) {
        WgHelper::ShowMessageBox(this, refusal.text, IDS_SECURITY_CAPTION,
                                 WgMessageBoxStyle::MB_OK | WgMessageBoxStyle::MB_ICONWARNING);
        // The no-key refusal names key 0, so focus then goes to the first key.
        WgMaskEdit* edit = m_edits[refusal.key];
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        return;
    }
    WgDialog::OnOK();
}

void WgWepKeysDlg::showEvent(QShowEvent* event) {
    // A spontaneous show comes from the window system, such as a restore, and does not open the
    // dialog anew. m_initialized prevents a second run when a test already called OnInitDialog.
    if (!event->spontaneous() && !m_initialized) OnInitDialog();
    WgDialog::showEvent(event);
}

void WgWepKeysDlg::done(int result) {
    // The next opening shows the members again.
    m_initialized = false;
    WgDialog::done(result);
}

void WgWepKeysDlg::OnEntryMode(bool hex) {
    // The model's mode is set first, because ApplySize reads the new limits from it. For example,
    // a 104-bit key allows 26 hexadecimal digits but 13 ASCII characters, so switching to ASCII
    // cuts a 26-digit key to 13.
    m_model.SetHexMode(hex);
    for (WgMaskEdit* edit : m_edits) edit->EnableHexFormat(hex, true);
    for (int key = 0; key < KEY_COUNT; ++key) ApplySize(key);
}

void WgWepKeysDlg::OnSizeClicked(int key, int column) {
    m_model.SetSize(key, WgWepKeysModel::ColumnSize(column));
    ApplySize(key);
}

void WgWepKeysDlg::ApplySize(int key) {
    const int limit = m_model.Limit(key);
    WgMaskEdit* edit = m_edits[key];
    m_showing = true;
    // Every limit is at least 5 (40 bits in ASCII), so cutting never empties a key. Skipping the
    // model update while m_showing is set therefore loses no change of the key's filled state.
    edit->TruncateRealText(limit);
    m_showing = false;
    edit->SetLimitText(limit);
}

void WgWepKeysDlg::OnKeyTextChanged(int key, const QString& windowText) {
    if (m_showing) return;
    // The window shows something exactly when the key holds text (its characters or the placeholder).
    m_model.OnKeyTextChanged(key, !windowText.isEmpty());
    ShowTransmitRadios();
}

void WgWepKeysDlg::OnTransmitClicked(int key) {
    m_model.SelectTransmitKey(key);
    ShowTransmitRadios();
}

void WgWepKeysDlg::ShowTransmitRadios() {
    // An exclusive group keeps one button checked; none is checked while no filled key is chosen.
    m_transmit->setExclusive(false);
    for (int key = 0; key < KEY_COUNT; ++key) {
        // A locked dialog keeps its radios disabled; only their checked state follows the model.
        if (!m_locked) EnableControl(TransmitId(key), m_model.IsTransmitEnabled(key));
        SetChecked(TransmitId(key), m_model.CheckedTransmitKey() == key);
    }
    m_transmit->setExclusive(true);
}

void WgWepKeysDlg::ShowSizeRadios() {
    for (int key = 0; key < KEY_COUNT; ++key)
        SetChecked(SizeRadioId(key, WgWepKeysModel::SizeColumn(m_model.Size(key))), true);
}
