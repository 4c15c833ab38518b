// The form for the five settings; it writes davazad.cfg.
#pragma once

void SetupForm();
