#pragma once
// What a certificate says about itself, as a store entry carries it: names, validity, key
// usages, alternative names and the SHA-1 hash that profiles name it by.
#include <string>
#include <string_view>

#include "platform/CertificateEntry.h"

typedef struct x509_st X509;

namespace CertificateDetails {

// Fills the descriptive fields of `entry` (file, place and key are left alone). False when the
// certificate cannot be described (no hash, no validity).
bool Describe(X509* certificate, CertificateEntry* entry);

// A hash text as records keep it: upper-case hexadecimal; "" for anything that is not 40
// hexadecimal digits (blanks and colons between byte pairs are allowed and dropped).
std::string NormalizedHash(std::string_view text);

}  // namespace CertificateDetails
