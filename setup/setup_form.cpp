#include "setup/setup_form.h"

// Placeholder until the feature is built: the menu choice comes straight back.
void SetupForm() {}
