#pragma once
#include "platform/picture/Bitmap.h"

namespace game {

// The game's icon for a phone's home screen: a stack of three chips on a sandy isle in the
// sea, filling the square (the phone cuts its own shape out of it, so everything that matters
// stays within the middle four fifths).
pf::Bitmap Paint_App_Icon(int size);

}  // namespace game
