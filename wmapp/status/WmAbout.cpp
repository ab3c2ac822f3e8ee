#include "wmapp/status/WmAbout.h"

#include "platform/MessageBox.h"
#include "platform/ResourceChain.h"

namespace {

constexpr unsigned IDS_PRODUCT_NAME = 8100;
constexpr unsigned IDS_ABOUT_CAPTION = 2728;
constexpr unsigned IDS_ABOUT_TEXT = 2729;
constexpr const char* kVersion = "1.0.0";

}  // namespace

QString WmAbout::Text() {
    const ResourceChain& chain = ResourceChain::Instance();
    return chain.FormatString(IDS_ABOUT_TEXT, {chain.LoadString(IDS_PRODUCT_NAME), kVersion});
}

void WmAbout::Show(QWidget* parent) {
    const ResourceChain& chain = ResourceChain::Instance();
    MessageBox::Show(chain.FormatString(IDS_ABOUT_CAPTION, {chain.LoadString(IDS_PRODUCT_NAME)}), Text(),
                     MessageBox::Buttons::Ok, MessageBox::Icon::Information, parent);
}
