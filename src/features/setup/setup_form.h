// The form for the five settings; it writes davazad.cfg.
#pragma once

struct DosWorld;

void SetupForm(DosWorld& dos);

// F10 of the setup form: its fields become the lines of the settings file.
int CommitSetupForm(DosWorld& dos, int n);
