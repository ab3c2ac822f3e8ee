#include "zelgui/editor/WgPassphraseModel.h"

#include <QList>

#include "zelgui/editor/WgWepKeysModel.h"

unsigned WgPassphraseModel::Check(const QString& passphrase) {
    if (passphrase.isEmpty()) return IDS_EMPTY;
    // Characters as the user counts them, so a phrase with a character outside the basic plane is
    // told about its characters, not its length.
    const auto length = passphrase.toUcs4().size();
    // A longer text can only come from a stored profile; it is refused rather than cut, since a
    // shortened secret would be a different one.
    if (length < MIN_LENGTH || length > HEX_LENGTH) return IDS_LENGTH;
    if (length == HEX_LENGTH) return WgWepKeysModel::IsHex(passphrase) ? 0 : IDS_HEX_64;
    // The phrase is hashed as bytes; outside printable ASCII the same text may give another key on
    // another system, and the label promises ASCII.
    return WgWepKeysModel::IsPrintableAscii(passphrase) ? 0 : IDS_NOT_ASCII;
}
