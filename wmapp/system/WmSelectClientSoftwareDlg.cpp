/*
 * Builds and runs the dialog that asks which software controls the wireless device. It works over
 * a WmClientSoftwareChoice, which supplies the choices to show and the preset, and it receives the
 * answer on OK. The constructor only creates the widgets and registers them under control IDs.
 * Texts, visibility and the preset are applied on the first show, so the choice is read as it
 * stands when the dialog appears. OK passes the checked states to the choice before closing, and
 * F1 maps the focused control to a help topic.
 */
#include "wmapp/system/WmSelectClientSoftwareDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "platform/ResourceChain.h"
#include "wmapp/system/WmClientSoftwareChoice.h"
#include "wmapp/window/WmHelp.h"

namespace {

// Pairs of control ID and string ID, ending with a zero pair. IDC_THIS_UTILITY has no entry
// because OnInitDialog formats its text with the product name.
const WmLabel kLabels[] = {{WmDialogBase::CAPTION_ID, WmSelectClientSoftwareDlg::IDS_CAPTION},
                           {WmSelectClientSoftwareDlg::IDC_GROUP, 2519},
                           {WmSelectClientSoftwareDlg::IDC_SYSTEM_SERVICE, 2520},
                           {WmSelectClientSoftwareDlg::IDC_THIRD_PARTY, 2522},
                           {WmSelectClientSoftwareDlg::IDC_DONT_SHOW, 2406},
                           {WmSelectClientSoftwareDlg::IDOK, 1},
                           {WmSelectClientSoftwareDlg::IDCANCEL, 2},
                           {0, 0}};

}  // namespace

WmSelectClientSoftwareDlg::WmSelectClientSoftwareDlg(WmClientSoftwareChoice& choice, QWidget* parent)
    : QDialog(parent), WmDialogBase(this), m_choice(choice) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* outer = new QVBoxLayout(this);
    auto* group = new QGroupBox(this);
    AddControl(IDC_GROUP, group);
    m_choices = new QVBoxLayout(group);
    // Both spacers start at zero height, so with three choices they add nothing. OnInitDialog
    // grows them only when the third-party choice is hidden.
    m_above = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_below = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_choices->addSpacerItem(m_above);
    for (int id : {IDC_SYSTEM_SERVICE, IDC_THIS_UTILITY, IDC_THIRD_PARTY}) {
        // The three buttons share the group as parent, so Qt keeps them mutually exclusive.
        auto* button = new QRadioButton(group);
        AddControl(id, button);
        m_choices->addWidget(button);
    }
    m_choices->addSpacerItem(m_below);
    outer->addWidget(group);
    auto* dontShow = new QCheckBox(this);
    AddControl(IDC_DONT_SHOW, dontShow);
    outer->addWidget(dontShow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    AddControl(IDOK, buttons->button(QDialogButtonBox::Ok));
    AddControl(IDCANCEL, buttons->button(QDialogButtonBox::Cancel));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    outer->addWidget(buttons);
}

WmSelectClientSoftwareDlg::~WmSelectClientSoftwareDlg() = default;

void WmSelectClientSoftwareDlg::showEvent(QShowEvent* event) {
    // Spontaneous shows come from the window system, for example when a minimised window is
    // restored. Only the program's own show runs the setup, and m_initialized keeps it to once.
    if (!event->spontaneous()) OnInitDialog();
    QDialog::showEvent(event);
}

bool WmSelectClientSoftwareDlg::OnInitDialog() {
    if (m_initialized) return true;
    m_initialized = true;
    ApplyLabels(kLabels);
    const ResourceChain& chain = ResourceChain::Instance();
    SetControlText(IDC_THIS_UTILITY, chain.FormatString(IDS_THIS_UTILITY, {chain.LoadString(IDS_PRODUCT_NAME)}));

    if (!m_choice.ShowsThirdParty()) {
        // Two choices sit half a row lower, centred where three would be.
        ShowControl(IDC_THIRD_PARTY, false);
        // Pitch is one row. For a button 20 high with spacing 6 it is 26, giving 13 above and 13
        // below; an odd pitch such as 27 gives 13 and 14, so the two halves always add up to the
        // full row.
        const int pitch = Control(IDC_SYSTEM_SERVICE)->sizeHint().height() + m_choices->spacing();
        m_above->changeSize(0, pitch / 2, QSizePolicy::Minimum, QSizePolicy::Fixed);
        m_below->changeSize(0, pitch - pitch / 2, QSizePolicy::Minimum, QSizePolicy::Fixed);
        // The layout does not notice spacer size changes until it is invalidated.
        m_choices->invalidate();
    }
    switch (m_choice.Preset()) {
    case WmClientSoftwareChoice::Button::SystemService: SetChecked(IDC_SYSTEM_SERVICE, true); break;
    case WmClientSoftwareChoice::Button::ThisUtility: SetChecked(IDC_THIS_UTILITY, true); break;
    case WmClientSoftwareChoice::Button::ThirdParty: SetChecked(IDC_THIRD_PARTY, true); break;
    // With no preset no button starts checked, and OK then reports false for both the system
    // service and the third-party choice unless the user picks one.
    case WmClientSoftwareChoice::Button::None: break;
    }
    ShowControl(IDC_DONT_SHOW, m_choice.ShowsDontShowAgain());
    // Gives the group its label as accessible name so assistive tools announce it.
    Control(IDC_GROUP)->setAccessibleName(ControlText(IDC_GROUP));
    // Resizes the dialog to fit the texts and rows just set.
    adjustSize();
    return true;
}

void WmSelectClientSoftwareDlg::OnOK() {
    // A hidden control may still carry a checked state, so the third-party and don't-show answers
    // count only while those controls are visible.
    m_choice.Accept(IsChecked(IDC_SYSTEM_SERVICE), IsControlVisible(IDC_THIRD_PARTY) && IsChecked(IDC_THIRD_PARTY),
                    IsControlVisible(IDC_DONT_SHOW) && IsChecked(IDC_DONT_SHOW));
    done(QDialog::Accepted);
}

void WmSelectClientSoftwareDlg::OnCancel() { done(QDialog::Rejected); }

void WmSelectClientSoftwareDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        int id = 0;
        // Walks from the focused widget up through its parents, stopping at the dialog, until one
        // carries a control ID. A widget without the property gives 0 from toInt, so the walk
        // continues; focus on a radio button yields the button's own ID.
        for (QWidget* w = focusWidget(); w && w != this && id == 0; w = w->parentWidget())
            id = w->property(CONTROL_ID_PROPERTY).toInt();
        // Topic 0 opens no help, but F1 is still consumed.
        if (const unsigned topic = HelpTopic(id)) WmHelp::OpenManualAt(this, topic);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

unsigned WmSelectClientSoftwareDlg::HelpTopic(int controlId) {
    switch (controlId) {
    case IDC_GROUP: return 0x60901;
    case IDC_SYSTEM_SERVICE: return 0x60902;
    case IDC_THIS_UTILITY: return 0x60903;
    case IDC_THIRD_PARTY: return 0x60904;
    // Controls without a topic get 0, including the check box and the OK and Cancel buttons.
    default: return 0;
    }
}
