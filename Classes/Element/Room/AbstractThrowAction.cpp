#include "Element/Room/AbstractThrowAction.h"

// Defined here so the interface's type information lives in one object file.
AbstractThrowAction::~AbstractThrowAction() = default;
