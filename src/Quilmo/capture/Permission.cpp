#include "capture/Permission.h"

namespace Quilmo::Permission {
bool granted() { return true; }
bool ensure() { return granted(); }
} // namespace Quilmo::Permission
