#pragma once
// The record a new profile starts from, and what a profile takes for every field its source
// does not carry (an imported file without the key, a connection made by another tool).
#include "zelcore/WcProfileData.h"

class ProfileDefaults {
public:
    static WcProfileData Record();
};
