// The form for the five settings; it writes davazad.cfg.
#pragma once

void SetupForm();

// F10 of the setup form: its fields become the lines of the settings file.
int CommitSetupForm(int n);
